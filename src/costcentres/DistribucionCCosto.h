#pragma once

#include "costcentres/CatalogoCCosto.h"
#include "platform/base/Currency.h"

#include <QDate>
#include <QList>
#include <QString>

#include <memory>
#include <optional>

class QStandardItemModel;

namespace ado {
class Recordset;
}

namespace costcentres {

// Columns of the distribution grid.
enum ColumnaCCosto : int { ColLinea = 0, ColCodigo = 1, ColDescripcion = 2, ColPorcentaje = 3, ColImporte = 4 };

// Texts of the grid's and the acceptance's messages.
inline const QString TituloAvisoOperador = QStringLiteral("Aviso al operador...");
inline const QString TituloAtencion = QStringLiteral("ATENCIÓN");

// The distribution of one entry line over cost centres, without its window: the
// rows (one per cost centre: line number, code, description, percentage and
// amount, all as the grid shows them), how they are loaded from the database,
// checked, confirmed and turned into statements. The dialog FrmConfirmaCCosto
// shows and edits one of these; ClsCCosto uses one per entry line and opens the
// dialog only when the user has to confirm. Everything runs on the program's
// connection (suite::Conexion()); values reach SQL bound. Messages go through the
// message service. UI thread only.
class DistribucionCCosto {
public:
    // catalogo: where the master data is read (none: read afresh every time).
    explicit DistribucionCCosto(std::shared_ptr<CatalogoCCosto> catalogo = {});
    ~DistribucionCCosto();
    DistribucionCCosto(const DistribucionCCosto&) = delete;
    DistribucionCCosto& operator=(const DistribucionCCosto&) = delete;

    // The rows as a table model of five text columns with their headers ("Línea",
    // "C.Costo", "Descripción", "Porcentaje", "Importe"); model row 0 is the first
    // data row.
    QStandardItemModel& grilla() const { return *m_grilla; }
    int filas() const;
    QString texto(int fila, int columna) const;
    void setTexto(int fila, int columna, const QString& texto);
    // Appends an empty row and returns its index.
    int agregarFila();
    void quitarFila(int fila);
    // Drops every row (the header stays).
    void Inicializar();

    // The account being distributed (set first by every CargarCcostos).
    QString CuentaCC;
    // True when the last CargarCcostos put at least one row in the grid.
    bool gHayCCostos = false;
    // What the dialog's labels show: the account and its description, the amount.
    QString EtiquetaCuenta;
    QString EtiquetaImporte;
    // The amount to distribute; the reload by table, CargarCcostosEdit and the checks read it.
    base::Currency ImporteLinea() const { return m_importe; }
    void setImporteLinea(base::Currency importe);
    // Code of the distribution table the last CargarCcostos loaded (empty when none).
    QString TablaEnUso;

    // Loads the distribution of an account for a line amount, from the first source
    // that applies: the statements of a distribution made earlier (CCostoActual);
    // the distribution table named by Dist, else by the account's CC_DIST; the
    // account's stored distribution, per business unit of the user when the account
    // says so and one is stored. Amounts are the percentage of the line amount,
    // rounded; when the percentages add up to 100 the last row takes the rounding
    // remainder, so the amounts add up to the line amount. True when there is
    // something to show: rows, or an account that uses cost centres without a
    // stored distribution. Throws RuntimeError when a query fails.
    bool CargarCcostos(const QString& Cuenta, base::Currency Importe, const QString& Dist = {},
                       const QString& CCostoActual = {});
    // The rows of a distribution table, for the current line amount; an empty code
    // leaves the header only. Percentages are shown as stored.
    void CargarTabla(const QString& codigo);
    // The rows of an open recordset with the columns CCosto and PORCENTAJE; an empty
    // one changes nothing.
    void CargarCcostosEdit(ado::Recordset& Rs);

