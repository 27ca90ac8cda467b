/*
 * Tests the dialog that changes the state of a difference, working on a seeded test database. The
 * fixture fills the dialog's fields as its caller would and can open it modally, with a script
 * registered beforehand that picks states and presses buttons from inside. The tests then compare
 * the dialog's result, its Ok flag, the messages shown and the rows of MV_ASIENTOS. A trigger and
 * a file size limit make writes fail, to show that a failed change leaves the old state in place.
 * The message service is shared between tests, so SetUp empties it first.
 */
#include "differences/frmCambioEstado.h"

#include "DatosPrueba.h"
#include "platform/dialogs/MessageService.h"
#include "suite/BuscadorDialogo.h"
#include "suite/ModeloBuscador.h"
#include "support/GuionModal.h"
#include "support/LimiteArchivo.h"

#include <QComboBox>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include <sqlite3.h>

#include <gtest/gtest.h>

namespace {

class CambioEstadoDialogo : public ::testing::Test {
protected:
    void SetUp() override
    {
        dialogs::MessageService::instance().clearShown();
        // An answer left queued by an earlier test would otherwise reply to a dialog of this one.
        dialogs::MessageService::instance().clearAnswers();
    }

    // The dialog filled as the router fills it for the difference of the test data.
    std::unique_ptr<differences::frmCambioEstado> dialogo(const QVariant& estado = QStringLiteral("0"))
    {
        auto d = std::make_unique<differences::frmCambioEstado>();
        d->TC = QStringLiteral("NCPE");
        d->Suc = QStringLiteral("0001");
        d->Numero = QStringLiteral("00000042");
        d->letra = QStringLiteral("X");
        // The dialog proposes the next state from this value and not from the row: given "1" while
        // the database still holds 0, accepting writes 2.
        d->EstadoAnterior = estado;
        d->Tc_Origen = QStringLiteral("FCC");
        d->Cpte_Origen = QStringLiteral("000100000123A");
        d->CabCuenta = QStringLiteral("2110101");
        d->CabNombre = QStringLiteral("ACME");
        return d;
    }

    // Shows the dialog modally, runs the script inside it and returns the exec() result.
    static int mostrar(differences::frmCambioEstado& d, std::function<void(differences::frmCambioEstado*)> script)
    {
        // exec() blocks until the dialog closes, so the script has to be registered before it and
        // has to close the dialog itself, by a button or by reject().
        guion::alAbrir<differences::frmCambioEstado>(std::move(script));
        return d.exec();
    }

    QString estadoDiferencia() { return db->valor(QStringLiteral("SELECT ESTADO FROM MV_ASIENTOS WHERE TC='NCPE' AND SECUENCIA=1")).toString(); }
    QVariant motivoDiferencia() { return db->valor(QStringLiteral("SELECT IDMOTIVO FROM MV_ASIENTOS WHERE TC='NCPE' AND SECUENCIA=1")); }

    // The initialiser runs when the fixture is constructed, so the database is open before SetUp.
    // Holding it by pointer lets a test throw it away and seed a new one halfway.
    std::unique_ptr<pruebas::BaseConectada> db = std::make_unique<pruebas::BaseConectada>(pruebas::datosCambioEstado());
};

} // namespace

TEST_F(CambioEstadoDialogo, LoadShowsTheVoucherAndPreselectsTheNextState)
{
    struct Caso {
        QVariant anterior;
        int indice;
    };
    // State 0 proposes 1 and state 1 proposes 2, while 2 and 4 go back to 0. An empty or
    // unreadable state is treated like 0 and proposes 1.
    const Caso casos[] = {{QStringLiteral("0"), 1}, {QStringLiteral("1"), 2}, {QStringLiteral("2"), 0},
                          {QStringLiteral("4"), 0}, {QString(), 1},            {QStringLiteral("x"), 1}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.anterior.toString().toStdString());
        auto d = dialogo(c.anterior);
        // Starts as true so that the false checked below proves that Cargar resets it.
        d->Ok = true;
        d->Cargar();
        EXPECT_EQ(d->dpdEstadoNuevo->currentIndex(), c.indice);
        // The dialog is not shown in this test, so isVisible() would be false whatever the frame's
        // state. isVisibleTo() tells whether the frame would appear together with the dialog.
        EXPECT_FALSE(d->frmMotivo->isVisibleTo(d.get()));
        EXPECT_FALSE(d->Ok);
        EXPECT_EQ(d->lblCpte->text(), QStringLiteral("NCPE 0001-00000042 X"));
        EXPECT_EQ(d->lblCpteOrigen->text(), QStringLiteral("FCC 000100000123A"));
        EXPECT_EQ(d->lblEstado->text(), c.anterior.toString());
    }
    auto d = dialogo();
    d->Cargar();
    EXPECT_EQ(d->dpdEstadoNuevo->count(), 4);
    EXPECT_EQ(d->dpdEstadoNuevo->itemText(0), QStringLiteral("0 - Pendiente de revision "));
    EXPECT_EQ(d->dpdEstadoNuevo->itemText(1), QStringLiteral("1 - En espera de Nota de Credito del Proveedor"));
    EXPECT_EQ(d->windowTitle(), QStringLiteral("Cambio de Estado"));
}

