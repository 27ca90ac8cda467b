#pragma once

#include "differences/ConsultaDiferencias.h"
#include "lookups/ast.h"
#include "pages/MarcoPagina.h"
#include "platform/base/VbError.h"

#include <QString>
#include <QStringList>
#include <QVariant>

#include <cstdint>
#include <functional>

namespace ado {
class Connection;
}

namespace differences {

// The report class of the differences control: the page frame every report page
// shares (the page head and the style sheet "Style_ViviDIRI.css", see
// pages::MarcoPagina), the differences page, and the account-level helpers. It
// keeps no state between calls. Pages and the sheet are Windows-1252 text with
// CR LF line ends. UI thread only.
class clsViviDiri_HTM : public pages::MarcoPagina {
public:
    // Running code lengths of the six account-plan levels (the last is the full code length).
    using LargosNivel = lookups::LargosNivel;
    using LectorNiveles = std::function<LargosNivel()>;
    // The error dialog of the page writer; returns the answer (4 retry, 5 ignore, other leaves).
    using MostrarError = std::function<int(const base::ErrObject& err, const QString& rutina)>;

    // conexion: where writeHTML reads the differences (the program's main connection).
    explicit clsViviDiri_HTM(ado::Connection* conexion = nullptr);

    // Writes the differences page into strNombreArchivo: the page head, a title
    // bar with Titulo, a header row and one row per difference within the filters
    // (see ConsultaDiferencias), each with its four links. Database text is
    // HTML-escaped and link values encoded (pages/EnlacesPagina.h). Rows are written as they are
    // read. A database failure shows the error dialog (routine "Generar"): Retry
    // runs the failed step again, Ignore goes on with the next one, any other
    // answer ends the page. A failure to write the file is shown once and ends the
    // page. Returns normally in every case; the file holds what was written.
    void writeHTML(const QString& strNombreArchivo, const QString& Titulo, const QVariant& Subtitulo,
                   const QString& Fecha_Desde, const QString& Fecha_Hasta, const QString& Cuenta_Desde,
                   const QString& Cuenta_Hasta, const QString& NombreLike, const QString& Tc_Origen,
                   const QString& Suc_Origen, const QString& Numero_Origen, const QString& Letra_Origen,
                   const QStringList& Estados) const;
    void writeHTML(const QString& strNombreArchivo, const QString& Titulo,
                   const differences::FiltrosDiferencias& filtros) const;

    // The account-plan level of a code, by its length: an HTML colour, the code
    // length of the next level and of the previous one. Each call reads the level
    // lengths afresh.
    QString ObtenerColorNivel(const QString& Cuenta) const;
    std::int16_t ObtenerProximaCuenta(const QString& Cuenta) const;
    std::int16_t ObtenerAnteriorCuenta(const QString& Cuenta) const;

    void setConexion(ado::Connection* conexion) { m_conexion = conexion; }
    ado::Connection* conexion() const { return m_conexion; }
    // Defaults: dialogs::ShowErrorDialog, the DIGITOS_* settings of the account plan.
    void setMostrarError(MostrarError f) { m_mostrarError = std::move(f); }
    void setLectorNiveles(LectorNiveles f) { m_lectorNiveles = std::move(f); }

private:
    LargosNivel largos() const;
    int informar(const base::ErrObject& err) const;

    ado::Connection* m_conexion = nullptr;
    MostrarError m_mostrarError;
    LectorNiveles m_lectorNiveles;
};

} // namespace differences
