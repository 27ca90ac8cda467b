/*
 * Drives the "modify" link of a pending difference from click to database and checks what a save,
 * a failed save or a plain close leaves behind. Each test hands the fixture a difference and
 * usually a function playing the user; the fixture builds the link, passes it to the router, and
 * the function then works the real form through its boxes and toolbar. Afterwards the tests
 * compare the stored rows, the messages shown and the fixture's own records of prints, reloads and
 * forms. The user's function has to be registered before the link is followed, because the whole
 * exchange is over when the router returns.
 */
#include "PruebaAsiento.h"

#include "differences/EnrutadorDiferencias.h"
#include "differences/FormularioAsientoPendiente.h"
#include "differences/FrmAsientoNDPRoNCPE.h"
#include "pages/EnlacesPagina.h"
#include "platform/base/Servicio.h"
#include "differences/ServiciosAsiento.h"
#include "platform/dialogs/DefaultInstance.h"
#include "platform/toolbar/Tesela.h"

#include <QAction>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QFile>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <QTest>
#include <QToolButton>

#include <sqlite3.h>

namespace {

using pages::DatosDiferencia;
using differences::FrmAsientoNDPRoNCPE;
using pruebaasiento::teclear;
using pruebaasiento::kDif42;
using pruebaasiento::kDif43;

// Clicks the toolbar button that belongs to the action with this key. The fatal assertions end
// only this helper, not the calling test, so the user's remaining steps still run after a failure
// here.
void pulsar(FrmAsientoNDPRoNCPE& f, const char* clave)
{
    auto* boton = qobject_cast<QToolButton*>(f.Tesela1->widgetForAction(f.Tesela1->Boton(QString::fromLatin1(clave))));
    ASSERT_NE(boton, nullptr);
    // A disabled button swallows a mouse click silently; without this check the test would go on
    // as if the command had run.
    ASSERT_TRUE(boton->isEnabled()) << clave;
    QTest::mouseClick(boton, Qt::LeftButton);
}

// A "modify" link of the differences list through the list's router, with the
// entry form installed as the program installs it, on the program's own
// numbering and account rules.
class ModificacionAsiento : public pruebaasiento::PruebaAsiento {
protected:
    // The base fixture is set up first, then the services. ServiciosAsiento is cleared so that no
    // replacement left installed stands in for it, while the pending-entry service points at this
    // fixture's own form object.
    void SetUp() override
    {
        PruebaAsiento::SetUp();
        base::Servicio<differences::ServiciosAsiento>::Instalar(nullptr);
        base::Servicio<differences::ServiciosAsientoPendiente>::Instalar(&formulario);
    }
    // Takes the pointer out before the base is torn down. The form object is a member and dies
    // with the fixture, so a pointer left installed would dangle into the next test.
    void TearDown() override
    {
        base::Servicio<differences::ServiciosAsientoPendiente>::Instalar(nullptr);
        PruebaAsiento::TearDown();
    }

    // One inner list of seven texts for each print request, in the order built in
    // ModificarAsiento.
    QList<QStringList> impresiones;
    int recargas = 0;
    int formulariosMostrados = 0;

    // The user clicks the difference's "modify" link and then does their part in the form.
    void ModificarAsiento(const DatosDiferencia& d, std::function<void(FrmAsientoNDPRoNCPE&)> usuario)
    {
        differences::EnrutadorDiferencias::Acciones a;
        a.recargar = [this] { ++recargas; };
        a.imprimirAsiento = [this](const differences::ResultadoAsientoPendiente& r) {
            EXPECT_EQ(ado().TransactionLevel(), 0);
            // The entry number is compared as handed over: the first test expects " 77" with a
            // leading space here, although the form itself holds "77".
            impresiones << QStringList{r.TC, r.Suc, r.Nro, r.letra, r.Mes, r.Asiento, r.Periodo};
        };
        // Registered ahead of the navigation because the form appears, and is dealt with, inside
        // AntesDeNavegar. The counter goes up through the pointer passed here.
        if (usuario) { pruebaasiento::alMostrarFormulario(usuario, &formulariosMostrados); }
        differences::EnrutadorDiferencias enrutador(a);
        // The link is given a file path in front, as a page loaded from disk would resolve it.
        // True is expected in every case, also when no entry is found and no form opens.
        EXPECT_TRUE(enrutador.AntesDeNavegar(QStringLiteral("file:///tmp/lupario-0/") + pages::EnlaceModificar(d)));
    }

