// The distribution dialog as the user meets it: its window, the table chooser, the keys of
// the grid and of the floating editor, the lookup, accepting and cancelling.

#include "PruebaCCosto.h"

#include "costcentres/FrmConfirmaCCosto.h"
#include "support/GuionModal.h"
#include "platform/dialogs/MessageService.h"
#include "suite/BuscadorDialogo.h"
#include "suite/ModeloBuscador.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

using namespace costcentres;

namespace {

// Returns the messages shown since the last call and empties the list. It is in an unnamed
// namespace, so the function of the same name in the other test file does not clash with it.
QStringList mensajes()
{
    QStringList r;
    for (const dialogs::ShownMessage& m : dialogs::MessageService::instance().shown()) { r << m.title + QStringLiteral(": ") + m.text; }
    dialogs::MessageService::instance().clearShown();
    return r;
}

} // namespace

// Holds one dialog at a time and the helpers that act on it. They all go through m_dialogo, so
// abrir must be called before any of them.
class DialogoCCosto : public PruebaCCosto {
protected:
    // The dialog of a line of 1000 of the account, shown and active, on the first row's code.
    FrmConfirmaCCosto& abrir(const QString& cuenta = QStringLiteral("5102"))
    {
        // Assigning a new dialog destroys the previous one, so a reference returned by an earlier
        // call must not be used after this.
        m_dialogo = std::make_unique<FrmConfirmaCCosto>();
        // The rows are loaded before the window is shown, the order in which a caller uses the
        // dialog. Account 5102 gives AD01 with 600,00 and VE01 with 400,00.
        m_dialogo->CargarCcostos(cuenta, base::Currency::fromUnits(1000));
        m_dialogo->show();
        m_dialogo->activateWindow();
        // Focus changes need an active window, and several tests depend on them. It is an EXPECT
        // because an ASSERT cannot be used in a function that returns a value.
        EXPECT_TRUE(QTest::qWaitForWindowActive(m_dialogo.get()));
        return *m_dialogo;
    }

    void TearDown() override
    {
        // The dialog goes first, while the data and the session of the base fixture still exist.
        m_dialogo.reset();
        PruebaCCosto::TearDown();
    }

    // The grid as line|code|description|percentage|amount rows.
    QStringList grilla() const
    {
        QStringList r;
        const DistribucionCCosto& d = m_dialogo->distribucion();
        for (int f = 0; f < d.filas(); ++f) {
            QStringList celdas;
            for (int c = 0; c < 5; ++c) { celdas << d.texto(f, c); }
            r << celdas.join(QLatin1Char('|'));
        }
        return r;
    }

    // Row and column of the cursor, counted from 0. Tests convert the column constant to int so
    // that both pairs have the same type.
    QPair<int, int> celda() const { return {m_dialogo->filaActual(), m_dialogo->columnaActual()}; }

    void tecla(Qt::Key k)
    {
        // The key goes to the floating editor while it is open and otherwise to the grid, as it
        // would for a user. QTest delivers it straight to that widget, wherever the focus is.
        QWidget* destino = m_dialogo->txtEdit2->isVisible() ? static_cast<QWidget*>(m_dialogo->txtEdit2)
                                                            : static_cast<QWidget*>(m_dialogo->FgCCosto);
        QTest::keyClick(destino, k);
    }
    void escribir(const QString& texto)
    {
        // The target is chosen again for each character because the first one goes to the grid and
        // opens the editor, and the rest belong in the editor. Sending "25" at once would give
        // both digits to the grid.
        for (const QChar c : texto) {
            QWidget* destino = m_dialogo->txtEdit2->isVisible() ? static_cast<QWidget*>(m_dialogo->txtEdit2)
                                                                : static_cast<QWidget*>(m_dialogo->FgCCosto);
            QTest::keyClicks(destino, QString(c));
        }
    }

