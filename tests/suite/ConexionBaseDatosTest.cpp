/*
 * Exercises the database connection from its settings to its shared instances. The first tests
 * stay offline: they check which engine the settings select, which identifiers and literals may
 * enter SQL, and how a closed connection answers. The SQLite fixture prepares the settings but
 * leaves connecting to each test, so failed and cancelled attempts can be tried as well as good
 * ones. Errors take two routes that the tests keep apart: Ejecutar leaves them in the ADO Errors
 * collection and goes on, while opening recordsets and reading values throws. The last tests
 * follow the shared objects from first use to program exit.
 */
#include "suite/ConexionBaseDatos.h"

#include "BaseSqlite.h"
#include "support/GuionModal.h"
#include "platform/base/Regional.h"
#include "platform/dialogs/MessageService.h"
#include "suite/DialogoConexion.h"
#include "suite/Instancias.h"

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>

#include <gtest/gtest.h>

namespace {

using suite::ConexionBaseDatos;

// The literals are UTF-8, which matters for the accented name among the valid identifiers.
QString q(const char* s) { return QString::fromUtf8(s); }

// --- what Conectar opens, without a database --------------------------------------

TEST(ConexionBaseDatos, TheServerTextChoosesTheEngine)
{
    // OpcionesConexion only derives options from the properties, so nothing is opened here. One
    // object is used throughout, and each block therefore starts with what the previous ones set.
    ConexionBaseDatos c;
    c.setUsuario(QStringLiteral("ana"));
    c.setClave(QStringLiteral("secreta"));
    c.setBaseDatos(QStringLiteral("EMPRESA"));

    c.setServidor(QStringLiteral("SRV01"));
    ado::ConnectionOptions o = c.OpcionesConexion();
    EXPECT_EQ(o.engine, ado::Engine::SqlServer);
    EXPECT_EQ(o.server, QStringLiteral("SRV01"));
    EXPECT_EQ(o.database, QStringLiteral("EMPRESA"));
    EXPECT_EQ(o.user, QStringLiteral("ana"));
    EXPECT_EQ(o.password, QStringLiteral("secreta"));
    // No administrative database was set, so none is filled in from the main one.
    EXPECT_EQ(o.adminDatabase, QString());

    for (const char* s : {"sqlite", "SQLite", " SQLITE "}) {
        c.setServidor(q(s));
        c.setBaseDatos(QStringLiteral("/datos/empresa.db"));
        o = c.OpcionesConexion();
        EXPECT_EQ(o.engine, ado::Engine::SQLite) << s;
        EXPECT_EQ(o.database, QStringLiteral("/datos/empresa.db"));
    }
    c.setBaseDatosAdministrativa(QStringLiteral("admin.db"));   // beside the main file
    // A name without a folder is looked for beside the main file: admin.db with /datos/empresa.db
    // gives /datos/admin.db.
    EXPECT_EQ(c.OpcionesConexion().adminDatabase, QStringLiteral("/datos/admin.db"));

    // The leading # selects Oracle and is not part of the server name.
    c.setServidor(QStringLiteral("#ORCL"));
    c.setBaseDatos(QStringLiteral("XE"));
    c.setBaseDatosAdministrativa(QString());
    o = c.OpcionesConexion();
    EXPECT_EQ(o.engine, ado::Engine::Oracle);
    EXPECT_EQ(o.server, QStringLiteral("ORCL"));

    // The start-up's Oracle text: its data source, user and password win.
    c.setServidor(QStringLiteral("ORCL"));
    o = c.OpcionesConexion(QStringLiteral("Provider=OraOLEDB.Oracle.1;Data Source=XE;User Id=jose;Password=p=q;"));
    EXPECT_EQ(o.engine, ado::Engine::Oracle);
    EXPECT_EQ(o.server, QStringLiteral("XE"));
    EXPECT_EQ(o.user, QStringLiteral("jose"));
    // Each pair is split at its first equals sign, so a password may contain more of them.
    EXPECT_EQ(o.password, QStringLiteral("p=q"));

    // The statistics connection copies the main one's provider and server.
    c.setProveedor(QStringLiteral("OraOLEDB.Oracle.1"));
    // Without the provider, a plain name such as ORCL would mean SQL Server, as SRV01 does above.
    EXPECT_EQ(c.OpcionesConexion().engine, ado::Engine::Oracle);
    c.setProveedor(QStringLiteral("SQLite"));
    c.setServidor(QStringLiteral("sqlite"));
    EXPECT_EQ(c.OpcionesConexion().engine, ado::Engine::SQLite);
}

TEST(ConexionBaseDatos, IdentifiersAreChecked)
{
    // The prefix is accepted in any case, names may be qualified, and brackets allow a blank
    // inside.
    for (const char* ok : {"MA_CUENTAS", "@ADMIN_MV_ASIENTOS", "@Admin_V_TA_Cajas", "dbo.MA_CUENTAS", "[NUMERO ASIENTO]",
                           "V_TA_MOTIVOCPRA", "Descripción"}) {
        EXPECT_NO_THROW(suite::ValidarIdentificador(q(ok))) << ok;
    }
    // Outside brackets a blank is refused, and so are four-part names. In [a]] the doubled bracket
    // stands for one literal bracket, so the name is not closed.
    for (const char* mal : {"", "MA_CUENTAS; DROP TABLE X", "a b", "x'--", "(SELECT 1)", "a.b.c.d", "[a]]"}) {
        EXPECT_THROW(suite::ValidarIdentificador(q(mal)), base::RuntimeError) << mal;
    }
}

TEST(ConexionBaseDatos, FormatoValorWritesLiterals)
{
    // The regional settings are process-wide and decide how 1.234,56 is read and how dates are
    // written, so the test sets the defaults first.
    base::Regional::set(base::RegionalSettings{});
    ConexionBaseDatos c;
    // The second field is the kind: an apostrophe asks for quoted text, @ for a bare number, and
    // an empty kind lets the value's type decide. With @, 1.234,56 loses its grouping point and
    // its comma becomes a point, giving 1234.56, while a blank text counts as 0. Currency keeps
    // four decimals, so the raw -1234500 is -123.45. A null variant gives Null without quotes,
    // unlike an empty text, which gives two apostrophes.
    const std::tuple<QVariant, const char*, const char*> cases[] = {
        {QVariant(QStringLiteral("O'Brien")), "'", "'O''Brien'"},
        {QVariant(QString()), "'", "''"},
        {QVariant(QDate(2024, 3, 5)), "'", "'05/03/2024'"},
        {QVariant(QDateTime(QDate(2024, 3, 5), QTime(9, 7, 4))), "'", "'05/03/2024 09:07:04'"},
        {QVariant(12.5), "'", "'12.5'"},
        {QVariant(QStringLiteral("1.234,56")), "@", "1234.56"},
        {QVariant(QStringLiteral("12,5")), "@", "12.5"},
        {QVariant(QStringLiteral(" ")), "@", "0"},
        {QVariant(-3), "@", "-3"},
        {QVariant(0.1), "@", "0.1"},
        {QVariant::fromValue(base::Currency::fromRaw(-1234500)), "@", "-123.45"},
        {QVariant(true), "@", "1"},
        {QVariant(QMetaType::fromType<QString>()), "'", "Null"},
        {QVariant(QMetaType::fromType<QString>()), "@", "Null"},
        {QVariant(7), "", "7"},
        {QVariant(QStringLiteral("x")), "", "'x'"},
    };
    for (const auto& [value, kind, want] : cases) {
        EXPECT_EQ(c.FormatoValor(value, q(kind)), q(want)) << value.toString().toStdString() << " " << kind;
    }
    // A text that is no number never goes bare into SQL.
    EXPECT_THROW(c.FormatoValor(QStringLiteral("1; DROP TABLE X"), QStringLiteral("@")), base::RuntimeError);
    // With no engine set up, the SQL Server wording passes through unchanged.
    EXPECT_EQ(c.AdaptarSQL(QStringLiteral("SELECT TOP 1 * FROM X with(nolock)")),
              QStringLiteral("SELECT TOP 1 * FROM X with(nolock)"));
}

TEST(ConexionBaseDatos, ClosedConnection)
{
    ConexionBaseDatos c;
    EXPECT_FALSE(c.Conectado());
    ado::Recordset rs;
    // Opening and reading throw, because the caller would otherwise go on with a recordset that
    // holds nothing.
    EXPECT_THROW(c.AbrirRecordset(QStringLiteral("SELECT 1"), rs), base::RuntimeError);
    EXPECT_THROW(c.ValorCampo(QStringLiteral("MA_CUENTAS"), QStringLiteral("1"), QStringLiteral("DESCRIPCION"),
                              QStringLiteral("CODIGO")),
                 base::RuntimeError);
    // A batch on a closed connection must not look like a success to the caller that reads Errors.
    long filas = -1;
    c.Ejecutar(QStringLiteral("UPDATE X SET A = 1"), &filas);
    // The count started at -1, so the 0 proves that Ejecutar wrote it.
    EXPECT_EQ(filas, 0);
    ASSERT_EQ(c.ConexionAdo().errors().Count(), 1);
    EXPECT_FALSE(c.ConexionAdo().errors().Item(0).Description.isEmpty());
    c.CerrarRecordset(rs);   // never opened: harmless
}

TEST(ConexionBaseDatos, MostrarErrorDatosAnswers)
{
    auto& svc = dialogs::MessageService::instance();
    svc.clearShown();
    // The queued answer stands in for the user's click; without it the message would have nobody
    // to answer it.
    svc.queueAnswer(dialogs::vbIgnore);
    ConexionBaseDatos c;
    // The return value is the button pressed, as an int, so the caller can decide whether to go
    // on.
    EXPECT_EQ(c.MostrarErrorDatos(base::RuntimeError(ado::NativeError::InvalidObject, QStringLiteral("no such table: X")), QStringLiteral("ObtieneTipoRegCont$")),
              int(dialogs::vbIgnore));
    ASSERT_EQ(svc.shown().size(), 1);
    // The message names the procedure where the error occurred.
    EXPECT_TRUE(svc.shown()[0].text.contains(QStringLiteral("ObtieneTipoRegCont$")));
}

// --- on SQLite ------------------------------------------------------------------

class ConexionSqliteTest : public ::testing::Test {
protected:
    // Only prepares the settings; each test calls Conectar itself. The password is a recognisable
    // text so that the tests can search for it in connection strings and messages.
    void SetUp() override
    {
        dialogs::MessageService::instance().clearShown();
        // An answer queued by an earlier test and not used would otherwise reply to a message of
        // this one.
        dialogs::MessageService::instance().clearAnswers();
        ruta = testdb::sqliteFile(QString::fromUtf8(testsuite::kCuentas), QStringLiteral("suite.db"));
        c.setServidor(QStringLiteral("SQLite"));
        c.setBaseDatos(ruta);
        c.setUsuario(QStringLiteral("ana"));
        c.setClave(QStringLiteral("ClaveSecreta1"));
    }

