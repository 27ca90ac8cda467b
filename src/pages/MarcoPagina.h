#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

#include <functional>

namespace pages {

// The style sheet of the report pages: one file name for every writer, whose
// table-row classes differ by the writer.
enum class HojaEstilo {
    Diferencias,   // the differences page and the detail pages: 29 lines
    Consulta,      // the voucher consultation: also ".TableRow2"
    Analisis,      // the voucher analysis: its own row colours, ".TableRow2", ".TableRowPar", ".TableRowImpar"
    Correo,        // a page mailed to an account: the analysis rows, ".TableNormal" and the classification rows
};

// The frame every report page shares: the style sheet "Style_ViviDIRI.css",
// written into the page's folder, and the page head that links it. Pages and
// the sheet are Windows-1252 text with CR LF line ends. It keeps no state but its
// sheet and where today's date comes from. UI thread only.
class MarcoPagina {
public:
    static constexpr const char* NombreHojaEstilo = "Style_ViviDIRI.css";

    explicit MarcoPagina(HojaEstilo hoja = HojaEstilo::Diferencias) : m_hoja(hoja) {}

    // Writes the style sheet into the folder (a final separator is added when
    // missing), replacing the file. filasAdicionales go after the sheet's own
    // table-row classes. Throws RuntimeError when it cannot be written.
    void writeStyleCSS(const QString& strDirectorio, const QStringList& filasAdicionales = {}) const;

    // The head of a report page, on one line: generator and content-type META, a
    // comment with today's date, the TITLE (Titulo inserted as given: callers
    // escape database text they put in it), the link to the style sheet, and
    // "<BODY>" unless blnWithFrames.
    QString getCabeceraHTML(const QString& Titulo, bool blnWithFrames) const;

    // The lines of a style sheet.
    static QStringList LineasHojaEstilo(HojaEstilo hoja, const QStringList& filasAdicionales = {});

    HojaEstilo hoja() const { return m_hoja; }
    // Today, as the page head dates it (default: the clock).
    QDate hoy() const { return m_hoy ? m_hoy() : QDate::currentDate(); }
    void setHoy(std::function<QDate()> f) { m_hoy = std::move(f); }

private:
    HojaEstilo m_hoja;
    std::function<QDate()> m_hoy;
};

} // namespace pages
