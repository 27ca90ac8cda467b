#include "PruebaAsiento.h"

#include "differences/AsientoNCPE.h"
#include "differences/FrmAsientoNDPRoNCPE.h"
#include "platform/toolbar/Tesela.h"
#include "suite/BuscadorDialogo.h"
#include "suite/DialogoFecha.h"
#include "startup/Sesion.h"
#include "suite/ModeloBuscador.h"
#include "support/GuionModal.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QTest>

#include <memory>

namespace {

using differences::FrmAsientoNDPRoNCPE;
using pruebaasiento::PruebaAsiento;
using pruebaasiento::teclear;

// The form shows the state of a box or total through palette colours, so these helpers read the
// palette.
QColor fondo(const QLineEdit* caja) { return caja->palette().color(QPalette::Base); }
QColor letra(const QLabel* l) { return l->palette().color(QPalette::WindowText); }

// Gives each test a fresh form on top of the data, services and message log of the base fixture.
class FormularioAsiento : public PruebaAsiento {
protected:
    std::unique_ptr<FrmAsientoNDPRoNCPE> f;
    void SetUp() override
    {
        // The base fixture has to be ready first, since a new form already shows accounts
        // suggested from its settings and data.
        PruebaAsiento::SetUp();
        f.reset(nuevoFormulario());
    }
    void TearDown() override
    {
        // The form goes before the base fixture is torn down, the reverse of the order in SetUp.
        f.reset();
        PruebaAsiento::TearDown();
    }
    // Boxes are found by their data field, whatever its letter case: fecha and FECHA give the same
    // box.
    QLineEdit* caja(const QString& campo) const { return f->Caja(campo); }
    QString texto(const QString& campo) const { return f->Caja(campo)->text(); }
};

TEST_F(FormularioAsiento, AFreshFormHoldsTheControlsOfTheEntry)
{
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Diferencias pendientes"));
    ASSERT_EQ(f->txtfields.size(), 42);
    // The position in txtfields is the index that txtfields_LostFocus takes, so the boxes have to
    // stay in the order of CamposTxtfields.
    for (int i = 0; i < f->txtfields.size(); ++i) {
        EXPECT_EQ(f->txtfields.at(i)->property("DataField").toString(), FrmAsientoNDPRoNCPE::CamposTxtfields.at(i));
    }
    EXPECT_EQ(f->txtfields.at(0)->property("DataField").toString(), QStringLiteral("LETRA"));
    EXPECT_EQ(f->txtfields.at(3)->property("DataField").toString(), QStringLiteral("12H"));
    EXPECT_EQ(f->txtfields.at(41)->property("DataField").toString(), QStringLiteral("Motivo"));
    EXPECT_EQ(caja(QStringLiteral("fecha"))->property("Tag").toString(), QStringLiteral("FECHA"));
    EXPECT_EQ(caja(QStringLiteral("2"))->property("Tag").toString(), QStringLiteral("MA_CUENTAS"));
    EXPECT_EQ(caja(QStringLiteral("3"))->property("Tag").toString(), QStringLiteral("MA_CUENTAS1"));
    EXPECT_EQ(caja(QStringLiteral("motivo"))->property("Tag").toString(), QStringLiteral("V_TA_MOTIVOCPRA"));
    // These three lengths match the parts of a voucher id: 000100000042X is 0001, 00000042 and X.
    EXPECT_EQ(caja(QStringLiteral("SUCURSAL"))->maxLength(), 4);
    EXPECT_EQ(caja(QStringLiteral("NUMERO"))->maxLength(), 8);
    EXPECT_EQ(caja(QStringLiteral("LETRA"))->maxLength(), 1);
    EXPECT_EQ(caja(QStringLiteral("CONCEPTO"))->maxLength(), 100);
    EXPECT_EQ(caja(QStringLiteral("7"))->maxLength(), 15);
    EXPECT_EQ(caja(QStringLiteral("Motivo"))->maxLength(), 4);
    EXPECT_EQ(f->lblFields.size(), 12);
    // An item sits at the index of its own state number, which is why the tests read the state
    // from currentIndex.
    ASSERT_EQ(f->dpdEstadoNuevo->count(), 5);
    EXPECT_EQ(f->dpdEstadoNuevo->itemText(0), QStringLiteral("0 - Pendiente de revision "));
    EXPECT_EQ(f->dpdEstadoNuevo->itemText(3),
              QStringLiteral("3 - Liberar el pago total - En espera de Nota de Credito del Proveedor"));
    EXPECT_EQ(f->dpdEstadoNuevo->itemText(4), QStringLiteral("4 - Regularizado. "));
    EXPECT_FALSE(f->frmMotivo->isVisibleTo(f.get()));
    EXPECT_TRUE(f->chkImprimir->isChecked());
    EXPECT_EQ(f->chkImprimir->text(), QStringLiteral("Imprimir Testigo"));
    EXPECT_EQ(f->Tesela1->objectName(), QStringLiteral("Tesela1"));
    for (const char* clave : {"GRABAR", "CONSULTAR", "CERRAR", "CANCELAR"}) {
        EXPECT_NE(f->Tesela1->Boton(QString::fromLatin1(clave)), nullptr) << clave;
    }
    // Loading switched off these flags after the reset, so saving waits for a recomputation.
    for (std::uint32_t id : {0x68030011u, 0x68030010u, 0x6803000Du, 0x6803000Cu, 0x6803000Bu}) {
        EXPECT_FALSE(f->Tesela1->Bandera(id)) << std::hex << id;
    }
    EXPECT_TRUE(f->Tesela1->Bandera(0x6803000A));
    // The reset with no side yet: the credit-side suggestion, both line-1 amounts open.
    EXPECT_EQ(texto(QStringLiteral("2")), QStringLiteral("5101"));
    EXPECT_EQ(texto(QStringLiteral("12")), QStringLiteral("1150"));
    EXPECT_EQ(f->Etiqueta(2)->text(), QStringLiteral("DIFERENCIAS DE MERCADERIA"));
    EXPECT_EQ(f->Etiqueta(3)->text(), QStringLiteral("..."));
    EXPECT_TRUE(caja(QStringLiteral("1D"))->isEnabled());
    EXPECT_TRUE(caja(QStringLiteral("1H"))->isEnabled());
    // Both boxes are enabled although their colours differ, so on a form without an entry the
    // colour does not tell whether a box takes input.
    EXPECT_EQ(fondo(caja(QStringLiteral("1D"))), FrmAsientoNDPRoNCPE::ColorMenu);
    EXPECT_EQ(fondo(caja(QStringLiteral("1H"))), FrmAsientoNDPRoNCPE::ColorBlanco);
    EXPECT_FALSE(caja(QStringLiteral("FECHA"))->isEnabled());
    EXPECT_EQ(f->LblTotalDebe->text(), QStringLiteral("0,00"));
    EXPECT_TRUE(mensajes().isEmpty()) << mensajes().join(QLatin1Char('\n')).toStdString();
}

// The totals run in a slot called by Qt, which does not support exceptions leaving a slot, so an
// error there has to end as a message.
TEST_F(FormularioAsiento, ABadDecimalsSettingWhileTypingIsShownNotFatal)
{
    // The entry is loaded while the setting is still good and the message log is emptied
    // afterwards, so what is seen below comes from the typing.
    f->CargarParaModificar(QStringLiteral("NCPE"), QStringLiteral("000100000042X"));
    startup::sesion().CantidadDecimales = QStringLiteral("-5");
    dialogs::MessageService::instance().clearShown();
    // The answer has to be queued before the text is set, since the message is shown and answered
    // before setText returns.
    dialogs::MessageService::instance().queueAnswer(dialogs::vbIgnore);
    caja(QStringLiteral("2H"))->setText(QStringLiteral("10"));   // runs the totals inside the change event
    ASSERT_FALSE(dialogs::MessageService::instance().shown().isEmpty());
    EXPECT_TRUE(dialogs::MessageService::instance().shown().constLast().text.contains(QStringLiteral("txtfields_Change")));
}

TEST_F(FormularioAsiento, LoadingAnEntryPlacesEveryRowOnItsLine)
{
    f->CargarParaModificar(QStringLiteral("NCPE"), QStringLiteral("000100000042X"));
    EXPECT_TRUE(mensajes().isEmpty()) << mensajes().join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(f->EsModificacion());
    EXPECT_EQ(f->TC, QStringLiteral("NCPE"));
    EXPECT_EQ(f->CmbTC->currentText(), QStringLiteral("NC Pendiente"));
    EXPECT_FALSE(f->CmbTC->isEnabled());
    EXPECT_EQ(f->FechaFac, QStringLiteral("15/03/2024"));
    EXPECT_EQ(f->UnegFac, QStringLiteral("   1"));
    EXPECT_EQ(f->AstNumero, QStringLiteral("77"));
    EXPECT_EQ(f->LadoFijo(), QStringLiteral("D"));
    EXPECT_EQ(f->CabCuenta(), QStringLiteral("2110001"));
    // The boxes that identify the voucher, and its date, are locked once an entry is loaded; the
    // concept stays open.
    for (const auto& [campo, valor] : QList<QPair<QString, QString>>{{QStringLiteral("SUCURSAL"), QStringLiteral("0001")},
                                                                   {QStringLiteral("NUMERO"), QStringLiteral("00000042")},
                                                                   {QStringLiteral("LETRA"), QStringLiteral("X")},
                                                                   {QStringLiteral("FECHA"), QStringLiteral("15/03/2024")}}) {
        EXPECT_EQ(texto(campo), valor) << campo.toStdString();
        EXPECT_FALSE(caja(campo)->isEnabled()) << campo.toStdString();
    }
    EXPECT_EQ(texto(QStringLiteral("CONCEPTO")), QStringLiteral("DIFERENCIA DE PRECIO 0001-00000123"));
    EXPECT_TRUE(caja(QStringLiteral("CONCEPTO"))->isEnabled());
    EXPECT_EQ(texto(QStringLiteral("Motivo")), QStringLiteral("1"));
    EXPECT_EQ(f->dpdEstadoNuevo->currentIndex(), 1);
    // Supplier, difference and the lower-case VAT row, on lines 1, 2 and 12; line 3 keeps its default.
    EXPECT_EQ(texto(QStringLiteral("1")), QStringLiteral("2110001"));
    EXPECT_EQ(f->Etiqueta(1)->text(), QStringLiteral("ACME S.A."));
    EXPECT_EQ(texto(QStringLiteral("1D")), QStringLiteral("254,1"));
    EXPECT_EQ(texto(QStringLiteral("2")), QStringLiteral("5101"));
    EXPECT_EQ(texto(QStringLiteral("2H")), QStringLiteral("210"));
    EXPECT_EQ(texto(QStringLiteral("12")), QStringLiteral("1150"));
    EXPECT_EQ(texto(QStringLiteral("12H")), QStringLiteral("44,1"));
    // The account is trimmed before the check, so a default made of blanks counts as empty too.
    EXPECT_TRUE(texto(QStringLiteral("3")).trimmed().isEmpty());
    EXPECT_TRUE(texto(QStringLiteral("3D")).isEmpty());
    EXPECT_TRUE(texto(QStringLiteral("3H")).isEmpty());
    // The debit side is 254,1 and the credit side 210 + 44,1, so the difference is zero and the
    // save flag comes on.
    EXPECT_EQ(f->LblTotalDebe->text(), QStringLiteral("254,10"));
    EXPECT_EQ(f->LblTotalHaber->text(), QStringLiteral("254,10"));
    EXPECT_EQ(f->lblDif->text(), QStringLiteral("0,00"));
    EXPECT_TRUE(f->Tesela1->Bandera(FrmAsientoNDPRoNCPE::BanderaGrabar));
    // Only the entry's own side of line 1 can be typed.
    EXPECT_TRUE(caja(QStringLiteral("1D"))->isEnabled());
    EXPECT_EQ(fondo(caja(QStringLiteral("1D"))), FrmAsientoNDPRoNCPE::ColorBlanco);
    EXPECT_FALSE(caja(QStringLiteral("1H"))->isEnabled());
    EXPECT_EQ(fondo(caja(QStringLiteral("1H"))), FrmAsientoNDPRoNCPE::ColorBloqueado);
    EXPECT_EQ(FrmAsientoNDPRoNCPE::ColorBloqueado, QColor(224, 224, 224));
}

TEST_F(FormularioAsiento, AVatRowInSecondPlaceSendsTheThirdRowToLineThreeAndACreditSideOpensLineOne)
{
    // The supplier's credit of 121 is matched on the debit side by 21 of VAT and 100 of
    // difference. The sides are stored in mixed case to show that the right boxes are still found.
    ejecutarNativo(QStringLiteral(
        "INSERT INTO MV_ASIENTOS (TC, SUCURSAL, NUMERO, LETRA, SECUENCIA, FECHA, CUENTA, [DEBE-HABER], IMPORTE, "
        "NROCAI, CABCUENTA, ESTADO, [NUMERO ASIENTO]) VALUES "
        "('NCPE','0002','00000007','X',1,'2024-05-02 00:00:00','2110001','h',121,NULL,'2110001',3,5),"
        "('NCPE','0002','00000007','X',2,'2024-05-02 00:00:00','1150','D',21,'ESIVA',NULL,3,5),"
        "('NCPE','0002','00000007','X',3,'2024-05-02 00:00:00','5102','d',100,NULL,NULL,3,5)"));
    f->CargarParaModificar(QStringLiteral("NCPE"), QStringLiteral("000200000007X"));
    EXPECT_EQ(texto(QStringLiteral("1")), QStringLiteral("2110001"));
    EXPECT_EQ(texto(QStringLiteral("1H")), QStringLiteral("121"));
    EXPECT_EQ(texto(QStringLiteral("12")), QStringLiteral("1150"));
    EXPECT_EQ(texto(QStringLiteral("12D")), QStringLiteral("21"));
    EXPECT_EQ(texto(QStringLiteral("3")), QStringLiteral("5102"));
    EXPECT_EQ(texto(QStringLiteral("3D")), QStringLiteral("100"));
    // Line 2 keeps its default account and no amount.
    EXPECT_EQ(texto(QStringLiteral("2")), QStringLiteral("5101"));
    EXPECT_TRUE(texto(QStringLiteral("2D")).isEmpty());
    EXPECT_EQ(f->dpdEstadoNuevo->currentIndex(), 3);
    // The side is kept as stored, in lower case, yet it still opens 1H and locks 1D.
    EXPECT_EQ(f->LadoFijo(), QStringLiteral("h"));
    EXPECT_FALSE(caja(QStringLiteral("1D"))->isEnabled());
    EXPECT_EQ(fondo(caja(QStringLiteral("1D"))), FrmAsientoNDPRoNCPE::ColorBloqueado);
    EXPECT_TRUE(caja(QStringLiteral("1H"))->isEnabled());
    EXPECT_EQ(fondo(caja(QStringLiteral("1H"))), FrmAsientoNDPRoNCPE::ColorBlanco);
    EXPECT_TRUE(caja(QStringLiteral("1"))->isEnabled());
    EXPECT_EQ(f->LblTotalDebe->text(), QStringLiteral("121,00"));
    EXPECT_EQ(f->LblTotalHaber->text(), QStringLiteral("121,00"));
}

TEST_F(FormularioAsiento, AVoucherWithoutRowsOpensWithTheDefaultsAndBothLineOneAmountsLocked)
{
    f->CargarParaModificar(QStringLiteral("NCPE"), QStringLiteral("000900000001X"));
    EXPECT_TRUE(f->EsModificacion());
    EXPECT_EQ(f->TC, QStringLiteral("NCPE"));
    EXPECT_TRUE(f->LadoFijo().isEmpty());
    EXPECT_EQ(texto(QStringLiteral("2")), QStringLiteral("5101"));
    for (const char* campo : {"1D", "1H"}) {
        EXPECT_FALSE(caja(QString::fromLatin1(campo))->isEnabled()) << campo;
        EXPECT_EQ(fondo(caja(QString::fromLatin1(campo))), FrmAsientoNDPRoNCPE::ColorBloqueado) << campo;
    }
}

TEST_F(FormularioAsiento, AnEntryTooLargeForTheFormIsRefusedAndCannotBeSaved)
{
    QStringList filas;
    for (int i = 1; i <= 12; ++i) {
        filas << QStringLiteral("('NCPE','0003','00000001','X',%1,'2024-06-01 00:00:00','5101','%2',10,'2110001',0,9)")
                     .arg(i)
                     .arg(i % 2 ? QLatin1Char('D') : QLatin1Char('H'));
    }
    ejecutarNativo(QStringLiteral("INSERT INTO MV_ASIENTOS (TC, SUCURSAL, NUMERO, LETRA, SECUENCIA, FECHA, CUENTA, [DEBE-HABER], "
                            "IMPORTE, CABCUENTA, ESTADO, [NUMERO ASIENTO]) VALUES ")
             + filas.join(QLatin1Char(',')));
    f->CargarParaModificar(QStringLiteral("NCPE"), QStringLiteral("000300000001X"));
    EXPECT_TRUE(f->CargaRechazada());
    ASSERT_EQ(mensajes().size(), 1);
    EXPECT_TRUE(mensajes().at(0).startsWith(QStringLiteral("Aviso al Usuario|El asiento tiene más renglones")));
    // No line was overwritten by a row that has no box of its own.
    EXPECT_TRUE(texto(QStringLiteral("12H")).isEmpty());
    // The refused load blocks the save: no statements are built and a second message joins the
    // first. The lower-case key also shows that toolbar keys are matched without regard to case.
    f->Tesela1_Click(QStringLiteral("grabar"));
    EXPECT_TRUE(f->SqlTemp.isEmpty());
    EXPECT_EQ(mensajes().size(), 2);
}

// Key presses are needed here, since setText goes past the filter that turns characters away.
TEST_F(FormularioAsiento, AnAmountOnlyTakesCharactersWhenItsLineHasAnAccountAndTheOtherSideIsEmpty)
{
    QLineEdit* d5 = caja(QStringLiteral("5D"));
    QLineEdit* h5 = caja(QStringLiteral("5H"));
    teclear(d5, QStringLiteral("12"), false);
    EXPECT_TRUE(d5->text().isEmpty());
    // teclear ends with Enter unless its last argument is false. That Enter validates the account
    // and brings up its description.
    teclear(caja(QStringLiteral("5")), QStringLiteral("5103"));
    EXPECT_EQ(f->Etiqueta(5)->text(), QStringLiteral("OTRAS DIFERENCIAS"));
    // Enter validated the account and moved on without typing a character.
    EXPECT_EQ(texto(QStringLiteral("5")), QStringLiteral("5103"));
    EXPECT_EQ(QApplication::focusWidget(), d5);
    // A typed point becomes the decimal comma of the regional settings.
    teclear(d5, QStringLiteral("12.5"), false);
    EXPECT_EQ(d5->text(), QStringLiteral("12,5"));
    // A line has one side: with 12,5 in the debit box, the credit box refuses input until the
    // debit box is emptied.
    teclear(h5, QStringLiteral("3"), false);
    EXPECT_TRUE(h5->text().isEmpty());
    // Enter formats the amount, never inserts a character.
    QTest::keyClick(d5, Qt::Key_Return);
    EXPECT_EQ(d5->text(), QStringLiteral("12,50"));
    d5->clear();
    teclear(h5, QStringLiteral("3"), false);
    EXPECT_EQ(h5->text(), QStringLiteral("3"));
    // Letters never reach an amount box.
    teclear(h5, QStringLiteral("x"), false);
    EXPECT_EQ(h5->text(), QStringLiteral("3"));
}

TEST_F(FormularioAsiento, TotalsFollowTheBoxesAndADebitSurplusIsBalancedOnLineTwelve)
{
    QLineEdit* cuenta12 = caja(QStringLiteral("12"));
    cuenta12->clear();
    caja(QStringLiteral("1"))->setText(QStringLiteral("2110001"));
    // Setting the text fires the change handler, so the totals are current at once without any
    // change of focus.
    caja(QStringLiteral("1D"))->setText(QStringLiteral("121"));
    caja(QStringLiteral("2H"))->setText(QStringLiteral("100"));
    EXPECT_EQ(f->LblTotalDebe->text(), QStringLiteral("121,00"));
    EXPECT_EQ(f->LblTotalHaber->text(), QStringLiteral("100,00"));
    // The difference is debit minus credit, 121 - 100 = 21. It is blue when positive, red when
    // negative and black at zero, and the save flag is off while the 21 is open.
    EXPECT_EQ(f->lblDif->text(), QStringLiteral("21,00"));
    EXPECT_EQ(letra(f->lblDif), QColor(0, 0, 255));
    EXPECT_FALSE(f->Tesela1->Bandera(FrmAsientoNDPRoNCPE::BanderaGrabar));

    // Clearing an account drops its line's amounts at once.
    caja(QStringLiteral("2"))->clear();
    EXPECT_EQ(f->LblTotalHaber->text(), QStringLiteral("0,00"));
    // The 100 is still in 2H and was left out of the total while the account was missing. With the
    // account back it counts again, which is why the balance below is 21 and not 121.
    caja(QStringLiteral("2"))->setText(QStringLiteral("5101"));

    // With CondIVA empty, the balancing step has to ask the service for the condition, and the
    // service keeps a record of that request.
    f->CondIVA.clear();
    // Balancing happens when a box is left, not while its text changes, so the handler is called
    // here with the index of the box.
    f->txtfields_LostFocus(f->txtfields.indexOf(caja(QStringLiteral("2H"))));
    EXPECT_EQ(f->CondIVA, QStringLiteral("   1"));
    EXPECT_EQ(servicios.CondicionesIva, QList<int>{1});
    EXPECT_EQ(cuenta12->text(), QStringLiteral("1150"));
    EXPECT_EQ(texto(QStringLiteral("12H")), QStringLiteral("21,00"));
    EXPECT_EQ(f->LblTotalHaber->text(), QStringLiteral("121,00"));
    EXPECT_EQ(f->lblDif->text(), QStringLiteral("0,00"));
    EXPECT_EQ(letra(f->lblDif), QColor(0, 0, 0));
    EXPECT_TRUE(f->Tesela1->Bandera(FrmAsientoNDPRoNCPE::BanderaGrabar));
    EXPECT_TRUE(f->Tesela1->Boton(QStringLiteral("GRABAR"))->isEnabled());

    // A credit surplus is shown in red and never balanced.
    caja(QStringLiteral("3"))->setText(QStringLiteral("5103"));
    caja(QStringLiteral("3H"))->setText(QStringLiteral("5"));
    // The debit side is 121 and the credit side 100 + 21 + 5 = 126.
    EXPECT_EQ(f->lblDif->text(), QStringLiteral("-5,00"));
    EXPECT_EQ(letra(f->lblDif), QColor(255, 0, 0));
    f->txtfields_LostFocus(f->txtfields.indexOf(caja(QStringLiteral("3H"))));
    EXPECT_EQ(texto(QStringLiteral("12H")), QStringLiteral("21,00"));
    EXPECT_EQ(servicios.CondicionesIva.size(), 1);
}

TEST_F(FormularioAsiento, ABalanceReplacesWhatLineTwelveHeld)
{
    caja(QStringLiteral("1"))->setText(QStringLiteral("2110001"));
    caja(QStringLiteral("1D"))->setText(QStringLiteral("121"));
    caja(QStringLiteral("2H"))->setText(QStringLiteral("100"));
    caja(QStringLiteral("12H"))->setText(QStringLiteral("5"));
    // Index 0 is the LETRA box: leaving a box that holds no amount balances the entry too.
    f->txtfields_LostFocus(0);
    // The difference before balancing is 121 - 105 = 16. That 16 overwrites the 5 in 12H and is
    // not added to it, so the credit side becomes 116 and 5 remains open.
    EXPECT_EQ(texto(QStringLiteral("12H")), QStringLiteral("16,00"));
    EXPECT_EQ(f->lblDif->text(), QStringLiteral("5,00"));
}

TEST_F(FormularioAsiento, FocusColoursTheBoxAndLeavingWhitensItWhenEnabled)
{
    QLineEdit* concepto = caja(QStringLiteral("CONCEPTO"));
    concepto->setText(QStringLiteral("abc"));
    // An empty text without Enter just gives the box the focus, which records it as TxtActivo and
    // selects what it holds.
    teclear(concepto, QString(), false);
    EXPECT_EQ(f->TxtActivo(), concepto);
    EXPECT_EQ(fondo(concepto), FrmAsientoNDPRoNCPE::ColorFoco);
    EXPECT_EQ(concepto->selectedText(), QStringLiteral("abc"));
    // Another box has to take the focus, since the colour goes back when the handler for leaving a
    // box runs.
    caja(QStringLiteral("2"))->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(fondo(concepto), FrmAsientoNDPRoNCPE::ColorBlanco);
}

// SqlTemp is where a save leaves its statements, so a closed form must not keep any, whichever way
// it was closed.
TEST_F(FormularioAsiento, CloseAlwaysEmptiesTheStatementsAndHides)
{
    f->show();
    f->SqlTemp = QStringLiteral("\rINSERT INTO MV_ASIENTOS (x) VALUES (1)");
    f->Tesela1_Click(QStringLiteral("Cerrar"));
    EXPECT_TRUE(f->SqlTemp.isEmpty());
    EXPECT_FALSE(f->isVisible());
    // Esc and the window's close button do the same.
    f->show();
    f->SqlTemp = QStringLiteral("x");
    teclear(caja(QStringLiteral("CONCEPTO")), QString(), false);
    // Esc is sent to the box that has the focus and not to the form, as it happens when a user
    // presses it.
    QTest::keyClick(caja(QStringLiteral("CONCEPTO")), Qt::Key_Escape);
    EXPECT_TRUE(f->SqlTemp.isEmpty());
    EXPECT_FALSE(f->isVisible());
    f->show();
    f->SqlTemp = QStringLiteral("x");
    f->close();
    EXPECT_TRUE(f->SqlTemp.isEmpty());
}

TEST_F(FormularioAsiento, KeysNoButtonHandlesChangeNothing)
{
    f->CargarParaModificar(QStringLiteral("NCPE"), QStringLiteral("000100000042X"));
    const QString antes = texto(QStringLiteral("2H"));
    // These keys reach the same handler as the real buttons and have to fall through it without
    // building statements or showing a message.
    for (const char* clave : {"NUEVO", "BORRAR", "PLANILLA", "REPORTE", "OTRA"}) { f->Tesela1_Click(QString::fromLatin1(clave)); }
    EXPECT_EQ(texto(QStringLiteral("2H")), antes);
    EXPECT_TRUE(f->SqlTemp.isEmpty());
    EXPECT_TRUE(mensajes().isEmpty());
}

TEST_F(FormularioAsiento, CancelOnADebitSideEntryEmptiesTheBoxesAndSuggestsTheDebitSideAccounts)
{
    f->CargarParaModificar(QStringLiteral("NCPE"), QStringLiteral("000100000042X"));
    f->Tesela1_Click(QStringLiteral("CANCELAR"));
    EXPECT_TRUE(texto(QStringLiteral("1")).isEmpty());
    EXPECT_EQ(texto(QStringLiteral("2")), QStringLiteral("5101"));   // CuentaDifMercaderia
    EXPECT_EQ(texto(QStringLiteral("12")), QStringLiteral("1150"));  // NCPE_12
    for (const char* campo : {"SUCURSAL", "NUMERO", "LETRA", "FECHA", "1D", "2H", "12H", "CONCEPTO"}) {
        EXPECT_TRUE(texto(QString::fromLatin1(campo)).isEmpty()) << campo;
    }
    // The modification mode outlives the reset of the boxes.
    EXPECT_TRUE(f->EsModificacion());
    // The emptied voucher boxes now stop every save.
    dialogs::MessageService::instance().clearShown();
    // The voucher check comes before any statement is left in SqlTemp, and it gives one message
    // although several voucher boxes are empty.
    f->Tesela1_Click(QStringLiteral("GRABAR"));
    EXPECT_EQ(mensajes(), QStringList{QStringLiteral("Aviso al operador...|Se requiere un valor numerico")});
    EXPECT_TRUE(f->SqlTemp.isEmpty());
}

TEST_F(FormularioAsiento, FunctionKeysReachTheToolbarFromAnyBox)
{
    f->CargarParaModificar(QStringLiteral("NCPE"), QStringLiteral("000100000042X"));
    f->show();
    teclear(caja(QStringLiteral("CONCEPTO")), QString(), false);
    // F10 works as the GRABAR button. The loaded entry is balanced, so the save succeeds, and the
    // statements in SqlTemp tell it apart from a plain close, which hides the form as well.
    QTest::keyClick(caja(QStringLiteral("CONCEPTO")), Qt::Key_F10);
    EXPECT_FALSE(f->isVisible());
    EXPECT_EQ(f->result(), int(QDialog::Accepted));
    EXPECT_FALSE(f->SqlTemp.isEmpty());
}

// F10 pressed once, wherever the focus is (a box, the lists, the check box or
// the form itself), saves once: an entry that cannot be saved is told once,
// and the next F10, after the user corrects it, saves again.
TEST_F(FormularioAsiento, OneF10IsOneSaveWhereverTheFocusIs)
{
    f->CargarParaModificar(QStringLiteral("NCPE"), QStringLiteral("000100000042X"));
    f->show();
    // With SUCURSAL empty the save fails its check and the form stays open, so one form can serve
    // all the focus positions of the loop.
    caja(QStringLiteral("SUCURSAL"))->clear();
    const QList<QWidget*> focos = {caja(QStringLiteral("CONCEPTO")), f->CmbTC, f->chkImprimir, f->dpdEstadoNuevo, f.get()};
    for (QWidget* foco : focos) {
        SCOPED_TRACE(foco->objectName().toStdString());
        // Emptied on each pass: a key press handled twice would leave two messages and break the
        // exact comparison below.
        dialogs::MessageService::instance().clearShown();
        foco->setFocus();
        QTest::keyClick(foco, Qt::Key_F10);
        EXPECT_EQ(mensajes(), QStringList{QStringLiteral("Aviso al operador...|Se requiere un valor numerico")});
        EXPECT_TRUE(f->isVisible());
        EXPECT_TRUE(f->SqlTemp.isEmpty());
    }
    caja(QStringLiteral("SUCURSAL"))->setText(QStringLiteral("0001"));
    dialogs::MessageService::instance().clearShown();
    // After five refused saves the sixth goes through, so a refusal must not leave a state behind
    // that swallows the next F10.
    QTest::keyClick(caja(QStringLiteral("CONCEPTO")), Qt::Key_F10);
    EXPECT_EQ(mensajes(), QStringList{});
    EXPECT_FALSE(f->isVisible());
    EXPECT_FALSE(f->SqlTemp.isEmpty());
}

TEST_F(FormularioAsiento, TextPropiedadesOnlyTouchesABoxNamedTxtEdit2)
{
    QLineEdit otra;
    otra.setObjectName(QStringLiteral("txtfields"));
    otra.setProperty("DataField", QStringLiteral("FECHA"));
    otra.setMaxLength(10);
    // This box is named txtfields, so the call has to leave its data field as it was.
    f->TextPropiedades(&otra, 0);
    EXPECT_EQ(otra.property("DataField").toString(), QStringLiteral("FECHA"));
    QLineEdit edit;
    // The name is matched without regard to letter case or to the blanks around it.
    edit.setObjectName(QStringLiteral(" txtedit2 "));
    edit.setProperty("DataField", QStringLiteral("FECHA"));
    edit.setProperty("Tag", QStringLiteral("FECHA"));
    edit.setMaxLength(10);
    // A match strips the binding of the box: data field and tag are emptied and the length limit
    // of 10 is raised.
    f->TextPropiedades(&edit, 3);
    EXPECT_TRUE(edit.property("DataField").toString().isEmpty());
    EXPECT_TRUE(edit.property("Tag").toString().isEmpty());
    EXPECT_GT(edit.maxLength(), 10);
}

TEST_F(FormularioAsiento, ConsultarLooksUpTheReasonOfTheFocusedBoxAndChecksIt)
{
    // A fresh form hides the group around the reason, and a box inside a hidden group cannot take
    // the focus.
    f->frmMotivo->setVisible(true);
    QLineEdit* motivo = caja(QStringLiteral("Motivo"));
    // CONSULTAR works on the box recorded in TxtActivo, so the focus has to be set before the key
    // is pressed.
    teclear(motivo, QString(), false);
    QStringList ofrecidos;
    // The callback is registered before the key press because the search dialog is modal: the key
    // press returns once the dialog is closed, and by then ofrecidos is filled.
    guion::alAbrir<suite::BuscadorDialogo>([&](suite::BuscadorDialogo* d) {
        for (int r = 0; r < d->modelo()->rowCount(); ++r) { ofrecidos << d->modelo()->valor(r, 0).toString(); }
        // Row 1 is the second reason offered, number 3.
        d->findChild<QTableView*>()->setCurrentIndex(d->modelo()->index(1, 0));
        d->elegir();
    });
    QTest::keyClick(motivo, Qt::Key_F5);
    // Only the reasons enabled for NCPE are offered.
    EXPECT_EQ(ofrecidos, (QStringList{QStringLiteral("1"), QStringLiteral("3")}));
    EXPECT_EQ(motivo->text(), QStringLiteral("3"));
    // The chosen code is checked straight away, which brings up its description without a further
    // key press.
    EXPECT_EQ(f->lblMot->text(), QStringLiteral("Mercadería dañada"));
    EXPECT_TRUE(mensajes().isEmpty()) << mensajes().join(QLatin1Char('\n')).toStdString();
}

TEST_F(FormularioAsiento, ConsultarOnAnAccountOffersPostableAccountsAndACancelEmptiesTheBox)
{
    QLineEdit* cuenta = caja(QStringLiteral("3"));
    // The focus makes this box the active one, so the lookup searches accounts and not reasons.
    teclear(cuenta, QString(), false);
    QStringList ofrecidos;
    guion::alAbrir<suite::BuscadorDialogo>([&](suite::BuscadorDialogo* d) {
        for (int r = 0; r < d->modelo()->rowCount(); ++r) { ofrecidos << d->modelo()->valor(r, 0).toString(); }
        // The row is looked up by account number, so the test does not depend on the order of the
        // list.
        const int fila = int(ofrecidos.indexOf(QStringLiteral("5103")));
        d->findChild<QTableView*>()->setCurrentIndex(d->modelo()->index(fila, 0));
        d->elegir();
    });
    f->Tesela1_Click(QStringLiteral("Consultar"));
    EXPECT_FALSE(ofrecidos.contains(QStringLiteral("1")));   // a heading account
    EXPECT_TRUE(ofrecidos.contains(QStringLiteral("5103")));
    EXPECT_EQ(cuenta->text(), QStringLiteral("5103"));
    EXPECT_EQ(f->Etiqueta(3)->text(), QStringLiteral("OTRAS DIFERENCIAS"));
    // The value is confirmed as with Enter: the focus moved on.
    EXPECT_EQ(f->focusWidget(), caja(QStringLiteral("3D")));

    // The box still holds 5103 at this point, so the empty text below is the effect of the
    // cancelled search.
    teclear(cuenta, QString(), false);
    guion::alAbrir<suite::BuscadorDialogo>([](suite::BuscadorDialogo* d) { d->reject(); });
    f->Tesela1_Click(QStringLiteral("CONSULTAR"));
    EXPECT_TRUE(cuenta->text().isEmpty());
    EXPECT_EQ(f->Etiqueta(3)->text(), QStringLiteral("..."));
}

TEST_F(FormularioAsiento, ConsultarOnTheDateOpensTheDatePicker)
{
    QLineEdit* fecha = caja(QStringLiteral("FECHA"));
    // The date box is disabled on a fresh form, and a disabled box cannot take the focus and
    // become the active one.
    fecha->setEnabled(true);
    teclear(fecha, QString(), false);
    guion::alAbrir<suite::DialogoFecha>([](suite::DialogoFecha* d) {
        // Day and month are both below 13, so a swap would go through as a valid date; the text
        // 06/05/2024 proves that the day comes first.
        d->setFecha(QDate(2024, 5, 6));
        d->accept();
    });
    f->Tesela1_Click(QStringLiteral("CONSULTAR"));
    EXPECT_EQ(fecha->text(), QStringLiteral("06/05/2024"));
    EXPECT_TRUE(mensajes().isEmpty()) << mensajes().join(QLatin1Char('\n')).toStdString();
}

TEST_F(FormularioAsiento, ConsultarBeforeAnyBoxHadTheFocusIsReportedNotFatal)
{
    // This is the precondition of the case: without an active box the lookup has nothing to work
    // on.
    ASSERT_EQ(f->TxtActivo(), nullptr);
    f->Tesela1_Click(QStringLiteral("CONSULTAR"));
    ASSERT_EQ(mensajes().size(), 1);
    // The message names the toolbar handler, which shows that the error was reported from there
    // and did not escape to the caller.
    EXPECT_TRUE(mensajes().at(0).contains(QStringLiteral("Tesela1_click")));
}

} // namespace