    QString ruta;
    ConexionBaseDatos c;
};

TEST_F(ConexionSqliteTest, ConnectsToAGoodFile)
{
    QString texto;
    // The fourth argument asks for a fresh connection even if one is open, the fifth for a message
    // on failure. texto receives the connection string.
    ASSERT_TRUE(c.Conectar(false, suite::MotorAutomatico, texto, true, true)) << c.ErrorConexion().Description.toStdString();
    EXPECT_TRUE(c.Conectado());
    EXPECT_EQ(c.ProveedorOrigen(), QStringLiteral("SQLite"));
    EXPECT_TRUE(c.CadenaConexion().contains(ruta));
    // The string is handed to callers, so the password must not appear in it.
    EXPECT_FALSE(c.CadenaConexion().contains(QStringLiteral("ClaveSecreta1")));
    EXPECT_FALSE(c.CadenaConexion().contains(QStringLiteral("oracle"), Qt::CaseInsensitive));
    EXPECT_EQ(texto, c.CadenaConexion());
    EXPECT_EQ(c.ErrorConexion().Number, 0);
    EXPECT_TRUE(dialogs::MessageService::instance().shown().isEmpty());

    // Connecting again without closing keeps the open connection.
    c.setBaseDatos(QStringLiteral("/no/existe.db"));
    // The new path does not exist, so success here proves that the file was not opened again: with
    // the fourth argument false, the open connection stays in use.
    EXPECT_TRUE(c.Conectar(false, suite::MotorAutomatico, texto, false, true));
    EXPECT_TRUE(c.Conectado());
}

TEST_F(ConexionSqliteTest, AMissingFileIsAClearErrorWithoutThePassword)
{
    const QString falta = ruta + QStringLiteral(".falta");
    c.setBaseDatos(falta);
    c.setClave(QStringLiteral("ClaveSecreta1"));
    QString texto;
    // SQLite by default creates a file that is missing, which would turn a mistyped path into an
    // empty database. Conectar has to fail instead.
    EXPECT_FALSE(c.Conectar(false, suite::MotorAutomatico, texto, true, true));
    EXPECT_FALSE(c.Conectado());
    EXPECT_NE(c.ErrorConexion().Number, 0);
    EXPECT_TRUE(c.ErrorConexion().Description.contains(falta));
    const auto& shown = dialogs::MessageService::instance().shown();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown[0].text.contains(falta));
    EXPECT_FALSE(shown[0].text.contains(QStringLiteral("ClaveSecreta1")));
    // On failure the caller's text stays empty and cannot be mistaken for a connection string.
    EXPECT_EQ(texto, QString());

