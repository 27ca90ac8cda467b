/*
 * Streams the rows of one SQL statement into an HTML table, closing each group of rows with its
 * totals. writeHTML hands the work to an Escritor, whose escribir opens the query, prepares the
 * columns, writes the headings, then takes the rows one by one through fila and finally closes the
 * page. Each stage is a step of ErrorSteps, so a failure can be retried, passed over or made to
 * end the report. For invoiced work orders, LectorOrigenes queries the same connection for each
 * row and can have the row left out. The column list, the group keys and the running totals live
 * in Escritor, and prepararColumnas has to fill the columns before any row is written.
 */
#include "analysis/ReporteAnalisis.h"

#include "analysis/AnalysisLog.h"
#include "pages/ArchivoPagina.h"
#include "pages/EnlacesPagina.h"
#include "pages/LineaPagina.h"
#include "pages/MarcoPagina.h"
#include "pages/TextoHTML.h"
#include "platform/ado/Ado.h"
#include "platform/base/Currency.h"
#include "platform/base/Regional.h"
#include "platform/base/Vb.h"
#include "platform/dialogs/MessageService.h"
#include "suite/Instancias.h"

#include <QElapsedTimer>

#include <optional>
#include <vector>

namespace analysis {

namespace {

const QString kTablaTitulo = QStringLiteral(
    "<TABLE Border=0 CellPadding=3 CellSpacing=0 WIDTH=100%><TR CLASS=TableTitulo><td ALIGN=center >Analisis de Comprobantes "
    "</td><TD ALIGN=center ></td></TR></TABLE>&nbsp");
const QString kFinFila = QStringLiteral("</TR>\r");
// Both limits have to be reached before aviso shows anything: a row count that is cheap to test,
// and a time that keeps fast queries from flooding the label.
constexpr int kFilasEntreAvisos = 100;
constexpr int kMsEntreAvisos = 50;

// A comma-separated list; an empty text has no items.
QStringList items(const QString& lista) { return lista.isEmpty() ? QStringList() : lista.split(QLatin1Char(',')); }

// Both sides are trimmed and letter case is ignored, so the list "Fecha, total" matches a field
// named "Total".
bool enLista(const QString& nombre, const QStringList& lista)
{
    const QString n = nombre.trimmed();
    for (const QString& item : lista) {
        if (item.trimmed().compare(n, Qt::CaseInsensitive) == 0) { return true; }
    }
    return false;
}

// A total as plain text: no thousands separator, at most four decimals, no trailing zeros.
QString textoTotal(const base::Currency& total)
{
    QString s = total.toSqlText();
    // The SQL text has a point as decimal sign; with a comma as the regional sign, 1234.5 is shown
    // as 1234,5.
    const QChar decimal = base::Regional::current().decimalSeparator;
    if (decimal != QLatin1Char('.')) { s.replace(QLatin1Char('.'), decimal); }
    return s;
}

// Throws instead of returning -1, so the group lists built from it hold only valid positions.
int indiceCampo(const QStringList& campos, const QString& nombre)
{
    const QString n = nombre.trimmed();
    for (int i = 0; i < campos.size(); ++i) {
        if (campos[i].compare(n, Qt::CaseInsensitive) == 0) { return i; }
    }
    throw base::RuntimeError(ado::ErrItemNotFound, QStringLiteral("La columna «%1» no está en el resultado del reporte.").arg(n),
                       QStringLiteral("Generar"));
}

struct Columna {
    int campo = 0;          // position in the result
    QString nombre;         // trimmed
    QString alineacion;     // of Alinear
    bool totalizada = false;
    base::Currency total;
};

// Where an invoice of "OT Facturadas" comes from: its delivery notes, work orders and their dates.
struct Origen {
    // True keeps the row off the page and out of the row count.
    bool omitir = false;
    QString remitos;
    QString ordenes;
    QString fechas;
};

// Finds the work orders behind an invoice, either named by the invoice itself or by the delivery
// notes it bills. It keeps only a reference to the connection, so every call queries afresh.
class LectorOrigenes {
public:
    explicit LectorOrigenes(ado::Connection& conexion) : m_cn(conexion) {}

