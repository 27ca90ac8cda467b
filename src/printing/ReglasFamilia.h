#pragma once

#include "printing/ArchivosReporte.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>

namespace report {
class ImpresorReportes;
}

namespace printing {

// What the voucher family decides when a voucher prints: the record selection that limits the
// report to the voucher (and, on the print tables, to this station), element 0 of the sort list
// and the report forms.
struct ComprobanteFamilia {
    QString TC;
    QString IdComprobante;
    QString IdComplemento;
    QString Letra;              // position 13 of IdComprobante
    QString DestinoDefault;     // the station's destination text
    bool SinIdComprobante = false;
    bool EsStock = false;
    // The session's station: the one value the print data writes into its rows and every
    // selection of those rows names.
    QString Estacion;
};

// The values the rules change: the report name in force, the selection, the sort list (which
// holds at least element 0), the copy forms and the destination code.
struct ImpresionFamilia {
    QString Reporte;
    QString Seleccion;
    QStringList Orden{QString()};
    Formularios formularios;
    std::int16_t CodigoDestino = -1;
};

// How the rules ask for report forms (NombreReporte, or a recording one in tests).
using BuscadorReportes =
    std::function<QString(const QString& reporte, const QString& estacion, Formularios* copias, const QString& idComprobante)>;

// The stock rule (when EsStock), then the rule of the voucher's family (its type trimmed, in any
// letter case); a type of no family changes nothing. Values go into the selection as quoted
// literals. The rule of PEC sets the report printer's destination.
void AplicarReglasFamilia(const ComprobanteFamilia& cpte, ImpresionFamilia& impresion, report::ImpresorReportes& motor,
                          const BuscadorReportes& buscar);

// Whether a report name is one of the withholding certificates (RETIGAN, RETIBR, RETIVA, RETSUSS).
bool EsReporteRetencion(const QString& reporte);

} // namespace printing