    // Without the warning flag nothing is shown.
    dialogs::MessageService::instance().clearShown();
    EXPECT_FALSE(c.Conectar(false, suite::MotorAutomatico, texto, true, false));
    EXPECT_TRUE(dialogs::MessageService::instance().shown().isEmpty());
}

TEST_F(ConexionSqliteTest, AFileThatIsNoDatabaseIsRefused)
{
    const QString texto = testdb::scratchDir() + QStringLiteral("/no-es-base.db");
    QFile f(texto);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // SQLite does not read a file's header until the first access, so opening this text file would
    // seem to work. Conectar must look at the content to refuse it.
    f.write("[ANA]\r\nStyles=4\r\n");
    f.close();
    c.setBaseDatos(texto);
    QString sinTexto;
    EXPECT_FALSE(c.Conectar(false, suite::MotorAutomatico, sinTexto, true, false));
    EXPECT_FALSE(c.Conectado());
    EXPECT_TRUE(c.ErrorConexion().Description.contains(QStringLiteral("no es una base de datos SQLite")));

    c.setBaseDatos(QString());
    // A missing path is an error with a description too.
    EXPECT_FALSE(c.Conectar(false));
    EXPECT_FALSE(c.ErrorConexion().Description.isEmpty());
}

TEST_F(ConexionSqliteTest, TheLoginDialogAsksUntilItConnectsOrIsCancelled)
{
    c.setServidor(QString());
    c.setUsuario(QString());
    bool claveOculta = false;
    QString mensajeSegundo;
    // First attempt: a wrong file; the dialog comes back with the reason.
    guion::alAbrir<suite::DialogoConexion>([&](suite::DialogoConexion* d) {
        auto* clave = d->findChild<QLineEdit*>(QStringLiteral("txtClave"));
        // Only recorded here and checked after Conectar, like the second dialog's message.
        claveOculta = clave->echoMode() == QLineEdit::Password;
        d->findChild<QLineEdit*>(QStringLiteral("txtServidor"))->setText(QStringLiteral("sqlite"));
        d->findChild<QLineEdit*>(QStringLiteral("txtBaseDatos"))->setText(ruta + QStringLiteral(".mal"));
        d->findChild<QLineEdit*>(QStringLiteral("txtUsuario"))->setText(QStringLiteral("jose"));
        clave->setText(QStringLiteral("OtraClave99"));
        d->accept();
        // Queued from inside the first script, before the first dialog has finished closing, so it
        // is ready when Conectar fails and asks again.
        guion::alAbrir<suite::DialogoConexion>([&](suite::DialogoConexion* d2) {
            mensajeSegundo = d2->findChild<QLabel*>(QStringLiteral("lblMensaje"))->text();
            // Only the path is corrected. The user and password typed in the first dialog must
            // still be there, as the checks on Usuario and Clave show.
            d2->findChild<QLineEdit*>(QStringLiteral("txtBaseDatos"))->setText(ruta);
            d2->accept();
        });
    });
    QString texto;
    // The first argument makes Conectar ask with the dialog.
    ASSERT_TRUE(c.Conectar(true, suite::MotorAutomatico, texto, true, true));
    EXPECT_TRUE(claveOculta);
    EXPECT_TRUE(mensajeSegundo.contains(QStringLiteral(".mal")));
    // The dialog repeats the reason for the failure, which may name the file but not the password
    // just typed.
    EXPECT_FALSE(mensajeSegundo.contains(QStringLiteral("OtraClave99")));
    EXPECT_EQ(c.Usuario(), QStringLiteral("jose"));
    EXPECT_EQ(c.Clave(), QStringLiteral("OtraClave99"));
    EXPECT_TRUE(c.Conectado());
    EXPECT_TRUE(dialogs::MessageService::instance().shown().isEmpty());   // the reason went into the dialog

    // Cancelled: not connected, no error to report.
    guion::alAbrir<suite::DialogoConexion>([](suite::DialogoConexion* d) { d->reject(); });
    EXPECT_FALSE(c.Conectar(true, suite::MotorAutomatico, texto, true, true));
    // The connection opened above is gone: asking for a fresh one gives up the old one, even when
    // the user then cancels.
    EXPECT_FALSE(c.Conectado());
    // Cancelling is told from failing by this number: false with 0 means that the user gave up.
    EXPECT_EQ(c.ErrorConexion().Number, 0);
}