TEST_F(CambioEstadoDialogo, TheReasonFrameShowsOnlyForStateThree)
{
    auto d = dialogo();
    d->Cargar();
    // Goes to state 3 twice, with another state in between, so the frame has to appear, hide and
    // appear again.
    for (int i : {3, 2, 3, 0}) {
        d->dpdEstadoNuevo->setCurrentIndex(i);
        EXPECT_EQ(d->frmMotivo->isVisibleTo(d.get()), i == 3);
    }
}

TEST_F(CambioEstadoDialogo, EnterChecksTheReasonAgainstTheReasonsOfNcpe)
{
    struct Caso {
        const char* codigo;
        bool existe;
        const char* descripcion;
    };
    const Caso casos[] = {{"12", true, "Acuerdo comercial"},
                          {"3", true, "Mercaderia dañada"},   // "NC" occurs within "NCPE"
                          {"5", false, "..."},                // enabled for FCC only
                          {"6", false, "..."},                // enabled for nothing
                          {"99", false, "..."}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.codigo);
        auto d = dialogo();
        d->Cargar();
        d->dpdEstadoNuevo->setCurrentIndex(3);
        dialogs::MessageService::instance().clearShown();
        d->cajaMotivo()->setText(QString::fromUtf8(c.codigo));
        QTest::keyClick(d->cajaMotivo(), Qt::Key_Return);
        EXPECT_EQ(d->lblMot->text(), QString::fromUtf8(c.descripcion));
        // A refused code is wiped from the box, while an accepted one stays as typed.
        EXPECT_EQ(d->cajaMotivo()->text(), c.existe ? QString::fromUtf8(c.codigo) : QString());
        const auto& mostrados = dialogs::MessageService::instance().shown();
        // The count is asserted because the lines below index the first message.
        ASSERT_EQ(mostrados.size(), c.existe ? 0 : 1);
        if (!c.existe) {
            EXPECT_EQ(mostrados[0].text, QStringLiteral("El motivo ingresado es inexistente"));
            EXPECT_EQ(mostrados[0].title, QStringLiteral("QM - Aviso al Usuario"));
            // The mask keeps the icon part of the style, so the buttons of the message do not
            // affect the comparison.
            EXPECT_EQ(mostrados[0].style & 0x70, dialogs::vbInformation);
        }
    }
}

TEST_F(CambioEstadoDialogo, AcceptingWritesThePreselectedState)
{
    auto d = dialogo(QStringLiteral("1"));
    // The script picks no state, so what gets written is the proposal made on loading.
    const int r = mostrar(*d, [](differences::frmCambioEstado* f) { f->CmdAceptar->click(); });
    EXPECT_EQ(r, QDialog::Accepted);
    EXPECT_TRUE(d->Ok);
    EXPECT_EQ(estadoDiferencia(), QStringLiteral("2"));
}

