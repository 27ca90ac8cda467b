#pragma once

#include <QString>

namespace sending {

// Writes the report file Reporte (a report definition of the program) to the
// file Destino in the export format (31: PDF), with the program's data. A
// missing report file is announced ("Aviso al Operador!!!") and nothing is
// written. Returns whether the file was written.
// ExportarReporte passes any later failure over without a word; ExportarArchivo
// asks Abort, Retry or Ignore for each failing step ("ExportarArchivo").
bool ExportarReporte(const QString& Reporte, const QString& Destino, int Formato);
bool ExportarArchivo(const QString& Reporte, const QString& Destino, int Formato);

// Writes the style sheet "Style_ViviDIRI.css" of a mailed page into the folder:
// the fixed classes and one row class per classification with a colour
// (".TableRowClasificacion" and its trimmed code). Raises RuntimeError when the
// file or the classifications cannot be written or read.
void EscribirEstiloCSS(const QString& Carpeta);

} // namespace sending
