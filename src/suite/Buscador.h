#pragma once

#include <QString>
#include <QStringList>

#include <optional>
#include <utility>

class QWidget;

namespace suite {

class ConexionBaseDatos;

// What a lookup shows: the rows of a SELECT in SQL Server's dialect, searched
// and limited by the dialog.
struct ConsultaBuscador {
    QString base;                 // the rows, without a final ORDER BY (kept inside when the SELECT has TOP)
    QString orden;                // "ORDER BY ..." for the rows shown, or empty
    QString campoClave;           // the column whose value is chosen (empty: the first)
    QStringList columnasExtra;    // columns whose values a single choice also hands back
    QStringList encabezados;      // captions, in column order (empty ones take the column name)
    QString titulo;
    int maximoFilas = 500;
    bool seleccionMultiple = false;
    bool busquedaActiva = true;
    QString textoInicial;
};

// The final ORDER BY of a SELECT: {text without it, the clause}. A SELECT with
// TOP keeps its ORDER BY (it chooses the rows) and gives a copy. Names in the
// clause lose their table qualifier, so it applies to the rows as selected.
std::pair<QString, QString> SepararOrden(const QString& sql);
// A LIKE pattern that finds the text anywhere, its '%', '_' and '[' taken literally.
QString PatronBusqueda(const QString& texto);
// The statement of one load of the lookup: at most maximoFilas + 1 rows of the
// base, with the search as one bound pattern per column when conBusqueda.
QString SqlBusqueda(const ConsultaBuscador& consulta, const QStringList& campos, bool conBusqueda);

// The lookup dialog of the program (the program-wide instance is Consultas()):
// a search box over the rows of a table, a view or a SELECT, a table of them,
// Enter or a double click chooses, Esc cancels. The search text reaches the
// database bound, never inside the SQL text. UI thread only.
class Buscador {
public:
    static constexpr int FilasPredeterminadas = 500;

    // The lookup runs on conexion, or on the program's Conexion() when it is null.
    explicit Buscador(ConexionBaseDatos* conexion = nullptr);

    // Kept for the callers that set it; the lookup runs on the program's connection.
    QString CadenaConexion() const { return m_cadenaConexion; }
    void setCadenaConexion(const QString& cadena) { m_cadenaConexion = cadena; }
    // The lookup definitions file ("consultas.qmx"): when it holds a record for a
    // table or view, the lookup shows that record's fields and applies its condition.
    QString ArchivoConsultas() const { return m_archivoConsultas; }
    void setArchivoConsultas(const QString& archivo) { m_archivoConsultas = archivo; }
    // Whether the search box is offered.
    bool OpcionActiva() const { return m_opcionActiva; }
    void setOpcionActiva(bool activa) { m_opcionActiva = activa; }
    // The column whose value the next lookup hands back; stays set for later lookups.
    QString CampoClave() const { return m_campoClave; }
    void setCampoClave(const QString& campo) { m_campoClave = campo; }
    bool SeleccionMultiple() const { return m_seleccionMultiple; }
    void setSeleccionMultiple(bool multiple) { m_seleccionMultiple = multiple; }
    // Extra columns, read by the callers and passed back to Mostrar.
    QStringList& Columnas() { return m_columnas; }
    const QStringList& Columnas() const { return m_columnas; }

    // The key value of the row chosen in the last lookup; empty when none was chosen.
    QString ValorElegido() const { return m_valorElegido; }
    // With SeleccionMultiple, the key values of the chosen rows in the order they
    // were chosen; otherwise, when columns were passed to Mostrar, the values of
    // those columns in the chosen row. Nothing when nothing was chosen.
    const std::optional<QStringList>& ValoresElegidos() const { return m_valoresElegidos; }

    // Shows the lookup modally. origen: a table or view name, or a SELECT. With a
    // table or view the rows are its columns (those of its definition record when
    // there is one), restricted by condicion (program text: a condition, or a
    // clause starting with WHERE or ORDER BY). consulta, when not empty, is the
    // SELECT shown instead (it already holds the caller's condition). titulo
    // captions the window; encabezados ('|'-separated) caption the columns.
    // maximoFilas limits the rows loaded (below 2: FilasPredeterminadas); more
    // rows are announced. textoInicial starts the search. Throws RuntimeError when
    // the rows cannot be read at all; later search failures are shown in the dialog.
    void Mostrar(const QString& origen, const QStringList* columnas = nullptr, const QString& titulo = {},
                 const QString& encabezados = {}, const QString& condicion = {}, const QString& consulta = {},
                 int maximoFilas = 0, const QString& textoInicial = {}, QWidget* padre = nullptr);

    // What Mostrar would show with these arguments.
    ConsultaBuscador ArmarConsulta(const QString& origen, const QStringList* columnas = nullptr,
                                   const QString& titulo = {}, const QString& encabezados = {},
                                   const QString& condicion = {}, const QString& consulta = {}, int maximoFilas = 0,
                                   const QString& textoInicial = {}) const;

private:
    ConexionBaseDatos& conexion() const;

    ConexionBaseDatos* m_conexion;
    QString m_cadenaConexion;
    QString m_archivoConsultas;
    bool m_opcionActiva = true;
    QString m_campoClave;
    bool m_seleccionMultiple = false;
    QStringList m_columnas;
    QString m_valorElegido;
    std::optional<QStringList> m_valoresElegidos;
};

} // namespace suite
