#pragma once

#include <QString>

#include <cstdint>

namespace lookups {

// The ledger accounts of a purchase entry's taxes for a supplier's VAT condition
// (1 to 7) and purchase reason: the reason's row of V_TA_INPUT_COMPRAS first (when
// MotivoCompra is not empty), then the first row of TA_CUENTASIVA for every account
// still empty, then the settings "CuentaImpuestoInterno" and
// "CuentaDesCuentosRecibidos". Every output is emptied on entry; an account no
// source supplies comes back empty. Errors go to the database error dialog.
void CuentaIVACF(std::int16_t CondicionIVA, QString& CuentaIVA, QString& CuentaIVARNI, QString& CuentaImpuestosInternos,
                 QString& CuentaDescuentos, QString& CuentaPercepcionIVA, QString& CuentaPercepcionIB,
                 QString& CuentaPercepcionGanancias, const QString& MotivoCompra, QString& CuentaITC);

// The withholding (VAT, gross income, income tax) and discount accounts of a
// receipt (EsCobranza, columns CB_) or a payment (columns PG_) from the first row
// of TA_CUENTASIVA; an empty withholding account takes the table's general one and
// an empty discount account the setting "CuentaDesCuentosObtenidos". Without a row
// the withholdings come back empty. Errors go to the database error dialog.
void CuentaIVADF(QString& CuentaRetIVA, QString& CuentaRetIB, QString& CuentaRetGanancias, QString& CuentaDescuento,
                 bool EsCobranza);

// Whether an account of MA_CUENTAS (by Codigo, or else by CodigoOpcional) is of a
// payment medium: cash and withholdings (EF, RI, RG, RB, RO), cheques (CH), cards
// (TJ), banks (view type BC with medium CH) or debit (DB). A found account writes
// its description whatever the answer (the bank and debit checks also its code,
// into Codigo and CodigoSalida); two empty codes give false without a query.
// Errors reach the caller.
bool ValidaCuentaEfectivo(const QString& CodigoOpcional, QString& Descripcion, const QString& Codigo);
bool ValidaCuentaBanco(const QString& CodigoOpcional, QString& Codigo, QString& CodigoSalida, QString& Descripcion);
bool ValidaCuentaDebito(const QString& CodigoOpcional, QString& Codigo, QString& CodigoSalida, QString& Descripcion);
bool ValidaCuentaCheque(const QString& CodigoOpcional, QString& Descripcion, const QString& Codigo);
bool ValidaCuentaTarjeta(const QString& CodigoOpcional, QString& Descripcion, const QString& Codigo);

// Whether the user may post to the account: always with the account lock off
// (BloqueoActivo) or for a user without a group; otherwise when the account is
// reserved to no group or to the user's one (MA_CUENTAS_USUARIOS). Errors reach
// the caller.
bool CuentaHabilitadaUsuario(const QString& Usuario, const QString& Cuenta);

} // namespace lookups