TEST_F(ConexionSqliteTest, EjecutarLeavesEngineErrorsInErrorsAndGoesOn)
{
    ASSERT_TRUE(c.Conectar(false));
    long filas = 0;
    // Three statements, one per line. The second repeats a key, since the stored code '1   '
    // equals '1' under the column's collation; it must fail without stopping the third. One row at
    // the start plus two inserted gives the 3 counted below.
    c.Ejecutar(QStringLiteral("INSERT INTO V_TA_Cajas VALUES ('2', 'CAJA 2')\r\n"
                              "INSERT INTO V_TA_Cajas VALUES ('1', 'REPETIDA')\r\n"
                              "INSERT INTO V_TA_Cajas VALUES ('3', 'CAJA 3')"),
               &filas);
    // A reference to the connection's own collection, so the later counts show what each call left
    // there.
    ado::Errors& errores = c.ConexionAdo().errors();
    ASSERT_EQ(errores.Count(), 1);
    EXPECT_EQ(errores.Item(0).NativeError, ado::NativeError::DuplicateKey);
    EXPECT_EQ(testdb::scalar(c.ConexionAdo(), QStringLiteral("SELECT COUNT(*) FROM V_TA_Cajas")).toInt(), 3);

    // The next call starts with no errors.
    c.Ejecutar(QStringLiteral("UPDATE V_TA_Cajas SET DESCRIPCION = 'X' WHERE IDCAJAS = '3'"), &filas);
    EXPECT_EQ(errores.Count(), 0);
    // The row with code 3 exists only because the batch went on after the duplicate.
    EXPECT_EQ(filas, 1);

    // A text that cannot be read at all is reported the same way, never thrown.
    EXPECT_NO_THROW(c.Ejecutar(QStringLiteral("UPDATE V_TA_Cajas SET DESCRIPCION = 'sin cerrar")));
    // The unclosed literal fails before any statement can run, and the caller still learns of it
    // here.
    EXPECT_GE(errores.Count(), 1);
    // Opening a recordset starts with no errors too.
    ado::Recordset rs;
    c.AbrirRecordset(QStringLiteral("SELECT * FROM V_TA_Cajas"), rs);
    EXPECT_EQ(errores.Count(), 0);
}

