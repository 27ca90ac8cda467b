#pragma once

#include "pages/ArchivoPagina.h"
#include "platform/ado/Ado.h"
#include "platform/base/VbError.h"

#include <QDate>
#include <QString>
#include <QVariant>

#include <functional>
#include <optional>

namespace pages {
class MarcoPagina;
}

namespace detail {

// What a detail page writer takes from its window: where it reads, the page
// head, the company name, today and how a failure is reported.
struct ContextoPagina {
    ado::Connection* conexion = nullptr;
    const pages::MarcoPagina* informe = nullptr;   // gives the page head
    QString nombreEmpresa;                      // the setting "NOMBRE"
    QDate hoy;
    // Shows a failure of the writer and returns the user's answer (4 writes the
    // page again, anything else leaves it as far as it got). Default: the
    // run-time error dialog with the routine "Generar".
    std::function<int(const base::ErrObject&)> informarError;
};

// Page keys handed to the page head (its TITLE).
namespace ClavePagina {
inline constexpr char Asiento[] = "ControlDiferenciasCBTEctable";
inline constexpr char Comprobante[] = "BSC001CBTEdetalle";
inline constexpr char Recibo[] = "BSC001RECIBOdetalle";
} // namespace ClavePagina

// The voucher a page is about, as the window's Mostrar received it.
struct IdentidadComprobante {
    QString tc;
    QString sucursal;
    QString numero;
    QString letra;
    QString id() const { return sucursal + numero + letra; }   // the 13-character voucher id
    bool operator==(const IdentidadComprobante&) const = default;
};

// One detail page being written: the file, the queries and the pieces of the
// frame every detail page shares (heading table, title, history of actions,
// business-unit line, entry link). Database and link text is HTML-escaped;
// link values are percent-encoded. Queries take their values bound. UI thread only.
class PaginaDetalle {
public:
    PaginaDetalle(const ContextoPagina& contexto, const QString& ruta);
    ~PaginaDetalle();
    PaginaDetalle(const PaginaDetalle&) = delete;
    PaginaDetalle& operator=(const PaginaDetalle&) = delete;

    // One line, CR LF; throws RuntimeError when the file cannot be written.
    void linea(QStringView texto);
    // A forward-only read of a query (Eof at once when it has no rows).
    ado::Recordset consulta(const QString& sql, const QVariantList& valores = {});
    // The rows of a query held in memory: for a head row read while other queries run.
    ado::Recordset cabeza(const QString& sql, const QVariantList& valores = {});
    // Closes the file; throws RuntimeError when the last writes failed.
    void cerrar();

    // Line 1 and line 2: the page head and the heading table with the company name and today.
    void encabezado(const QString& clavePagina);
    // Description query and title line. Without a description the title shows
    // the type code and its table is closed, unless abiertoSinDescripcion.
    void titulo(const QString& tablaDescripcion, const IdentidadComprobante& c, bool abiertoSinDescripcion = false);
    // The history of actions of a query: nothing when it has no rows.
    void historial(const QString& sql, const QVariantList& valores);
    // The business-unit line.
    void unidadNegocio(const QVariant& unegocio, const QVariant& descripcion);
    // The link to the voucher's accounting entry; with cabCuenta it ends in "_CABCUENTA_" and the account.
    void enlaceAsiento(const IdentidadComprobante& c, const std::optional<QString>& cabCuenta = std::nullopt);

    // The heading line of a list: the list's title, its table and celdasCabecera.
    void inicioLista(const QString& tituloLista, const QString& celdasCabecera);
    // A list: nothing at all when the query has no rows, else one heading line
    // (the list's title, its table and celdasCabecera), one line per row of
    // celdas, and "</TABLE>". True when it had rows.
    bool lista(const QString& sql, const QVariantList& valores, const QString& tituloLista, const QString& celdasCabecera,
               const std::function<QString(const ado::Recordset&)>& celdas);

    // Text of a value for the page: its default text form, HTML-escaped (Null: nothing).
    static QString html(const QVariant& valor);
    static QString html(const ado::Recordset& rs, const QString& campo);   // read with the typed read of the field
    // A value inside a link: its default text form, percent-encoded.
    static QString enlace(const QVariant& valor);
    static QString enlace(const ado::Recordset& rs, const QString& campo);
    // The voucher link "_TC_" type "_SUCURSAL_" branch "_NUMERO_" number "_LETRA_" letter, encoded.
    static QString enlaceComprobante(const QVariant& tc, const QVariant& sucursal, const QVariant& numero,
                                     const QVariant& letra);
    // The same, which for a purchase voucher ends in "_CUENTA_" and its supplier's account
    // when given: a purchase voucher's number is only its own within its supplier's.
    static QString enlaceComprobante(const QVariant& tc, const QVariant& sucursal, const QVariant& numero,
                                     const QVariant& letra, const QVariant& cuentaProveedor);

    // The type code, branch, number and letter filled to the widths the stored codes compare with.
    static QString rellenar(const QString& codigo, int ancho);

    const ContextoPagina& contexto() const { return m_contexto; }

private:
    const ContextoPagina& m_contexto;
    pages::ArchivoPagina m_archivo;
};

// Runs a page writer's steps on a fresh file at ruta. A failure closes the
// file and is reported once; the answer Retry writes the whole page again,
// any other answer leaves the file as far as it got, ended by a line that
// shows the error. Never throws.
void EscribirPagina(const ContextoPagina& contexto, const QString& ruta,
                    const std::function<void(PaginaDetalle&)>& pasos);

} // namespace detail