    // The dialog has no parent, so this pointer is its only owner.
    std::unique_ptr<FrmConfirmaCCosto> m_dialogo;
};

// Uses 5101 because its rows come from a table, so the chooser must open on that table: FLET, 60
// and 40 % of 1000.
TEST_F(DialogoCCosto, TheWindowShowsTheLineItsTableAndItsRows)
{
    FrmConfirmaCCosto& d = abrir(QStringLiteral("5101"));
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Confirmación de Centros de Costo"));
    EXPECT_EQ(d.CmdAceptar->text(), QStringLiteral("[F2]  Aceptar"));
    EXPECT_EQ(d.CmdConsultar->text(), QStringLiteral("[F5]  Consultar"));
    EXPECT_EQ(d.CmdCancelar->text(), QStringLiteral("[ESC] Cancelar"));
    QStringList cabeceras;
    for (int c = 0; c < 5; ++c) { cabeceras << d.FgCCosto->model()->headerData(c, Qt::Horizontal).toString(); }
    EXPECT_EQ(cabeceras, (QStringList{QStringLiteral("Línea"), QStringLiteral("C.Costo"), QStringLiteral("Descripción"),
                                      QStringLiteral("Porcentaje"), QStringLiteral("Importe")}));
    QStringList entradas;
    // The first entry is empty and stands for no table, so TERC, the last one, has index 3.
    for (int i = 0; i < d.cboTablasDist->count(); ++i) { entradas << d.cboTablasDist->itemText(i); }
    EXPECT_EQ(entradas, (QStringList{QString(), QStringLiteral("FLET    - Fletes - Por km"),
                                     QStringLiteral("GRAL    - Generales - Superficie"), QStringLiteral("TERC    - Tercios - Iguales")}));
    EXPECT_EQ(d.cboTablasDist->currentText(), QStringLiteral("FLET    - Fletes - Por km"));
    EXPECT_EQ(d.lblCuenta->text(), QStringLiteral("5101 Fletes"));
    EXPECT_EQ(d.lblImporte->text(), QStringLiteral("1000,00"));
    EXPECT_EQ(grilla(), (QStringList{QStringLiteral("1|LO01|Logística|60,00|600,00"), QStringLiteral("2|VE01|Ventas|40,00|400,00")}));
    EXPECT_EQ(celda(), qMakePair(0, int(ColCodigo)));
    // The description column takes what the other four leave.
    const int otras = d.FgCCosto->columnWidth(0) + d.FgCCosto->columnWidth(1) + d.FgCCosto->columnWidth(3) +
                      d.FgCCosto->columnWidth(4);
    EXPECT_EQ(d.FgCCosto->columnWidth(3), d.FgCCosto->columnWidth(4));
    // Only an upper limit is checked, since the exact widths depend on the platform's style and
    // font.
    EXPECT_LT(otras + d.FgCCosto->columnWidth(2), d.FgCCosto->width());

    // Choosing a table loads its rows, as stored; the empty entry leaves no row.
    d.cboTablasDist->setCurrentIndex(3);
    // Setting the index from code does not emit activated, which Qt keeps for a choice made by the
    // user, so the test emits it by hand.
    emit d.cboTablasDist->activated(3);
    EXPECT_EQ(grilla(), (QStringList{QStringLiteral("1|AD01|Administración|33,3333|333,33"),
                                     QStringLiteral("2|DE01|Depósito|33,3334|333,33"),
                                     QStringLiteral("3|VE01|Ventas|33,3333|333,34")}));
    // The chooser itself still stands at index 3 here: the rows loaded depend on the index the
    // signal carries.
    emit d.cboTablasDist->activated(0);
    EXPECT_TRUE(grilla().isEmpty());
    // Emptying the grid does not change the fact that the account came with a distribution.
    EXPECT_TRUE(d.gHayCCostos());
}