    // There are three cases. An invoice that names an order returns that order and its date. An
    // invoice that is not in the table returns an empty origin with omitir false, so its row still
    // appears. An invoice that is there but names no order sets omitir for the time being, and its
    // delivery notes are then searched; a note that names an order clears the flag again.
    Origen leer(const QString& tc, const QString& id)
    {
        Origen o;
        // Several entries share one table cell, one per line; the break goes before each entry
        // except the first.
        auto agregar = [](QString& texto, const QString& entrada) {
            if (!texto.isEmpty()) { texto += QStringLiteral("\r\n"); }
            texto += entrada;
        };
        if (const auto dmd = ordenDe(tc, id)) {
            if (dmd->isEmpty()) {
                o.omitir = true;
            } else {
                o.ordenes = *dmd;
                o.fechas = fechaOrden(*dmd);
            }
        }
        // Here omitir means only that the invoice itself names no order; the delivery notes are
        // read in that case alone.
        if (!o.omitir) { return o; }
        ado::Recordset rs = m_cn.OpenRecordset(
            QStringLiteral("select TC, IdComprobante from v_remitosfacturados where tc_origen=? and comprobante_origen=?"),
            {tc, id});
        for (; !rs.Eof(); rs.MoveNext()) {
            // Of the linked vouchers only those of type RM count as delivery notes.
            if (base::Trim(rs.Fields(0).toString()).compare(QLatin1String("RM"), Qt::CaseInsensitive) != 0) { continue; }
            const QString remito = base::Trim(rs.Fields(1).toString());
            agregar(o.remitos, base::CStr(rs.Fields(1).Value()));
            // A note whose own voucher is not found is still listed in remitos, but it adds no
            // order and leaves omitir as it was.
            if (const auto dmd = ordenDe(rs.Fields(0).toString(), remito)) {
                if (dmd->isEmpty()) {
                    o.omitir = true;
                } else {
                    o.omitir = false;
                    agregar(o.ordenes, *dmd);
                    const QString fecha = fechaOrden(*dmd);
                    if (!fecha.isEmpty()) { agregar(o.fechas, fecha); }
                }
            }
        }
        return o;
    }

private:
    // The work order a voucher bills (empty when it names none); nullopt when the voucher is not there.
    std::optional<QString> ordenDe(const QString& tc, const QString& id)
    {
        ado::Recordset rs =
            m_cn.OpenRecordset(QStringLiteral("select adicionaldmd from v_mv_cpte where tc=? and idcomprobante=?"), {tc, id});
        if (rs.Eof()) { return std::nullopt; }
        return base::Trim(rs.Fields(0).toString());
    }

    QString fechaOrden(const QString& ot)
    {
        ado::Recordset rs =
            m_cn.OpenRecordset(QStringLiteral("select Fecha from v_mv_cpte where tc='OT' and idcomprobante=?"), {ot});
        return rs.Eof() ? QString() : base::CStr(rs.Fields(0).Value());
    }

    ado::Connection& m_cn;
};

// Writes one page and is then discarded, since the row count, the group keys and the page file
// belong to a single run. It keeps references to the connection, the frame and the options, which
// must therefore outlive escribir.
class Escritor {
public:
    Escritor(ado::Connection& conexion, const pages::MarcoPagina& marco, const OpcionesReporte& o)
        : m_cn(conexion), m_marco(marco), m_o(o), m_origenes(conexion)
    {
    }