TEST_F(ConexionSqliteTest, ABatchTransactionIsEndedByALaterCommand)
{
    ASSERT_TRUE(c.Conectar(false));
    // The batch runner's form: lone carriage returns, the transaction left open.
    c.Ejecutar(QStringLiteral("BEGIN TRANSACTION \r\r\rINSERT INTO V_TA_Cajas VALUES ('5', 'CAJA 5')\r"
                              "INSERT INTO V_TA_Cajas VALUES ('1', 'REPETIDA')\r"));
    // The duplicate is recorded but does not end the transaction: code 5 is inserted and waits for
    // a decision.
    ASSERT_EQ(c.ConexionAdo().errors().Count(), 1);
    c.ConexionAdo().errors().Clear();
    c.Ejecutar(QStringLiteral("ROLLBACK TRANSACTION"));
    EXPECT_EQ(c.ConexionAdo().errors().Count(), 0);
    // Code 5 is gone, so the transaction stayed open between the two calls and was not committed
    // at the end of the first.
    EXPECT_EQ(testdb::scalar(c.ConexionAdo(), QStringLiteral("SELECT COUNT(*) FROM V_TA_Cajas WHERE IDCAJAS = '5'")).toInt(), 0);

    // The same form without an error, ended the other way, to show that COMMIT also reaches the
    // open transaction.
    c.Ejecutar(QStringLiteral("BEGIN TRANSACTION \r\r\rINSERT INTO V_TA_Cajas VALUES ('6', 'CAJA 6')\r"));
    c.Ejecutar(QStringLiteral("COMMIT TRANSACTION"));
    EXPECT_EQ(testdb::scalar(c.ConexionAdo(), QStringLiteral("SELECT COUNT(*) FROM V_TA_Cajas WHERE IDCAJAS = '6'")).toInt(), 1);
}

