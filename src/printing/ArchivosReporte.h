#pragma once

#include <QString>

#include <array>

namespace printing {

// The report forms of the copies of a voucher: copies 1 to 4 at positions 0 to 3 (copies 5
// and later print the fourth).
using Formularios = std::array<QString, 4>;

// The form file that prints a report, completed and checked: F empty is the report's default
// form (program folder + N + ".rpt"); when that file does not exist, the form of the voucher
// type (FC.RPT for FC-A) or, for a purchase type, CpteCompras.RPT. A name without ".RPT" is
// taken in the program folder. A form that does not exist is announced ("Aviso al Operador")
// and the default form takes its place. Stored Windows paths are mapped to local folders and
// every file is found in any letter case; the result is the file's real path when it exists.
// Failing lookups are passed over.
QString VerificarArchivoReporte(const QString& F, const QString& N);

// The main form of a report name ("FC-A", or a fixed name such as "LiqOPG") and, when copias is
// given, the forms of copies 1 to 4, from TA_REPORTES: the station's row ("MACHINE|USER|name")
// when estacion is blank, else (or without one) the name's row, whose empty copy columns repeat
// the copy before; "LiqOpg" falls back to the rows of OPG-X or PG-X. idComprobante (13
// characters, or empty) brings in the forms of an electronic voucher (e<name>.RPT, or
// e<name>_SINQR.RPT before the setting FechaInicioeFacQR, from its unit's folder or the setting
// RUTA_FORMULARIOS_EFACTURA) and of a delivery note RM with letter R (RM-R.rpt). A failure shows
// the error dialog ("NombreReporte$"); Abort returns the main form chosen so far.
QString NombreReporte(const QString& reporte, const QString& estacion, Formularios* copias, const QString& idComprobante);

} // namespace printing
