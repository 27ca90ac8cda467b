/*
 * Prints a report: finds its file, picks the output, reads the rows, lays out the pages and sends
 * them. Imprimir runs the whole job with the folder, destination, formulas and data source set
 * beforehand, and raises an error when a step cannot go on. Sending comes last, so a missing file,
 * a refused query or an empty selection stops the job before any page goes out. Saved reports take
 * a shorter path, without formulas or queries.
 */
#include "platform/report/ImpresorReportes.h"

#include "platform/base/VbError.h"
#include "platform/report/ReportFiles.h"
#include "platform/report/ReportLayout.h"
#include "platform/report/ReportOutput.h"

#include <QApplication>
#include <QLoggingCategory>

namespace report {

Q_LOGGING_CATEGORY(lcReport, "lupario.report")

namespace {

const QString kSource = QStringLiteral("ImpresorReportes");

[[noreturn]] void fail(long number, const QString& text) { throw base::RuntimeError(number, text, kSource); }

} // namespace

ImpresorReportes::ImpresorReportes() = default;
ImpresorReportes::~ImpresorReportes() = default;

void ImpresorReportes::CargarFormulas(const QStringList& formulas, int reservado)
{
    Q_UNUSED(reservado);
    // The texts are kept as given; Imprimir parses them anew for each print.
    m_formulas.clear();
    for (const QString& f : formulas) {
        if (!f.trimmed().isEmpty()) { m_formulas << f; }
    }
}

void ImpresorReportes::OpcionExportacion(const QString& opcion, const QVariant& valor)
{
    if (opcion.compare(QLatin1String("PrintFileName"), Qt::CaseInsensitive) == 0) {
        m_archivo = valor.toString();
    } else if (opcion.compare(QLatin1String("PrintFileType"), Qt::CaseInsensitive) == 0) {
        bool ok = false;
        const int type = valor.toString().trimmed().toInt(&ok);
        // A value that is no whole number, such as "pdf", stores -1 and does not leave the earlier
        // type in force.
        m_tipoArchivo = ok ? type : -1;
    }
}

void ImpresorReportes::Imprimir(const QString& reporte, const QStringList& orden, const QString& seleccion,
                                const QString& cadenaConexion, const QString& formula1, const QString& formula2,
                                const QString& formula3, const QString& formula4, const QString& formula5,
                                const QString& subreporte1, const QString& subreporte2, const QString& subreporte3)
{
    Q_UNUSED(cadenaConexion);   // holds the password: never kept, logged or shown
    const QString file = report::findReportFile(m_carpeta, reporte);
    if (file.isEmpty()) {
        fail(base::ErrNumber::FileNotFound, QStringLiteral("No se encuentra el reporte «%1» en %2.").arg(reporte, m_carpeta));
    }
    // Decided before a definition is loaded, since a saved report holds finished pages. On this
    // path the sort order, selection, formulas and sub-reports given are not looked at, and no
    // data source is needed.
    if (report::isSavedReport(file)) {
        // A report saved before: its pages as they were, without the database.
        const report::LaidOutReport saved = report::readSavedReport(file);
        const std::unique_ptr<report::ReportOutput> salida = salidaDelDestino();
        salida->check();
        salida->send(saved, QApplication::activeWindow());
        return;
    }
    const report::ReportDefinition def = report::ReportDefinition::load(file);
    // A sub-report the folder lacks would leave out part of the document: nothing prints.
    QStringList subFiles;
    // All the names are resolved before the first query. Blank ones are passed over wherever they
    // stand, so the second may be given without the first, and the order is kept.
    for (const QString& name : {subreporte1, subreporte2, subreporte3}) {
        if (name.trimmed().isEmpty()) { continue; }
        subFiles << report::findReportFile(m_carpeta, name);
        if (subFiles.last().isEmpty()) {
            fail(base::ErrNumber::FileNotFound, QStringLiteral("No se encuentra el subreporte «%1» del reporte %2 en %3: no se imprimió nada.")
                                                    .arg(name.trimmed(), def.name, m_carpeta));
        }
    }

    // The loaded formulas go in first and those of this call second, because the later value of a
    // name wins: with "EMPRESA = 'A'" loaded, a formula1 of "empresa = 'B'" prints B. This is a
    // local copy, so the loaded list is unchanged for the next print.
    report::FormulaValues formulas(m_formulas);
    formulas.add(QStringList{formula1, formula2, formula3, formula4, formula5});

    // Checked before any query: a destination that cannot be served is an error.
    const std::unique_ptr<report::ReportOutput> salida = salidaDelDestino();
    salida->check();
    if (!m_origen) { fail(base::ErrNumber::ConnectionClosed, QStringLiteral("El reporte %1 no tiene de dónde leer los datos.").arg(def.name)); }

    // Serves the main report and its sub-reports, so all of them are read with the same selection
    // and formulas; only the sort entries differ. The log line carries the SQL text without the
    // parameter values.
    const auto rowsOf = [&](const report::ReportDefinition& d, const QStringList& sort) {
        const report::ReportQuery q = report::buildQuery(d, seleccion, sort, formulas);
        qCDebug(lcReport).noquote() << "report" << d.name << "query (program):" << q.sql;
        return m_origen->query(q.sql, q.params);
    };
    // The rows and the layout are let go before the pages are sent: a long report's pages
    // are written without its data alongside.
    const report::LaidOutReport pages = [&] {
        const report::Dataset rows = rowsOf(def, orden);
        // A selection names what is to be printed: finding none of it is no print.
        if (rows.rows.isEmpty() && !seleccion.trimmed().isEmpty()) {
            fail(base::ErrNumber::NoCurrentRecord,
                 QStringLiteral("La selección del reporte %1 no encontró filas: no se imprimió nada.").arg(def.name));
        }

        QList<report::ReportDefinition> subs;
        QList<report::Dataset> subRows;
        // Sub-reports are read without sort entries, and one that finds no rows does not stop the
        // print: only the main report's rows are tested above.
        for (const QString& subFile : subFiles) {
            subs.append(report::ReportDefinition::load(subFile));
            subRows.append(rowsOf(subs.last(), QStringList()));
        }

        // One layout takes the main report and then the sub-reports in argument order, so they
        // come out as a single run of pages. subs and subRows are filled in step, and the same
        // index pairs a definition with its rows.
        report::ReportLayout layout(def, formulas, QDateTime::currentDateTime());
        layout.add(def, rows);
        for (int i = 0; i < subs.size(); ++i) { layout.add(subs[i], subRows[i]); }
        return layout.finish();
    }();

    // The active window is null when no window of the program has the focus.
    salida->send(pages, QApplication::activeWindow());
}

// Builds a new output from the current settings for each print. Mail and unknown codes also give
// an object, one that holds the reason, so Imprimir handles every destination through the same
// check and send calls.
std::unique_ptr<report::ReportOutput> ImpresorReportes::salidaDelDestino() const
{
    switch (m_destino) {
    case 0:
    case CodigoPantalla:
        return std::make_unique<report::PreviewOutput>(report::currentPrinter());
    case CodigoImpresora:
        // The printer's name goes before the device, which is used only when the name is empty;
        // both may be empty, and then an empty name is passed along with the current printer.
        return std::make_unique<report::PrinterOutput>(
            report::currentPrinter(), m_impresoraNombre.isEmpty() ? m_impresoraDispositivo : m_impresoraNombre,
            m_pedirImpresora);
    case CodigoArchivo:
        return report::fileOutput(m_tipoArchivo, m_archivo);
    case CodigoCorreo:
        return std::make_unique<report::UnavailableOutput>(QStringLiteral("El envío de reportes por correo no está disponible."));
    default:
        return std::make_unique<report::UnavailableOutput>(QStringLiteral("Destino de impresión desconocido: %1.").arg(m_destino));
    }
}

} // namespace report