// Follows the cursor through a whole entry. Enter has two roles: on a closed cell it opens the
// editor, and on an open editor it checks the value, stores it and moves on.
TEST_F(DialogoCCosto, EnterWalksThroughCodePercentageAmountAndAppendsARow)
{
    FrmConfirmaCCosto& d = abrir();
    d.setCeldaActual(0, ColPorcentaje);
    escribir(QStringLiteral("25"));
    EXPECT_TRUE(d.txtEdit2->isVisible());
    EXPECT_EQ(d.txtEdit2->text(), QStringLiteral("25"));
    // The check turns 25 into "25,00", fills the amount with 25 % of 1000, and the cursor goes to
    // the amount.
    tecla(Qt::Key_Return);
    EXPECT_FALSE(d.txtEdit2->isVisible());
    EXPECT_EQ(grilla().first(), QStringLiteral("1|AD01|Administración|25,00|250,00"));
    EXPECT_EQ(celda(), qMakePair(0, int(ColImporte)));
    // Enter opens the amount with its text; Enter again checks it and goes to the next row's code.
    tecla(Qt::Key_Return);
    EXPECT_EQ(d.txtEdit2->text(), QStringLiteral("250,00"));
    // setText replaces the whole text, whereas typing would add to what the editor already shows.
    // 750 of 1000 brings the percentage to 75,00.
    d.txtEdit2->setText(QStringLiteral("750"));
    tecla(Qt::Key_Return);
    EXPECT_EQ(grilla().first(), QStringLiteral("1|AD01|Administración|75,00|750,00"));
    EXPECT_EQ(celda(), qMakePair(1, int(ColCodigo)));
    // On the code, Enter skips the description.
    tecla(Qt::Key_Return);
    tecla(Qt::Key_Return);
    EXPECT_EQ(celda(), qMakePair(1, int(ColPorcentaje)));
    escribir(QStringLiteral("25"));
    // Three times Enter: the first stores 25 % in the last row, the second opens its amount, and
    // the third accepts it. With no row below, the third also appends one.
    tecla(Qt::Key_Return);
    tecla(Qt::Key_Return);
    tecla(Qt::Key_Return);
    EXPECT_EQ(grilla(), (QStringList{QStringLiteral("1|AD01|Administración|75,00|750,00"),
                                     QStringLiteral("2|VE01|Ventas|25,00|250,00"), QStringLiteral("3||||")}));
    EXPECT_EQ(celda(), qMakePair(2, int(ColCodigo)));
    // A letter on the description or line number column moves on and is lost.
    d.setCeldaActual(0, ColDescripcion);
    escribir(QStringLiteral("x"));
    EXPECT_EQ(celda(), qMakePair(0, int(ColPorcentaje)));
    EXPECT_FALSE(d.txtEdit2->isVisible());
    d.setCeldaActual(0, ColLinea);
    escribir(QStringLiteral("x"));
    EXPECT_EQ(celda(), qMakePair(0, int(ColCodigo)));
    // Down on the last row adds nothing.
    d.setCeldaActual(2, ColCodigo);
    // Opens the editor on the code of the empty last row, so Down is handled by the editor. Its
    // empty value passes because the row holds nothing.
    tecla(Qt::Key_Return);
    tecla(Qt::Key_Down);
    EXPECT_EQ(d.distribucion().filas(), 3);
    // Up moves a row up in the same column, not above the first row.
    d.setCeldaActual(1, ColPorcentaje);
    tecla(Qt::Key_Return);
    tecla(Qt::Key_Up);
    EXPECT_EQ(celda(), qMakePair(0, int(ColPorcentaje)));
    // The whole walk must be silent, including passing through the empty code of the appended row.
    EXPECT_TRUE(mensajes().isEmpty());
}

