// The column chooser on its own: what it lists and what it hands back.
#include "grid/FrmCampos.h"

#include <QListWidget>

#include <gtest/gtest.h>

using grid::FrmCampos;

namespace {

QString q(const char* s) { return QString::fromUtf8(s); }

// Keeps the list's order, so comparing the result checks positions as well as ticks.
QStringList textos(const QListWidget* l, Qt::CheckState marca)
{
    QStringList r;
    for (int i = 0; i < l->count(); ++i) {
        if (l->item(i)->checkState() == marca) { r << l->item(i)->text(); }
    }
    return r;
}

} // namespace

TEST(FrmCampos, ApplyHandsBackTheTickedColumnsAndTheOrder)
{
    FrmCampos d;
    d.gCampos = q("[a]|[b]|[c]|ID|");
    d.Cargar();
    EXPECT_TRUE(d.gCampos.isEmpty());
    ASSERT_EQ(d.lista()->count(), 3);
    EXPECT_EQ(textos(d.lista(), Qt::Unchecked), (QStringList{q("a"), q("b"), q("c")}));
    d.lista()->item(0)->setCheckState(Qt::Checked);
    d.lista()->item(2)->setCheckState(Qt::Checked);
    d.Aplicar();
    EXPECT_FALSE(d.cancelar);
    EXPECT_EQ(d.gCamposSel, q("[a], [c], [ID]"));
    // Positions count from 1, so items 0 and 2 give "1|3|"; ID gets none.
    EXPECT_EQ(d.gOrdinalSel, q("1|3|"));
    EXPECT_EQ(d.gCamposOrden, q("[a], [b], [c], [ID]"));

    FrmCampos nada;
    nada.gCampos = q("[a]|[b]|ID|");
    nada.Cargar();
    nada.Aplicar();
    // With nothing ticked the choice is empty, not ID alone, while the order still names every
    // column.
    EXPECT_TRUE(nada.gCamposSel.isEmpty());
    EXPECT_TRUE(nada.gOrdinalSel.isEmpty());
    EXPECT_EQ(nada.gCamposOrden, q("[a], [b], [ID]"));

    FrmCampos todos;
    todos.gCampos = q("[a]|[b]|ID|");
    todos.Cargar();
    todos.Todos();
    EXPECT_EQ(todos.gCamposSel, q("[a], [b], [ID]"));
    EXPECT_EQ(todos.gOrdinalSel, q("1|2|"));
}

TEST(FrmCampos, ChosenColumnsComeFirstTickedAndKeepTheirTickWhenMoved)
{
    FrmCampos d;
    d.gCampos = q("[a]|[b]|[c]|ID|");
    d.gCamposSel = q("[c],[a], ID");
    d.gOrdinalSel = QString();   // positions unknown after a restart: the names still count
    d.Cargar();
    ASSERT_EQ(d.lista()->count(), 3);
    EXPECT_EQ(textos(d.lista(), Qt::Checked), (QStringList{q("c"), q("a")}));
    EXPECT_EQ(textos(d.lista(), Qt::Unchecked), QStringList{q("b")});

    d.lista()->setCurrentRow(0);
    // The selection follows the moved entry, so repeated calls carry "c" along: c,a,b becomes
    // a,c,b and then a,b,c.
    d.Bajar();
    EXPECT_EQ(d.lista()->item(1)->text(), q("c"));
    EXPECT_EQ(d.lista()->item(1)->checkState(), Qt::Checked);
    d.Bajar();
    d.Bajar();   // the last entry goes no further
    EXPECT_EQ(d.lista()->item(2)->text(), q("c"));
    d.lista()->setCurrentRow(0);
    d.Subir();   // nor the first up
    EXPECT_EQ(d.lista()->item(0)->text(), q("a"));

    d.Cerrar();
    EXPECT_TRUE(d.cancelar);
    // Closing leaves the choice as it was passed in, despite the moves.
    EXPECT_EQ(d.gCamposSel, q("[c],[a], ID"));
}
