/*
 * Splits one entry line over cost centres in a grid of text cells and turns the result into INSERT
 * statements. CargarCcostos sets the account and the line amount and picks the source of the rows:
 * a distribution table, the account's stored rows or statements written earlier; loaded rows pass
 * through llenar, which computes their amounts. From then on the cell texts are the data: reparto
 * parses them anew for Validato, CuadrarUltimaFila and SCriptCCosto, so all three judge the same
 * rows. The line must be loaded before Pideconfirmacion is asked or statements are written.
 */
#include "costcentres/DistribucionCCosto.h"

#include "costcentres/SentenciasCCosto.h"
#include "platform/ado/Ado.h"
#include "platform/base/Regional.h"
#include "platform/base/Vb.h"
#include "platform/base/VbError.h"
#include "platform/dialogs/MessageService.h"
#include "startup/Sesion.h"
#include "suite/Instancias.h"

#include <QRegularExpression>
#include <QStandardItemModel>

#include <algorithm>

namespace costcentres {

namespace {

const base::Currency Cien = base::Currency::fromUnits(100);

// One unit of the last decimal amounts are shown with (a cent at two decimals).
std::int64_t unidadMostrada()
{
    // Counted in raw currency units: with a Scale of 10000 and two decimals it goes 10000, 1000,
    // 100, which is 0.01.
    std::int64_t unidad = base::Currency::Scale;
    for (int d = DecimalesConfigurados(); d > 0; --d) { unidad /= 10; }
    return unidad;
}

QString nz(const ado::Field& f) { return suite::Utilidades().Nz(f).toString(); }

// Returns false so that a check can show its message and refuse in one expression. After "||" the
// message appears only when the condition on the left fails.
bool aviso(const QString& texto)
{
    dialogs::MsgBox(texto, dialogs::vbCritical | dialogs::vbOKOnly, TituloAvisoOperador);
    return false;
}

// A number as stored ("33.3333" with the regional decimal separator), without trailing zeros.
QString comoEsta(base::Currency v)
{
    QString t = v.toSqlText();
    t.replace(QLatin1Char('.'), base::Regional::current().decimalSeparator);
    return t;
}

} // namespace

base::Currency Participacion(base::Currency importe, base::Currency porcentaje)
{
    // Multiplying first keeps the percentage's last decimals, which dividing it by 100 could lose.
    // At two decimals, 10.00 at 33.33 % goes through 333.30 and 3.333 to 3.33.
    return ImporteRedondeado(importe * porcentaje / Cien);
}

DistribucionCCosto::DistribucionCCosto(std::shared_ptr<CatalogoCCosto> catalogo)
    : m_catalogo(catalogo ? std::move(catalogo) : std::make_shared<CatalogoCCosto>()),
      m_grilla(std::make_unique<QStandardItemModel>(0, 5))
{
    m_grilla->setHorizontalHeaderLabels({QStringLiteral("Línea"), QStringLiteral("C.Costo"), QStringLiteral("Descripción"),
                                         QStringLiteral("Porcentaje"), QStringLiteral("Importe")});
}

DistribucionCCosto::~DistribucionCCosto() = default;

int DistribucionCCosto::filas() const { return m_grilla->rowCount(); }

QString DistribucionCCosto::texto(int fila, int columna) const
{
    const QStandardItem* item = m_grilla->item(fila, columna);
    // A cell that was never set reads as empty text, so callers need no null check.
    return item ? item->text() : QString();
}

void DistribucionCCosto::setTexto(int fila, int columna, const QString& texto)
{
    if (QStandardItem* item = m_grilla->item(fila, columna)) {
        item->setText(texto);
    } else {
        // The model takes ownership of the new item.
        m_grilla->setItem(fila, columna, new QStandardItem(texto));
    }
}

int DistribucionCCosto::agregarFila()
{
    QList<QStandardItem*> celdas;
    for (int c = 0; c < 5; ++c) {
        auto* item = new QStandardItem;
        // Cells change only through the floating editor and the checks.
        item->setEditable(false);
        celdas << item;
    }
    // The row goes in with its five cells made, so texto and setTexto find an item in each column.
    // The index returned is that of the new last row.
    m_grilla->appendRow(celdas);
    return m_grilla->rowCount() - 1;
}

void DistribucionCCosto::quitarFila(int fila) { m_grilla->removeRow(fila); }

// Drops the rows but leaves the column headings set by the constructor.
void DistribucionCCosto::Inicializar() { m_grilla->setRowCount(0); }

void DistribucionCCosto::setImporteLinea(base::Currency importe)
{
    // Amount and label change together so that they cannot disagree. Amounts already in the grid
    // are not computed again.
    m_importe = importe;
    EtiquetaImporte = TextoImporte(importe);
}

QString DistribucionCCosto::EntradaTabla(const QString& codigo, const QString& nombre, const QString& concepto)
{
    return codigo + QStringLiteral("    - ") + nombre + QStringLiteral(" - ") + concepto;
}

// An unknown centre gives an empty description, since the catalogue answers with a default value.
QString DistribucionCCosto::descripcion(const QString& ccosto) const { return m_catalogo->centro(ccosto).descripcion; }

void DistribucionCCosto::mostrarEtiquetas(const QString& cuenta, base::Currency importe)
{
    EtiquetaCuenta = cuenta + QLatin1Char(' ') + m_catalogo->cuenta(cuenta).descripcion;
    setImporteLinea(importe);
}

// Rows from their codes and percentages: each amount is its percentage of the line
// amount, rounded; when the rows that count (a code and a percentage above 0) add
// up to 100 %, the last of them takes what the rounding left over.
void DistribucionCCosto::llenar(const QList<Origen>& origenes, const QList<int>& lineas, bool porcentajeComoEsta)
{
    QList<base::Currency> montos;
    base::Currency porcentajes;
    base::Currency repartido;
    int ultima = -1;
    for (int i = 0; i < origenes.size(); ++i) {
        montos << Participacion(m_importe, origenes.at(i).porcentaje);
        // Rows that fail this test are still listed with their amount but stay out of the sums. A
        // row of 40 % without a code beside one of 60 % leaves the total at 60, so no rounding
        // rest is given out.
        if (origenes.at(i).porcentaje > base::Currency() && !origenes.at(i).ccosto.isEmpty()) {
            porcentajes += origenes.at(i).porcentaje;
            repartido += montos.last();
            ultima = i;
        }
    }
    // Example at two decimals: 10.00 split 33.33, 33.33 and 33.34 gives 3.33 three times, 9.99 in
    // all, and the last row becomes 3.34. The comparison with 100 is exact, so at 99.99 % the rest
    // stays open here.
    if (ultima >= 0 && porcentajes == Cien) { montos[ultima] += m_importe - repartido; }
    for (int i = 0; i < origenes.size(); ++i) {
        const int r = agregarFila();
        setTexto(r, ColLinea, QString::number(lineas.at(i)));
        setTexto(r, ColCodigo, origenes.at(i).ccosto);
        setTexto(r, ColDescripcion, descripcion(origenes.at(i).ccosto));
        // TextoImporte brings the percentage to the shown decimals, and later checks read it back
        // from the cell. comoEsta keeps the decimals as stored.
        setTexto(r, ColPorcentaje,
                 porcentajeComoEsta ? comoEsta(origenes.at(i).porcentaje) : TextoImporte(origenes.at(i).porcentaje));
        setTexto(r, ColImporte, TextoImporte(montos.at(i)));
    }
}

bool DistribucionCCosto::CargarCcostos(const QString& Cuenta, base::Currency Importe, const QString& Dist,
                                       const QString& CCostoActual)
{
    // Set before the early returns, so a call that finds nothing still leaves the new account and
    // gHayCCostos false, not the state of the line before.
    CuentaCC = Cuenta;
    gHayCCostos = false;
    const QString cuenta = Cuenta.trimmed();
    if (cuenta.isEmpty()) { return false; }
    // Earlier statements win over whatever is stored for the account. The answer is true even when
    // none of them can be read; then the grid is empty and gHayCCostos false.
    if (!CCostoActual.isEmpty()) {
        mostrarEtiquetas(Cuenta, Importe);
        Inicializar();
        cargarSentencias(CCostoActual);
        return true;
    }

    QString tabla;
    // A table named by the caller comes before the one in the account. With neither, tabla stays
    // empty and the account's own rows are used.
    if (Dist.isEmpty()) {
        const QString ccDist = m_catalogo->cuenta(cuenta).ccDist;
        if (!ccDist.trimmed().isEmpty()) { tabla = ccDist; }
    } else {
        tabla = suite::Utilidades().RellenarCodigo(Dist, 4);
    }
    CatalogoCCosto::Filas origen;
    if (!tabla.isEmpty()) {
        origen = m_catalogo->tabla(tabla);
    } else {
        origen = m_catalogo->propias(cuenta);
        // The flag comes from the first of the account's own rows, so an account without own rows
        // does not look for business-unit rows.
        if (origen.porUnidad) {
            const QString unidad = suite::Utilidades().RellenarCodigo(startup::sesion().UnidadNegocioUsuario, 4,
                                                                         suite::FuncionesComunes::Relleno::Principio);
            CatalogoCCosto::Filas deUnidad = m_catalogo->deUnidad(cuenta, unidad);
            // Without rows for the user's business unit, the account's own rows.
            if (!deUnidad.filas.isEmpty()) { origen = deUnidad; }
        }
    }
    const QList<Origen>& origenes = origen.filas;

    if (origenes.isEmpty()) {
        // An account that uses cost centres but has no rows answers true with gHayCCostos still
        // false. The grid and TablaEnUso are left as they were; only the labels and the line
        // amount change.
        if (!m_catalogo->cuenta(cuenta).usaCCostos) { return false; }
        mostrarEtiquetas(Cuenta, Importe);
        return true;
    }
    mostrarEtiquetas(Cuenta, Importe);
    // The code stored in the table's row is preferred to the one searched for, as the two may
    // differ in letter case or blanks. Empty means that the rows did not come from a table.
    TablaEnUso = tabla.isEmpty() ? QString() : (origen.codigo.isEmpty() ? tabla : origen.codigo);
    Inicializar();
    QList<int> lineas;
    for (int i = 0; i < origenes.size(); ++i) { lineas << i + 1; }
    llenar(origenes, lineas, false);
    gHayCCostos = true;
    return true;
}

// The rows of statements written earlier for this line: each INSERT of
// MV_ASIENTOSCCOSTO gives its cost centre and percentage (amounts are computed
// again from the line amount); anything else in the text is passed over. A row's
// line number is the position of its statement's line in the text.
void DistribucionCCosto::cargarSentencias(const QString& sentencias)
{
    static const QRegularExpression saltos(QStringLiteral("\r\n|\r|\n"));
    const QStringList fragmentos = sentencias.split(saltos);
    QList<Origen> origenes;
    QList<int> lineas;
    for (int i = 0; i < fragmentos.size(); ++i) {
        if (fragmentos.at(i).trimmed().isEmpty()) { continue; }
        const auto insercion = LeerInsercion(fragmentos.at(i));
        if (!insercion || insercion->tabla.compare(QLatin1String("MV_ASIENTOSCCOSTO"), Qt::CaseInsensitive) != 0) {
            continue;
        }
        for (int f = 0; f < insercion->filas.size(); ++f) {
            const QString cc = insercion->valor(f, QStringLiteral("CCosto")).texto.trimmed();
            // A percentage that is no number becomes 0: the row is shown, but it does not count
            // towards the total.
            const base::Currency pct = NumeroSQL(insercion->valor(f, QStringLiteral("Porcentaje")).texto).value_or(base::Currency());
            origenes.append({cc, pct});
            lineas << i;
        }
    }
    llenar(origenes, lineas, false);
    gHayCCostos = !origenes.isEmpty();
}

void DistribucionCCosto::CargarTabla(const QString& codigo)
{
    Inicializar();
    // A blank code just leaves the grid empty. Neither path touches gHayCCostos, TablaEnUso or the
    // line amount, so the amounts follow the amount set before.
    if (codigo.trimmed().isEmpty()) { return; }
    const QList<Origen> origenes = m_catalogo->tabla(codigo).filas;
    QList<int> lineas;
    for (int i = 0; i < origenes.size(); ++i) { lineas << i + 1; }
    llenar(origenes, lineas, true);
}

void DistribucionCCosto::CargarCcostosEdit(ado::Recordset& Rs)
{
    // A closed or empty recordset returns before the grid is cleared, so the rows shown stay.
    if (!Rs.IsOpen() || Rs.Bof()) { return; }
    Inicializar();
    Rs.MoveFirst();
    QList<Origen> origenes;
    QList<int> lineas;
    for (; !Rs.Eof(); Rs.MoveNext()) {
        origenes.append({nz(Rs.Fields(QStringLiteral("CCosto"))).trimmed(), Rs.Fields(QStringLiteral("PORCENTAJE")).toCurrency()});
        // Taken after the append, so the numbering starts at 1.
        lineas << origenes.size();
    }
    llenar(origenes, lineas, false);
}

bool DistribucionCCosto::Pideconfirmacion()
{
    // The account's table is looked at first, as in CargarCcostos, so the flag read belongs to the
    // source that normally filled the grid. A flag that is not stored counts as "ask".
    const QString tabla = m_catalogo->cuenta(CuentaCC).ccDist;
    if (!tabla.trimmed().isEmpty()) {
        if (!m_catalogo->tabla(tabla).noPreguntar.value_or(false)) { return true; }
        // Not asked, as long as the table's rows make the whole line.
        base::Currency porc;
        base::Currency importe;
        // Either finding brings the dialog up: a code that fails its check, or totals that do not
        // make the line. ValidarFilas comes first and may show a message of its own.
        return ValidarFilas() >= 0 || !Validato(porc, importe);
    }
    if (!m_catalogo->propias(CuentaCC).noPreguntar.value_or(false)) { return true; }
    // Not asked, as long as the rows make a whole distribution.
    int total = 0;
    for (int r = 0; r < filas(); ++r) {
        const base::Currency pct = suite::Utilidades().TextoAMoneda(texto(r, ColPorcentaje).trimmed());
        if (pct > base::Currency() && !texto(r, ColCodigo).trimmed().isEmpty()) {
            // The running total is rounded to a whole number after each row, not once at the end:
            // 49.60 becomes 50, then adding 50.40 gives 100.40, which becomes 100.
            total = base::CInt((base::Currency::fromUnits(total) + pct).toDouble());
        }
    }
    if (total != 100) { return true; }
    // The total above covers percentages only. The codes and the amounts still have to pass before
    // the line goes through without the dialog.
    if (ValidarFilas() >= 0) { return true; }
    base::Currency porc;
    base::Currency importe;
    return !Validato(porc, importe);
}

DistribucionCCosto::Reparto DistribucionCCosto::reparto() const
{
    suite::FuncionesComunes& util = suite::Utilidades();
    Reparto r;
    for (int f = 0; f < filas(); ++f) {
        const QString codigo = texto(f, ColCodigo).trimmed();
        const QString porcentaje = texto(f, ColPorcentaje).trimmed();
        const QString importe = texto(f, ColImporte).trimmed();
        // Tested on the text, because a converted value alone would not show that the cell was
        // unreadable. An empty cell passes; "abc" does not.
        const bool numeros = (porcentaje.isEmpty() || util.EsNumero(porcentaje)) && (importe.isEmpty() || util.EsNumero(importe));
        const base::Currency pct = util.TextoAMoneda(porcentaje);
        const base::Currency monto = util.TextoAMoneda(importe);
        // Each row ends in one of three ways: it counts, it is reported through sinGrabar, or it
        // is passed over because it holds no percentage and no amount. A code alone, with both at
        // zero, belongs to the last group. Only the first reported row is remembered.
        if (numeros && !codigo.isEmpty() && pct > base::Currency()) {
            r.filas << f;
            r.porcentajes << pct;
            r.importes << monto;
            r.porcentaje += pct;
            r.importe += monto;
        } else if (!numeros || !pct.isZero() || !monto.isZero()) {
            // A share without a cost centre, or one the percentage does not give: never dropped unsaid.
            if (r.sinGrabar < 0) { r.sinGrabar = f; }
        }
    }
    return r;
}

bool DistribucionCCosto::completo(const Reparto& r) const
{
    // A unit of the percentage shown, and what a unit of the amount shown (the
    // cent a row may differ by) is of the line, a row each.
    base::Currency tolerancia = base::Currency::fromRaw(std::int64_t(r.filas.size()) * unidadMostrada() / 2);
    // The absolute value keeps the tolerance positive for a negative line, and the zero test below
    // avoids dividing by zero.
    const base::Currency linea = ImporteRedondeado(m_importe).abs();
    // Example at two decimals, three rows and a line of 10.00: 0.015 for the percentages plus 0.03
    // * 100 / 10.00 = 0.30 makes 0.315, so a total of 99.70 is accepted. On larger lines the
    // second part shrinks.
    if (!linea.isZero()) { tolerancia += redondeoFilas(r) * Cien / linea; }
    return (r.porcentaje - Cien).abs() <= tolerancia;
}

base::Currency DistribucionCCosto::redondeoFilas(const Reparto& r)
{
    // One shown unit per row: three rows at two decimals may be 0.03 away from the line.
    return base::Currency::fromRaw(std::int64_t(r.filas.size()) * unidadMostrada());
}

std::optional<base::Currency> DistribucionCCosto::ultimoCuadrado(const Reparto& r) const
{
    // Keeps last() below from running on an empty list, and refuses a grid with a row that cannot
    // be written even when the others add up.
    if (r.sinGrabar >= 0 || r.filas.isEmpty() || !completo(r)) { return std::nullopt; }
    const base::Currency linea = ImporteRedondeado(m_importe);
    const base::Currency resto = linea - r.importe;
    // Three rows of 3.33 on a line of 10.00 leave 0.01, within 0.03, so the last may become 3.34.
    // A rest of 0.10 is a wrong split and not rounding, and gives no value.
    if (resto.abs() > redondeoFilas(r)) { return std::nullopt; }
    // Every row keeps the line's sign (or holds nothing, as the rounding of a small
    // share can leave it), the last one too after taking the rest.
    const base::Currency ultimo = r.importes.last() + resto;
    // Example: rows of 0.01, 0.01 and 0.00 on a line of 0.01 leave -0.01, which would turn the
    // last row negative, so it is refused.
    if (!linea.isZero() && !ultimo.isZero() && (ultimo < base::Currency()) != (linea < base::Currency())) { return std::nullopt; }
    return ultimo;
}

bool DistribucionCCosto::Validato(base::Currency& Porc, base::Currency& Importe) const
{
    for (int f = 0; f < filas(); ++f) {
        // The sums are added to what the parameters already hold, so callers pass them in at zero.
        // They cover all the rows, also those that would not be written, and do not decide the
        // answer.
        Importe += suite::Utilidades().TextoAMoneda(texto(f, ColImporte));
        Porc += suite::Utilidades().TextoAMoneda(texto(f, ColPorcentaje));
    }
    // What is accepted is what the statements write: those rows must make the line.
    const Reparto r = reparto();
    // Nothing to write is acceptable only when the line itself is zero. A grid of blank rows
    // counts as empty here.
    if (r.sinGrabar < 0 && r.filas.isEmpty()) { return m_importe.isZero(); }
    return ultimoCuadrado(r).has_value();
}

bool DistribucionCCosto::CuadrarUltimaFila()
{
    const Reparto r = reparto();
    const std::optional<base::Currency> ultimo = ultimoCuadrado(r);
    // False means that nothing changed, either because the rows cannot be squared or because they
    // already are. The order matters: last() is only reached when a value exists, which implies at
    // least one row.
    if (!ultimo || *ultimo == r.importes.last()) { return false; }
    setTexto(r.filas.last(), ColImporte, TextoImporte(*ultimo));
    return true;
}

QString DistribucionCCosto::MensajeLimites(base::Currency Porc, base::Currency Importe) const
{
    const QString crlf = QStringLiteral("\r\n");
    return QStringLiteral("LOS DATOS ESTÁN FUERA DE LOS LÍMITES ESPERADOS!!!") + crlf + crlf +
           QStringLiteral("Valores esperados:") + crlf + QStringLiteral("    Porcentaje = 100.000") + crlf +
           QStringLiteral("    Importe = ") + TextoImporte(m_importe) + crlf + QStringLiteral("Valores resultantes:") + crlf +
           QStringLiteral("    Porcentaje = ") + TextoImporte(Porc) + crlf + QStringLiteral("    Importe = ") +
           TextoImporte(Importe) + crlf + crlf + QStringLiteral("Por favor corrija los datos y vuelva a intentarlo.");
}

// Checks one cell's new value and updates the cells that depend on it: a percentage sets the
// amount, an amount sets the percentage, a code sets the description. The edited cell is not
// written here; an accepted number comes back formatted in textoEditor. A refused value shows its
// message and returns false.
bool DistribucionCCosto::CampoValida(int fila, const QString& campo, const QString& valor, QString& textoEditor)
{
    const QString v = valor.trimmed();
    const QString columna = campo.trimmed();
    suite::FuncionesComunes& util = suite::Utilidades();
    const base::Currency total = m_importe;
    if (columna.compare(QLatin1String("Porcentaje"), Qt::CaseInsensitive) == 0) {
        // An empty percentage is fine while the row has no code. Once there is one, the message is
        // shown and the value refused.
        if (v.isEmpty()) {
            return texto(fila, ColCodigo).trimmed().isEmpty() || aviso(QStringLiteral("Debe ingresar un porcentaje!!!"));
        }
        if (!util.EsNumero(v)) { return aviso(QStringLiteral("Debe ingresar un valor numérico!!!")); }
        const base::Currency pct = util.TextoAMoneda(v);
        if (pct < base::Currency() || pct > Cien) {
            return aviso(QStringLiteral("El porcentaje debe ser un valor entre 0 y 100!!!"));
        }
        // With a line of 200.00, entering 25 sets the amount to 50.00. Entering 50.00 as the
        // amount, further down, sets the percentage to 25 in turn.
        setTexto(fila, ColImporte, TextoImporte(total * pct / Cien));
        textoEditor = TextoImporte(pct);
        return true;
    }
    if (columna.compare(QLatin1String("Importe"), Qt::CaseInsensitive) == 0) {
        if (v.isEmpty()) {
            return texto(fila, ColCodigo).trimmed().isEmpty() || aviso(QStringLiteral("Debe ingresar un importe!!!"));
        }
        if (!util.EsNumero(v)) { return aviso(QStringLiteral("Debe ingresar un valor numérico!!!")); }
        const base::Currency importe = util.TextoAMoneda(v);
        if (importe < base::Currency()) { return aviso(QStringLiteral("Debe ingresar un valor positivo!!!")); }
        if (importe > total) { return aviso(QStringLiteral("El importe no puede ser mayor al importe total!!!")); }
        // A line of zero can only take zero, which is no share of it.
        setTexto(fila, ColPorcentaje, TextoImporte(total.isZero() ? base::Currency() : importe * Cien / total));
        textoEditor = TextoImporte(importe);
        return true;
    }
    if (columna.compare(QLatin1String("CCosto"), Qt::CaseInsensitive) == 0) {
        if (v.isEmpty()) {
            // A row without code and amount is an empty row, not a repeated code.
            return texto(fila, ColImporte).trimmed().isEmpty() || aviso(QStringLiteral("Debe ingresar un Centro de Costo."));
        }
        const CatalogoCCosto::Centro centro = m_catalogo->centro(v);
        if (!centro.existe) { return aviso(QStringLiteral("El Centro de Costo ingresado es inexistente.")); }
        // Written before the title test, so a centre refused as a title still shows its name in
        // the row.
        setTexto(fila, ColDescripcion, centro.descripcion);
        if (centro.titulo) { return aviso(QStringLiteral("El centro de Costos es Titulo, seleccione otro!")); }
        for (int r = 0; r < filas(); ++r) {
            // The row itself is skipped because its cell may already hold this code, as it does
            // when ValidarFilas runs. The message gives the line number shown in the grid, which
            // need not be the row index.
            if (r != fila && texto(r, ColCodigo).trimmed().compare(v, Qt::CaseInsensitive) == 0) {
                return aviso(QStringLiteral("El Centro de Costo se repite en la línea ") + texto(r, ColLinea));
            }
        }
        return true;
    }
    // Any other column name is accepted unchecked.
    return true;
}

int DistribucionCCosto::ValidarFilas()
{
    for (int r = 0; r < filas(); ++r) {
        QString editor;
        // Only the code is checked, but through CampoValida, so descriptions are refreshed and a
        // bad code shows its message. Stopping at the first bad row keeps it to one message; the
        // index lets the caller go to that row.
        if (!CampoValida(r, QStringLiteral("CCosto"), texto(r, ColCodigo), editor)) { return r; }
    }
    return -1;
}

QString DistribucionCCosto::SCriptCCosto(const QString& Periodo, const QString& NumeroAsiento, const QString& DH,
                                          const QString& TipoReg, const QString& Moneda, const QDate& Fecha,
                                          const QString& Secuencia)
{
    // Must run before reparto is taken, since it may rewrite the last amount. The sum compared
    // below would otherwise still lack the rounding rest.
    CuadrarUltimaFila();
    const Reparto reparto = this->reparto();
    // This check and the next throw before the counter moves, so a refused distribution leaves
    // SecuenciaCCosto as it was.
    if (reparto.sinGrabar >= 0) {
        throw base::RuntimeError(base::ErrNumber::TypeMismatch,
                           QStringLiteral("La línea %1 de la distribución no se puede grabar: necesita un centro de costo y "
                                          "un porcentaje mayor que 0.")
                               .arg(texto(reparto.sinGrabar, ColLinea).trimmed()),
                           QStringLiteral("SCriptCCosto"));
    }
    // Rows that do not make the line are never written.
    if (!reparto.filas.isEmpty() && reparto.importe != ImporteRedondeado(m_importe)) {
        // Reached when the difference was too large for CuadrarUltimaFila: rows adding up to 9.90
        // on a line of 10.00 stop here.
        throw base::RuntimeError(base::ErrNumber::InvalidProcedureCall,
                           QStringLiteral("La distribución no se puede grabar: sus importes suman %1 y el importe de la línea es %2.")
                               .arg(TextoImporte(reparto.importe), TextoImporte(m_importe)),
                           QStringLiteral("SCriptCCosto"));
    }
    // With no rows that count, both checks pass and the method returns an empty text.
    QList<RenglonCCosto> renglones;
    for (int i = 0; i < reparto.filas.size(); ++i) {
        RenglonCCosto renglon;
        renglon.Periodo = Periodo;
        renglon.NumeroAsiento = NumeroAsiento;
        renglon.DebeHaber = DH;
        renglon.TipoReg = TipoReg;
        renglon.Moneda = Moneda;
        renglon.Fecha = Fecha;
        renglon.Cuenta = CuentaCC;
        renglon.Secuencia = Secuencia;
        renglon.CCosto = texto(reparto.filas.at(i), ColCodigo).trimmed();
        renglon.Porcentaje = reparto.porcentajes.at(i);
        renglon.Importe = reparto.importes.at(i);
        renglones.append(renglon);
    }
    // A reference, so the increment below changes the session's own value. It counts the rows
    // written over all the lines of a run and is separate from the Secuencia put in each row.
    std::int16_t& contador = startup::sesion().SecuenciaCCosto;
    QString resultado;
    for (const RenglonCCosto& renglon : renglones) {
        if (contador != -1) {
            // Tested before the increment, because a 16-bit counter cannot hold 32768.
            if (contador == INT16_MAX) {
                throw base::RuntimeError(base::ErrNumber::Overflow, QStringLiteral("Desbordamiento"), QStringLiteral("SCriptCCosto"));
            }
            ++contador;
        }
        // Puts the last row first: rows 1, 2, 3 come out as 3, 2, 1, each followed by CR LF. The
        // break after each statement is what lets cargarSentencias split the text again.
        resultado.prepend(SentenciaCCosto(renglon) + QStringLiteral("\r\n"));
    }
    return resultado;
}

} // namespace costcentres