    ResultadoReporte escribir(const QString& archivo, const QString& sql)
    {
        // Every step below reports its exception through informar, and the answer decides how the
        // report goes on. The steps capture this object, so whatever one step leaves in the
        // members is what the next one finds.
        dialogs::ErrorSteps pasos(QStringLiteral("Generar"), [this](const base::ErrObject& e) { return informar(e); });
        const QStringList totalizar = items(m_o.CamposTotalizar);
        // If this failure is passed over, m_rs stays closed; the later steps therefore ask IsOpen
        // before they touch it.
        pasos([&] { m_rs = m_cn.OpenRecordset(sql); });
        pasos([&] {
            if (m_rs.IsOpen()) { prepararColumnas(totalizar); }
        });
        pasos([&] {
            // The file is opened only after the query and the columns, so a report ended there
            // does not touch it and archivo stays false.
            if (!m_pagina.open(archivo)) { throw base::RuntimeError(base::ErrNumber::PathNotFound, m_pagina.errorString(), QStringLiteral("Generar")); }
            m_r.archivo = true;
        });
        pasos([&] {
            linea(m_marco.getCabeceraHTML(QStringLiteral("ViviDiri"), false));
            linea(kTablaTitulo);
            encabezado();
            comprobar();
        });
        const bool hayFilas = m_rs.IsOpen() && !m_rs.Eof();
        if (hayFilas) {
            while (!pasos.left() && !m_rs.Eof()) {
                // Each row is a step of its own, so one that fails can be passed over without
                // losing the rows after it.
                pasos([&] { fila(); });
                if (pasos.left()) { break; }
                try {
                    m_rs.MoveNext();
                } catch (const std::exception& e) {
                    // A stream the engine broke off cannot be read on.
                    if (informar(base::errFromException(e)) != dialogs::vbIgnore) { pasos.leave(); }
                    break;
                }
            }
            pasos([&] {
                estado(false);
                // No new key follows the last group, so its block is closed here. Without group
                // columns this is the only block, and it covers the whole report.
                if (m_filasDesdeTotales > 0) { totales(); }
                eventos();
                linea(QStringLiteral("</TABLE>\r"));
                comprobar();
            });
        }
        pasos([&] {
            estado(false);
            linea(QStringLiteral("</body></html>\r"));
            if (!m_pagina.close()) { throw base::RuntimeError(base::ErrNumber::FileAccess, m_pagina.errorString(), QStringLiteral("Generar")); }
        });
        // Closes the file also when the report was left before the step above or that step failed;
        // the result is not looked at here.
        m_pagina.close();
        // Only leaving the steps clears this. A failure that was passed over still counts as
        // complete.
        m_r.completo = !pasos.left();
        m_textoEstado = QStringLiteral("Registros ") + QString::number(m_r.filas);
        if (m_o.estado) { m_o.estado(m_textoEstado, false); }
        m_rs.Close();
        return m_r;
    }

private:
    int informar(const base::ErrObject& e)
    {
        qCWarning(lcAnalysis).noquote() << "report page failed:" << e.Number << e.Description;
        return m_o.informarError ? m_o.informarError(e) : suite::Utilidades().MostrarError(e, QStringLiteral("Generar"));
    }

    // Events handled between rows can change the choice while the page is being written, so the
    // answer is not kept.
    bool otFacturadas() const { return m_o.otFacturadas && m_o.otFacturadas(); }

    void estado(bool negrita)
    {
        if (m_o.estado) { m_o.estado(m_textoEstado, negrita); }
    }

    void eventos()
    {
        if (m_o.procesarEventos) { m_o.procesarEventos(); }
    }

    void linea(QStringView texto) { m_pagina.writeLine(texto); }

    void comprobar() const
    {
        if (!m_pagina.ok()) { throw base::RuntimeError(base::ErrNumber::FileAccess, m_pagina.errorString(), QStringLiteral("Generar")); }
    }

