#pragma once

#include "platform/report/ReportData.h"

#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>

class QWidget;

namespace report {

class ReportOutput;

// The report printer of the program (the suite exposes one as MotorImpresion):
// prints a report of the report folder, restricted by a selection formula, with
// the formulas given, to the screen (a preview), the printer or a file. The
// destination, the loaded formulas, the station printer and PedirImpresora stay
// set between calls. Reports and their language: report/ReportDefinition.h,
// report/SelectionFormula.h. UI thread only.
class ImpresorReportes {
public:
    // Codes of the destinations and of the export file types.
    static constexpr int CodigoPantalla = 1;
    static constexpr int CodigoImpresora = 2;
    static constexpr int CodigoArchivo = 3;
    static constexpr int CodigoCorreo = 4;
    static constexpr int FormatoPdf = 31;   // report::ExportFormat::Pdf

    ImpresorReportes();
    virtual ~ImpresorReportes();
    ImpresorReportes(const ImpresorReportes&) = delete;
    ImpresorReportes& operator=(const ImpresorReportes&) = delete;

    int DestinoPantalla() const { return CodigoPantalla; }
    int DestinoImpresora() const { return CodigoImpresora; }
    int DestinoArchivo() const { return CodigoArchivo; }
    int DestinoCorreo() const { return CodigoCorreo; }
    // The destination of the next prints; 0 shows them on the screen too.
    int Destino() const { return m_destino; }
    void setDestino(int codigo) { m_destino = codigo; }

    // Where reports given by bare name are found (the program folder).
    QString CarpetaReportes() const { return m_carpeta; }
    void setCarpetaReportes(const QString& carpeta) { m_carpeta = carpeta; }

    // Ask for the printer (printer dialog) before each print to the printer.
    bool PedirImpresora() const { return m_pedirImpresora; }
    void setPedirImpresora(bool pedir) { m_pedirImpresora = pedir; }

    // The formulas of the next prints, "Name = 'value'" each; replaces the
    // earlier list. Empty entries (the list ends with one) are skipped; the
    // second argument is accepted and not used.
    virtual void CargarFormulas(const QStringList& formulas, int reservado = 0);
    QStringList FormulasCargadas() const { return m_formulas; }

    // Export options of the file destination: "PrintFileName" (the file to
    // write) and "PrintFileType" (report::ExportFormat: 31 PDF, 22 HTML, 15 RTF,
    // 25 spreadsheet, 7 saved report).
    void OpcionExportacion(const QString& opcion, const QVariant& valor);
    QString ArchivoExportacion() const { return m_archivo; }
    int TipoExportacion() const { return m_tipoArchivo; }

    // The station printer of the next prints to the printer, by its name (the
    // device is the same name under CUPS; the port is kept and not used).
    void setImpresoraNombre(const QString& nombre) { m_impresoraNombre = nombre.trimmed(); }
    void setImpresoraDispositivo(const QString& dispositivo) { m_impresoraDispositivo = dispositivo.trimmed(); }
    void setImpresoraPuerto(const QString& puerto) { m_impresoraPuerto = puerto.trimmed(); }
    QString ImpresoraNombre() const { return m_impresoraNombre; }
    QString ImpresoraDispositivo() const { return m_impresoraDispositivo; }
    QString ImpresoraPuerto() const { return m_impresoraPuerto; }

    // Written by the callers after printing; kept, with no effect on printing.
    double OpcionFinal() const { return m_opcionFinal; }
    void setOpcionFinal(double valor) { m_opcionFinal = valor; }
    double ValorFinal() const { return m_opcionFinal; }
    void setValorFinal(double valor) { m_opcionFinal = valor; }

    // Where the rows of the reports come from (the program's connection).
    void setOrigenDatos(std::shared_ptr<report::DataSource> origen) { m_origen = std::move(origen); }
    std::shared_ptr<report::DataSource> OrigenDatos() const { return m_origen; }

    // Prints one report to the current destination. reporte: a name of the
    // report folder or a path, of a report definition or of a saved report (whose
    // pages go out as they were saved, without the database); orden: sort entries "+{V.C}"; seleccion: the
    // selection formula; cadenaConexion: accepted and not used (the rows come
    // through the data source); formula1..5: further "Name = 'value'" texts
    // that override the loaded ones for this print; subreporte1..3: reports
    // printed after it with the same selection (an empty name is none). A
    // cancelled printer dialog prints nothing and is no error. Throws
    // RuntimeError for a missing report or sub-report, a formula that does not parse, a
    // query the database refuses, a selection that finds no rows (nothing is
    // printed then) or an output that cannot be written.
    virtual void Imprimir(const QString& reporte, const QStringList& orden, const QString& seleccion,
                          const QString& cadenaConexion, const QString& formula1 = {}, const QString& formula2 = {},
                          const QString& formula3 = {}, const QString& formula4 = {}, const QString& formula5 = {},
                          const QString& subreporte1 = {}, const QString& subreporte2 = {},
                          const QString& subreporte3 = {});

private:
    // The output of the current destination (and, for a file, its format).
    std::unique_ptr<report::ReportOutput> salidaDelDestino() const;

    int m_destino = CodigoPantalla;
    QString m_carpeta;
    bool m_pedirImpresora = false;
    QStringList m_formulas;
    QString m_archivo;
    int m_tipoArchivo = FormatoPdf;
    QString m_impresoraNombre;
    QString m_impresoraDispositivo;
    QString m_impresoraPuerto;
    double m_opcionFinal = 0;
    std::shared_ptr<report::DataSource> m_origen;
};

} // namespace report
