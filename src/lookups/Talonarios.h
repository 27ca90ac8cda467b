#pragma once

#include <QString>

namespace lookups {

// The letters a voucher may carry, "X" standing for none.
inline const QString LetrasComprobante = QStringLiteral("A,B,C,E,R,X,M");
// The refusal of a letter outside that list (its leading blank is part of the text).
inline const QString MensajeLetraInvalida =
    QStringLiteral(" La letra Informada no es Valida, la misma debe ser ") + LetrasComprobante;

// Whether the text, blanks around it ignored, is exactly one letter of
// LetrasComprobante in any case. Only such a letter becomes part of a column name.
bool EsLetraComprobante(const QString& letra);

// Chooses the booklet (a row of V_TA_CPTE) for a new voucher of type TC and
// proposes its branch (4 digits), last number issued (8 digits, "00000001" for
// none) and letter, the last number of its range (Hasta) and whether the user may
// change the number. A Sucursal or Letra that starts with "*" restricts the
// choice to booklets of that branch or with that letter; the types OT, FC, NC and
// ND without a branch take the user's defaults (sucot, letot of TA_Usuarios). A
// business unit limits the choice to its booklets and those of every unit. Without
// any booklet the proposal is "1", "1", "X". Fecha (empty: no test) passes over
// booklets whose range has expired. Used-up booklets are passed over; when no
// other is found the user is told. The chosen booklet is kept in
// estado().TalonarioActual. Errors go to the database error dialog.
void Obtener_Nro_Comprobante_Contable(const QString& TC, QString& Sucursal, QString& Numero, QString& Letra,
                                      bool& ModificaNumeracion, const QString& Fecha, const QString& UNegocio,
                                      QString& Hasta);

// Whether a voucher of type TC may carry the branch, number and letter on the date
// Fecha (empty: no expiry test). An empty letter becomes "X"; a letter outside
// LetrasComprobante is refused. Externally numbered types and booklets without a
// range that let the user number pass. Otherwise the number must lie in the range
// of the booklet of that branch whose range holds it (else the booklet kept in
// estado().TalonarioActual), and that range must not have expired. Mensaje receives
// the reason (empty when valid); the range messages are added to what Mensaje held.
// Errors reach the caller.
bool ValidarNumeracionComprobante(const QString& TC, const QString& Sucursal, const QString& Numero, QString& Letra,
                                  QString& Mensaje, const QString& Fecha);

} // namespace lookups
