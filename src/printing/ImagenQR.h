#pragma once

// The QR code of an electronic voucher as the tax authority (AFIP) publishes it: the thirteen
// values of the voucher, the payload text built from them, and its picture as PNG bytes made
// in memory with libqrencode.

#include <QByteArray>
#include <QString>

namespace printing {

// The thirteen values, in the published order, in the forms the voucher print data gives them.
struct ValoresQR {
    int version = 1;
    QString fecha;                  // "yyyy-MM-dd"
    QString cuit;                   // issuer's tax id, digits only
    int puntoVenta = 0;
    int tipoComprobante = 0;        // the authority's voucher-type code
    int numero = 0;
    QString importe;                // FormatearNroAS400 with 13 and 2 digits
    QString moneda;                 // the authority's currency code ("PES", "DOL", "060")
    QString cotizacion = QStringLiteral("1");   // "1", or FormatearNroAS400 with 13 and 6 digits
    int tipoDocumento = 0;          // the authority's code of the receiver's document type
    QString numeroDocumento;        // digits only
    QString tipoAutorizacion = QStringLiteral("A");
    QString codigoAutorizacion;     // the CAE, possibly empty

    bool operator==(const ValoresQR&) const = default;
};

// The payload: "https://www.afip.gob.ar/fe/qr/?p=" followed by the Base64 of a JSON object with
// the keys ver, fecha, cuit, ptoVta, tipoCmp, nroCmp, importe, moneda, ctz, tipoDocRec,
// nroDocRec, tipoCodAut and codAut in this order. The fixed-width amount and rate become
// decimal numbers; tax ids, document numbers and the CAE are numbers when they are digits (0
// when empty) and texts otherwise.
QString TextoQR(const ValoresQR& valores);

// The JSON object alone, as the payload carries it.
QString ObjetoQR(const ValoresQR& valores);

// The PNG picture of a QR code of the text (error correction M, four pixels per module and a
// margin of four modules); empty when the text cannot be encoded.
QByteArray ImagenQR(const QString& texto);

} // namespace printing