// Enter as the user presses it: the focused button takes it; from the state
// list it accepts; in the reason box it checks the reason and the dialog stays.
TEST_F(CambioEstadoDialogo, EnterPressesTheFocusedButtonAndAcceptsFromTheList)
{
    struct Caso {
        const char* foco;
        int resultado;   // -1: still open after Enter
        const char* estado;
    };
    const Caso casos[] = {{"dpdEstadoNuevo", QDialog::Accepted, "1"},
                          {"CmdAceptar", QDialog::Accepted, "1"},
                          {"CmdCancelar", QDialog::Rejected, "0"},
                          {"txtfields", -1, "0"}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.foco);
        // Accepting changes the rows, so the next case needs fresh data. The old database is
        // released first; a direct assignment would build the new one while the old one is still
        // open.
        db.reset();
        db = std::make_unique<pruebas::BaseConectada>(pruebas::datosCambioEstado());
        dialogs::MessageService::instance().clearShown();
        auto d = dialogo();
        bool abierto = false;
        const int r = mostrar(*d, [&](differences::frmCambioEstado* f) {
            if (QString::fromLatin1(c.foco) == QLatin1String("txtfields")) {
                // The reason box sits in a frame that is hidden for other states, and a hidden
                // widget cannot take the focus.
                f->dpdEstadoNuevo->setCurrentIndex(3);
                f->cajaMotivo()->setText(QStringLiteral("12"));
            }
            QWidget* w = f->findChild<QWidget*>(QString::fromLatin1(c.foco));
            w->setFocus();
            QTest::keyClick(w, Qt::Key_Return);
            // Must be read inside the script: once exec() has returned, the dialog is closed in
            // every case.
            abierto = f->isVisible();
            if (abierto) {
                // The filled label shows that Enter did check the reason and was not simply
                // ignored.
                EXPECT_EQ(f->lblMot->text(), QStringLiteral("Acuerdo comercial"));
                // Nothing else would close the dialog here, and exec() would not return.
                f->reject();
            }
        });
        EXPECT_EQ(abierto, c.resultado < 0);
        // When the dialog stayed open, its result comes from the script's own reject() and says
        // nothing about Enter.
        if (c.resultado >= 0) { EXPECT_EQ(r, c.resultado); }
        EXPECT_EQ(d->Ok, c.resultado == QDialog::Accepted);
        EXPECT_EQ(estadoDiferencia(), QString::fromLatin1(c.estado));
        EXPECT_TRUE(dialogs::MessageService::instance().shown().isEmpty());
    }
}

TEST_F(CambioEstadoDialogo, AnUnconfirmedReasonIsCheckedOnAccept)
{
    // An unknown code typed without Enter: refused, nothing written, the dialog stays.
    auto d = dialogo();
    bool abierto = false;
    mostrar(*d, [&](differences::frmCambioEstado* f) {
        f->dpdEstadoNuevo->setCurrentIndex(3);
        f->cajaMotivo()->setText(QStringLiteral("99"));
        // The click itself has to trigger the check, since no Enter was pressed in the reason box.
        f->CmdAceptar->click();
        abierto = f->isVisible();
        // The refusal leaves the dialog open, so the script cancels it to end exec().
        f->CmdCancelar->click();
    });
    EXPECT_TRUE(abierto);
    EXPECT_FALSE(d->Ok);
    EXPECT_EQ(estadoDiferencia(), QStringLiteral("0"));
    // Exactly one message: the refusal must not be reported a second time by the accept.
    ASSERT_EQ(dialogs::MessageService::instance().shown().size(), 1);
    EXPECT_EQ(dialogs::MessageService::instance().shown()[0].text, QStringLiteral("El motivo ingresado es inexistente"));

    // A known code typed without Enter is written, widened to four characters.
    auto d2 = dialogo();
    mostrar(*d2, [](differences::frmCambioEstado* f) {
        f->dpdEstadoNuevo->setCurrentIndex(3);
        f->cajaMotivo()->setText(QStringLiteral("12"));
        f->CmdAceptar->click();
    });
    EXPECT_TRUE(d2->Ok);
    EXPECT_EQ(estadoDiferencia(), QStringLiteral("3"));
    // "12" is stored with two trailing spaces, so a comparison with the bare code would fail here.
    EXPECT_EQ(motivoDiferencia().toString(), QStringLiteral("12  "));
}

TEST_F(CambioEstadoDialogo, AReasonInTheHiddenFrameIsIgnored)
{
    auto d = dialogo();
    mostrar(*d, [](differences::frmCambioEstado* f) {
        // The proposed state is 1, so the frame is hidden when this valid code goes in, and it
        // stays hidden for state 2. The reason column must remain null although the code would
        // pass the check.
        f->cajaMotivo()->setText(QStringLiteral("12"));
        f->dpdEstadoNuevo->setCurrentIndex(2);
        f->CmdAceptar->click();
    });
    EXPECT_TRUE(d->Ok);
    EXPECT_EQ(estadoDiferencia(), QStringLiteral("2"));
    EXPECT_TRUE(motivoDiferencia().isNull());
}

TEST_F(CambioEstadoDialogo, CancelLeavesTheDatabaseAlone)
{
    auto d = dialogo();
    const int r = mostrar(*d, [](differences::frmCambioEstado* f) {
        // Picks a state other than the proposed one, so that cancelling has a real choice to
        // discard.
        f->dpdEstadoNuevo->setCurrentIndex(2);
        f->CmdCancelar->click();
    });
    EXPECT_EQ(r, QDialog::Rejected);
    EXPECT_FALSE(d->Ok);
    EXPECT_EQ(estadoDiferencia(), QStringLiteral("0"));
}

