/*
 * Runs lists of SQL statements through GActualizarDatoScript on a fresh SQLite database and
 * compares four traces of the outcome: the returned values, the rows in the tables, the AUX_ERR
 * log and the recorded message boxes. The tests start from a table PRUEBA that holds the single
 * row (1, 'uno'), so a count of 1 afterwards means that the batch left nothing behind. The helper
 * correr fills the outputs with marker values before the call, which lets a test tell a value that
 * was written from one that was left alone.
 */
#include "startup/LoteSentencias.h"

#include "support/PruebaBaseDatos.h"
#include "platform/dialogs/MessageService.h"

#include <gtest/gtest.h>

using namespace startup;

namespace {

QString q(const char* s) { return QString::fromUtf8(s); }

class LoteSentencias : public PruebaBaseDatos {
protected:
    void SetUp() override
    {
        // The base SetUp opens the connection that ado() returns, so it has to run before the
        // table is created.
        PruebaBaseDatos::SetUp();
        // The table offers three ways to fail with different native errors: a repeated ID, an ID
        // that breaks the CHECK, and a NULL name.
        ado().ExecuteNative(q("CREATE TABLE PRUEBA (ID INTEGER PRIMARY KEY CHECK (ID > 0), NOMBRE VARCHAR(10) NOT NULL)"));
        ado().ExecuteNative(q("INSERT INTO PRUEBA VALUES (1, 'uno')"));
    }

    // Holds the outputs of one run, with start values that act as markers. hayError begins as true
    // so that a successful run has to clear it, and -1 differs from the 0 that a committed batch
    // reports.
    struct Salida {
        bool hayError = true;
        long nativo = -1;
        QString lote = q("sin tocar");
        QString detalle = q("sin tocar");
    };

    // By default no error is tolerated and the warning box is on, so a test names just the flags
    // it changes. The first flag concerns duplicate keys, the second constraint errors.
    Salida correr(const QStringList& sentencias, bool toleraClave = false, bool toleraRestriccion = false, bool aviso = true)
    {
        Salida s;
        GActualizarDatoScript(sentencias, s.hayError, s.nativo, toleraClave, toleraRestriccion, s.lote, s.detalle, aviso);
        return s;
    }

    const QList<dialogs::ShownMessage>& mostrados() { return dialogs::MessageService::instance().shown(); }
};

} // namespace

TEST_F(LoteSentencias, CommitsAndSendsTheBatchTextWithLoneCarriageReturns)
{
    // Null and blank entries are skipped without a trace: the blank one between the INSERT and the
    // UPDATE adds no extra carriage return to the expected text. Each remaining statement is
    // closed by one '\r'.
    const Salida s = correr({QString(), q("INSERT INTO PRUEBA VALUES (2, 'dos')"), q("   "),
                             q("UPDATE PRUEBA SET NOMBRE = 'UNO' WHERE ID = 1"), QString()});
    EXPECT_FALSE(s.hayError);
    EXPECT_EQ(s.nativo, 0);
    EXPECT_EQ(s.lote, q("BEGIN TRANSACTION \r\r\rINSERT INTO PRUEBA VALUES (2, 'dos')\r"
                        "UPDATE PRUEBA SET NOMBRE = 'UNO' WHERE ID = 1\r"));
    // Success does not write the detail, so a caller can't use it to recognise a good run and must
    // look at hayError.
    EXPECT_EQ(s.detalle, q("sin tocar"));
    EXPECT_EQ(contar(q("PRUEBA")), 2);
    EXPECT_EQ(escalar(q("SELECT NOMBRE FROM PRUEBA WHERE ID = 1")).toString(), q("UNO"));
    EXPECT_EQ(ado().TransactionLevel(), 0);
    EXPECT_TRUE(mostrados().isEmpty());
}

TEST_F(LoteSentencias, BlankListSendsNothing)
{
    // With nothing to send, hayError is still cleared, but the other outputs keep the caller's
    // values. The native code therefore stays at -1 here, not at the 0 of a committed batch.
    const Salida s = correr({QString(), q("  "), QString()});
    EXPECT_FALSE(s.hayError);
    EXPECT_EQ(s.nativo, -1);
    EXPECT_EQ(s.lote, q("sin tocar"));
    EXPECT_EQ(s.detalle, q("sin tocar"));
    EXPECT_EQ(contar(q("AUX_ERR")), 0);
}