    // Works out once what each row needs: the visible columns, the field handles, the cell
    // openings and the positions of the group fields. It starts its lists anew, so the step can be
    // run again.
    void prepararColumnas(const QStringList& totalizar)
    {
        m_r.campos = m_rs.FieldNames();
        const QStringList agrupar = items(m_o.CamposAgrupar);
        const QStringList agrupar2 = items(m_o.CamposAgrupar2);
        m_columnas.clear();
        for (int i = 0; i < m_r.campos.size(); ++i) {
            // Group fields get no column of their own; their values stand in the title rows.
            if (enLista(m_r.campos[i], agrupar) || enLista(m_r.campos[i], agrupar2)) { continue; }
            Columna c;
            c.campo = i;
            c.nombre = m_r.campos[i].trimmed();
            c.alineacion = Alinear(m_rs.Fields(i).Type());
            c.totalizada = enLista(c.nombre, totalizar);
            m_columnas.push_back(c);
        }
        // Ready before a missing group column can end the preparation: Ignore writes the rows.
        m_campos.clear();
        for (int i = 0; i < m_r.campos.size(); ++i) { m_campos.push_back(m_rs.Fields(i)); }
        // One text for each field, in the order of m_campos; texto uses the same position for
        // both.
        m_textos.assign(m_campos.size(), QString());
        // The openings of the cells, for the rows of either class.
        const QString enlace = pages::EnlaceDetalleAnalisis({});
        for (int par = 0; par < 2; ++par) {
            Aperturas& a = m_aperturas[par];
            const QString abre = QStringLiteral("<TD CLASS=") + (par ? QStringLiteral("TableRowImpar") : QStringLiteral("TableRowPar"));
            a.enlace = abre + QStringLiteral(" ALIGN=left ><A HREF=") + enlace + QStringLiteral("> ");
            a.derecha = abre + QStringLiteral(" ALIGN=right> ");
            a.izquierda = abre + QStringLiteral(" ALIGN=left >");
            a.columna.clear();
            for (const Columna& c : m_columnas) { a.columna.push_back(abre + c.alineacion + QLatin1Char('>')); }
        }
        m_grupo.clear();
        m_subgrupo.clear();
        for (const QString& n : agrupar) { m_grupo.push_back(indiceCampo(m_r.campos, n)); }
        for (const QString& n : agrupar2) { m_subgrupo.push_back(indiceCampo(m_r.campos, n)); }
        // The layout of sums: a field "SUM_..." among the third to the last but one.
        m_suma = false;
        // With five fields the positions 2 and 3 are looked at; with fewer than four there is none
        // to look at, and the plain layout is used.
        for (int i = 2; i <= m_r.campos.size() - 2; ++i) {
            const QString& n = m_r.campos[i];
            if (n.size() > 4 && n.left(4).compare(QLatin1String("SUM_"), Qt::CaseInsensitive) == 0) { m_suma = true; }
        }
        if (otFacturadas()) {
            m_campoTC = indiceCampo(m_r.campos, QStringLiteral("TC"));
            m_campoId = indiceCampo(m_r.campos, QStringLiteral("IdComprobante"));
        }
    }

    void encabezado()
    {
        linea(QStringLiteral("<TABLE CLASS=TableDetalles WIDTH=100%>"));
        linea(QStringLiteral("<TR> "));
        if (m_suma) {
            const int n = int(m_r.campos.size());
            // The last field heads the first column here, just as fila writes its value first.
            linea(QStringLiteral("<TD CLASS=TableSubcaption> ") + pages::TextoHTML(m_r.campos[n - 1]) + QStringLiteral(" </TD>"));
            for (int i = 0; i <= n - 2; ++i) {
                // The first four characters are cut off, so SUM_Neto is headed Neto.
                linea(QStringLiteral("<TD CLASS=TableSubcaption> ") + pages::TextoHTML(m_r.campos[i].mid(4)) + QStringLiteral(" </TD>"));
            }
        } else {
            for (const Columna& c : m_columnas) {
                linea(QStringLiteral("<TD CLASS=TableCaption> ") + pages::TextoHTML(c.nombre) + QStringLiteral(" </TD>"));
            }
        }
        if (otFacturadas()) {
            linea(QStringLiteral("<TD CLASS=TableCaption> RM ORIGEN </TD>"));
            linea(QStringLiteral("<TD CLASS=TableCaption> OT ORIGEN </TD>"));
            linea(QStringLiteral("<TD CLASS=TableCaption> FECHA OT </TD>"));
        }
        linea(kFinFila);
    }

    // The text of a value in the result as the page shows it, read into the kept text of its column.
    const QString& texto(int campo)
    {
        if (campo < 0 || campo >= int(m_campos.size())) { m_rs.Fields(campo); }   // raises the field's absence
        QString& t = m_textos[size_t(campo)];
        // Overwrites the kept text, so the reference returned is good only until the same column
        // is read again; a caller that needs the value longer has to copy it.
        m_campos[size_t(campo)].readText(t);
        return t;
    }

    // One cell of the row's lines: the opening, the text and its end.
    void celda(QStringView apertura, QStringView valor)
    {
        m_renglon += apertura;
        // Only the value is escaped; the opening is markup from prepararColumnas and goes in as it
        // is.
        pages::AgregarTextoHTML(m_renglon, valor);
        m_renglon += QStringView(u" </TD>\r\n");
    }

    // " " and the text without its outer blanks, for each field of a group.
    void clave(const std::vector<int>& campos, QString& k)
    {
        // Empties the text but keeps its buffer, which saves an allocation for each row.
        k.resize(0);
        for (int i : campos) {
            QStringView v(texto(i));
            while (!v.isEmpty() && v.front() == u' ') { v = v.mid(1); }
            while (!v.isEmpty() && v.back() == u' ') { v.chop(1); }
            // The values "Norte" and "7 " give the key " Norte 7". The leading blank also makes a
            // key of empty values differ from the empty text, which stands for no key yet.
            k += QLatin1Char(' ');
            k += v;
        }
    }

