#pragma once

#include <QString>
#include <QStringList>

#include <cstdint>

class QAbstractItemModel;
class QLabel;
class QListWidget;
class QTableWidget;
class QWidget;

namespace startup {

// The selected items of a list, in item order: trimmed when ancho is -1, else
// their last ancho characters (trimmed when recortar). Returns their count; with
// none selected items is left as it was. A width below -1 raises RuntimeError.
int ObtenerSeleccionados(QListWidget* lista, QStringList& items, int ancho, bool recortar);

// Selects (or clears) every item; the current item becomes the one it was
// (indice -1) or indice.
void SeleccionarTodos(QListWidget* lista, bool seleccionar, int indice);

// Empties the cells of a grid row from primeraColumna to the last column.
void LimpiarFilaGrilla(QTableWidget* grilla, long fila, long primeraColumna);
void LimpiarFilaGrilla(QAbstractItemModel* grilla, long fila, long primeraColumna);

// Fills the window's combo box "CboPlantilla" with the names of its saved
// layouts (rows of TA_CONFIG_FORM whose FORMULARIO holds "@" name "@"), or the
// single entry "General" when there are none; the combo then reads "General".
// Every failure is passed over.
void CargarPlantillas(const QString& nombreVentana, QWidget* ventana);

// Draws a percentage bar (0 to 100) in the colour (0x00BBGGRR) over a caption
// followed by the percentage, the bar inverting the caption where they overlap.
void DibujarProgreso(QLabel* imagen, double porcentaje, std::uint32_t color, const QString& leyenda);
// The caption of the bar: "Copiando 38%" (no digit for 0).
QString LeyendaProgreso(const QString& leyenda, double porcentaje);

} // namespace startup
