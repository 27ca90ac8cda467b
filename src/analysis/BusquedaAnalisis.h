#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

// The search of the voucher analysis: the window's choices and filter boxes
// turned into the conditions of the report and into its statement. Nothing
// here touches a widget or the database; the window reads its controls into
// FiltrosAnalisis and hands the readers of the settings and of a view's
// columns. UI thread.
namespace analysis {

// The state options of the filter panel ("Pendientes" ... "Rechazadas").
enum OpcionEstado : int {
    SinEstado = -1,
    Pendientes = 0,
    Finalizadas = 1,
    Todas = 2,
    Facturadas = 3,
    Aprobadas = 4,
    Rechazadas = 5,
};

// What the search reads of the window.
struct FiltrosAnalisis {
    QString tipoElegido;          // caption of the chosen voucher-type option; empty: none of them
    bool todos = false;           // "Todos"
    bool otFacturadas = false;    // "OT Facturadas"
    int estado = SinEstado;       // the first chosen state option
    bool detalle = false;         // "Detalle"
    QString top = QStringLiteral("100");   // "Mostrar ... Registros"
    QString configuracion;        // the configuration chosen for the report (empty: none)
    // The filter boxes by field name (letter case ignored), as typed.
    QHash<QString, QString> cajas;

    void setCaja(const QString& campo, const QString& texto) { cajas.insert(campo.toLower(), texto); }
    QString caja(const QString& campo) const { return cajas.value(campo.toLower()); }
};

// What a search keeps between runs and leaves for the report.
struct EstadoBusqueda {
    QString TCBusqueda;       // voucher type of the search (empty: every type)
    QString TituloReporte;    // "Analisis de " and the type
    QString WhereSQL;         // the conditions, without WHERE
};

// The conditions of a search: the voucher type and title, the ranges of the
// filter boxes (checked; bad dates and reversed bounds stop the search), the
// state codes, the voucher number, the state option, the type and the
// configuration's condition, each joined condition bracketed so that no "or"
// escapes the others. estado carries the type and title of the previous search
// in ("Todos" keeps the title). The message is empty when the search may go on;
// otherwise it says why it stops, and WhereSQL is left as it was.
QString ArmarBusqueda(const FiltrosAnalisis& f, const QString& whereConfig, EstadoBusqueda& estado);

// The conditions of the work-order layout, straight from the range boxes, each
// value between two Sep with its apostrophes doubled, dates in day/month/year,
// an upper date with the last second of its day. A date box that holds no date
// gives its message instead.
struct CondicionOT {
    QString where;
    QString mensaje;
};
CondicionOT ArmaWH(const FiltrosAnalisis& f, const QString& Sep);

// A saved configuration as the report reads it (each text trimmed; a missing
// row reads as empty).
struct ConfiguracionReporte {
    QString columnas;    // "|"-separated, as stored
    QString orden;
    QString agrupar;
    QString agrupar2;
    QString totalizar;
};

// Everything the report of one search is made of.
struct ConsultaReporte {
    char caso = 0;           // layout: 'A' saved configuration ... 'F' other types and "Todos"
    QString TipoCpte;        // "OT" while a drill-down may re-run the report
    QString VistaSQL;
    QString CamposSelect;
    QString GroupBySQL;
    QString OrderBySQL;
    QString CamposAgrupar;
    QString CamposAgrupar2;
    QString CamposTotalizar;
    QString WhereSQL;        // complete, with its leading " where " (empty: no condition)
    QString sentencia;
    QString mensaje;         // why no report is made; empty when the statement may run
};

struct FuentesConsulta {
    // The rows of a saved configuration; nullopt when there is no such configuration.
    std::function<std::optional<ConfiguracionReporte>(const QString& nombre)> configuracion;
    // The columns of a table or view, for the checks of what a configuration holds.
    std::function<QStringList(const QString& vista)> columnas;
};

// The report's statement: layout by the configuration, "Detalle" and the type;
// the conditions of the search (or, for work orders, of ArmaWH) with the
// drill-down condition, the type condition of "Todos" and the annulled
// invoices left out; the row limit (a whole number or nothing). The texts of a
// saved configuration (columns, groups, totals, order) and its condition are
// checked against the columns of the view the statement reads.
ConsultaReporte ArmarConsultaReporte(const FiltrosAnalisis& f, const QString& whereSQL, const QString& condicionDetalle,
                                     const QString& whereConfig, const FuentesConsulta& fuentes);

// The drill-down condition of a link's pairs: "(" name " = 'value'" [" and " ...] ")",
// each value a quoted literal; empty without pairs.
QString CondicionDeDetalle(const QList<std::pair<QString, QString>>& pares);

} // namespace analysis
