#pragma once

// The export of a query to a spreadsheet workbook (.xlsx): optional title and
// subtitle rows, a coloured header row, one row per record with a cell format
// chosen per value and field type, banded rows and an optional totals row of
// SUM formulas. Progress goes to the program's wait window, whose cancel button
// stops the export, or to a picture the caller supplies. The workbook is written
// to a new file beside its destination and renamed into place only when it is
// complete, so an existing file is never lost. UI thread only.

#include "grid/SentenciasGrilla.h"

#include <QString>

#include <functional>

class QLabel;

namespace grid {

// Exports the rows of TextoSql. VistaPrevia: open the written workbook with the
// desktop's spreadsheet program (from the private temporary folder). Otherwise
// Archivo not empty: save it there; empty: open it as with the preview.
// Totales: field names, separated by ",", that get a total. SinUso is not used.
// Returns whether a workbook was written; a failure is shown to the user.
bool ExportarExcel(const Sql& TextoSql, bool VistaPrevia, const QString& Titulo, const QString& Subtitulo,
                   const QString& Archivo, QLabel* ControlProgreso = nullptr, long SinUso = 0,
                   const QString& Totales = {});

// The letters of the column at the 0-based position: "A" for 0, "AZ" for 51,
// "BA" for 52 ... "XFD" for 16383; empty outside the sheet.
QString LetraColumnaExcel(int Indice);

// The path of the last workbook written (tests and the caller's messages).
QString UltimoLibroExportado();

} // namespace grid