TEST_F(CambioEstadoDialogo, AFailedChangeIsShownAndNotReportedAsSuccess)
{
    // The trigger refuses updates to FCC rows, the type of the origin voucher, while rows of the
    // NCPE difference can still be written. The change therefore fails partway and not at its
    // first write.
    db->ado().ExecuteNative(QStringLiteral(
        "CREATE TRIGGER origen_bloqueado BEFORE UPDATE ON MV_ASIENTOS WHEN OLD.TC = 'FCC' "
        "BEGIN SELECT RAISE(ABORT, 'origen bloqueado'); END;"));
    auto d = dialogo();
    mostrar(*d, [](differences::frmCambioEstado* f) { f->CmdAceptar->click(); });
    EXPECT_FALSE(d->Ok);
    // The difference's own row could be updated, so finding 0 here means that its change was
    // undone.
    EXPECT_EQ(estadoDiferencia(), QStringLiteral("0"));
    ASSERT_EQ(dialogs::MessageService::instance().shown().size(), 1);
    const dialogs::ShownMessage& m = dialogs::MessageService::instance().shown()[0];
    // The engine's text comes first and the dialog's own sentence last; what stands between them
    // is left open.
    EXPECT_TRUE(m.text.startsWith(QStringLiteral("origen bloqueado")));
    EXPECT_TRUE(m.text.endsWith(QStringLiteral("\r\nNo se pudo realizar la modificacion")));
    EXPECT_EQ(m.title, QStringLiteral("QM - Aviso al Usuario"));
    EXPECT_EQ(m.style & 0x70, dialogs::vbCritical);
}

// The database file cannot grow (here it is at the largest size this process
// may write): the user is told so in words, with the file and its folder, not
// as the engine's "disk I/O error", and nothing of the change is kept.
TEST_F(CambioEstadoDialogo, AFileThatCannotGrowIsToldInWordsAndNothingChanges)
{
    auto d = dialogo();
    {
        // The limit is confined to this block, so the checks that follow run without it.
        LimiteArchivo limite(1024);
        ASSERT_TRUE(limite.Activo());
        mostrar(*d, [](differences::frmCambioEstado* f) { f->CmdAceptar->click(); });
    }
    EXPECT_FALSE(d->Ok);
    EXPECT_EQ(estadoDiferencia(), QStringLiteral("0"));
    ASSERT_EQ(dialogs::MessageService::instance().shown().size(), 1);
    // The message names the absolute path, so the expected text is built from the same form and
    // not from the path as stored.
    const QString ruta = QFileInfo(db->ruta).absoluteFilePath();
    EXPECT_EQ(dialogs::MessageService::instance().shown()[0].text,
              QStringLiteral("La base de datos %1 llegó al tamaño máximo que se permite a un archivo en la carpeta %2: no se cambió "
                             "nada y la base de datos queda como estaba.\r\nNo se pudo realizar la modificacion")
                  .arg(ruta, QFileInfo(ruta).absolutePath()));
}

TEST_F(CambioEstadoDialogo, TheReasonLookupOffersTheReasonsOfNcpeAndFillsTheBox)
{
    auto d = dialogo();
    d->Cargar();
    d->dpdEstadoNuevo->setCurrentIndex(3);
    QStringList ofrecidos;
    // Registered before the click on CmdConsultar, which opens the lookup and does not return
    // until it closes.
    guion::alAbrir<suite::BuscadorDialogo>([&](suite::BuscadorDialogo* b) {
        // Codes can carry trailing spaces, so they are trimmed before being searched and compared.
        for (int r = 0; r < b->modelo()->rowCount(); ++r) { ofrecidos << b->modelo()->valor(r, 0).toString().trimmed(); }
        auto* tabla = b->findChild<QTableView*>();
        // The codes were collected in row order, so the position of "12" in the list is also its
        // row in the table.
        tabla->setCurrentIndex(b->modelo()->index(ofrecidos.indexOf(QStringLiteral("12")), 0));
        b->elegir();
    });
    d->CmdConsultar->click();
    // Sorting waits until the row has been picked, because it breaks the match between list and
    // rows. As text, "12" comes before "3".
    ofrecidos.sort();
    EXPECT_EQ(ofrecidos, (QStringList{QStringLiteral("12"), QStringLiteral("3")}));
    EXPECT_EQ(d->cajaMotivo()->text(), QStringLiteral("12"));
    EXPECT_EQ(d->lblMot->text(), QStringLiteral("Acuerdo comercial"));

    // A cancelled lookup leaves the box empty.
    guion::alAbrir<suite::BuscadorDialogo>([](suite::BuscadorDialogo* b) { b->reject(); });
    // The box still holds the 12 from the first lookup, so the empty text expected next shows that
    // cancelling clears it.
    d->CmdConsultar->click();
    EXPECT_EQ(d->cajaMotivo()->text(), QString());
    EXPECT_TRUE(dialogs::MessageService::instance().shown().isEmpty());
}

