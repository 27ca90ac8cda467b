#pragma once

#include "differences/ConsultaDiferencias.h"
#include "platform/base/VbError.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <cstdint>
#include <functional>

namespace ado {
class Connection;
}

// The report page frame shared by every HTML page of the program (the page
// head and the style sheet "Style_ViviDIRI.css"), the differences page, and the
// account-level helpers. It keeps no state between calls. Pages and the sheet
// are Windows-1252 text with CR LF line ends. UI thread only.
class clsViviDiri_HTM {
public:
    // Running code lengths of the six account-plan levels (the last is the full code length).
    struct LargosNivel {
        std::int16_t L1 = 0, L2 = 0, L3 = 0, L4 = 0, L5 = 0, L6 = 0;
    };
    using LectorNiveles = std::function<LargosNivel()>;
    // The error dialog of the page writer; returns the answer (4 retry, 5 ignore, other leaves).
    using MostrarError = std::function<int(const ErrObject& err, const QString& rutina)>;

    static constexpr const char* NombreHojaEstilo = "Style_ViviDIRI.css";

    // conexion: where writeHTML reads the differences (the program's main connection).
    explicit clsViviDiri_HTM(ado::Connection* conexion = nullptr);

    // Writes the style sheet into the folder (a final separator is added when
    // missing), replacing the file. Throws RuntimeError when it cannot be written.
    void writeStyleCSS(const QString& strDirectorio) const;

    // Writes the differences page into strNombreArchivo: the page head, a title
    // bar with Titulo, a header row and one row per difference within the filters
    // (see ConsultaDiferencias), each with its four links. Database text is
    // HTML-escaped and link values percent-encoded. Rows are written as they are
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

    // The head of a report page, on one line: generator and content-type META, a
    // comment with today's date, the TITLE (Titulo inserted as given: callers
    // escape database text they put in it), the link to the style sheet, and
    // "<BODY>" unless blnWithFrames.
    QString getCabeceraHTML(const QString& Titulo, bool blnWithFrames) const;

    // The account-plan level of a code, by its length: an HTML colour, the code
    // length of the next level and of the previous one. Each call reads the level
    // lengths afresh.
    QString ObtenerColorNivel(const QString& Cuenta) const;
    std::int16_t ObtenerProximaCuenta(const QString& Cuenta) const;
    std::int16_t ObtenerAnteriorCuenta(const QString& Cuenta) const;

    // The 29 lines of the style sheet.
    static const QStringList& LineasHojaEstilo();

    void setConexion(ado::Connection* conexion) { m_conexion = conexion; }
    ado::Connection* conexion() const { return m_conexion; }
    // Defaults: ui::ShowErrorDialog, the DIGITOS_* settings of the account plan, today.
    void setMostrarError(MostrarError f) { m_mostrarError = std::move(f); }
    void setLectorNiveles(LectorNiveles f) { m_lectorNiveles = std::move(f); }
    void setHoy(std::function<QDate()> f) { m_hoy = std::move(f); }

private:
    LargosNivel largos() const;
    int informar(const ErrObject& err) const;

    ado::Connection* m_conexion = nullptr;
    MostrarError m_mostrarError;
    LectorNiveles m_lectorNiveles;
    std::function<QDate()> m_hoy;
};