TEST_F(LoteSentencias, AFailingThirdStatementLeavesNothingOfTheBatchAndIsLogged)
{
    // The first two statements work and the third repeats ID 1. A count of 1 and the name 'uno'
    // then prove that both the insert of row 2 and the update were undone, and that row 3 did not
    // stay either.
    const QStringList lote = {q("INSERT INTO PRUEBA VALUES (2, 'dos')"), q("UPDATE PRUEBA SET NOMBRE = 'x' WHERE ID = 1"),
                              q("INSERT INTO PRUEBA VALUES (1, 'repetido')"), q("INSERT INTO PRUEBA VALUES (3, 'tres')")};
    const Salida s = correr(lote);
    EXPECT_TRUE(s.hayError);
    EXPECT_EQ(s.nativo, ado::NativeError::DuplicateKey);
    EXPECT_TRUE(s.detalle.startsWith(q("2627 : "))) << s.detalle.toStdString();
    EXPECT_TRUE(s.detalle.endsWith(q("\r\n")));

    EXPECT_EQ(contar(q("PRUEBA")), 1) << "nothing of the batch remains";
    EXPECT_EQ(escalar(q("SELECT NOMBRE FROM PRUEBA WHERE ID = 1")).toString(), q("uno"));
    EXPECT_EQ(ado().TransactionLevel(), 0);

    // The log row survives although the batch was rolled back, so it must not be written inside
    // the batch's transaction. The check is an ASSERT because the queries below read this one row.
    ASSERT_EQ(contar(q("AUX_ERR")), 1);
    EXPECT_EQ(escalar(q("SELECT ERROR FROM AUX_ERR")).toInt(), ado::NativeError::DuplicateKey);
    EXPECT_EQ(escalar(q("SELECT SQL FROM AUX_ERR")).toString(), s.lote);
    EXPECT_EQ(escalar(q("SELECT DESCRIPCION FROM AUX_ERR")).toString(), s.detalle);

    ASSERT_EQ(mostrados().size(), 1);
    EXPECT_EQ(mostrados().first().title, q("Aviso al Operador!"));
    EXPECT_EQ(mostrados().first().style, dialogs::vbOKOnly | dialogs::vbCritical);
    EXPECT_EQ(mostrados().first().text, s.detalle);
}

TEST_F(LoteSentencias, ToleratedDuplicateKeyIsRolledBackAndLoggedButNotShown)
{
    // Tolerance silences the box but doesn't turn the error into a success: hayError and the
    // native code are still set, and row 5 is undone as well.
    const Salida s = correr({q("INSERT INTO PRUEBA VALUES (5, 'cinco')"), q("INSERT INTO PRUEBA VALUES (1, 'otra')")}, true);
    EXPECT_TRUE(s.hayError);
    EXPECT_EQ(s.nativo, ado::NativeError::DuplicateKey);
    EXPECT_FALSE(s.detalle.isEmpty());
    EXPECT_FALSE(s.detalle.startsWith(q("2627"))) << "the description alone";
    EXPECT_EQ(contar(q("PRUEBA")), 1);
    EXPECT_TRUE(mostrados().isEmpty());
    ASSERT_EQ(contar(q("AUX_ERR")), 1);
    // For a tolerated error the logged description is empty although the caller's detail is
    // filled. Without tolerance the two are equal.
    EXPECT_EQ(escalar(q("SELECT DESCRIPCION FROM AUX_ERR")).toString(), QString());
}

TEST_F(LoteSentencias, ToleranceAppliesOnlyToItsOwnError)
{
    // The ID -6 breaks CHECK (ID > 0), the error that the second flag tolerates.
    const Salida restriccion = correr({q("INSERT INTO PRUEBA VALUES (-6, 'menos')")}, false, true);
    EXPECT_EQ(restriccion.nativo, ado::NativeError::Constraint);
    EXPECT_TRUE(mostrados().isEmpty());

    // Recorded boxes add up within a test. The first run showed none, so a size of 1 belongs to
    // this second run.
    const Salida otra = correr({q("INSERT INTO PRUEBA VALUES (1, 'x')")}, false, true);
    EXPECT_EQ(otra.nativo, ado::NativeError::DuplicateKey);
    EXPECT_EQ(mostrados().size(), 1) << "a tolerated constraint does not hide a duplicate key";
}

