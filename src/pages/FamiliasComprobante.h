#pragma once

#include <QStringView>

// The voucher-type families by which the link routers choose the window a
// voucher opens in; a type is compared as a whole, letter case ignored.
namespace pages {

bool EsTipoVenta(QStringView tc);    // FC, NC, DBC, ND, NCFP, FP, TK, TKFC, RM, NP
bool EsTipoCompra(QStringView tc);   // FCC, FPC, NCC, NDC, NCCP, OC, RMC
bool EsTipoRecibo(QStringView tc);   // CBFP, CB, CBCT
bool EsTipoPago(QStringView tc);     // PG, OPG, PGFP
// One type code.
bool EsTipo(QStringView tc, const char* codigo);

} // namespace pages