    // Whether the user must see the distribution: always, unless the account's
    // distribution table or stored distribution says not to ask (PIDECONFIRMACION
    // set); the distribution is then shown only when its rows do not pass the checks.
    bool Pideconfirmacion();
    // Adds the percentages into Porc and the amounts into Importe (both passed at
    // zero) and tells whether the rows the statements will write make the line:
    // every row that holds a share can be written (a cost centre and a percentage
    // above 0); their amounts add up to the line amount within the rounding of
    // the rows, one unit of the last decimal shown (a cent) per row, whether the
    // clerk typed percentages or amounts; their percentages add up to 100 within
    // the rounding of the percentages shown and what that cent a row is of the
    // line; and the last row can take what is left (CuadrarUltimaFila) and keep
    // the line's sign, as every row has it. A negative line is checked as a
    // positive one.
    bool Validato(base::Currency& Porc, base::Currency& Importe) const;
    // Puts into the amount cell of the last row written what the rounding of the
    // rows left of the line amount, when Validato lets it through, so that the
    // rows shown make the line exactly. True when the cell changed.
    bool CuadrarUltimaFila();
    // The message shown when Validato refuses the totals.
    QString MensajeLimites(base::Currency Porc, base::Currency Importe) const;

    // Checks the value typed for a column of a row; campo is the editor's field
    // ("CCosto", "Porcentaje" or "Importe"; any other passes). A passing percentage
    // or amount recomputes the other money column of the row and gives the value
    // formatted in textoEditor; a passing code writes its description. A failure
    // shows its message ("Aviso al operador...") and returns false.
    bool CampoValida(int fila, const QString& campo, const QString& valor, QString& textoEditor);
    // Checks the code of every row in order; the index of the first row refused
    // (its message shown), or -1 when every row passes.
    int ValidarFilas();

    // One INSERT of MV_ASIENTOSCCOSTO per row with a code and a percentage above 0,
    // the last row's first, each followed by CR LF; every row carries the entry
    // line's sequence. Rows that hold nothing (no percentage and no amount) are
    // passed over. The rounding left over goes into the last row's cell first
    // (CuadrarUltimaFila): the statements write the cells as they stand, which
    // add up to the line amount. Advances SecuenciaCCosto by one per
    // statement unless it is -1. Throws RuntimeError for a row that holds a share
    // it cannot write (no cost centre, a percentage that is no number above 0),
    // for rows that do not make the line (Validato would refuse them) and for a
    // value that cannot be written (see SentenciaCCosto).
    QString SCriptCCosto(const QString& Periodo, const QString& NumeroAsiento, const QString& DH,
                         const QString& TipoReg, const QString& Moneda, const QDate& Fecha,
                         const QString& Secuencia);

    // The combo's entry of a distribution table: code, four blanks, "- ", name, " - ", concept.
    static QString EntradaTabla(const QString& codigo, const QString& nombre, const QString& concepto);

private:
    // The rows the statements write, read from the grid.
    struct Reparto {
        QList<int> filas;            // grid rows written, in order
        QList<base::Currency> porcentajes;
        QList<base::Currency> importes;
        base::Currency porcentaje;         // totals of the rows written
        base::Currency importe;
        int sinGrabar = -1;          // first row that holds a share the statements cannot write
    };
    Reparto reparto() const;
    // The percentages written make 100, within the rounding of the percentages
    // shown and of the rows' amounts.
    bool completo(const Reparto& r) const;
    // What the rounding of the rows' amounts may leave: a unit of the last decimal shown per row.
    static base::Currency redondeoFilas(const Reparto& r);
    // The amount the last row written must hold for the rows to make the line
    // exactly; nothing when they cannot (Validato's rule).
    std::optional<base::Currency> ultimoCuadrado(const Reparto& r) const;
    using Origen = CatalogoCCosto::Fila;
    void llenar(const QList<Origen>& origenes, const QList<int>& lineas, bool porcentajeComoEsta);
    QString descripcion(const QString& ccosto) const;
    void mostrarEtiquetas(const QString& cuenta, base::Currency importe);
    void cargarSentencias(const QString& sentencias);

    std::shared_ptr<CatalogoCCosto> m_catalogo;
    std::unique_ptr<QStandardItemModel> m_grilla;
    base::Currency m_importe;
};

// The share of a line amount for a percentage, rounded to the configured decimals.
base::Currency Participacion(base::Currency importe, base::Currency porcentaje);

} // namespace costcentres