// A refused value must not reach the grid. The editor stays open on the same cell with ErrorCampo
// set until the user corrects it or drops it.
TEST_F(DialogoCCosto, ARefusedValueKeepsTheEditorOpenAndEscapeDropsIt)
{
    FrmConfirmaCCosto& d = abrir();
    d.setCeldaActual(0, ColPorcentaje);
    escribir(QStringLiteral("150"));
    tecla(Qt::Key_Return);
    EXPECT_EQ(mensajes(), QStringList{QStringLiteral("Aviso al operador...: El porcentaje debe ser un valor entre 0 y 100!!!")});
    EXPECT_TRUE(d.txtEdit2->isVisible());
    EXPECT_TRUE(d.ErrorCampo());
    EXPECT_EQ(celda(), qMakePair(0, int(ColPorcentaje)));
    // Escape has two levels: with the editor open it closes only the editor, so the dialog stays
    // and is not cancelled. With the editor closed it cancels the dialog, as a later test shows.
    tecla(Qt::Key_Escape);
    EXPECT_FALSE(d.txtEdit2->isVisible());
    EXPECT_TRUE(d.isVisible());
    EXPECT_FALSE(d.gCancelar);
    EXPECT_EQ(grilla().first(), QStringLiteral("1|AD01|Administración|60,00|600,00"));

    // Either decimal key writes the regional separator, once.
    d.setCeldaActual(0, ColImporte);
    // The first point becomes a comma and the next two separators are ignored, which leaves
    // "1,52".
    escribir(QStringLiteral("1.5.,2"));
    EXPECT_EQ(d.txtEdit2->text(), QStringLiteral("1,52"));

    // Leaving a refused value for another control tells it, and lets the focus go.
    d.txtEdit2->setText(QStringLiteral("abc"));
    // Moving the focus away triggers the check of "abc". The message must come once, and the focus
    // must not be pulled back, or the user could not reach another button.
    d.CmdConsultar->setFocus();
    EXPECT_EQ(mensajes(), QStringList{QStringLiteral("Aviso al operador...: Debe ingresar un valor numérico!!!")});
    EXPECT_TRUE(d.CmdConsultar->hasFocus());
}

// Delete depends on the column: on the code it removes the row, on the percentage it empties the
// row and keeps its place.
TEST_F(DialogoCCosto, DeleteEmptiesOrRemovesRowsAndInsertAppendsOne)
{
    FrmConfirmaCCosto& d = abrir();
    tecla(Qt::Key_Insert);
    EXPECT_EQ(grilla().last(), QStringLiteral("3||||"));
    d.setCeldaActual(1, ColCodigo);
    tecla(Qt::Key_Delete);
    // The rows left are not numbered again: the third one keeps its 3 after the second has gone.
    EXPECT_EQ(grilla(), (QStringList{QStringLiteral("1|AD01|Administración|60,00|600,00"), QStringLiteral("3||||")}));
    tecla(Qt::Key_Insert);
    // A new row takes its number from the count of rows, so it is also 3.
    EXPECT_EQ(grilla().last(), QStringLiteral("3||||"));
    d.setCeldaActual(0, ColPorcentaje);
    tecla(Qt::Key_Delete);
    // Emptying clears the line number too, not only the data.
    EXPECT_EQ(grilla(), (QStringList{QStringLiteral("||||"), QStringLiteral("3||||"), QStringLiteral("3||||")}));
    // End leaves the grid for the next control.
    d.FgCCosto->setFocus();
    tecla(Qt::Key_End);
    EXPECT_FALSE(d.FgCCosto->hasFocus());
}