TEST_F(CambioEstadoDialogo, TheChangeIsOneTransactionClosedBeforeTheUserHearsOfIt)
{
    // Another user of the database: sees only what is committed, and writes only when no lock is left.
    ado::Connection otra;
    ado::ConnectionOptions o;
    o.database = db->ruta;
    otra.Open(o);
    // A short timeout makes a write against a remaining lock fail soon instead of holding up the
    // test.
    otra.setCommandTimeout(1);
    const auto estadoParaOtro = [&] {
        return testdb::scalar(otra, QStringLiteral("SELECT ESTADO FROM MV_ASIENTOS WHERE TC='NCPE' AND SECUENCIA=2")).toString();
    };
    const auto otroPuedeEscribir = [&] {
        try {
            // Assigning the column to itself leaves the data alone but still needs the write lock,
            // which is what is being probed.
            otra.ExecuteBound(QStringLiteral("UPDATE MV_APLICACION SET IMPORTE = IMPORTE WHERE CUENTA = ?"), {QStringLiteral("3")});
            return true;
        } catch (const base::RuntimeError&) {
            return false;
        }
    };

    // Accepted: committed by the time the dialog closes.
    auto d = dialogo(QStringLiteral("1"));
    mostrar(*d, [](differences::frmCambioEstado* f) { f->CmdAceptar->click(); });
    ASSERT_TRUE(d->Ok);
    EXPECT_EQ(db->ado().TransactionLevel(), 0);
    // SQLite reports non-zero when no transaction is open. This asks the engine itself, in case
    // the connection's own counter disagrees with it.
    EXPECT_NE(sqlite3_get_autocommit(db->ado().sqliteHandle()), 0);
    EXPECT_EQ(estadoParaOtro(), QStringLiteral("2"));
    EXPECT_TRUE(otroPuedeEscribir());

    // Failing at the origin's lines, after the difference's lines were changed:
    // everything is undone and the locks are gone before the message shows.
    db->ado().ExecuteNative(QStringLiteral(
        "CREATE TRIGGER origen_bloqueado BEFORE UPDATE ON MV_ASIENTOS WHEN OLD.TC = 'FCC' "
        "BEGIN SELECT RAISE(ABORT, 'origen bloqueado'); END;"));
    // These starting values would fail the checks below, so an observer that is never called
    // cannot pass as success.
    int nivelAlAvisar = -1;
    bool motorSinTransaccion = false;
    QString estadoAlAvisar;
    bool otroEscribioAlAvisar = false;
    // The state is recorded at the moment the message appears. Checking after exec() would not
    // reveal a transaction still open while the user reads the message.
    dialogs::MessageService::instance().setObserver([&](const dialogs::ShownMessage&) {
        nivelAlAvisar = db->ado().TransactionLevel();
        motorSinTransaccion = sqlite3_get_autocommit(db->ado().sqliteHandle()) != 0;
        estadoAlAvisar = estadoDiferencia();
        otroEscribioAlAvisar = otroPuedeEscribir();
    });
    // The first half left state 2 in the database, so 2 is the value that must survive the failed
    // change to 0.
    auto d2 = dialogo(QStringLiteral("2"));
    mostrar(*d2, [](differences::frmCambioEstado* f) {
        f->dpdEstadoNuevo->setCurrentIndex(0);
        f->CmdAceptar->click();
    });
    // The observer captures locals of this test by reference and must not stay installed after
    // they are gone.
    dialogs::MessageService::instance().setObserver({});
    EXPECT_FALSE(d2->Ok);
    ASSERT_EQ(dialogs::MessageService::instance().shown().size(), 1);
    EXPECT_EQ(nivelAlAvisar, 0);
    EXPECT_TRUE(motorSinTransaccion);
    EXPECT_EQ(estadoAlAvisar, QStringLiteral("2"));
    EXPECT_TRUE(otroEscribioAlAvisar);
    EXPECT_EQ(estadoParaOtro(), QStringLiteral("2"));
}
