#pragma once

#include "printing/DatosImpresion.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>

namespace printing {

// Prints one business voucher (type TC, 13-character IdComprobante) through the report printer
// (startup::MotorImpresion) from the print data that DatosComprobante / DatosRecibo wrote for it
// just before:
// - a voucher of an accounting type (V_TA_CPTE SISTEMA 'CONTABLE', NCPE, RN) prints its
//   accounting entries instead (EsContable comes back true; Formulario "Asientos con Centro de
//   Costo" asks for the cost-centre report);
// - otherwise the company's formulas, the station's printer settings for the type, the record
//   selection, sort and report forms of the voucher's family, the payment footer of FC and FP;
//   then one report per copy (ORIGINAL, DUPLICADO, TRIPLICADO; copies 4 and later print the
//   fourth form) when Formulario is "Todos" or empty, or the one report file Formulario names;
// - the station's destination text "Selectivo" or "Controlador Fiscal:" prints nothing, and one
//   naming a kitchen printer ("Comandera") prints a ticket on it instead; a caller that asks for
//   the screen or a file (CodigoDestino) gets the report all the same.
// CodigoDestino -1 takes the destination from the station's settings. Seleccion, Orden
// (element 0), CodigoDestino and EsContable come back as used. Reporte: the report name asked
// for, normally the voucher type (OT2, STK5CLIENTE and the withholding certificates RETIGAN,
// RETIBR, RETIVA, RETSUSS ask for those reports). FormulasAdicionales: further "Name = 'value'"
// formulas (the receipt's "Prm_" ones). A missing form is announced and that copy skipped;
// failures show the error dialog ("ImprimirComprobante").
void ImprimirComprobante(const QString& TC, const QString& IdComprobante, const QString& IdComplemento, QString Reporte,
                         QStringList& Orden, QString& Seleccion, const QStringList& FormulasAdicionales,
                         std::int16_t& CodigoDestino, bool SinIdComprobante, const QString& Fecha, const QString& Formulario,
                         bool& EsContable, bool UnaCopia);

// The first complement of a sales voucher (the voucher itself); none when TC and IdComprobante
// name no sales voucher.
std::optional<QString> PrimerComplemento(const QString& TC, const QString& IdComprobante);

// How an unattended print went.
struct ResultadoImpresion {
    bool impreso = false;      // the file was written
    QStringList motivos;       // what went wrong or was announced, one line each
};

// Prints one voucher into a PDF file, without any window, message box or dialog: the one call
// for a caller that mails or stores a voucher (the automatic voucher mail). It writes the print
// data of the voucher (DatosComprobante, or DatosRecibo with the receipt's formulas for
// receipts and payments; cuenta: the supplier's account of a payment), then prints one copy of
// the voucher's report form to archivoPdf (replaced when it exists), whatever the station's
// destination or kitchen printer. What would have been shown (a missing form, an error) is
// logged and listed in motivos; impreso is true only when the file was written and the print
// data was complete. A voucher printed as its accounting entries writes no file. UI thread only.
ResultadoImpresion ImprimirComprobanteEnPdf(const QString& TC, const QString& IdComprobante, const QString& archivoPdf,
                                            const QString& cuenta = {});

} // namespace printing
