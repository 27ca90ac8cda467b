#pragma once

#include <QString>

namespace lookups {

// The type whose booklets a voucher type numbers with: the setting "NUM_" followed
// by the trimmed type, trimmed; the type as passed when that is empty or missing.
QString TipoNumeracion(const QString& tc);

// Whether an accounting entry was generated for the voucher (TC padded to four,
// Sucursal, Numero, Letra as given), restricted to the lines of Cuenta when it is
// not empty; Asiento then receives "MM - NNNNNN" (month and entry number of its
// first line). Always false for purchase orders ("OC"), which have no entry.
// SinBloqueo reads without shared locks. Errors reach the caller.
bool ExisteAsientoComprobante(const QString& TC, const QString& Sucursal, const QString& Numero, const QString& Letra,
                              QString& Asiento, const QString& Cuenta, bool SinBloqueo);

// Proposes the identity of a new voucher of type TC: the booklet's branch, number
// and letter (Obtener_Nro_Comprobante_Contable, through the type's numbering alias
// unless NoMapearTC) and whether the user may change the number. With Verificar
// the proposal is checked against what is stored: trips (VJ) and stock vouchers
// (AJP, AJN, VS, IR) whose identity exists move past the last one; a voucher that
// already has an accounting entry takes the entry numbers' next one (and, for CBFP,
// the sales vouchers' next one when that is higher); purchase orders (OC) past the
// last order below 99999999; the types without a stored number check (OPG, PG, FC,
// NC, ND, NP, GF, PR, RM, TK, TKFC, FP, SI, TRP) stay; for every other type the
// control row of the identity in V_MV_CTROL_CPTE is deleted. TC comes back as
// passed. An empty TC does nothing. Errors go to the database error dialog.
void Obtener_Nro_Comprobante(QString& TC, QString& Sucursal, QString& Numero, QString& Letra, bool& ModificaNumeracion,
                             bool Verificar, const QString& Reservado, const QString& UNegocio, bool NoMapearTC);

} // namespace lookups
