#pragma once

// Helpers the routines of this folder share: literals, value reads and
// comparisons as the suite's code makes them, and the error dialogs.
#include "platform/ado/Ado.h"
#include "platform/dialogs/MessageService.h"

#include <QString>
#include <QVariant>

#include <cstdint>
#include <initializer_list>

namespace lookups::comun {

// A complete quoted SQL literal (quotes doubled), through the suite's quoting helper.
QString Literal(const QString& texto);

// Letter case ignored; the text as it is.
bool Igual(const QString& a, const char* b);
// The trimmed text is one of the names, letter case ignored.
bool EnLista(const QString& valor, std::initializer_list<const char*> lista);

// A field's value, Null (and a missing row) as an invalid QVariant (the runtime's Empty).
QVariant Valor(const ado::Recordset& rs, const QString& campo);
// A field's text as the runtime converts it, Null as the empty text.
QString Texto(const ado::Recordset& rs, const QString& campo);
// The numeric value of a value: numbers as they are, texts by their leading number, Empty 0.
double ValorNumerico(const QVariant& valor);
// a < b compared as the runtime compares two variants: numbers as numbers, texts as
// texts ignoring case, a number against a numeric text as numbers; Empty is 0
// against a number and "" against a text. A number against a text that is no
// number raises RuntimeError (type mismatch).
bool Menor(const QVariant& a, const QVariant& b);
// Rounds half to even into 16 bits; RuntimeError (overflow) outside.
std::int16_t Entero16(double valor);
// An eight-digit voucher number: "00000042".
QString Ocho(double valor);

// The error dialog of the database routines (Conexion.MostrarErrorDatos) as the
// reporter of a step runner.
dialogs::ErrorSteps::Reporter ReportarErrorDatos(const QString& rutina);

} // namespace lookups::comun
