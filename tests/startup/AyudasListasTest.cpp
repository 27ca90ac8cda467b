/*
 * Exercises the list, grid, saved-layout and progress helpers on widgets built in memory. The
 * list, grid and progress tests call a helper and then read the widget or model back, while the
 * layout test also needs the database fixture, because the layouts come from rows of
 * TA_CONFIG_FORM. Several helpers write into something the caller passes in, so the tests seed it
 * with old content first to tell "left alone" from "emptied" or "replaced".
 */
#include "startup/AyudasListas.h"

#include "support/PruebaBaseDatos.h"
#include "platform/base/VbError.h"

#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QStandardItemModel>
#include <QTableWidget>

#include <gtest/gtest.h>

using namespace startup;

namespace {

QString q(const char* s) { return QString::fromUtf8(s); }

void llenar(QListWidget& l)
{
    // The default single selection mode would drop row 5 as soon as row 2 is selected, and could
    // not hold eight selected rows.
    l.setSelectionMode(QAbstractItemView::MultiSelection);
    // Item 2 reads " Estado  2  ", 12 characters: nine before the digit, the digit, and two
    // blanks. The lengths used in the tests count on this layout.
    for (int i = 0; i < 8; ++i) { l.addItem(q(" Estado  ") + QString::number(i) + q("  ")); }
}

} // namespace

TEST(AyudasListas, SelectedItemsInItemOrder)
{
    QListWidget l;
    llenar(l);
    QStringList items{q("previo")};
    EXPECT_EQ(ObtenerSeleccionados(&l, items, -1, false), 0);
    EXPECT_EQ(items, QStringList{q("previo")}) << "untouched without a selection";

    // Selected in the order 5, 2 on purpose: the result must follow the rows, not the order of
    // selection.
    l.item(5)->setSelected(true);
    l.item(2)->setSelected(true);
    EXPECT_EQ(ObtenerSeleccionados(&l, items, -1, false), 2);
    EXPECT_EQ(items, (QStringList{q("Estado  2"), q("Estado  5")}));
    // A length of 4 takes the last four characters, " 2  ", and the True flag then trims them to
    // "2". With -1 the whole text was taken, trimmed even though the flag was False.
    EXPECT_EQ(ObtenerSeleccionados(&l, items, 4, true), 2);
    EXPECT_EQ(items, (QStringList{q("2"), q("5")}));
    EXPECT_EQ(ObtenerSeleccionados(&l, items, 4, false), 2);
    EXPECT_EQ(items, (QStringList{q(" 2  "), q(" 5  ")}));
    EXPECT_EQ(ObtenerSeleccionados(&l, items, 40, false), 2);
    EXPECT_EQ(items.first(), l.item(2)->text()) << "a shorter item is taken whole";
    // -1 is the one negative length these tests accept as "whole text"; -2 raises the runtime
    // error.
    EXPECT_THROW(ObtenerSeleccionados(&l, items, -2, false), base::RuntimeError);
}

TEST(AyudasListas, SelectAllKeepsOrSetsTheCurrentItem)
{
    QListWidget l;
    llenar(l);
    // NoUpdate moves the current row without selecting it, so the selection checked below comes
    // from the helper alone.
    l.setCurrentRow(3, QItemSelectionModel::NoUpdate);
    // A row of -1 leaves the current item where it was; 6, further down, moves it even though
    // nothing stays selected.
    SeleccionarTodos(&l, true, -1);
    EXPECT_EQ(l.selectedItems().size(), 8);
    EXPECT_EQ(l.currentRow(), 3);
    SeleccionarTodos(&l, false, 6);
    EXPECT_TRUE(l.selectedItems().isEmpty());
    EXPECT_EQ(l.currentRow(), 6);
}

TEST(AyudasListas, ClearsAGridRowFromAColumnOn)
{
    QTableWidget g(3, 4);
    for (int f = 0; f < 3; ++f) {
        for (int c = 0; c < 4; ++c) { g.setItem(f, c, new QTableWidgetItem(q("x"))); }
    }
    // Row and column count from 0 and the start column is included, so columns 2 and 3 of the
    // middle row are emptied and column 1 stays.
    LimpiarFilaGrilla(&g, 1, 2);
    EXPECT_EQ(g.item(1, 1)->text(), q("x"));
    EXPECT_EQ(g.item(1, 2)->text(), QString());
    EXPECT_EQ(g.item(1, 3)->text(), QString());
    EXPECT_EQ(g.item(0, 3)->text(), q("x"));
    LimpiarFilaGrilla(&g, 2, 4);
    EXPECT_EQ(g.item(2, 3)->text(), q("x")) << "a first column equal to the count clears nothing";

    // The same helper also takes a bare model, where row 0 is cleared from column 1 on.
    QStandardItemModel m(2, 3);
    for (int c = 0; c < 3; ++c) { m.setData(m.index(0, c), q("y")); }
    LimpiarFilaGrilla(&m, 0, 1);
    EXPECT_EQ(m.data(m.index(0, 0)).toString(), q("y"));
    EXPECT_EQ(m.data(m.index(0, 2)).toString(), QString());
}