TEST_F(DialogoCCosto, F5LooksUpACostCentreForTheCodeColumnOnly)
{
    FrmConfirmaCCosto& d = abrir();
    tecla(Qt::Key_Insert);
    d.setCeldaActual(2, ColCodigo);
    QStringList ofrecidos;
    // The answer to the lookup is registered before F5, because the key press does not return
    // until the lookup has closed.
    guion::alAbrir<suite::BuscadorDialogo>([&](suite::BuscadorDialogo* b) {
        for (int r = 0; r < b->modelo()->rowCount(); ++r) { ofrecidos << b->modelo()->valor(r, 0).toString(); }
        // The codes were collected in row order, so the position of DE01 in the list is also its
        // row in the model. elegir takes the current row, which must therefore be set first.
        b->findChild<QTableView*>()->setCurrentIndex(b->modelo()->index(ofrecidos.indexOf(QStringLiteral("DE01")), 0));
        b->elegir();
    });
    QTest::keyClick(d.FgCCosto, Qt::Key_F5);
    // The lookup also offers the title ADMI; it is the check of the code that refuses titles, not
    // the list.
    EXPECT_EQ(ofrecidos, (QStringList{QStringLiteral("AD01"), QStringLiteral("ADMI"), QStringLiteral("DE01"),
                                      QStringLiteral("LO01"), QStringLiteral("VE01"), QStringLiteral("VE02")}));
    // The chosen code is checked and the cursor goes on to its percentage.
    EXPECT_EQ(grilla().last(), QStringLiteral("3|DE01|Depósito||"));
    EXPECT_EQ(celda(), qMakePair(2, int(ColPorcentaje)));

    // Closing the lookup without a choice changes nothing; on a percentage no lookup opens.
    d.setCeldaActual(0, ColCodigo);
    guion::alAbrir<suite::BuscadorDialogo>([](suite::BuscadorDialogo* b) { b->reject(); });
    QTest::keyClick(d.FgCCosto, Qt::Key_F5);
    EXPECT_EQ(celda(), qMakePair(0, int(ColCodigo)));
    EXPECT_FALSE(d.txtEdit2->isVisible());
    d.setCeldaActual(0, ColPorcentaje);
    bool abrio = false;
    // If a lookup opened by mistake, this would record it and close it, so that the test fails
    // instead of waiting for an answer.
    guion::alAbrir<suite::BuscadorDialogo>([&](suite::BuscadorDialogo* b) { abrio = true; b->reject(); }, {300});
    QTest::keyClick(d.FgCCosto, Qt::Key_F5);
    // Lets the event loop run a little, so that a lookup opened late would still be noticed before
    // the flag is read.
    QTest::qWait(350);
    EXPECT_FALSE(abrio);
    EXPECT_TRUE(mensajes().isEmpty());
}

// F2 pressed once, wherever the focus is, accepts once: a distribution that
// cannot be accepted is told once.
TEST_F(DialogoCCosto, OneF2IsOneAcceptWhereverTheFocusIs)
{
    FrmConfirmaCCosto& d = abrir();
    // The repeated code makes every attempt fail, which keeps the dialog open for the next widget
    // in the list.
    d.distribucion().setTexto(1, ColCodigo, QStringLiteral("AD01"));
    // The grid and its viewport are both listed because an unhandled key travels from child to
    // parent. If two of them acted on F2, the message would appear twice.
    for (QWidget* foco : {static_cast<QWidget*>(d.FgCCosto), static_cast<QWidget*>(d.FgCCosto->viewport()),
                          static_cast<QWidget*>(d.cboTablasDist), static_cast<QWidget*>(d.CmdConsultar),
                          static_cast<QWidget*>(&d)}) {
        // Names the widget in a failure, since the checks are the same for all of them.
        SCOPED_TRACE(foco->objectName().toStdString());
        dialogs::MessageService::instance().clearShown();
        QTest::keyClick(foco, Qt::Key_F2);
        EXPECT_EQ(mensajes(), QStringList{QStringLiteral("Aviso al operador...: El Centro de Costo se repite en la línea 2")});
        EXPECT_TRUE(d.isVisible());
    }
}