    void tituloGrupo(const QString& clave)
    {
        linea(QStringLiteral("<TR>"));
        linea(QStringLiteral("<TD CLASS=TableCaption><B>") + pages::TextoHTML(clave) + QStringLiteral("</B> </TD>"));
        linea(QStringLiteral("</TR>"));
    }

    // The group rule: a new key closes the block of the rows before it and opens its title.
    void regla(const std::vector<int>& campos, QString& actual)
    {
        // An empty list means no grouping at this level, so there are no titles and no blocks from
        // it.
        if (campos.empty()) { return; }
        clave(campos, m_claveNueva);
        // Letter case is ignored, so "NORTE" after "Norte" stays in the same group.
        const bool igual = m_claveNueva.compare(actual, Qt::CaseInsensitive) == 0;
        std::swap(actual, m_claveNueva);   // the previous key stays in m_claveNueva
        if (igual) { return; }
        // A block covers the rows written since the last one; none, no block.
        if (!m_claveNueva.isEmpty() && m_filasDesdeTotales > 0) { totales(); }
        tituloGrupo(actual);
    }

    // The origin is looked up first, because a row left out must not count, switch the row class
    // or open a group. After that come the group rules, the cells and the progress text, in this
    // order.
    void fila()
    {
        Origen origen;
        if (otFacturadas()) {
            const QString tc = texto(m_campoTC);
            origen = m_origenes.leer(tc, base::Trim(texto(m_campoId)));
            if (origen.omitir) {
                // Rows left out also move the progress on, so the window stays responsive through
                // a long run of them.
                aviso();
                return;
            }
        }
        ++m_r.filas;
        m_impar = !m_impar;
        // The group goes before its sub-group. When both keys change, the first call writes the
        // totals and sets the counter to zero, so the second call adds only its title and no
        // second block.
        regla(m_grupo, m_claveGrupo);
        regla(m_subgrupo, m_claveSubgrupo);
        // Counted after the rules, so the row belongs to the new block and not to the one just
        // closed.
        ++m_filasDesdeTotales;
        // The row's lines go to the page together.
        m_renglon.vaciar();
        m_renglon += QStringView(u"<TR>\r\n");
        const Aperturas& a = m_aperturas[m_impar ? 1 : 0];
        const int n = int(m_columnas.size());
        if (m_suma) {
            // The last column comes first and carries the link. It is never added up; totales puts
            // its TOTALES label in that place.
            if (n > 0) { celda(a.enlace, texto(m_columnas[n - 1].campo)); }
            for (int d = 0; d <= n - 2; ++d) { celdaTotalizada(a.derecha, m_columnas[d]); }
        } else {
            for (int d = 0; d < n; ++d) {
                Columna& c = m_columnas[d];
                // The first column is written without adding it up, because the TOTALES label
                // takes its place in the block.
                if (d == 0) {
                    celda(a.izquierda, texto(c.campo));
                    continue;
                }
                celdaTotalizada(a.columna[size_t(d)], c);
            }
        }
        if (otFacturadas()) {
            celda(a.derecha, origen.remitos);
            celda(a.derecha, origen.ordenes);
            celda(a.derecha, origen.fechas);
        }
        m_renglon += kFinFila;
        linea(m_renglon.texto());
        // Raises a write failure within the row's own step, before more rows are read.
        comprobar();
        aviso();
    }

    void celdaTotalizada(QStringView apertura, Columna& c)
    {
        celda(apertura, texto(c.campo));
        // The sum takes the field's value, not the displayed text. The call to texto above has
        // already checked the position that is used here directly.
        if (c.totalizada) { c.total += suite::Utilidades().TextoAMoneda(m_campos[size_t(c.campo)].Value()); }
    }

    // The progress text, at most once every 100 rows and 50 ms.
    void aviso()
    {
        // The clock is asked only from the hundredth row on, and it is not valid before the first
        // notice, so that one comes at row 100 whatever the time. When it is too early the counter
        // is not reset, and the next row tries again.
        if (++m_filasDesdeAviso < kFilasEntreAvisos || (m_reloj.isValid() && m_reloj.elapsed() < kMsEntreAvisos)) { return; }
        m_filasDesdeAviso = 0;
        m_reloj.start();
        QString primera;
        if (!m_columnas.empty()) { primera = texto(m_columnas[0].campo); }
        // The rows still to come are not counted: that would run the report's query twice.
        m_textoEstado = QStringLiteral("Leyendo, %1 espere... %2").arg(m_r.filas).arg(primera);
        estado(true);
        eventos();
    }

