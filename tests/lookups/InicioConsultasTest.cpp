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

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <optional>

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

// Installed, the definitions a user never changed are read from the
// installation, so that those a new version ships reach the user at the next
// start: the start copies nothing, a copy an earlier version made is taken out
// record by record, and the user's file keeps only what the user added or changed.
TEST_F(InicioConsultas, AnUpgradesDefinitionsReachEveryUserWhoDidNotChangeThem)
{
    QTemporaryDir instalacion;
    ASSERT_TRUE(instalacion.isValid());
    const QString instalada = instalacion.filePath(QStringLiteral("consultas.qmx"));
    lookups::CrearConsultasPredeterminadas(instalada);
    const QByteArray anterior = prueba::leerBytes(instalada);   // what every version so far shipped
    ASSERT_EQ(anterior.size(), 11 * 1202);
    const auto registro = [](const char* nombre, const char* vista, const char* campos) {
        lookups::RegConsulta r;
        r.Nombre = QString::fromUtf8(nombre);
        r.Vista = QString::fromUtf8(vista);
        r.Campos = QString::fromUtf8(campos);
        r.FinLinea = QStringLiteral("\r\n");
        return lookups::RegistroEnBytes(r);
    };
    // The next version's file: the account lookup with other columns.
    const QByteArray nueva = QByteArray(anterior).replace(7 * 1202, 1202, registro("CUENTAS", "MA_CUENTAS", "|CODIGO|DESCRIPCION|NIVEL|"));
    const QByteArray clientesPropios = registro("CLIENTES", "VT_CLIENTES", "|CODIGO|RAZON_SOCIAL|");
    const QString usuario = m_carpeta + QStringLiteral("/casa/.local/share/Lupario");
    const QString propia = usuario + QStringLiteral("/consultas.qmx");

    struct Caso {
        const char* nombre;
        std::optional<QByteArray> antes;     // the user's file before the start
        std::optional<QByteArray> despues;   // and after it
        QString clientes;                    // the columns of the customers' lookup
    };
    const Caso casos[] = {
        {"nothing of the user's", std::nullopt, std::nullopt, QStringLiteral("RAZON_SOCIAL,CODIGO,CONTACTO")},
        {"the copy an earlier start made", anterior, std::nullopt, QStringLiteral("RAZON_SOCIAL,CODIGO,CONTACTO")},
        {"that copy with a definition the user changed", QByteArray(anterior).replace(1202, 1202, clientesPropios), clientesPropios,
         QStringLiteral("CODIGO,RAZON_SOCIAL")},
    };
    const auto campos = [](const char* vista) {
        QString c;
        QString descripcion;
        lookups::CamposConsultaArticulos(QString::fromUtf8(vista), c, descripcion);
        return c;
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        QDir(m_carpeta + QStringLiteral("/casa")).removeRecursively();
        prueba::escribirBytes(instalada, anterior);
        if (caso.antes) {
            ASSERT_TRUE(QDir().mkpath(usuario));
            prueba::escribirBytes(propia, *caso.antes);
        }
        startup::setCarpetaDelPrograma(usuario);
        base::CarpetaPrograma::Fijar(usuario, instalacion.path(), m_carpeta);
        suite::LiberarInstancias();
        startup::reiniciarSesion();
        ASSERT_EQ(iniciar(), startup::ResultadoInicio::Conectado);
        EXPECT_EQ(QFileInfo::exists(propia), caso.despues.has_value());
        if (caso.despues) { EXPECT_EQ(prueba::leerBytes(propia), *caso.despues); }

        // The upgrade: the next start reads the new account lookup.
        prueba::escribirBytes(instalada, nueva);
        suite::LiberarInstancias();
        startup::reiniciarSesion();
        ASSERT_EQ(iniciar(), startup::ResultadoInicio::Conectado);
        EXPECT_EQ(campos("MA_CUENTAS"), QStringLiteral("CODIGO,DESCRIPCION,NIVEL"));
        EXPECT_EQ(campos("VT_CLIENTES"), caso.clientes);

        // A definition the program adds for the user goes into the user's file alone.
        lookups::CrearConsultasTropa(QStringLiteral("V_MV_TROPA"));
        const QList<lookups::RegConsulta> propios = lookups::LeerRegConsultas(propia);
        ASSERT_EQ(propios.size(), caso.despues ? 2 : 1);
        EXPECT_EQ(propios.last().Vista.trimmed(), QStringLiteral("V_MV_TROPA"));
        EXPECT_EQ(campos("MA_CUENTAS"), QStringLiteral("CODIGO,DESCRIPCION,NIVEL"));
        EXPECT_EQ(campos("V_MV_TROPA"), QStringLiteral("FechaDte,Dte,IdTropa,Patente,Chofer,NroGuia,CuitVendedor"));
        EXPECT_EQ(prueba::leerBytes(instalada), nueva) << "the installation's file is never written";
    }
    EXPECT_TRUE(dialogs::MessageService::instance().shown().isEmpty());
    base::CarpetaPrograma::Fijar(QString());
}

} // namespace
