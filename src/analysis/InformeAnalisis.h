#pragma once

#include "analysis/BusquedaAnalisis.h"
#include "analysis/ReporteAnalisis.h"
#include "pages/MarcoPagina.h"
#include "pages/ServiciosEnvio.h"

#include <QHash>
#include <QString>
#include <QStringList>

// The report of the analysis window without its widgets: the conditions of a
// search, the report query, the page file it is written into and the mail of
// that page. The window gathers the user's choices, hands them over as
// FiltrosAnalisis and shows the page; it keeps one InformeAnalisis for its life.
// UI thread only (the page writer lets the window's events run).
namespace analysis {

class InformeAnalisis {
public:
    InformeAnalisis();

    const pages::MarcoPagina& Marco() const { return m_marco; }

    // "F2 Buscar": the conditions of the filters. The search's voucher type and
    // title change in any case; the conditions only when the ranges are sound.
    // Returns the reason a range stops the search (empty: none).
    QString Buscar(const FiltrosAnalisis& filtros);

    // The query of the report for the filters and the conditions of the last
    // search (and of a drill-down). A query with a message (returned in it) leaves
    // the voucher type empty and the last query as it was.
    ConsultaReporte Consulta(const FiltrosAnalisis& filtros);

    // A new page file in the private temporary folder with its style sheet; a
    // style sheet that cannot be written goes to the error dialog of "CrearTemp".
    void NuevaPagina();
    // The welcome page into the page file.
    void PaginaInicio(const QString& carpetaPrograma);
    // The last query's report into the page file; opciones carries the window's
    // progress, events and "OT Facturadas" (its column choices are the query's).
    ResultadoReporte Escribir(OpcionesReporte opciones);

    // The page file as a mail: its text as the message, the page and its style
    // sheet as attachments, the user's own address as sender. Throws
    // RuntimeError when the page cannot be read.
    pages::CorreoPreparado Correo() const;

    // The columns of a view of the program (read once, then remembered).
    QStringList ColumnasVista(const QString& vista);

    const QString& TipoCpte() const { return m_TipoCpte; }
    const QString& WhereSQL() const { return m_WhereSQL; }
    const QString& WhereConfig() const { return m_WhereConfig; }
    void setWhereConfig(const QString& condicion) { m_WhereConfig = condicion; }
    // The drill-down condition the next query adds (empty: none).
    void setCondicionDetalle(const QString& condicion) { m_CondicionDetalle = condicion; }
    const QString& TituloReporte() const { return m_TituloReporte; }
    const QString& TCBusqueda() const { return m_TCBusqueda; }
    const QString& CamposSelect() const { return m_CamposSelect; }
    void setCamposSelect(const QString& campos) { m_CamposSelect = campos; }
    const QString& ArchivoPagina() const { return m_ArchivoPagina; }
    const QString& ArchivoEstilo() const { return m_ArchivoEstilo; }
    const QString& ArchivoEnvio() const { return m_ArchivoEnvio; }
    const QString& DirectorioTemp() const { return m_DirectorioTemp; }
    const ConsultaReporte& UltimaConsulta() const { return m_consulta; }

private:
    pages::MarcoPagina m_marco;
    QString m_TipoCpte;
    QString m_WhereSQL;
    QString m_WhereConfig;
    QString m_CondicionDetalle;
    QString m_TituloReporte;
    QString m_TCBusqueda;
    QString m_CamposSelect;
    QString m_DirectorioTemp;
    QString m_ArchivoPagina;
    QString m_ArchivoEstilo;
    QString m_ArchivoEnvio;
    ConsultaReporte m_consulta;
    QHash<QString, QStringList> m_columnasVistas;
};

} // namespace analysis
