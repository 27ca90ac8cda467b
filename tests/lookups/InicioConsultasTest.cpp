// The start-up of the program on a fresh program folder writes the default
// lookup definitions through this library's service.
#include "PruebaConsultas.h"
#include "lookups/ArchivoConsultas.h"
#include "lookups/EstadoConsultas.h"
#include "lookups/Servicios.h"
#include "platform/dialogs/MessageService.h"
#include "startup/AjustesPrograma.h"
#include "startup/Inicio.h"
#include "platform/base/Servicio.h"
#include "startup/ServiciosExternos.h"
#include "startup/Sesion.h"
#include "suite/Instancias.h"
#include "support/TestDb.h"

#include <QFileInfo>

namespace {

class InicioConsultas : public ::testing::Test {
protected:
    void SetUp() override
    {
        prueba::reiniciarTodo();
        lookups::reiniciarEstado();
        m_carpeta = prueba::carpetaNueva();
        startup::setCarpetaDelPrograma(m_carpeta);
        suite::ArchivoIni().setCarpetaPrograma(m_carpeta);
        startup::setNombreEjecutable(QStringLiteral("lupario"));
        startup::setFinPrograma([](int) {});
        startup::setAjustesPrograma(startup::AjustesPrograma{});
        lookups::InstalarServicios();
        m_base = testdb::freshDatabaseFile();
    }
    void TearDown() override
    {
        startup::setFinPrograma({});
        base::Servicio<startup::ServiciosExternos>::Instalar(nullptr);
        startup::setCarpetaDelPrograma(QString());
        startup::setNombreEjecutable(QString());
        prueba::reiniciarTodo();
        lookups::reiniciarEstado();
    }
    startup::ResultadoInicio iniciar()
    {
        QString conexion;
        return startup::InicializarConexion(false,
                                            QStringLiteral("@server=SQLite; @dbname=") + m_base
                                                + QStringLiteral("; @usuario=demo; @Password=; @UsuarioLogeado=demo; @Caja=1;"),
                                            conexion, 3);
    }
    QString m_carpeta;
    QString m_base;
};

TEST_F(InicioConsultas, AFreshProgramFolderGetsTheDefaultDefinitionsOnce)
{
    ASSERT_EQ(iniciar(), startup::ResultadoInicio::Conectado);
    const QString archivo = m_carpeta + QStringLiteral("/consultas.qmx");
    EXPECT_EQ(QFileInfo(archivo).size(), 13222);
    const QList<lookups::RegConsulta> registros = lookups::LeerRegConsultas(archivo);
    ASSERT_EQ(registros.size(), 11);
    EXPECT_EQ(registros.first().Nombre.trimmed(), QStringLiteral("ARTICULOS"));
    EXPECT_EQ(registros.last().Vista.trimmed(), QStringLiteral("V_TA_DEPOSITO"));

    // A later start finds the file and leaves what was added to it.
    lookups::CrearConsultasTropa(QStringLiteral("V_MV_TROPA"));
    suite::LiberarInstancias();
    startup::reiniciarSesion();
    ASSERT_EQ(iniciar(), startup::ResultadoInicio::Conectado);
    EXPECT_EQ(QFileInfo(archivo).size(), 12 * 1202);
    EXPECT_TRUE(dialogs::MessageService::instance().shown().isEmpty());
}

} // namespace
