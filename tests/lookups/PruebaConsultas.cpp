#include "PruebaConsultas.h"

#include "lookups/EstadoConsultas.h"
#include "platform/dialogs/MessageService.h"
#include "startup/Sesion.h"
#include "suite/BuscadorDialogo.h"
#include "suite/Instancias.h"
#include "suite/ModeloBuscador.h"
#include "support/TestDb.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLoggingCategory>
#include <QMutex>
#include <QPointer>
#include <QRegularExpression>
#include <QTableView>
#include <QTimer>
#include <QUuid>

namespace prueba {

namespace {

QStringList& registro()
{
    static QStringList r;
    return r;
}

// Bumped when a test ends, so a lookup script it left waiting does not act on the next test's dialog.
int& generacion()
{
    static int g = 0;
    return g;
}

QtMessageHandler& anterior()
{
    static QtMessageHandler h = nullptr;
    return h;
}

void capturar(QtMsgType tipo, const QMessageLogContext& contexto, const QString& mensaje)
{
    if (contexto.category && QLatin1String(contexto.category) == QLatin1String("lupario.lookups")
        && mensaje.startsWith(QLatin1String("programa: "))) {
        registro() << mensaje;
        return;
    }
    if (anterior()) { anterior()(tipo, contexto, mensaje); }
}

void guion(std::shared_ptr<ConsultaVista> vista, QString campo, QString valor, int intentos, int deTest)
{
    QTimer::singleShot(0, [vista, campo, valor, intentos, deTest] {
        if (deTest != generacion()) { return; }
        auto* d = qobject_cast<suite::BuscadorDialogo*>(QApplication::activeModalWidget());
        if (!d) {
            if (intentos > 0) { guion(vista, campo, valor, intentos - 1, deTest); }
            return;
        }
        QPointer<suite::BuscadorDialogo> abierto(d);
        suite::ModeloBuscador* m = d->modelo();
        vista->abierta = true;
        vista->campos = m->campos();
        for (int f = 0; f < m->rowCount(); ++f) {
            QVariantList fila;
            for (int c = 0; c < m->columnCount(); ++c) { fila << m->valor(f, c); }
            vista->filas << fila;
        }
        const int col = campo.isEmpty() ? -1 : m->columna(campo);
        int elegida = -1;
        for (int f = 0; col >= 0 && f < m->rowCount() && elegida < 0; ++f) {
            QString v = m->valor(f, col).toString();
            while (v.endsWith(QLatin1Char(' '))) { v.chop(1); }
            if (v.compare(valor, Qt::CaseInsensitive) == 0) { elegida = f; }
        }
        if (elegida >= 0) {
            auto* tabla = d->findChild<QTableView*>(QStringLiteral("grdResultados"));
            tabla->setCurrentIndex(m->index(elegida, 0));
            d->elegir();
        }
        if (abierto && abierto->isVisible()) { abierto->reject(); }
    });
}

} // namespace

QStringList ConsultaVista::columna(const QString& campo) const
{
    QStringList r;
    const int c = int(campos.indexOf(QRegularExpression(QStringLiteral("^") + QRegularExpression::escape(campo) + QStringLiteral("$"),
                                                        QRegularExpression::CaseInsensitiveOption)));
    if (c < 0) { return r; }
    for (const QVariantList& f : filas) { r << f.value(c).toString(); }
    return r;
}

std::shared_ptr<ConsultaVista> alAbrirConsulta(const QString& campo, const QString& valor)
{
    auto vista = std::make_shared<ConsultaVista>();
    guion(vista, campo, valor, 200, generacion());
    return vista;
}

SentenciasRegistradas::SentenciasRegistradas()
{
    registro().clear();
    QLoggingCategory::setFilterRules(QStringLiteral("lupario.lookups.debug=true"));
    anterior() = qInstallMessageHandler(capturar);
}

SentenciasRegistradas::~SentenciasRegistradas()
{
    qInstallMessageHandler(anterior());
    QLoggingCategory::setFilterRules(QString());
}

QStringList SentenciasRegistradas::textos() const
{
    QStringList r;
    // "programa: <what>: <statement>"
    for (const QString& m : registro()) { r << m.mid(m.indexOf(QLatin1String(": "), 10) + 2); }
    return r;
}

void reiniciarTodo()
{
    ++generacion();
    startup::reiniciarSesion();
    lookups::reiniciarEstado();
    suite::LiberarInstancias();
    ui::MessageService::instance().clearAnswers();
    ui::MessageService::instance().clearShown();
}

QString carpetaNueva()
{
    const QString ruta = testdb::scratchDir() + QLatin1Char('/') + QUuid::createUuid().toString(QUuid::Id128);
    QDir().mkpath(ruta);
    return ruta;
}

void conectar(const QString& archivo)
{
    suite::ConexionBaseDatos& c = suite::Conexion();
    c.setServidor(QStringLiteral("sqlite"));
    c.setBaseDatos(archivo);
    c.setUsuario(QStringLiteral("demo"));
    c.setClave(QString());
    QString texto;
    ASSERT_TRUE(c.Conectar(false, 3, texto, true, false)) << c.ErrorConexion().Description.toStdString();
}

QString conectarBaseNueva(const QString& extra)
{
    const QString archivo = testdb::freshDatabaseFile();
    conectar(archivo);
    if (!extra.isEmpty()) { testdb::run(suite::Conexion().ConexionAdo(), extra); }
    return archivo;
}

QByteArray leerBytes(const QString& ruta)
{
    QFile f(ruta);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void escribirBytes(const QString& ruta, const QByteArray& bytes)
{
    QFile f(ruta);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

} // namespace prueba

void PruebaConsultas::SetUp()
{
    prueba::reiniciarTodo();
    m_carpeta = prueba::carpetaNueva();
    startup::setCarpetaDelPrograma(m_carpeta);
    startup::setNombreEjecutable(QStringLiteral("lupario"));
    startup::sesion().CarpetaPrograma = m_carpeta + QLatin1Char('/');
    startup::sesion().UsuarioLogeado = QStringLiteral("demo");
    m_archivoConsultas = m_carpeta + QStringLiteral("/consultas.qmx");
    prueba::conectarBaseNueva();
    suite::Consultas().setArchivoConsultas(m_archivoConsultas);
}

void PruebaConsultas::TearDown()
{
    startup::setCarpetaDelPrograma(QString());
    startup::setNombreEjecutable(QString());
    prueba::reiniciarTodo();
}

ado::Connection& PruebaConsultas::ado() { return suite::Conexion().ConexionAdo(); }

void PruebaConsultas::ejecutar(const QString& sql) { testdb::run(ado(), sql); }

QVariant PruebaConsultas::escalar(const QString& sql) { return testdb::scalar(ado(), sql); }

void PruebaConsultas::ajuste(const QString& clave, const QString& valor)
{
    ado().ExecuteBound(QStringLiteral("DELETE FROM TA_CONFIGURACION WHERE CLAVE = ?"), {clave});
    ado().ExecuteBound(QStringLiteral("INSERT INTO TA_CONFIGURACION (GRUPO, CLAVE, VALOR) VALUES ('PRUEBA', ?, ?)"),
                       {clave.trimmed().toUpper(), valor});
}
