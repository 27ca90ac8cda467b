#pragma once

#include "printing/Comanderas.h"

#include "platform/base/Currency.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QVariant>

namespace printing {

// The kitchen and bar tickets of a restaurant order, and the full ticket of a voucher, on the
// station's serial ticket printer: text lines and ESC/POS commands (print mode, justification,
// cut) in Windows-1252, sent line by line at 9600 8N1.

// An item of the ticket, as read from the voucher's items and their articles.
struct ItemComanda {
    QVariant Descripcion;
    QVariant Cantidad;
    QVariant CantidadPreparada;    // what the kitchen has prepared
    QVariant CantidadAFacturar;    // what the bar has served
    QVariant Importe;              // the unit price
    QVariant Talle;                // "C": made in the kitchen, "B": served by the bar
    bool Pesable = false;          // sold by weight
    QVariant CantidadPesada;       // the weight of a weighable article (its quantity in the base unit)
};

// Everything a ticket shows.
struct DatosComanda {
    RegComandera Registro;         // the station's record (flags, header and footer texts)
    QString Nombre;                // settings as they read: company name and address
    QString Calle;
    QString Numero;
    QString Localidad;
    QDateTime Ahora;               // the station's clock
    QString TC;
    QString IdComprobante;
    QVariant Mesa;                 // the voucher's transporte
    QString Mozo;                  // the waiter's name, fitted to 15 characters and trimmed
    QVariant Cliente;              // the voucher's Nombre
    QVariant Total;                // the voucher's Importe
    QList<ItemComanda> Items;
    bool Cocina = false;
    bool Barra = false;
};

// The writes of the ticket in order: each mode block (ESC ! n, CR, ESC a m) is one write, each
// text line (its text and LF) one, and the cut (GS V 0) the last. A text line carries printable
// characters only: a control character of the data (ESC, GS, a line break) goes as a blank.
QList<QByteArray> EscriturasComanda(const DatosComanda& datos);

// An item line of Ancho columns: the first Ancho - 9 characters of the text, fitted to that
// width, "$ " and the amount ("###0.00") right-aligned in 7.
QString FormatearLineaImporte(const QString& Texto, const base::Currency& Importe, double Ancho);

// Prints the voucher on the kitchen printer that TextoImpresora names ("Comandera",
// "Comandera : Barra", ...; the words "Comandera :" are dropped, the rest is the printer's name,
// empty for any printer of the station): a kitchen ticket (Cocina), a bar ticket (Barra) or a
// full one. The port is the record's COMn, mapped to a device by the settings ([PuertosSerie];
// /dev/ttyS{n-1} by default). Tells the user when the station has no kitchen printer or the
// port does not open (nothing is printed then); other failures show the error dialog
// ("ImprimeEnComandera"): Retry repeats the step, Ignore goes on, Abort closes the port. The
// port is closed when it returns.
void ImprimeEnComandera(const QString& TC, const QString& IdComprobante, const QString& TextoImpresora, bool Cocina,
                        bool Barra);

// The device of a port named COMn in the kitchen-printer file.
QString DispositivoPuerto(int numero);

} // namespace printing