class Plantillas : public PruebaBaseDatos {};

TEST_F(Plantillas, TheSavedLayoutsOfTheWindow)
{
    QWidget ventana;
    // The window owns the combo and deletes it. The helper gets only the window, so the combo has
    // to be found inside it, hence the object name.
    auto* combo = new QComboBox(&ventana);
    combo->setObjectName(q("CboPlantilla"));
    combo->addItem(q("vieja"));
    CargarPlantillas(q("FrmLup"), &ventana);
    // With no saved layout the old entry "vieja" is gone and "General" is the single item.
    EXPECT_EQ(combo->count(), 1);
    EXPECT_EQ(combo->itemText(0), q("General"));
    EXPECT_EQ(combo->currentText(), q("General"));

    // A key is '@form@layout'. For FrmLup the form part matches in any case, "Anual " loses its
    // blank and the two Mensual rows give one entry. FrmLup2 stays out because the whole form name
    // must match, up to its closing @.
    ejecutar(q("INSERT INTO TA_CONFIG_FORM (FORMULARIO, CONFIGURACION) VALUES ('@FrmLup@Mensual', 'a'), ('@FRMLUP@Anual ', 'b'),"
               " ('@FrmLup@Mensual', 'c'), ('@Otra@X', 'd'), ('@FrmLup2@Y', 'e')"));
    CargarPlantillas(q("FrmLup"), &ventana);
    QStringList nombres;
    for (int i = 0; i < combo->count(); ++i) { nombres << combo->itemText(i); }
    // Sorted so that the check does not depend on the order in which the rows are read.
    nombres.sort();
    EXPECT_EQ(nombres, (QStringList{q("Anual"), q("Mensual")}));
    // Once layouts exist, "General" is shown as the current text without being one of the items.
    EXPECT_EQ(combo->currentText(), q("General"));

    QWidget sinCombo;
    CargarPlantillas(q("FrmLup"), &sinCombo);   // passes over the missing combo
    // The apostrophe must not break the query: no layout belongs to this form, so the combo falls
    // back to "General".
    CargarPlantillas(q("O'Brien"), &ventana);
    EXPECT_EQ(combo->itemText(0), q("General"));
}

TEST(AyudasListas, ProgressCaption)
{
    // The percentage is rounded, 37.6 to 38. At 0 the number is left out but the blank and the
    // sign remain.
    EXPECT_EQ(LeyendaProgreso(q("Copiando"), 37.6), q("Copiando 38%"));
    EXPECT_EQ(LeyendaProgreso(q("Copiando"), 0), q("Copiando %"));
    EXPECT_EQ(LeyendaProgreso(q("x"), 100), q("x 100%"));
}

TEST(AyudasListas, ProgressBarOverItsCaption)
{
    QLabel imagen;
    // The size is set before drawing because the picture is expected to cover the label: 50
    // percent of 200 pixels puts the bar's end near x = 100, between the two sampled points.
    imagen.resize(200, 20);
    DibujarProgreso(&imagen, 50, 0x0000FF, q("Copiando"));   // red in 0x00BBGGRR
    QImage i = imagen.pixmap().toImage();
    EXPECT_EQ(QColor(i.pixel(2, 1)), QColor(Qt::red)) << "the bar over white shows its colour";
    EXPECT_EQ(QColor(i.pixel(197, 1)), QColor(Qt::white));

    DibujarProgreso(&imagen, 100, 0x00FF00, q("Copiando"));
    i = imagen.pixmap().toImage();
    EXPECT_EQ(QColor(i.pixel(199, 19)), QColor(Qt::green)) << "100 fills the whole width";
    // The caption's black becomes the bar's inverse, magenta; its smoothed edges nearly so
    // (letters drawn at their own widths land between pixels).
    bool invertido = false;
    for (int x = 0; x < i.width() && !invertido; ++x) {
        for (int y = 0; y < i.height() && !invertido; ++y) {
            const QColor c(i.pixel(x, y));
            // The inverse of green (0, 255, 0) is (255, 0, 255); each channel may be off by 55 to
            // allow for smoothed letter edges.
            invertido = c.red() >= 200 && c.blue() >= 200 && c.green() <= 55;
        }
    }
    EXPECT_TRUE(invertido) << "the caption shows inverted under the bar";

    // Even the leftmost column must stay white, so a bar of 0 percent may not leave a one-pixel
    // line.
    DibujarProgreso(&imagen, 0, 0xFF0000, q("x"));
    i = imagen.pixmap().toImage();
    EXPECT_EQ(QColor(i.pixel(0, 0)), QColor(Qt::white)) << "no bar at 0";
}