    // The totals of the rows since the last block, and a spacer row.
    void totales()
    {
        linea(QStringLiteral("<TR>"));
        linea(QStringLiteral("<TD CLASS=TableSubcaption>TOTALES </TD>"));
        // In the layout of sums the first cell is the last column; the totals
        // stand under the columns they add up.
        const int n = int(m_columnas.size());
        // With four columns the sums stand for positions 0 to 2 in the layout of sums and 1 to 3
        // otherwise. Together with the TOTALES cell that makes four cells either way.
        const int desde = m_suma ? 0 : 1;
        const int hasta = m_suma ? n - 1 : n;
        for (int d = desde; d < hasta; ++d) {
            const Columna& c = m_columnas[d];
            linea(c.totalizada ? QStringLiteral("<TD CLASS=TableSubcaption ALIGN=right>") + textoTotal(c.total) + QStringLiteral(" </TD>")
                               : QStringLiteral("<TD CLASS=TableSubcaption ALIGN=right>  </TD>"));
        }
        linea(QStringLiteral("</TR>"));
        // Sums and row counter go back to zero together, so the next block starts from nothing and
        // an empty one is not written.
        for (Columna& c : m_columnas) { c.total = base::Currency(); }
        linea(QStringLiteral("<TR>"));
        for (int d = 0; d < n; ++d) { linea(QStringLiteral("<TD CLASS=TableSubcaption> </TD>")); }
        linea(QStringLiteral("</TR>"));
        m_filasDesdeTotales = 0;
    }

    ado::Connection& m_cn;
    const pages::MarcoPagina& m_marco;
    const OpcionesReporte& m_o;
    LectorOrigenes m_origenes;
    ResultadoReporte m_r;
    ado::Recordset m_rs;
    pages::ArchivoPagina m_pagina;
    std::vector<Columna> m_columnas;
    std::vector<int> m_grupo;
    std::vector<int> m_subgrupo;
    // Stays -1 until prepararColumnas finds the field; texto turns a negative position into an
    // error.
    int m_campoTC = -1;
    int m_campoId = -1;
    bool m_suma = false;
    // The class of the last row: "TableRowImpar" when true; the first row is odd.
    bool m_impar = false;
    struct Aperturas {
        QString enlace;     // first cell of the layout of sums
        QString derecha;
        QString izquierda;  // first cell
        std::vector<QString> columna;   // by position in m_columnas
    };
    // Chosen by m_impar in fila, so the order of the two entries matters.
    Aperturas m_aperturas[2];   // [0] "TableRowPar", [1] "TableRowImpar"
    std::vector<ado::Field> m_campos;
    std::vector<QString> m_textos;
    pages::LineaPagina m_renglon;
    QString m_claveGrupo;
    QString m_claveSubgrupo;
    QString m_claveNueva;
    QString m_textoEstado;
    long m_filasDesdeTotales = 0;
    int m_filasDesdeAviso = 0;
    QElapsedTimer m_reloj;
};

} // namespace

QString Alinear(int Tipo)
{
    // A type not listed is set to the left, so a further numeric type must be added here to stand
    // on the right.
    switch (Tipo) {
    case 2: case 3: case 4: case 5: case 6: case 14: case 16: case 17: case 18: case 19: case 20: case 21: case 131:
        return QStringLiteral(" ALIGN=Right ");
    default:
        return QStringLiteral(" ALIGN=left ");
    }
}

ResultadoReporte writeHTML(ado::Connection& conexion, const pages::MarcoPagina& marco, const QString& strNombreArchivo,
                           const QString& Titulo, const QString& SQL, const QString& Whe, const OpcionesReporte& opciones)
{
    Q_UNUSED(Titulo);
    Q_UNUSED(Whe);
    // The Escritor lives only for this call, so the references it holds to the arguments stay
    // valid throughout.
    return Escritor(conexion, marco, opciones).escribir(strNombreArchivo, SQL);
}

} // namespace analysis