    // Held by value so that it outlives the pointer installed in SetUp, which TearDown removes.
    differences::FormularioAsientoPendiente formulario;

    // Every column of the difference's entry and application rows, as text.
    QStringList filas(const QString& numero)
    {
        // Rows are picked by NUMERO alone and sorted by their first three columns, so two
        // snapshots of unchanged data compare equal. The table name in front keeps entry rows
        // apart from application rows.
        QStringList l;
        for (const QString& tabla : {QStringLiteral("MV_ASIENTOS"), QStringLiteral("MV_APLICACION")}) {
            ado::Recordset rs = ado().OpenRecordset(
                QStringLiteral("SELECT * FROM %1 WHERE NUMERO = '%2' ORDER BY 1, 2, 3").arg(tabla, numero));
            while (!rs.Eof()) {
                QStringList valores;
                for (int i = 0; i < rs.FieldCount(); ++i) { valores << rs.Fields(i).Value().toString(); }
                l << tabla + QLatin1Char(':') + valores.join(QLatin1Char('|'));
                rs.MoveNext();
            }
        }
        return l;
    }
};

TEST_F(ModificacionAsiento, ChangingAnAmountAndSavingReplacesTheEntry)
{
    ModificarAsiento(kDif42, [](FrmAsientoNDPRoNCPE& f) {
        // The form comes filled with the entry and the origin voucher's limit.
        EXPECT_TRUE(f.frmMotivo->isVisibleTo(&f));
        EXPECT_EQ(f.Tope, base::Currency::fromUnits(1210));
        EXPECT_EQ(f.Tc_O, QStringLiteral("FCC"));
        EXPECT_EQ(f.Cpte_O, QStringLiteral("000100000123A"));
        EXPECT_EQ(f.AstNumero, QStringLiteral("77"));
        EXPECT_EQ(f.Caja(QStringLiteral("1D"))->text(), QStringLiteral("254,1"));
        EXPECT_EQ(f.Caja(QStringLiteral("2H"))->text(), QStringLiteral("210"));
        // The user lowers the difference by ten on both sides and saves.
        teclear(f.Caja(QStringLiteral("1D")), QStringLiteral("244,1"));
        teclear(f.Caja(QStringLiteral("2H")), QStringLiteral("200"));
        // The third line is not touched and still holds 44,10 on the credit side, so 200 + 44,10 =
        // 244,10 matches the debit. Before the edit it was 210 + 44,10 = 254,10.
        EXPECT_EQ(f.LblTotalDebe->text(), QStringLiteral("244,10"));
        EXPECT_EQ(f.LblTotalHaber->text(), QStringLiteral("244,10"));
        pulsar(f, "GRABAR");
        EXPECT_FALSE(f.isVisible());
    });
    EXPECT_EQ(formulariosMostrados, 1);
    EXPECT_TRUE(mensajes().isEmpty()) << mensajes().join(QLatin1Char('\n')).toStdString();
    // Closing the form must also release its shared instance, or the next link would meet the old
    // one with its old contents.
    EXPECT_FALSE(dialogs::DefaultInstance<FrmAsientoNDPRoNCPE>::exists());
    EXPECT_EQ(ado().TransactionLevel(), 0);

    ado::Recordset rs = ado().OpenRecordset(QStringLiteral(
        "SELECT SECUENCIA, CUENTA, [DEBE-HABER], IMPORTE, CABIMPORTE, [NUMERO ASIENTO], ESTADO FROM MV_ASIENTOS "
        "WHERE TC = 'NCPE' AND SUCURSAL = '0001' AND NUMERO = '00000042' AND LETRA = 'X' ORDER BY SECUENCIA"));
    QStringList nuevas;
    while (!rs.Eof()) {
        // Sequence, account, side, amount, header amount, entry number and state in one text. The
        // header amount repeats on each line, so 244.1 must show on all three and not only on the
        // debit line.
        nuevas << QStringLiteral("%1 %2 %3 %4 %5 %6 %7")
                      .arg(rs.Fields(0).toInt())
                      .arg(rs.Fields(1).toString(), rs.Fields(2).toString())
                      .arg(rs.Fields(3).toDouble())
                      .arg(rs.Fields(4).toDouble())
                      .arg(rs.Fields(5).toInt())
                      .arg(rs.Fields(6).toInt());
        rs.MoveNext();
    }
    EXPECT_EQ(nuevas, (QStringList{QStringLiteral("1 2110001 D 244.1 244.1 77 1"), QStringLiteral("2 5101 H 200 244.1 77 1"),
                                   QStringLiteral("3 1150 H 44.1 244.1 77 1")}));
    // Exactly one row shows that the application was replaced: a second insert would give 2, a
    // lost one 0. Its amount follows the new debit of 244.1.
    EXPECT_EQ(contar(QStringLiteral("MV_APLICACION"), QStringLiteral("NUMERO = '00000042'")), 1);
    EXPECT_DOUBLE_EQ(escalar(QStringLiteral("SELECT IMPORTE FROM MV_APLICACION WHERE NUMERO = '00000042'")).toDouble(), 244.1);
    // The origin voucher's state is NULL until a save sets it, as the failing save below shows, so
    // 0 here proves the last statement ran.
    EXPECT_EQ(escalar(QStringLiteral("SELECT ESTADO FROM MV_ASIENTOS WHERE TC = 'FCC'")).toInt(), 0);
    // Printed after the commit with the identity the form handed back, then the list reloaded.
    EXPECT_EQ(impresiones, (QList<QStringList>{{QStringLiteral("NCPE"), QStringLiteral("0001"), QStringLiteral("00000042"),
                                                QStringLiteral("X"), QStringLiteral("3"), QStringLiteral(" 77"),
                                                QStringLiteral("2024")}}));
    EXPECT_EQ(recargas, 1);
}

TEST_F(ModificacionAsiento, ASaveThatFailsAtItsLastStatementLeavesTheOldEntryUntouched)
{
    // The last statement of the batch sets the origin voucher's state.
    ejecutarNativo(QStringLiteral("CREATE TRIGGER bloqueo BEFORE UPDATE OF ESTADO ON MV_ASIENTOS WHEN OLD.TC = 'FCC' "
                            "BEGIN SELECT RAISE(ABORT, 'estado del origen bloqueado'); END"));
    // RAISE(ABORT) undoes only the statement that failed and leaves the transaction open. The
    // earlier statements of the batch therefore vanish only if the save rolls back, and this
    // snapshot is what must come back.
    const QStringList antes = filas(QStringLiteral("00000042"));
    // Guards the later comparisons, since two empty lists would also be equal.
    ASSERT_EQ(antes.size(), 4);
    // Starts at a value no transaction level has, so the check for 0 fails if the observer never
    // ran.
    int transaccionAlAvisar = -1;
    QStringList filasAlAvisar;
    // Looks at the database at the moment the message is shown, which a check after the call could
    // not tell from a later rollback.
    dialogs::MessageService::instance().setObserver([&](const dialogs::ShownMessage&) {
        transaccionAlAvisar = ado().TransactionLevel();
        filasAlAvisar = filas(QStringLiteral("00000042"));
    });
    ModificarAsiento(kDif42, [](FrmAsientoNDPRoNCPE& f) {
        teclear(f.Caja(QStringLiteral("1D")), QStringLiteral("244,1"));
        teclear(f.Caja(QStringLiteral("2H")), QStringLiteral("200"));
        pulsar(f, "GRABAR");
    });
    // Removed before the next assertions: the observer refers to locals of this test, and a
    // failing ASSERT returns at once and would leave it pointing at dead variables.
    dialogs::MessageService::instance().setObserver({});
    EXPECT_EQ(filas(QStringLiteral("00000042")), antes);
    EXPECT_TRUE(escalar(QStringLiteral("SELECT ESTADO FROM MV_ASIENTOS WHERE TC = 'FCC'")).isNull());
    ASSERT_EQ(mensajes().size(), 1);
    EXPECT_TRUE(mensajes().at(0).startsWith(QStringLiteral("QM - Aviso al Usuario|")));
    EXPECT_TRUE(mensajes().at(0).contains(QStringLiteral("estado del origen bloqueado")));
    // The text shown is the engine's own error followed by a line break and the fixed sentence,
    // hence the separate checks of start, middle and end.
    EXPECT_TRUE(mensajes().at(0).endsWith(QStringLiteral("\r\nNo se pudo realizar la modificacion")));
    EXPECT_EQ(dialogs::MessageService::instance().shown().at(0).style, int(dialogs::vbCritical));
    // Rolled back before the user was told, so no lock outlived the message.
    EXPECT_EQ(transaccionAlAvisar, 0);
    EXPECT_EQ(filasAlAvisar, antes);
    EXPECT_TRUE(impresiones.isEmpty());
    // A save that failed still reloads the list once, unlike closing without saving.
    EXPECT_EQ(recargas, 1);
}

TEST_F(ModificacionAsiento, ASaveWhileAnotherStationHoldsTheDatabaseStopsAfterOneWaitAndChangesNothing)
{
    // The bounded wait is the embedded engine's; another station is a second SQLite connection.
    if (ado().engine() != ado::Engine::SQLite) { GTEST_SKIP() << "the lock wait is bounded on the embedded database"; }
    // Shortens the lock wait to one second so that the test can run into it.
    ado().setCommandTimeout(1);
    const QStringList antes = filas(QStringLiteral("00000042"));
    // Folds all settings into a single text, so one comparison catches any key or value that
    // changed.
    const QString ajustes = QStringLiteral("SELECT group_concat(CLAVE || '=' || VALOR, ';') FROM TA_CONFIGURACION");
    const QVariant ajustesAntes = escalar(ajustes);
    // Another station in the middle of a save of its own.
    sqlite3* otra = nullptr;
    ASSERT_EQ(sqlite3_open(QFile::encodeName(archivo()).constData(), &otra), SQLITE_OK);
    // IMMEDIATE takes the write lock at once, without writing anything. The form can still read
    // and fill itself, and only its save runs into the lock.
    ASSERT_EQ(sqlite3_exec(otra, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);

    QElapsedTimer reloj;
    reloj.start();
    // Starts false, so the check below also fails if the user's part never ran.
    bool sigueAbierto = false;
    ModificarAsiento(kDif42, [&](FrmAsientoNDPRoNCPE& f) {
        teclear(f.Caja(QStringLiteral("1D")), QStringLiteral("244,1"));
        teclear(f.Caja(QStringLiteral("2H")), QStringLiteral("200"));
        pulsar(f, "GRABAR");
        sigueAbierto = f.isVisible();   // the user may try again, or close it
        pulsar(f, "CERRAR");
    });
    // Only a guard against waiting per statement (minutes): the wait itself is one second.
    EXPECT_LT(reloj.elapsed(), 60000);
    // The lock is given up before the assertions, so a failing ASSERT cannot leave the database
    // locked for the teardown.
    sqlite3_exec(otra, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(otra);

    ASSERT_EQ(mensajes().size(), 1) << mensajes().join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(mensajes().at(0).startsWith(QStringLiteral("QM - Aviso al Usuario|"))) << mensajes().at(0).toStdString();
    EXPECT_TRUE(mensajes().at(0).contains(QStringLiteral("ocupada por otra conexión"))) << mensajes().at(0).toStdString();
    EXPECT_TRUE(mensajes().at(0).endsWith(QStringLiteral("\r\nNo se pudo realizar la modificacion")));
    EXPECT_EQ(dialogs::MessageService::instance().shown().at(0).style, int(dialogs::vbCritical));
    EXPECT_TRUE(sigueAbierto);
    EXPECT_EQ(filas(QStringLiteral("00000042")), antes);
    EXPECT_EQ(escalar(ajustes), ajustesAntes) << "no setting of the form was written either";
    EXPECT_EQ(ado().TransactionLevel(), 0);
    EXPECT_TRUE(impresiones.isEmpty());
}

TEST_F(ModificacionAsiento, ClosingTheFormWithoutSavingChangesNothingAndDoesNotReload)
{
    const QStringList antes = filas(QStringLiteral("00000042"));
    ModificarAsiento(kDif42, [](FrmAsientoNDPRoNCPE& f) {
        // Leaves the form with 254,1 on the debit side against 1 + 44,1 = 45,1 on the credit side;
        // closing must drop this without a message box or a write.
        teclear(f.Caja(QStringLiteral("2H")), QStringLiteral("1"));
        pulsar(f, "CERRAR");
    });
    EXPECT_EQ(formulariosMostrados, 1);
    EXPECT_EQ(filas(QStringLiteral("00000042")), antes);
    EXPECT_TRUE(impresiones.isEmpty());
    EXPECT_EQ(recargas, 0);
    EXPECT_FALSE(dialogs::DefaultInstance<FrmAsientoNDPRoNCPE>::exists());
}

TEST_F(ModificacionAsiento, AnEntryThatIsNotFoundOpensNoForm)
{
    DatosDiferencia d = kDif42;
    // Only the header account differs from the stored entry; number and type still match, so the
    // account must take part in the lookup.
    d.CabCuenta = QStringLiteral("2110002");
    ModificarAsiento(d, {});
    EXPECT_EQ(formulariosMostrados, 0);
    EXPECT_EQ(mensajes(), QStringList{QStringLiteral(
                              "Aviso al Usuario|Este comprobante fue cargado originariamente desde Registraciones Directas, "
                              "por lo tanto para su modificación debe dirigirse al menú: \r\nGestión Contable - "
                              "Registraciones Directas")});
    EXPECT_EQ(dialogs::MessageService::instance().shown().at(0).style, int(dialogs::vbInformation));
    EXPECT_EQ(recargas, 0);
}

TEST_F(ModificacionAsiento, AnEntryWithoutOriginKeepsItsNumberAndLosesItsOldApplication)
{
    ModificarAsiento(kDif43, [](FrmAsientoNDPRoNCPE& f) {
        EXPECT_EQ(f.AstNumero, QStringLiteral("78"));
        EXPECT_EQ(f.Tope, base::Currency::fromUnits(100));
        EXPECT_TRUE(f.Tc_O.isEmpty());
        QLineEdit* concepto = f.Caja(QStringLiteral("CONCEPTO"));
        // The apostrophe would end an SQL text early if it were not doubled on the way to the
        // database. The count below writes it as '' for the same reason.
        concepto->setText(concepto->text() + QStringLiteral(" O'Higgins"));
        // The third choice of the list is stored as ESTADO 2.
        f.dpdEstadoNuevo->setCurrentIndex(2);
        pulsar(f, "GRABAR");
    });
    EXPECT_TRUE(mensajes().isEmpty()) << mensajes().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(contar(QStringLiteral("MV_ASIENTOS"),
                     QStringLiteral("NUMERO = '00000043' AND [NUMERO ASIENTO] = 78 AND ESTADO = 2 AND "
                                    "DETALLE = 'DIFERENCIA PENDIENTE SIN COMPROBANTE DE ORIGEN O''Higgins'")),
              2);
    // With no origin voucher there is nothing to apply against, so the save must leave no
    // application row for this number.
    EXPECT_EQ(contar(QStringLiteral("MV_APLICACION"), QStringLiteral("NUMERO = '00000043'")), 0);
    EXPECT_EQ(impresiones.size(), 1);
    EXPECT_EQ(recargas, 1);
}

TEST_F(ModificacionAsiento, SavingAModifiedEntryKeepsItsVatRate)
{
    const QString entrada = QStringLiteral("TC = 'NCPE' AND NUMERO = '00000042'");
    // The passes share one database, so from the second on the link opens the entry that the
    // previous pass rewrote. The rate goes into the SQL unquoted, which lets NULL be a real NULL.
    for (const char* tasa : {"10.5", "21", "NULL"}) {
        ejecutarNativo(QStringLiteral("UPDATE MV_ASIENTOS SET LIVA_ALICIVA = %1 WHERE %2").arg(QLatin1String(tasa), entrada));
        ModificarAsiento(kDif42, [](FrmAsientoNDPRoNCPE& f) {
            teclear(f.Caja(QStringLiteral("CONCEPTO")), QStringLiteral("DIFERENCIA REVISADA"));
            pulsar(f, "GRABAR");
        });
        EXPECT_TRUE(mensajes().isEmpty()) << tasa << ": " << mensajes().join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(contar(QStringLiteral("MV_ASIENTOS"), entrada + QStringLiteral(" AND DETALLE = 'DIFERENCIA REVISADA'")), 3)
            << tasa << ": not saved";
        // In SQL nothing equals NULL, so that case needs IS NULL; "= NULL" would count 0 rows even
        // with the rate kept.
        const QString igual = qstrcmp(tasa, "NULL") == 0 ? QStringLiteral("IS NULL") : QStringLiteral("= ") + QLatin1String(tasa);
        EXPECT_EQ(contar(QStringLiteral("MV_ASIENTOS"), entrada + QStringLiteral(" AND LIVA_ALICIVA ") + igual), 3) << tasa;
        // Resets the description, so that the count of 3 in the next pass can only come from that
        // pass's own save.
        ejecutarNativo(QStringLiteral("UPDATE MV_ASIENTOS SET DETALLE = 'X' WHERE %1").arg(entrada));
    }
}

TEST_F(ModificacionAsiento, ALoadedDateShowsWholeInItsBox)
{
    ejecutarNativo(QStringLiteral("UPDATE MV_ASIENTOS SET FECHA = '2026-12-30 00:00:00' WHERE NUMERO = '00000042'"));
    ModificarAsiento(kDif42, [](FrmAsientoNDPRoNCPE& f) {
        QLineEdit* fecha = f.Caja(QStringLiteral("FECHA"));
        EXPECT_EQ(fecha->text(), QStringLiteral("30/12/2026"));
        // The text fits inside the frame and the line edit's inner margins (2 a side)...
        const int marco = fecha->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, fecha);
        EXPECT_LE(fecha->fontMetrics().horizontalAdvance(fecha->text()), fecha->contentsRect().width() - 2 * marco - 4)
            << "box " << fecha->width() << " px";
        // ...so with the cursor at its start, its end is in sight too.
        fecha->setCursorPosition(0);
        // Asks which character lies at the right inner edge, halfway down the box. For the ten
        // characters of 30/12/2026 the answer must be 10, the end of the text; a text cut off
        // there would give a smaller position.
        EXPECT_EQ(fecha->cursorPositionAt(QPoint(fecha->contentsRect().right() - marco - 2, fecha->height() / 2)),
                  fecha->text().size());
        pulsar(f, "CERRAR");
    });
    EXPECT_EQ(formulariosMostrados, 1);
}

TEST_F(ModificacionAsiento, WithoutThePrintTickNothingIsPrinted)
{
    ModificarAsiento(kDif42, [](FrmAsientoNDPRoNCPE& f) {
        // The box is ticked when the form opens, as the first test prints without touching it.
        // Unticking it must drop only the printing: the save still succeeds and the list reloads.
        f.chkImprimir->setChecked(false);
        pulsar(f, "GRABAR");
    });
    EXPECT_TRUE(mensajes().isEmpty()) << mensajes().join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(impresiones.isEmpty());
    EXPECT_EQ(recargas, 1);
}

} // namespace