TEST_F(ConexionSqliteTest, BuscarClaveAndValorCampoBindTheValue)
{
    ASSERT_TRUE(c.Conectar(false));
    ado::Recordset rs;
    // The recordset is handed back open on the row found, so the caller has to close it.
    ASSERT_TRUE(c.BuscarClave(QStringLiteral("MA_CUENTAS"), QStringLiteral("O'NEIL"), QStringLiteral("CODIGO"), &rs));
    // Field names are matched without regard to case.
    EXPECT_EQ(rs.Fields(QStringLiteral("descripcion")).toString(), QStringLiteral("PROVEEDOR O'NEIL"));
    c.CerrarRecordset(rs);

    EXPECT_EQ(c.ValorCampo(QStringLiteral("MA_CUENTAS"), QStringLiteral("O'NEIL"), QStringLiteral("DESCRIPCION"),
                           QStringLiteral("CODIGO")).toString(),
              QStringLiteral("PROVEEDOR O'NEIL"));
    // Text that would change the statement if it were spliced finds nothing.
    EXPECT_FALSE(c.ExisteClave(QStringLiteral("MA_CUENTAS"), QStringLiteral("x' OR '1'='1"), QStringLiteral("CODIGO")));
    EXPECT_FALSE(c.ValorCampo(QStringLiteral("MA_CUENTAS"), QStringLiteral("' OR 1=1 --"), QStringLiteral("DESCRIPCION"),
                              QStringLiteral("CODIGO")).isValid());
    // A padded key finds the stored code; the extra condition is applied.
    EXPECT_TRUE(c.ExisteClave(QStringLiteral("MA_CUENTAS"), QStringLiteral("1101    "), QStringLiteral("CODIGO")));
    // The condition is added to the key comparison, so it comes without a leading AND. Table and
    // column names may be in lower case.
    EXPECT_TRUE(c.ExisteClave(QStringLiteral("ma_cuentas"), QStringLiteral("1101"), QStringLiteral("codigo"), ado::adBSTR,
                              QStringLiteral(" TITULO = 0")));
    // Code 1 exists, but it is a title account with TITULO 1, so the condition excludes it.
    EXPECT_FALSE(c.ExisteClave(QStringLiteral("MA_CUENTAS"), QStringLiteral("1"), QStringLiteral("CODIGO"), ado::adBSTR,
                               QStringLiteral("TITULO = 0")));
    // No row: an empty value that reads as an empty text; a NULL column: a null value.
    const QVariant nada = c.ValorCampo(QStringLiteral("MA_CUENTAS"), QStringLiteral("9999"), QStringLiteral("DESCRIPCION"),
                                       QStringLiteral("CODIGO"));
    // An invalid value means that there is no such row.
    EXPECT_FALSE(nada.isValid());
    EXPECT_EQ(nada.toString(), QString());
    const QVariant nulo = c.ValorCampo(QStringLiteral("MA_CUENTAS"), QStringLiteral("1102"), QStringLiteral("MEDIODEPAGO"),
                                       QStringLiteral("CODIGO"));
    // isNull is also true for an invalid value, so a caller that must tell a missing row from an
    // empty column has to ask isValid.
    EXPECT_TRUE(nulo.isNull());
    // Other kinds bind a number: the text's leading number, or the amount.
    EXPECT_EQ(c.ValorCampo(QStringLiteral("MA_CUENTAS"), QStringLiteral("1abc"), QStringLiteral("CODIGO"),
                           QStringLiteral("TITULO"), ado::adInteger).toString(),
              QStringLiteral("1"));
    // The amount is bound as the number 1 and matches TITULO of account 1, the one row the
    // condition allows.
    EXPECT_TRUE(c.ExisteClave(QStringLiteral("MA_CUENTAS"), QVariant::fromValue(base::Currency::fromUnits(1)),
                              QStringLiteral("TITULO"), ado::adInteger, QStringLiteral("CODIGO = '1'")));
    // TITULO holds 0 or 1, so 2 finds nothing.
    EXPECT_FALSE(c.ExisteClave(QStringLiteral("MA_CUENTAS"), QStringLiteral("2"), QStringLiteral("TITULO"), ado::adDouble));
    // Names are checked before anything runs.
    EXPECT_THROW(c.ExisteClave(QStringLiteral("MA_CUENTAS WHERE 1=1; --"), QStringLiteral("1"), QStringLiteral("CODIGO")),
                 base::RuntimeError);
    // An asterisk is valid in a SELECT but is not a column name, so it is refused.
    EXPECT_THROW(c.ValorCampo(QStringLiteral("MA_CUENTAS"), QStringLiteral("1"), QStringLiteral("*"), QStringLiteral("CODIGO")),
                 base::RuntimeError);
}

TEST_F(ConexionSqliteTest, BuscarClaveCanHandBackAnUpdatableRow)
{
    ASSERT_TRUE(c.Conectar(false));
    ado::Recordset rs;
    // The final false asks for a recordset that can be changed; the cash register and reason
    // lookups pass true there.
    ASSERT_TRUE(c.BuscarClave(QStringLiteral("MA_CUENTAS"), QStringLiteral("2101"), QStringLiteral("CODIGO"), &rs,
                              ado::adBSTR, QString(), false));
    rs.Fields(QStringLiteral("DESCRIPCION")).setValue(QStringLiteral("ACREEDORES"));
    // setValue changes the row in the recordset; Update sends it to the database.
    rs.Update();
    c.CerrarRecordset(rs);
    // Reads the value with a new query, so it comes from the table and not from the recordset that
    // was edited.
    EXPECT_EQ(c.ValorCampo(QStringLiteral("MA_CUENTAS"), QStringLiteral("2101"), QStringLiteral("DESCRIPCION"),
                           QStringLiteral("CODIGO")).toString(),
              QStringLiteral("ACREEDORES"));
}

TEST_F(ConexionSqliteTest, AbrirRecordsetReplacesAnOpenRecordset)
{
    ASSERT_TRUE(c.Conectar(false));
    ado::Recordset rs;
    // The with(nolock) hint is SQL Server syntax, which SQLite would refuse, so it must be removed
    // before the statement runs.
    c.AbrirRecordset(QStringLiteral("SELECT CODIGO FROM MA_CUENTAS with(nolock) WHERE CODIGO = '1101'"), rs, nullptr, 0, 1,
                     true, true);
    ASSERT_FALSE(rs.Bof());
    EXPECT_EQ(rs.Fields(QStringLiteral("CODIGO")).toString(), QStringLiteral("1101"));
    // rs is still open on 1101. AbrirRecordset must close it first and leave nothing of the old
    // row behind.
    c.AbrirRecordset(QStringLiteral("SELECT CODIGO FROM MA_CUENTAS WHERE CODIGO = 'NO'"), rs, &c.ConexionAdo());
    // Bof and Eof both true is how ADO marks a result without rows.
    EXPECT_TRUE(rs.Bof());
    EXPECT_TRUE(rs.Eof());
    EXPECT_THROW(c.AbrirRecordset(QStringLiteral("SELECT * FROM NO_EXISTE"), rs), base::RuntimeError);
    c.CerrarRecordset(rs);
    // Closing twice does no harm, so callers may close without asking.
    c.CerrarRecordset(rs);
}

