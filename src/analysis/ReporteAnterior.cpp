/*
 * Writes the older, ungrouped form of the report and holds small helpers for voucher dates, date
 * ranges and marking a grid row. writeHTMLOLD opens the page first, then the query, writes the
 * headings from the field names and one table row for each record, and closes the page. In the PR
 * detail mode it adds date cells, which it gets through ObtieneFecha with further queries for each
 * row. As in the newer report the stages are ErrorSteps, but there are no group titles and no
 * totals.
 */
#include "analysis/ReporteAnterior.h"

#include "analysis/AnalysisLog.h"
#include "pages/ArchivoPagina.h"
#include "pages/EnlacesPagina.h"
#include "pages/MarcoPagina.h"
#include "pages/TextoHTML.h"
#include "platform/ado/Ado.h"
#include "platform/base/Vb.h"
#include "platform/dialogs/MessageService.h"
#include "suite/Instancias.h"

#include <QTableWidget>

namespace analysis {

namespace {

bool igual(const QString& a, const char* b) { return a.compare(QLatin1String(b), Qt::CaseInsensitive) == 0; }

// Database values go through here on their way to the page: first to text, then escaped.
QString html(const QVariant& v) { return pages::TextoHTML(base::CStr(v)); }

} // namespace

// Gives the date of the first matching voucher as text, or an empty text when there is none. The
// voucher type and number are bound as parameters; a table name cannot be, which is why it is
// checked against a fixed pair. The check ignores letter case, so the spelling "vt_V_mv_cpte" used
// further down passes.
QString ObtieneFecha(ado::Connection& conexion, const QString& sTC, const QString& IdComprobante, const QString& Tabla)
{
    // The table name goes into the statement: only the two that hold voucher dates.
    if (!igual(Tabla, "vt_v_mv_cpte") && !igual(Tabla, "v_mv_cpteacciones")) {
        throw base::RuntimeError(base::ErrNumber::InvalidProcedureCall, QStringLiteral("La tabla «%1» no tiene fechas de comprobantes.").arg(Tabla));
    }
    ado::Recordset rs = conexion.OpenRecordset(QStringLiteral("select fecha from  ") + Tabla +
                                                   QStringLiteral(" where tc=? and  idcomprobante=?"),
                                               {sTC, IdComprobante});
    return rs.Eof() ? QString() : base::CStr(rs.Fields(0).Value());
}

// Joins the number and the date of the first voucher found, as in "000123 05/03/2024". Ten
// characters of the date text are kept, which cuts off a time of day after such a date. No voucher
// gives an empty text.
QString ObtienePrV(ado::Connection& conexion, const QString& Prc, const QString& OT)
{
    ado::Recordset rs = conexion.OpenRecordset(
        QStringLiteral("select fecha,idcomprobante from v_mv_cpte where prcosto=? and nroordendetrabajo=?"), {Prc, OT});
    if (rs.Eof()) { return {}; }
    return rs.Fields(QStringLiteral("IdComprobante")).toString() + QLatin1Char(' ') +
           base::CStr(rs.Fields(QStringLiteral("Fecha")).Value()).left(10);
}

void PintarFila(QTableWidget* Msflex, int Fila)
{
    // A missing grid or a row outside it is passed over without an error.
    if (!Msflex || Fila < 0 || Fila >= Msflex->rowCount()) { return; }
    for (int col = 0; col < Msflex->columnCount(); ++col) {
        QTableWidgetItem* item = Msflex->item(Fila, col);
        // The background belongs to the item, so a cell without one needs an empty item first. The
        // grid owns the item after setItem.
        if (!item) {
            item = new QTableWidgetItem;
            Msflex->setItem(Fila, col, item);
        }
        item->setBackground(QColor(0x00, 0xFF, 0xFF));
    }
}

// Compares texts, not dates, and leaves both limits out: "20240115" lies between "20240101" and
// "20240131", while "20240101" does not. The texts must therefore be in a form that sorts by date,
// such as year first. An empty limit is open on that side, but two empty limits give false.
bool EnRango(const QString& Fch, const QString& FCHD, const QString& FCHH)
{
    auto cmp = [](const QString& a, const QString& b) { return QString::compare(a, b, Qt::CaseInsensitive); };
    if (!FCHD.isEmpty() && !FCHH.isEmpty()) { return cmp(Fch, FCHD) > 0 && cmp(Fch, FCHH) < 0; }
    if (!FCHD.isEmpty()) { return cmp(Fch, FCHD) > 0; }
    if (!FCHH.isEmpty()) { return cmp(Fch, FCHH) < 0; }
    return false;
}

void writeHTMLOLD(ado::Connection& conexion, const pages::MarcoPagina& marco, const QString& strNombreArchivo,
                  const QString& Titulo, const QString& SQL, const QString& WH, const OpcionesReporteAnterior& opciones)
{
    Q_UNUSED(WH);
    // The handler refers to opciones, which has to live until the last step has run.
    dialogs::ErrorSteps pasos(QStringLiteral("Generar"), [&opciones](const base::ErrObject& e) {
        qCWarning(lcAnalysis).noquote() << "older report page failed:" << e.Number << e.Description;
        return opciones.informarError ? opciones.informarError(e) : suite::Utilidades().MostrarError(e, QStringLiteral("Generar"));
    });
    pages::ArchivoPagina pagina;
    ado::Recordset rs;
    QStringList campos;
    bool suma = false;
    // Settled once, so the extra date cells do not come and go between rows.
    const bool modoPR = opciones.detalle && igual(opciones.TCBusqueda, "PR");
    auto comprobar = [&pagina] {
        if (!pagina.ok()) { throw base::RuntimeError(base::ErrNumber::FileAccess, pagina.errorString(), QStringLiteral("Generar")); }
    };

    pasos([&] {
        if (!pagina.open(strNombreArchivo)) { throw base::RuntimeError(base::ErrNumber::PathNotFound, pagina.errorString(), QStringLiteral("Generar")); }
        pagina.writeLine(marco.getCabeceraHTML(QStringLiteral("ViviDiri"), false));
        pagina.writeLine(QStringLiteral("<TABLE Border=0 CellPadding=3 CellSpacing=0 WIDTH=100%><TR CLASS=TableTitulo><td ALIGN=center >") +
                         pages::TextoHTML(Titulo) + QStringLiteral("</td><TD ALIGN=center ></td></TR></TABLE>&nbsp"));
        comprobar();
    });
    // If this failure is passed over, rs stays closed and campos empty; the page then gets its
    // frame and an empty heading row.
    pasos([&] { rs = conexion.OpenRecordset(SQL); });
    pasos([&] {
        if (rs.IsOpen()) { campos = rs.FieldNames(); }
        pagina.writeLine(QStringLiteral("<TABLE CLASS=TableDetalles WIDTH=100%>"));
        pagina.writeLine(QStringLiteral("<TR> "));
        // The same test for the layout of sums as in the newer report: of five fields, positions 2
        // and 3 are looked at. With no fields the loop does not run and suma stays false, so
        // campos.last() below is not reached on an empty list.
        for (int i = 2; i <= campos.size() - 2; ++i) {
            if (campos[i].size() > 4 && campos[i].left(4).compare(QLatin1String("SUM_"), Qt::CaseInsensitive) == 0) { suma = true; }
        }
        const QString caption = QStringLiteral("<TD CLASS=TableCaption> ");
        const QString fin = QStringLiteral(" </TD>");
        if (suma) {
            pagina.writeLine(caption + pages::TextoHTML(campos.last()) + fin);
            for (int i = 0; i <= campos.size() - 2; ++i) { pagina.writeLine(caption + pages::TextoHTML(campos[i].mid(4)) + fin); }
        } else {
            for (const QString& c : campos) {
                // This field holds a voucher number, but its cells show that voucher's date, so
                // the heading is changed to match.
                pagina.writeLine(caption + (igual(c, "InsumosPanol") ? QStringLiteral("FechaFactura") : pages::TextoHTML(c)) + fin);
            }
            if (modoPR) {
                for (const char* t : {"Fecha de OT", "Fecha PRC", "Aprobacion PRC"}) { pagina.writeLine(caption + QLatin1String(t) + fin); }
            }
        }
        pagina.writeLine(QStringLiteral("</TR>\r"));
        comprobar();
    });

    // Starts on the even class because fila switches before it writes; the first row is thus
    // TableRowImpar.
    QString clase = QStringLiteral("TableRowPar");
    auto fila = [&] {
        clase = clase == QLatin1String("TableRowPar") ? QStringLiteral("TableRowImpar") : QStringLiteral("TableRowPar");
        const QString abre = QStringLiteral("<TD CLASS=") + clase;
        pages::ParesDetalle pares;
        for (int i = 0; i < 2 && i < campos.size(); ++i) {
            // Up to two pairs of name and value go into the link, from the first two fields.
            // Fields starting with SUM_ and names of a single character are left out.
            if (campos[i].size() > 1 && campos[i].left(4).compare(QLatin1String("SUM_"), Qt::CaseInsensitive) != 0) {
                pares.append({campos[i], base::CStr(rs.Fields(i).Value())});
            }
        }
        const QString enlace = QStringLiteral("><A HREF=") + pages::EnlaceDetalleAnalisis(pares) + QLatin1Char('>');
        pagina.writeLine(QStringLiteral("<TR>"));
        if (suma) {
            pagina.writeLine(abre + enlace + QLatin1Char(' ') + html(rs.Fields(campos.size() - 1).Value()) + QStringLiteral(" </TD>"));
            for (int i = 0; i <= campos.size() - 2; ++i) {
                pagina.writeLine(abre + QStringLiteral(" ALIGN=right> ") + html(rs.Fields(i).Value()) + QStringLiteral(" </TD>"));
            }
        } else {
            pagina.writeLine(abre + enlace + html(rs.Fields(0).Value()) + QStringLiteral(" </TD>"));
            for (int i = 1; i < campos.size(); ++i) {
                if (igual(campos[i], "InsumosPanol")) {
                    ado::Recordset v = conexion.OpenRecordset(QStringLiteral("SELECT Fecha FROM V_MV_CPTE WHERE IdComprobante=?"),
                                                              {base::CStr(rs.Fields(i).Value())});
                    // A voucher that is not there gives no cell.
                    if (!v.Eof()) { pagina.writeLine(abre + QLatin1Char('>') + html(v.Fields(0).Value()) + QStringLiteral(" </TD>")); }
                    // The date above replaces the number, so the usual cell is skipped.
                    continue;
                }
                pagina.writeLine(abre + QLatin1Char('>') + html(rs.Fields(i).Value()) + QStringLiteral(" </TD>"));
            }
        }
        if (modoPR) {
            // Both fields are read by name, so in this mode the statement has to return them.
            const QString O = base::CStr(rs.Value(QStringLiteral("ot_origen")));
            const QString P = base::CStr(rs.Value(QStringLiteral("pr_costo")));
            const QString celda = abre + QLatin1Char('>');
            const QString fin = QStringLiteral("</TD>");
            // Without a work order the cell gets a blank and no query is made.
            pagina.writeLine(celda + (O.isEmpty() ? QStringLiteral(" ") : pages::TextoHTML(ObtieneFecha(conexion, QStringLiteral("OT"), O,
                                                                                                        QStringLiteral("vt_v_mv_cpte")))) +
                             fin);
            // Writes the last two cells of the PR mode, the voucher's date and its approval date.
            // The second is cut to ten characters.
            auto fechasPR = [&](const QString& pr) {
                pagina.writeLine(celda + pages::TextoHTML(ObtieneFecha(conexion, QStringLiteral("PR"), pr, QStringLiteral("vt_V_mv_cpte"))) + fin);
                pagina.writeLine(celda +
                                 pages::TextoHTML(ObtieneFecha(conexion, QStringLiteral("PR"), base::Trim(pr), QStringLiteral("v_mv_cpteacciones")).left(10)) +
                                 fin);
            };
            // Two blank cells keep the row as wide as the headings.
            if (P.isEmpty()) {
                pagina.writeLine(celda + QLatin1Char(' ') + fin);
                pagina.writeLine(celda + QLatin1Char(' ') + fin);
            } else if (P.size() == 12) {
                // The cost budget comes from the work order; the report only shows it and never writes it back.
                ado::Recordset ot = conexion.OpenRecordset(QStringLiteral("SELECT prcosto FROM V_MV_CPTE WHERE TC='OT' AND IDCOMPROBANTE=?"), {O});
                if (!ot.Eof()) { fechasPR(base::Trim(ot.Fields(0).toString())); }
            } else {
                // A text of any other length is taken as the voucher number itself, with no detour
                // through the work order.
                fechasPR(P);
            }
        }
        pagina.writeLine(QStringLiteral("</TR>\r"));
        comprobar();
    };

    // After a failed query rs is not open, so it must be tested before Eof is asked.
    if (rs.IsOpen() && !rs.Eof() && !pasos.left()) {
        while (!pasos.left() && !rs.Eof()) {
            pasos(fila);
            if (pasos.left()) { break; }
            try {
                rs.MoveNext();
            } catch (const std::exception& e) {
                // A break in the stream is only logged here, without asking the user. The rows
                // already written stay, and the steps below still finish the page.
                qCWarning(lcAnalysis).noquote() << "older report rows broke off:" << e.what();
                break;
            }
        }
        pasos([&] {
            pagina.writeLine(QStringLiteral("</TABLE>\r"));
            comprobar();
        });
    }
    pasos([&] {
        pagina.writeLine(QStringLiteral("</body></html>\r"));
        // A failed close is reported like any other step's failure.
        if (!pagina.close()) { throw base::RuntimeError(base::ErrNumber::FileAccess, pagina.errorString(), QStringLiteral("Generar")); }
    });
}

} // namespace analysis
