/*
 * Helpers for lists, grids, the template combo box and a progress bar painted into a label. They
 * work directly on the widgets handed to them and keep no state between calls. The list and grid
 * helpers expect a valid widget, while loading templates accepts a missing window or combo box and
 * passes over database errors.
 */
#include "startup/AyudasListas.h"

#include "platform/ado/Ado.h"
#include "platform/base/Vb.h"
#include "platform/base/VbError.h"
#include "suite/Instancias.h"

#include <QAbstractItemModel>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPixmap>
#include <QTableWidget>

namespace startup {

int ObtenerSeleccionados(QListWidget* lista, QStringList& items, int ancho, bool recortar)
{
    if (ancho < -1) {
        throw base::RuntimeError(base::ErrNumber::InvalidProcedureCall, QStringLiteral("Llamada a procedimiento o argumento no válido"),
                           QStringLiteral("ObtenerSeleccionados"));
    }
    QStringList elegidos;
    for (int i = 0; i < lista->count(); ++i) {
        const QListWidgetItem* item = lista->item(i);
        if (!item->isSelected()) { continue; }
        const QString texto = item->text();
        // A width of -1 takes the whole text, trimmed; otherwise the last characters are taken, so
        // "Central 0012" with width 4 gives "0012".
        if (ancho == -1) { elegidos << base::Trim(texto); }
        else {
            const QString ultimos = base::Right(texto, ancho);
            elegidos << (recortar ? base::Trim(ultimos) : ultimos);
        }
    }
    // With nothing selected the caller's list keeps its old content, so the returned count has to
    // be checked before items is used.
    if (!elegidos.isEmpty()) { items = elegidos; }
    return int(elegidos.size());
}

void SeleccionarTodos(QListWidget* lista, bool seleccionar, int indice)
{
    const int actual = lista->currentRow();
    for (int i = 0; i < lista->count(); ++i) { lista->item(i)->setSelected(seleccionar); }
    // NoUpdate moves the current row without touching the selection just made. An index of -1 puts
    // back the row that was current on entry.
    lista->setCurrentRow(indice == -1 ? actual : indice, QItemSelectionModel::NoUpdate);
}

void LimpiarFilaGrilla(QTableWidget* grilla, long fila, long primeraColumna)
{
    for (long c = primeraColumna; c < grilla->columnCount(); ++c) {
        // Cells that were never given an item are skipped and none is created for them.
        if (QTableWidgetItem* celda = grilla->item(int(fila), int(c))) { celda->setText(QString()); }
    }
}

void LimpiarFilaGrilla(QAbstractItemModel* grilla, long fila, long primeraColumna)
{
    for (long c = primeraColumna; c < grilla->columnCount(); ++c) {
        grilla->setData(grilla->index(int(fila), int(c)), QString());
    }
}

void CargarPlantillas(const QString& nombreVentana, QWidget* ventana)
{
    QComboBox* combo = ventana ? ventana->findChild<QComboBox*>(QStringLiteral("CboPlantilla")) : nullptr;
    base::runIgnoringErrors([&] {
        if (combo) { combo->clear(); }
    });
    base::runIgnoringErrors([&] {
        suite::ConexionBaseDatos& conexion = suite::Conexion();
        ado::Recordset rs;
        // The window's name is the program's own; it is quoted all the same.
        conexion.AbrirRecordset(QStringLiteral("select formulario from ta_config_form where formulario like ")
                                    + suite::Utilidades().TextoParaSQL(QStringLiteral("%@") + nombreVentana + QStringLiteral("@%"))
                                    + QStringLiteral(" group by formulario"),
                                rs, nullptr, ado::adOpenForwardOnly, ado::adLockReadOnly, true, true);
        if (rs.Bof()) {
            base::runIgnoringErrors([&] {
                if (combo) { combo->addItem(QStringLiteral("General")); }
            });
        } else {
            const QString marca = QLatin1Char('@') + nombreVentana + QLatin1Char('@');
            while (!rs.Eof()) {
                base::runIgnoringErrors([&] {
                    const QString formulario = base::Trim(rs.Fields(QStringLiteral("Formulario")).toString());
                    // The mark is searched for again as plain text, because a "_" in the window's
                    // name matches any character in LIKE. For window "FrmVentas",
                    // "Ana@FrmVentas@Resumen" adds "Resumen".
                    const qsizetype pos = formulario.indexOf(marca, 0, Qt::CaseInsensitive);
                    if (combo && pos >= 0) { combo->addItem(formulario.mid(pos + marca.size())); }
                });
                // Advancing stays outside the row's error guard: a row that fails is skipped, and
                // the loop still moves on.
                rs.MoveNext();
            }
        }
        conexion.CerrarRecordset(rs);
    });
    // A separate step, so the box shows "General" even when the query failed.
    base::runIgnoringErrors([&] {
        if (combo) {
            combo->setEditable(true);
            combo->setEditText(QStringLiteral("General"));
        }
    });
}

QString LeyendaProgreso(const QString& leyenda, double porcentaje)
{
    return leyenda + QLatin1Char(' ') + base::Format(porcentaje, QStringLiteral("###")) + QLatin1Char('%');
}

void DibujarProgreso(QLabel* imagen, double porcentaje, std::uint32_t color, const QString& leyenda)
{
    // At least one pixel each way, since a pixmap of size zero cannot be painted on.
    const QSize lado = imagen->size().expandedTo(QSize(1, 1));
    QPixmap lienzo(lado);
    lienzo.fill(Qt::white);
    QPainter g(&lienzo);
    const QString texto = LeyendaProgreso(leyenda, porcentaje);
    g.setPen(Qt::black);
    g.setFont(imagen->font());
    const QFontMetrics m(imagen->font());
    const int ancho = m.horizontalAdvance(texto);
    g.drawText(QPointF(lado.width() / 2.0 - ancho / 2.0, (lado.height() - m.height()) / 2.0 + m.ascent()), texto);
    // The bar combines with what is beneath it by NOT XOR: white shows the
    // colour, the caption's black shows its inverse.
    g.setCompositionMode(QPainter::RasterOp_NotSourceXorDestination);
    // The lowest byte is red and the third is blue: 0xFF0000 is pure blue, and the caption beneath
    // such a bar turns yellow.
    const QColor relleno(int(color & 0xFF), int((color >> 8) & 0xFF), int((color >> 16) & 0xFF));
    // Pixels per percentage point: a label 200 wide has 2, so 25 percent fills 50 pixels.
    const double escala = lado.width() / 100.0;
    g.fillRect(QRectF(0, 0, porcentaje * escala, lado.height()), relleno);
    // Painting has to end before the pixmap is handed to the label. The repaint() that follows
    // draws at once, so progress shows even while the caller keeps the event loop busy.
    g.end();
    imagen->setPixmap(lienzo);
    imagen->repaint();
}

} // namespace startup