TEST_F(ConexionSqliteTest, AdminTablesLiveInTheSameFileByDefault)
{
    ASSERT_TRUE(c.Conectar(false));
    // Without an administrative file, the @Admin_ prefix leads to the table of the same name in
    // the main file. The key 1 finds the stored '1   '.
    EXPECT_EQ(c.ValorCampo(QStringLiteral("@Admin_V_TA_Cajas"), QStringLiteral("1"), QStringLiteral("Descripcion"),
                           QStringLiteral("IdCajas")).toString(),
              QStringLiteral("CAJA PRINCIPAL"));
    ado::Recordset rs;
    // The prefix is also replaced inside a whole statement, not just in a table name passed on its
    // own.
    c.AbrirRecordset(QStringLiteral("SELECT DESCRIPCION FROM @ADMIN_V_TA_Cajas with(nolock)"), rs);
    ASSERT_FALSE(rs.Eof());
    EXPECT_EQ(rs.Fields(0).toString(), QStringLiteral("CAJA PRINCIPAL"));
}

TEST_F(ConexionSqliteTest, AdminTablesCanLiveInTheirOwnFile)
{
    // The table has the same name and key as in the main file but another description, so the text
    // returned tells which file was read.
    const QString admin = testdb::sqliteFile(QStringLiteral(
        "CREATE TABLE V_TA_Cajas (IDCAJAS VARCHAR(4) COLLATE CIRT PRIMARY KEY, DESCRIPCION VARCHAR(50) COLLATE CIRT);\n"
        "INSERT INTO V_TA_Cajas VALUES ('1', 'CAJA ADMINISTRATIVA');"), QStringLiteral("admin.db"));
    // Set before Conectar, which takes its options from the properties.
    c.setBaseDatosAdministrativa(admin);
    ASSERT_TRUE(c.Conectar(false)) << c.ErrorConexion().Description.toStdString();
    EXPECT_EQ(c.ValorCampo(QStringLiteral("@ADMIN_V_TA_Cajas"), QStringLiteral("1"), QStringLiteral("DESCRIPCION"),
                           QStringLiteral("IDCAJAS")).toString(),
              QStringLiteral("CAJA ADMINISTRATIVA"));
    // The plain name is still the main database's table.
    EXPECT_EQ(c.ValorCampo(QStringLiteral("V_TA_Cajas"), QStringLiteral("1"), QStringLiteral("DESCRIPCION"),
                           QStringLiteral("IDCAJAS")).toString(),
              QStringLiteral("CAJA PRINCIPAL"));

    // A missing administrative file is a clear error too.
    ConexionBaseDatos otra;
    // A second object, because c is already connected to both files.
    otra.setServidor(QStringLiteral("sqlite"));
    otra.setBaseDatos(ruta);
    otra.setBaseDatosAdministrativa(QStringLiteral("no-esta.db"));
    QString sinTexto;
    EXPECT_FALSE(otra.Conectar(false, suite::MotorAutomatico, sinTexto, true, false));
    EXPECT_TRUE(otra.ErrorConexion().Description.contains(QStringLiteral("no-esta.db")));
}

