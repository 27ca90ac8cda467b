/*
 * Finds how a station prints a voucher type and letter: one query asks for the station's own row,
 * a second for the row shared by all stations, and the row found fills the caller's outputs. Each
 * stage is a separate step that hands its result on through cn and rs, so their order matters.
 */
#include "printing/ImpresoraComprobante.h"

#include "printing/ComunesImpresion.h"

#include "platform/base/Vb.h"
#include "suite/Instancias.h"

#include <algorithm>
#include <optional>

namespace printing {

namespace {

// The whole number a setting's text begins with ("3 copias" is 3), as the suite reads it.
std::int16_t numeroInicial(const QVariant& valor)
{
    const double v = base::Val(suite::Utilidades().Nz(valor).toString());
    // The clamp comes before the cast, so 40000 becomes 32767 instead of wrapping; 2.5 rounds to
    // the even 2.
    return std::int16_t(std::clamp<std::int64_t>(base::RoundHalfEven(v), -32768, 32767));
}

} // namespace

void ObtieneImpresoraComprobante(const QString& TC, const QString& Letra, QString& impresora, std::int16_t& CantCopias,
                                 std::int16_t& CantLineas, QString& DestinoDefault, QString& Usuario)
{
    dialogs::ErrorSteps pasos(QStringLiteral("ObtieneImpresoraComprobante"), Informador(QStringLiteral("ObtieneImpresoraComprobante")));
    ado::Connection* cn = nullptr;
    pasos([&] {
        if (base::Trim(Usuario).isEmpty()) { Usuario = ParEquipo(); }
        cn = &suite::Conexion().ConexionAdo();
    });
    std::optional<ado::Recordset> rs;
    const QString sql = QStringLiteral("SELECT * FROM TA_CONFIG_IMP_CPTE with(nolock) WHERE TC = ? AND LETRA = ? AND ");
    pasos([&] { rs = cn->OpenRecordset(sql + QStringLiteral("USUARIO = ?"), {TC, Letra, Usuario}); });
    pasos([&] {
        // In SQL an equality test does not match NULL, so the shared row needs its own IS NULL
        // query.
        if (rs && rs->Eof()) {
            rs->Close();
            rs = cn->OpenRecordset(sql + QStringLiteral("USUARIO IS NULL"), {TC, Letra});
        }
    });
    pasos([&] {
        // rs is also still unset when opening it failed, and that counts as having no row.
        if (!rs || rs->Eof()) {
            impresora.clear();
            CantCopias = 0;
            return;
        }
        const suite::FuncionesComunes& u = suite::Utilidades();
        impresora = base::Trim(u.Nz(rs->Value(QStringLiteral("impresora"))).toString());
        CantCopias = numeroInicial(rs->Value(QStringLiteral("CantCopias")));
        CantLineas = numeroInicial(rs->Value(QStringLiteral("CantLineas")));
        DestinoDefault = base::Trim(u.Nz(rs->Value(QStringLiteral("DestinoDefault"))).toString());
    });
    if (rs) { base::runIgnoringErrors([&] { rs->Close(); }); }
}

} // namespace printing