TEST_F(LoteSentencias, DetailListsEveryErrorButTheLast)
{
    // The three statements fail with 2627, 208 and 515 in that order, which also shows that the
    // batch goes on after an error. Three errors give two lines.
    const QStringList tres = {q("INSERT INTO PRUEBA VALUES (1, 'a')"), q("INSERT INTO NO_EXISTE VALUES (1)"),
                              q("INSERT INTO PRUEBA VALUES (7, NULL)")};
    const Salida s = correr(tres);
    const QStringList lineas = s.detalle.split(q("\r\n"), Qt::SkipEmptyParts);
    ASSERT_EQ(lineas.size(), 2) << s.detalle.toStdString();
    EXPECT_TRUE(lineas[0].startsWith(q("2627 : ")));
    EXPECT_TRUE(lineas[1].startsWith(q("208 : "))) << "the last error (515) is left out";

    // Two errors, 2627 and 515, give one line. A single error is still listed, as the test with
    // the failing third statement shows.
    const Salida dos = correr({tres[0], tres[2]});
    EXPECT_EQ(dos.detalle.split(q("\r\n"), Qt::SkipEmptyParts).size(), 1);
    EXPECT_TRUE(dos.detalle.startsWith(q("2627 : ")));
}

TEST_F(LoteSentencias, WithoutWarningTheRowIsStillWritten)
{
    // The last flag switches off the box alone; the error is still returned and logged.
    const Salida s = correr({q("INSERT INTO PRUEBA VALUES (1, 'a')")}, false, false, false);
    EXPECT_TRUE(s.hayError);
    EXPECT_TRUE(mostrados().isEmpty());
    EXPECT_EQ(contar(q("AUX_ERR")), 1);
}

TEST_F(LoteSentencias, ACommitTheEngineRefusesWritesNothingAndIsToldAsAnError)
{
    // A deferred reference is checked only by the COMMIT, which the engine refuses.
    ado().ExecuteNative(q("CREATE TABLE MOVS (ID INTEGER REFERENCES PRUEBA (ID) DEFERRABLE INITIALLY DEFERRED)"));
    // Both inserts succeed by themselves, since the missing PRUEBA row 99 is not noticed until the
    // end. The failure thus comes after the last statement, and row 2 has to be undone all the
    // same.
    const Salida s = correr({q("INSERT INTO PRUEBA VALUES (2, 'dos')"), q("INSERT INTO MOVS VALUES (99)")});
    EXPECT_TRUE(s.hayError);
    // The exact number is left open; it just has to be non-zero and the same as the one at the
    // start of the detail line.
    EXPECT_NE(s.nativo, 0);
    const QStringList lineas = s.detalle.split(q("\r\n"), Qt::SkipEmptyParts);
    ASSERT_EQ(lineas.size(), 1) << s.detalle.toStdString();
    EXPECT_TRUE(lineas[0].startsWith(QString::number(s.nativo) + q(" : "))) << s.detalle.toStdString();

    EXPECT_EQ(contar(q("PRUEBA")), 1) << "nothing of the batch remains";
    EXPECT_EQ(contar(q("MOVS")), 0);
    EXPECT_EQ(ado().TransactionLevel(), 0);
    ASSERT_EQ(contar(q("AUX_ERR")), 1);
    EXPECT_EQ(escalar(q("SELECT DESCRIPCION FROM AUX_ERR")).toString(), s.detalle);
    ASSERT_EQ(mostrados().size(), 1);
    EXPECT_EQ(mostrados().first().text, s.detalle);

    // What runs next is written on its own.
    EXPECT_FALSE(correr({q("INSERT INTO PRUEBA VALUES (3, 'tres')")}).hayError);
    // The two rows are 1 and 3. A count of 3 would mean that row 2 of the refused batch had been
    // committed along with the new one.
    EXPECT_EQ(contar(q("PRUEBA")), 2);
}
