#pragma once

#include "platform/base/Currency.h"

#include <QLatin1String>
#include <QList>
#include <QString>

#include <optional>

// Rules of the pending-difference entry (voucher type NCPE) that do not depend
// on the entry form's window: the messages, the amount boxes' field names, the
// placing of loaded rows on the form's lines, and the number placeholders of a
// new entry's statements.
namespace differences {

// Lines of the form: eleven ordinary ones and the VAT line 12.
inline constexpr int LineasAsiento = 12;
inline constexpr int LineaIva = 12;

// A new entry's statements carry these in place of the voucher number and the
// entry number until whoever runs them knows the real ones.
inline constexpr QLatin1String MarcadorNumero("@NNNNNN@");
inline constexpr QLatin1String MarcadorAsiento("@AAAAAA@");

namespace MensajeAsiento {
inline const QString TituloAviso = QStringLiteral("Aviso al operador...");
inline const QString FechaInvalida = QStringLiteral("La Fecha Ingresada no es válida!!!");
inline const QString FaltaFecha = QStringLiteral("Debe informar la fecha del Asiento Contable!!!");
inline const QString ValorNumerico = QStringLiteral("Se requiere un valor numerico");
inline const QString ComprobanteCargado = QStringLiteral("El Comprobante ya fue cargado.");
inline const QString MotivoInexistente = QStringLiteral("El motivo ingresado es inexistente");
inline const QString CuentaInexistente = QStringLiteral("Cuenta Inexistente...");
inline const QString CuentaNoImputable = QStringLiteral("La cuenta ingresada no es imputable.");
inline const QString CuentaMedioPago = QStringLiteral("La cuenta ingresada no puede ser un Medio de Pago.");
inline const QString ImporteNegativo = QStringLiteral("El importe no puede estar en negativo ");
// "La Cuenta: " cuenta " está reservada."
QString CuentaReservada(const QString& cuenta);
// "La Cuenta: " cuenta " ya esta informada en la linea 1."
QString CuentaEnLineaUno(const QString& cuenta);
// "El importe no puede superar el valor del comprobante origen: " and the limit.
QString ImporteSuperaTope(base::Currency tope);

inline const QString TituloTipoRegistro = QStringLiteral("Atención!!!");
inline const QString FaltaTipoRegistro = QStringLiteral(
    "No se ha informado El Tipo de Registro que generará el Asiento, corrija esto desde configuración y vuelva a "
    "intentarlo");
inline const QString TituloCargaRechazada = QStringLiteral("Aviso al Usuario");
} // namespace MensajeAsiento

// The limit as plain text: the regional decimal separator, no thousands
// separators, no trailing zeros ("100", "1210,5").
QString TextoTope(base::Currency tope);

// An entry number as the runtime's Str writes it: a leading blank for a number
// that is not negative (" 125"), the sign otherwise; '.' before decimals.
QString TextoNumeroAsiento(double numero);

// The state code of an item of the new-state list: the value of its first two
// characters, trimmed (an empty text gives 0).
int EstadoDelTexto(const QString& textoItem);

// The line and side of an amount box's field name ("12H": line 12, 'H'); nullopt
// for a name that does not end in D or H (letter case ignored) after a line number.
struct CampoImporte {
    int linea = 0;
    QChar lado;   // 'D' or 'H', in capitals
};
std::optional<CampoImporte> LeerCampoImporte(const QString& dataField);

// A row of an existing entry as the form places it.
struct FilaAsiento {
    QString nroCai;   // "ESIVA" (any letter case) marks the VAT row
    QString lado;     // "D" or "H" in any letter case
};
// The line of each row: a VAT row goes to line 12, any other to its position
// (1-based, the VAT row counting too). nullopt, with the reason, for an entry
// that the form cannot show whole: an ordinary row past line 11, a second VAT
// row, or a row without a side.
std::optional<QList<int>> UbicarFilas(const QList<FilaAsiento>& filas, QString* motivo = nullptr);

// Whether a statement text still holds a number placeholder (letter case ignored).
bool TieneMarcadores(const QString& sql);
// The statements with the real numbers in place of the placeholders: the voucher
// number (quoted wherever the placeholder stood) and the entry number (as a
// number, replacing the quoted placeholder). numeroComprobante is quoted with
// the quoting helper.
QString ReemplazarMarcadores(const QString& sql, const QString& numeroComprobante, long numeroAsiento);

} // namespace differences
