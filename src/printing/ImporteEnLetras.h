#pragma once

// An amount in Spanish words, as vouchers and receipts print their totals: "mil doscientos
// treinta y cuatro Pesos con 50/100". Words are lower case and, but for "millón", without
// accents. Numbers are read with the regional decimal separator.

#include <QString>

#include <optional>

namespace printing {

// The words of the whole number of a text, 0 to 999,999,999,999, with "menos " in front of a
// negative one; below 1 (and a text that is no number) "cero". A number of 10^12 or more is
// given back in digits.
QString NumeroEnLetras(const QString& numero);

// The amount line: the words of the whole part, the currency word and the cents as "con
// NN/100" (cut to two digits, not rounded). A text without decimal separator ends in " con
// 00/100"; one whose cents are 00 has no cents part. ancho: the line is padded or cut to that
// many characters (before " con 00/100" in the first case). The cents word is accepted and not
// used.
QString ImporteEnLetras(const QString& importe, std::optional<int> ancho = std::nullopt,
                        const QString& moneda = {}, const QString& centavos = {});

// The text with the first letter of every word in capitals and the rest small, words being
// separated by blanks ("Mil Doscientos Pesos Con 50/100").
QString NombrePropio(const QString& texto);

} // namespace printing