// Accepting checks the codes of all rows first and the totals afterwards, and either one keeps the
// dialog open. Cells are changed directly to get past the checks made while typing.
TEST_F(DialogoCCosto, AcceptingChecksTheCodesAndTheTotals)
{
    FrmConfirmaCCosto& d = abrir();
    d.distribucion().setTexto(1, ColCodigo, QStringLiteral("AD01"));
    QTest::keyClick(d.FgCCosto, Qt::Key_F2);
    EXPECT_EQ(mensajes(), QStringList{QStringLiteral("Aviso al operador...: El Centro de Costo se repite en la línea 2")});
    EXPECT_TRUE(d.isVisible());
    // The cursor goes to the code of the first refused row, ready to be corrected.
    EXPECT_EQ(celda(), qMakePair(0, int(ColCodigo)));

    d.distribucion().setTexto(1, ColCodigo, QStringLiteral("VE01"));
    // 600,00 and 399,50 make 999,50, half a unit short, far more than the cent for each row that
    // is tolerated.
    d.distribucion().setTexto(1, ColImporte, QStringLiteral("399,50"));
    QTest::keyClick(d.FgCCosto, Qt::Key_F2);
    const QStringList mostrados = mensajes();
    ASSERT_EQ(mostrados.size(), 1);
    EXPECT_TRUE(mostrados.first().startsWith(QStringLiteral("ATENCIÓN: LOS DATOS ESTÁN FUERA DE LOS LÍMITES ESPERADOS!!!")))
        << mostrados.first().toStdString();
    EXPECT_TRUE(mostrados.first().contains(QStringLiteral("    Importe = 999,50")));
    EXPECT_TRUE(d.isVisible());
    EXPECT_FALSE(d.gCancelar);

    d.distribucion().setTexto(1, ColImporte, QStringLiteral("400"));
    // Accepts through the button this time; the checks above went through F2. 600,00 and "400"
    // make the line, although the second has no decimals.
    d.CmdAceptar->click();
    EXPECT_FALSE(d.isVisible());
    EXPECT_FALSE(d.gCancelar);
    EXPECT_EQ(d.result(), int(QDialog::Accepted));
}

// The three ways out, the key, the close box and the button, must all set gCancelar, which is how
// a caller tells that the rows are not to be used.
TEST_F(DialogoCCosto, EscapeAndTheCloseBoxCancel)
{
    FrmConfirmaCCosto& d = abrir();
    QTest::keyClick(d.FgCCosto, Qt::Key_Escape);
    EXPECT_FALSE(d.isVisible());
    EXPECT_TRUE(d.gCancelar);

    // Opening again destroys the first dialog, so d is no longer valid from here on.
    FrmConfirmaCCosto& otro = abrir();
    otro.close();
    EXPECT_TRUE(otro.gCancelar);

    FrmConfirmaCCosto& boton = abrir();
    boton.CmdCancelar->click();
    EXPECT_TRUE(boton.gCancelar);
}

// AbrirRecordset takes a table name, not SQL. Text with a second statement must end in an error
// message and must not run.
TEST_F(DialogoCCosto, OnlyATableNameOpensAsATable)
{
    FrmConfirmaCCosto& d = abrir();
    // The answer is queued before the call because the error message asks for one while the call
    // is still running.
    dialogs::MessageService::instance().queueAnswer(dialogs::vbAbort);
    d.AbrirRecordset(QStringLiteral("TA_CCOSTO; DELETE FROM TA_CCOSTO"));
    const QStringList mostrados = mensajes();
    ASSERT_EQ(mostrados.size(), 1);
    EXPECT_TRUE(mostrados.first().contains(QStringLiteral("Abrir Recordser")));
    // The six cost centres are still there, the same number the lookup offers, so the DELETE did
    // not run.
    EXPECT_EQ(contar(QStringLiteral("TA_CCOSTO")), 6);
    // The plain name opens without a message, which shows that the refusal above was due to the
    // text and not to the table.
    d.AbrirRecordset(QStringLiteral("TA_CCOSTO"));
    EXPECT_TRUE(mensajes().isEmpty());
}