// The program's own calls, on the program's schema.
TEST(ConexionEsquema, TheReasonAndCashRegisterLookupsAsThePartsCallThem)
{
    ConexionBaseDatos c;
    c.setServidor(QStringLiteral("sqlite"));
    c.setBaseDatos(testdb::freshDatabaseFile());
    ASSERT_TRUE(c.Conectar(false)) << c.ErrorConexion().Description.toStdString();
    // One batch with a reason enabled for NCPE, one enabled for something else and a cash
    // register.
    c.Ejecutar(QStringLiteral("INSERT INTO V_TA_MOTIVOCPRA (IDMOTIVOCPRA, DESCRIPCION, HABILITADOPARA) VALUES ('1', 'PRECIO', 'NCPE')\r\n"
                              "INSERT INTO V_TA_MOTIVOCPRA (IDMOTIVOCPRA, DESCRIPCION, HABILITADOPARA) VALUES ('2', 'FLETE', 'NDPE')\r\n"
                              "INSERT INTO V_TA_Cajas (IDCAJAS, DESCRIPCION) VALUES ('3', 'CAJA TRES')"));
    // Ejecutar does not throw on a failed insert, so the collection has to be looked at. The text
    // with Item(0) is evaluated only when the check fails, when there is an error to show.
    ASSERT_EQ(c.ConexionAdo().errors().Count(), 0) << c.ConexionAdo().errors().Item(0).Description.toStdString();

    suite::FuncionesComunes u;
    // Builds the lookup as the program does: the typed code goes in as the bound key and again,
    // padded to 4 characters and quoted, in the condition. CHARINDEX looks for the column's value
    // inside 'NCPE', so NCPE gives 1 and passes, while NDPE gives 0 and is left out. An empty text
    // means that nothing was found.
    const auto motivo = [&](const QString& tecleado) {
        ado::Recordset rs;
        const QString condicion = QStringLiteral("IDMOTIVOCPRA = ") + u.TextoParaSQL(u.RellenarCodigo(tecleado, 4))
            + QStringLiteral(" AND  CHARINDEX(HABILITADOPARA,'NCPE',1)>0");
        const bool hay = c.BuscarClave(QStringLiteral("V_TA_MOTIVOCPRA"), tecleado, QStringLiteral("IDMOTIVOCPRA"), &rs,
                                       ado::adBSTR, condicion, true);
        return hay ? rs.Fields(QStringLiteral("Descripcion")).toString() : QString();
    };
    EXPECT_EQ(motivo(QStringLiteral("1")), QStringLiteral("PRECIO"));
    EXPECT_EQ(motivo(QStringLiteral("2")), QString());   // not enabled for NCPE
    EXPECT_EQ(motivo(QStringLiteral("9")), QString());

    // The inserted row is found through the prefixed name, with the column names in another case.
    EXPECT_EQ(c.ValorCampo(QStringLiteral("@Admin_V_TA_Cajas"), QStringLiteral("3"), QStringLiteral("Descripcion"),
                           QStringLiteral("IdCajas"), ado::adBSTR, QString(), true, true).toString(),
              QStringLiteral("CAJA TRES"));
}

TEST(Instancias, CreatedOnFirstUseAndReleased)
{
    suite::ConexionBaseDatos* primera = &suite::Conexion();
    // Comparing addresses shows that repeated calls return the same object.
    EXPECT_EQ(&suite::Conexion(), primera);
    EXPECT_NE(&suite::ConexionEstadisticas(), primera);
    EXPECT_EQ(&suite::Utilidades(), &suite::Utilidades());
    // Marks the present instance, so that the next one can be told from it.
    suite::Conexion().setServidor(QStringLiteral("SRV"));
    // From here on primera points to a released object and must not be used.
    suite::LiberarConexion();
    EXPECT_EQ(suite::Conexion().Servidor(), QString());   // a new, unconnected instance
    EXPECT_FALSE(suite::Conexion().Conectado());
    suite::Consultas().setCampoClave(QStringLiteral("codigo"));
    suite::LiberarInstancias();
    // LiberarInstancias covers the lookup too: its key field is empty again.
    EXPECT_EQ(suite::Consultas().CampoClave(), QString());
}

// A program that returns without releasing its open connections ends cleanly,
// and what it wrote is kept.
TEST(Instancias, AProgramThatReturnsWithoutReleasingThemEndsWithoutACrash)
{
    // The other program writes here, one row per run.
    const QString base = testdb::sqliteFile(QStringLiteral("CREATE TABLE SALIDAS (QUIEN TEXT);"), QStringLiteral("salidas.db"));
    // The shared objects have to survive the end of the program both with and without a Qt
    // application object.
    for (const char* modo : {"con-aplicacion", "sin-aplicacion"}) {
        SCOPED_TRACE(modo);
        QProcess p;
        // Passes on what the other program writes to its error output, so a crash there can be
        // seen in the test's own log.
        p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        // A separate process is needed, because the fault would appear after main returns and
        // would take this test program down with it.
        p.start(QStringLiteral(LUPARIO_SALIDA_TEMPRANA), {base, QString::fromLatin1(modo)});
        ASSERT_TRUE(p.waitForFinished(60000));
        // A crash is reported through the exit status; the exit code below means something only
        // after a normal exit.
        EXPECT_EQ(p.exitStatus(), QProcess::NormalExit) << "crashed at exit";
        EXPECT_EQ(p.exitCode(), 0);
    }
    // A plain connection, independent of the shared ones, reads what the two runs left behind.
    ado::Connection lector;
    ado::ConnectionOptions o;
    o.database = base;
    lector.Open(o);
    // Both names, once each and in the order of the runs: a lost or repeated write would change
    // the text.
    EXPECT_EQ(testdb::scalar(lector, QStringLiteral("SELECT GROUP_CONCAT(QUIEN, ' ') FROM SALIDAS")).toString(),
              QStringLiteral("con-aplicacion sin-aplicacion"));
}

} // namespace
