/*
 * Implements the shared support of the lookup tests: a script for the next lookup dialog, a
 * capture of logged statements and the database fixture. The dialog script fills a shared record
 * that the test reads after the dialog has run. The capture swaps the program-wide Qt message
 * handler and keeps its lines in one static list, so only one SentenciasRegistradas may live at a
 * time.
 */
#include "PruebaConsultas.h"

#include "lookups/EstadoConsultas.h"
#include "startup/Sesion.h"
#include "suite/BuscadorDialogo.h"
#include "suite/Instancias.h"
#include "suite/ModeloBuscador.h"
#include "support/GuionModal.h"

#include <QLoggingCategory>
#include <QRegularExpression>
#include <QTableView>

namespace prueba {

namespace {

// Static because the handler is a plain function and can carry no state of its own.
QStringList& registro()
{
    static QStringList r;
    return r;
}

QtMessageHandler& anterior()
{
    static QtMessageHandler h = nullptr;
    return h;
}

// Only messages with both the lookup category and the "programa: " prefix are kept; the others go
// on to the handler that was installed before.
void capturar(QtMsgType tipo, const QMessageLogContext& contexto, const QString& mensaje)
{
    if (contexto.category && QLatin1String(contexto.category) == QLatin1String("lupario.lookups")
        && mensaje.startsWith(QLatin1String("programa: "))) {
        registro() << mensaje;
        return;
    }
    if (anterior()) { anterior()(tipo, contexto, mensaje); }
}

} // namespace

// The name is escaped and anchored, so CODIGO matches "codigo" but not "CODIGO_X". An unknown
// column gives an empty list.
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
    // The lambda holds its own share of the record, since it runs after this function has
    // returned.
    auto vista = std::make_shared<ConsultaVista>();
    guion::alAbrir<suite::BuscadorDialogo>([vista, campo, valor](suite::BuscadorDialogo* d) {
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
        // Without a usable column col is -1 and the loop never starts; otherwise it stops at the
        // first match.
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
    });
    return vista;
}

SentenciasRegistradas::SentenciasRegistradas()
{
    registro().clear();
    QLoggingCategory::setFilterRules(QStringLiteral("lupario.lookups.debug=true"));
    anterior() = qInstallMessageHandler(capturar);
}

// Clears the filter rules rather than putting earlier ones back.
SentenciasRegistradas::~SentenciasRegistradas()
{
    qInstallMessageHandler(anterior());
    QLoggingCategory::setFilterRules(QString());
}

QStringList SentenciasRegistradas::textos() const
{
    // The search starts at 10, the length of "programa: ". For "programa: Alta: SELECT 1" it finds
    // 14, and the text from 16 on is "SELECT 1".
    QStringList r;
    // "programa: <what>: <statement>"
    for (const QString& m : registro()) { r << m.mid(m.indexOf(QLatin1String(": "), 10) + 2); }
    return r;
}

} // namespace prueba

void PruebaConsultas::SetUp()
{
    PruebaBaseDatos::SetUp();
    lookups::reiniciarEstado();
    m_carpeta = prueba::carpetaNueva();
    startup::setCarpetaDelPrograma(m_carpeta);
    startup::setNombreEjecutable(QStringLiteral("lupario"));
    startup::sesion().CarpetaPrograma = m_carpeta + QLatin1Char('/');
    startup::sesion().UsuarioLogeado = QStringLiteral("demo");
    m_archivoConsultas = m_carpeta + QStringLiteral("/consultas.qmx");
    suite::Consultas().setArchivoConsultas(m_archivoConsultas);
}

void PruebaConsultas::TearDown()
{
    startup::setCarpetaDelPrograma(QString());
    startup::setNombreEjecutable(QString());
    lookups::reiniciarEstado();
    PruebaBaseDatos::TearDown();
}

// The key should come trimmed and in capitals: the delete uses it as given, the insert normalizes
// it. The value keeps its blanks.
void PruebaConsultas::ajuste(const QString& clave, const QString& valor)
{
    ado().ExecuteBound(QStringLiteral("DELETE FROM TA_CONFIGURACION WHERE CLAVE = ?"), {clave});
    ado().ExecuteBound(QStringLiteral("INSERT INTO TA_CONFIGURACION (GRUPO, CLAVE, VALOR) VALUES ('PRUEBA', ?, ?)"),
                       {clave.trimmed().toUpper(), valor});
}
