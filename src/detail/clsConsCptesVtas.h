#pragma once

#include "lookups/ast.h"
#include "pages/MarcoPagina.h"
#include "platform/base/VbError.h"

#include <QString>
#include <QVariant>

#include <cstdint>
#include <functional>

namespace ado {
class Connection;
}

namespace detail {

// The filters of the sales voucher listing; an empty text filters nothing.
struct FiltrosListadoVentas {
    QString Fecha_Desde;     // a short date ("01/03/2024") or ISO text
    QString Fecha_Hasta;
    QString Cuenta_Desde;
    QString Cuenta_Hasta;
    QString NombreLike;      // with "*" or "%" a pattern, else the whole name
    QString Tc_Origen;       // empty, "PG", "OPG" or "PGFP": every type but the payments
    QString Suc_Origen;      // a number is compared with four digits
    QString Numero_Origen;   // a number is compared with eight digits
    QString Letra_Origen;
    QString Usuario;         // with "*" or "%" a pattern
    QString Vendedor;
};

// The report class of the voucher consultation: the page frame with the
// consultation's style sheet (see pages::MarcoPagina), the sales voucher
// listing, and the account-level helpers. It keeps no state between calls. UI
// thread only.
class clsConsCptesVtas : public pages::MarcoPagina {
public:
    using LectorNiveles = std::function<lookups::LargosNivel()>;
    // Shows a failure of the listing and returns the answer (4 writes it again).
    using InformarError = std::function<int(const base::ErrObject&)>;

    // conexion: where the listing reads (the program's main connection).
    explicit clsConsCptesVtas(ado::Connection* conexion = nullptr);

    // Writes the listing of the sales vouchers of V_MV_CPTE within the filters
    // into strNombreArchivo: one row per voucher, or with ConDetalle one per item
    // line (every line, even two alike); credit notes "NC" with negated amounts;
    // annulled vouchers in the row class "TableRow2". Values are bound, database
    // text escaped, the voucher cells linked ("_TCorigen_", "_CpteOrigen_").
    // Rows are written as they are read, with the window kept responsive. A
    // failure is reported once (Retry writes the page again); otherwise the page
    // ends with a line that shows it. Subtitulo and Estados are not used.
    void writeHTML(const QString& strNombreArchivo, const QString& Titulo, const QVariant& Subtitulo, const QString& Fecha_Desde,
                   const QString& Fecha_Hasta, const QString& Cuenta_Desde, const QString& Cuenta_Hasta, const QString& NombreLike,
                   const QString& Tc_Origen, const QString& Suc_Origen, const QString& Numero_Origen, const QString& Letra_Origen,
                   const QVariant& Estados, const QString& Usuario, bool ConDetalle, const QString& Vendedor) const;
    void writeHTML(const QString& strNombreArchivo, const QString& Titulo, const FiltrosListadoVentas& filtros,
                   bool ConDetalle) const;

    // The listing's condition (" WHERE ..." with "?" for each value) and its values.
    static QString CondicionListado(const FiltrosListadoVentas& filtros, QVariantList& valores);
    // The listing's statement in the suite's dialect.
    static QString SentenciaListado(const FiltrosListadoVentas& filtros, bool ConDetalle, QVariantList& valores);

    // The account-plan level of a code, by its length: an HTML colour, the code
    // length of the next level and of the previous one. Each call reads the level
    // lengths afresh.
    QString ObtenerColorNivel(const QString& Cuenta) const;
    std::int16_t ObtenerProximaCuenta(const QString& Cuenta) const;
    std::int16_t ObtenerAnteriorCuenta(const QString& Cuenta) const;

    void setConexion(ado::Connection* conexion) { m_conexion = conexion; }
    ado::Connection* conexion() const { return m_conexion; }
    // Defaults: the error dialog with the routine "Generar"; the DIGITOS_* settings.
    void setInformarError(InformarError f) { m_informarError = std::move(f); }
    void setLectorNiveles(LectorNiveles f) { m_lectorNiveles = std::move(f); }

private:
    lookups::LargosNivel largos() const;

    ado::Connection* m_conexion = nullptr;
    InformarError m_informarError;
    LectorNiveles m_lectorNiveles;
};

} // namespace detail
