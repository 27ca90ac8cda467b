#pragma once

#include <QByteArray>
#include <QString>

namespace printing {

// One record of the kitchen-printer file "Comanderas.cfg" of the program folder: 910 bytes of
// fixed-width Windows-1252 text fields, padded on the right with blanks or NUL bytes. Each field
// keeps its full width as read; Texto() gives it without the padding.
struct RegComandera {
    static constexpr int Largo = 910;

    QString NombreEstacion;       // 254: "MACHINE|user" of the station
    QString NombreImpresora;      // 150: the kitchen or bar printer; empty is never chosen
    QString Puerto;               // 5: "COM1" .. "COM99"
    QString Reservado1;           // 2
    QString ImprimeEncabezado1;   // 1: "S" prints header line 1
    QString Encabezado1;          // 150: empty prints the company name setting instead
    QString ImprimeEncabezado2;   // 1
    QString Encabezado2;          // 150: empty prints the company address settings instead
    QString ImprimeComprobante;   // 1: the voucher type and number
    QString ImprimeCliente;       // 1: the customer block
    QString ImprimePie;           // 1
    QString Pie;                  // 150
    QString Reservado2;           // 1
    QString Reservado3;           // 20
    QString Reservado4;           // 20
    QString ImprimePrecios;       // 1: each item's price detail on a line of its own
    QString Reservado5;           // 2

    // A record from its 910 bytes (fewer are padded with NUL bytes).
    static RegComandera desdeBytes(const QByteArray& bytes);
    // Its 910 bytes, each field padded with blanks (tests and tools that write the file).
    QByteArray bytes() const;

    // A field's text without its trailing blanks and NUL characters.
    static QString Texto(const QString& campo);
    // Whether a flag field holds "S", in either case.
    static bool Marcado(const QString& bandera);
};

// The record of this station that the last successful ExisteComanderaEstacion found; after an
// unsuccessful one it holds nothing to rely on.
RegComandera& ComanderaEstacion();

// Looks in the program folder's "Comanderas.cfg" for the first record of this station (machine
// and session user, letter case ignored) that names a printer and, when Impresora is not empty,
// names that one (letter case ignored); leaves it in ComanderaEstacion() and sets Existe. Existe
// is never set back to false. A file that is missing or cannot be read has no records; nothing
// is shown.
void ExisteComanderaEstacion(bool& Existe, const QString& Impresora);

} // namespace printing
