/*
 * Each family test runs the type through a fixed list of codes, so a family changes by editing its
 * list alone.
 */
#include "pages/FamiliasComprobante.h"

#include <QLatin1String>
#include <QString>

#include <initializer_list>

namespace pages {

namespace {

bool enGrupo(QStringView tc, std::initializer_list<const char*> grupo)
{
    for (const char* codigo : grupo) {
        if (EsTipo(tc, codigo)) { return true; }
    }
    return false;
}

} // namespace

// Nothing is trimmed: "fc" matches "FC", but "FC " and "FCC" do not, and an empty type belongs to
// no family.
bool EsTipo(QStringView tc, const char* codigo) { return tc.compare(QLatin1String(codigo), Qt::CaseInsensitive) == 0; }

bool EsTipoVenta(QStringView tc) { return enGrupo(tc, {"FC", "NC", "DBC", "ND", "NCFP", "FP", "TK", "TKFC", "RM", "NP"}); }
bool EsTipoCompra(QStringView tc) { return enGrupo(tc, {"FCC", "FPC", "NCC", "NDC", "NCCP", "OC", "RMC"}); }
bool EsTipoRecibo(QStringView tc) { return enGrupo(tc, {"CBFP", "CB", "CBCT"}); }
bool EsTipoPago(QStringView tc) { return enGrupo(tc, {"PG", "OPG", "PGFP"}); }

} // namespace pages
