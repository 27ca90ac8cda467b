// The start-up of the program on a fresh program folder writes the default
// lookup definitions through this library's service.
#include "PruebaConsultas.h"
#include "lookups/ArchivoConsultas.h"
#include "lookups/EstadoConsultas.h"
#include "lookups/Servicios.h"
#include "platform/dialogs/MessageService.h"
#include "startup/AjustesPrograma.h"
#include "startup/Inicio.h"
#include "platform/base/CarpetaPrograma.h"
#include "platform/base/Servicio.h"
#include "startup/ServiciosExternos.h"
#include "startup/Sesion.h"
#include "suite/Instancias.h"
#include "support/TestDb.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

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

// A link left where the definitions file goes, pointing at a file that is not
// there: the start writes the file in its place and never makes the link's target.
TEST_F(InicioConsultas, ADanglingLinkInPlaceOfTheDefinitionsIsReplacedNotFollowed)
{
    QTemporaryDir fuera;
    ASSERT_TRUE(fuera.isValid());
    const QString destino = fuera.filePath(QStringLiteral("creado.qmx"));
    const QString archivo = m_carpeta + QStringLiteral("/consultas.qmx");
    ASSERT_TRUE(QFile::link(destino, archivo));

    ASSERT_EQ(iniciar(), startup::ResultadoInicio::Conectado);
    EXPECT_FALSE(QFileInfo::exists(destino));
    EXPECT_FALSE(QFileInfo(archivo).isSymLink());
    EXPECT_EQ(lookups::LeerRegConsultas(archivo).size(), 11);
}

// A user's data folder that cannot be made (here a plain file stands where a
// parent of it goes): the start goes on, records the access and the lookups read
// the installation's definitions; nothing is written for the user.
TEST_F(InicioConsultas, WithoutAUsersFolderTheStartGoesOnWithTheInstallationsDefinitions)
{
    QTemporaryDir instalacion;
    ASSERT_TRUE(instalacion.isValid());
    lookups::CrearConsultasPredeterminadas(instalacion.filePath(QStringLiteral("consultas.qmx")));
    const QString datos = m_carpeta + QStringLiteral("/datos");
    prueba::escribirBytes(datos, QByteArray("no es una carpeta"));
    const QString usuario = datos + QStringLiteral("/Lupario");
    base::CarpetaPrograma::Fijar(usuario, instalacion.path(), m_carpeta);

    ASSERT_EQ(iniciar(), startup::ResultadoInicio::Conectado);
    EXPECT_FALSE(base::CarpetaPrograma::Utilizable());
    EXPECT_NE(startup::sesion().IdControlAcceso, 0) << "the access is recorded";
    EXPECT_EQ(lookups::ArchivoDefiniciones(), instalacion.filePath(QStringLiteral("consultas.qmx")));
    QString campos;
    QString descripcion;
    lookups::CamposConsultaArticulos(QStringLiteral("VT_CLIENTES"), campos, descripcion);
    EXPECT_EQ(campos, QStringLiteral("RAZON_SOCIAL,CODIGO,CONTACTO"));
    EXPECT_EQ(prueba::leerBytes(datos), QByteArray("no es una carpeta"));
    EXPECT_TRUE(dialogs::MessageService::instance().shown().isEmpty());
}

} // namespace
