// The ODBC back end. SQLite's ODBC driver stands in for SQL Server, so the
// connection text, the driver's cursors, bound values, transactions, errors and
// identities all run the ODBC code; each case is run on the embedded engine too
// and both must answer the same. The real FreeTDS driver logs in to a small
// server on 127.0.0.1 that refuses it, to show what reaches a server.
#include "platform/ado/Ado.h"

#include "support/ImprimirQString.h"
#include "support/ServidorTds.h"
#include "support/TestDb.h"

#include <QFile>
#include <QSqlDatabase>
#include <QUuid>

#include <gtest/gtest.h>

#include <functional>

namespace {

using namespace ado;

const QString kEsquema = QStringLiteral(R"(
    CREATE TABLE CAB (ID INTEGER PRIMARY KEY, CODIGO VARCHAR(6) COLLATE CIRT NOT NULL UNIQUE, NOMBRE VARCHAR(40) COLLATE CIRT,
                      FECHA DATETIME, IMPORTE MONEY, ACTIVO BIT DEFAULT 1);
    CREATE TABLE LIN (ID INTEGER PRIMARY KEY AUTOINCREMENT, CAB INTEGER NOT NULL REFERENCES CAB (ID),
                      TEXTO VARCHAR(20) COLLATE CIRT, IMPORTE MONEY);
    INSERT INTO CAB VALUES (1, 'A1', 'Ñandú Sur', '2024-03-15 00:00:00', 10.5, 1),
                           (2, 'b2', 'Bruno', '2024-01-02 10:30:00', 0, 0),
                           (3, 'C3', NULL, NULL, 7, 1);
    INSERT INTO LIN (CAB, TEXTO, IMPORTE) VALUES (1, 'uno', 4.25), (1, 'dos', 6.25), (3, 'tres', 7);
)");

QString archivoNuevo()
{
    const QString ruta = testdb::scratchDir() + QLatin1Char('/') + QUuid::createUuid().toString(QUuid::Id128) + QStringLiteral(".db");
    Connection c;
    ConnectionOptions o;
    o.database = ruta;
    o.createIfMissing = true;
    c.Open(o);
    c.ExecuteNative(kEsquema);
    return ruta;
}

// The kind of a value as the program's code tells it apart. The embedded engine
// types an expression's value row by row, the stand-in's driver by its first
// row, so numbers and texts are one kind here; their shown text tells them apart.
QString clase(const QVariant& v)
{
    if (v.isNull() || !v.isValid()) { return QStringLiteral("nulo"); }
    switch (v.metaType().id()) {
    case QMetaType::QDate: return QStringLiteral("día");
    case QMetaType::QDateTime: return QStringLiteral("fecha");
    case QMetaType::Bool: return QStringLiteral("lógico");
    default: return QStringLiteral("valor");
    }
}

// A row as text, each value with its kind, so both engines must agree on both.
QString fila(const Recordset& rs)
{
    QStringList v;
    for (int i = 0; i < rs.FieldCount(); ++i) {
        const Field f = rs.Fields(i);
        v << QStringLiteral("%1=%2:%3").arg(f.Name().toUpper(), clase(f.Value()), f.toString());
    }
    return v.join(QLatin1Char('|'));
}

QStringList filas(Recordset rs)
{
    QStringList out;
    for (; rs.IsOpen() && !rs.Eof(); rs.MoveNext()) { out << fila(rs); }
    return out;
}

class Odbc : public ::testing::Test {
protected:
    void SetUp() override
    {
        archivoEmbebido = archivoNuevo();
        archivoOdbc = archivoNuevo();
        ConnectionOptions o;
        o.database = archivoEmbebido;
        embebida.Open(o);
        odbc.Open(testdb::opcionesOdbc(archivoOdbc));
    }

    // Runs f on both engines; what each returns must be the same.
    void igual(const std::function<QStringList(Connection&)>& f)
    {
        const QStringList a = f(embebida);
        const QStringList b = f(odbc);
        EXPECT_FALSE(a.isEmpty());
        EXPECT_EQ(a, b) << "embedded:\n" << a.join(QLatin1Char('\n')).toStdString() << "\nODBC:\n" << b.join(QLatin1Char('\n')).toStdString();
    }

    static QStringList errores(const Connection& c)
    {
        QStringList out;
        for (const Error& e : c.errors()) { out << QString::number(e.NativeError); }
        return out;
    }

    // Rows of a table read by a connection of its own (what was written).
    static QStringList guardado(const QString& archivo, const QString& sql)
    {
        Connection c;
        ConnectionOptions o;
        o.database = archivo;
        c.Open(o);
        return filas(c.OpenRecordset(sql, adOpenStatic));
    }

    testdb::ConOdbcSuplente suplente;
    QString archivoEmbebido;
    QString archivoOdbc;
    Connection embebida;
    Connection odbc;
};

TEST_F(Odbc, OpensThroughTheOdbcDriverAsAnSqlServerConnection)
{
    EXPECT_EQ(odbc.engine(), Engine::SqlServer);
    EXPECT_EQ(odbc.database().driverName(), QStringLiteral("QODBC"));
    EXPECT_EQ(odbc.sqliteHandle(), nullptr);
    EXPECT_FALSE(odbc.ConnectionString().contains(QStringLiteral("Zz9-secreto")));

    // The stand-in makes no file: a database that is not there is a failed connection.
    Connection otra;
    try {
        otra.Open(testdb::opcionesOdbc(testdb::scratchDir() + QStringLiteral("/no-esta.db")));
        FAIL() << "opened a database that does not exist";
    } catch (const base::RuntimeError& e) {
        EXPECT_TRUE(e.err().Description.startsWith(QStringLiteral("No se pudo conectar con 127.0.0.1/"))) << e.err().Description.toStdString();
        EXPECT_FALSE(e.err().Description.contains(QStringLiteral("Zz9-secreto")));
    }
    EXPECT_FALSE(QFile::exists(testdb::scratchDir() + QStringLiteral("/no-esta.db")));
}

// The program's texts, translated as for the embedded engine, give the same typed rows.
TEST_F(Odbc, ProgramTextsGiveTheSameTypedRowsOnEveryCursorType)
{
    const char* textos[] = {
        "SELECT * FROM CAB with(nolock) ORDER BY ID",
        "SELECT TOP 2 CODIGO, isnull(NOMBRE, '-') AS N, LEN(NOMBRE) L, CHARINDEX('u', NOMBRE) P FROM CAB ORDER BY ID DESC",
        "SELECT Total = SUM(L.IMPORTE), C.CODIGO + ' ' + C.NOMBRE AS T FROM CAB C, LIN L WHERE L.CAB = C.ID GROUP BY C.CODIGO, C.NOMBRE",
        "SELECT CONVERT(varchar, FECHA, 103) F, MAX(FECHA) M FROM CAB WHERE FECHA >= '01/03/2024' GROUP BY FECHA",
        "SELECT ID FROM CAB WHERE CODIGO = 'B2  ' OR NOMBRE LIKE 'ñan%'",
        "SELECT COUNT(*) N, SUM(IMPORTE) S FROM LIN WHERE TEXTO IN ('UNO', 'dos')",
    };
    for (const char* t : textos) {
        SCOPED_TRACE(t);
        for (CursorType tipo : {adOpenForwardOnly, adOpenStatic, adOpenKeyset}) {
            igual([&](Connection& c) { return filas(c.OpenRecordset(QString::fromUtf8(t), tipo)); });
        }
    }
    // A scrollable recordset moves both ways; a streaming one can start again.
    igual([](Connection& c) {
        Recordset rs = c.OpenRecordset(QStringLiteral("SELECT ID, NOMBRE FROM CAB ORDER BY ID"), adOpenStatic);
        QStringList v;
        rs.MoveLast();
        v << fila(rs);
        rs.MovePrevious();
        v << fila(rs) << QString::number(rs.RecordCount());
        Recordset s = c.OpenRecordset(QStringLiteral("SELECT ID FROM CAB ORDER BY ID"));
        s.MoveNext();
        s.MoveFirst();
        v << fila(s);
        return v;
    });
}

// A streaming recordset stays whole while the connection runs other statements:
// SQL Server sends one statement's rows at a time on a connection.
TEST_F(Odbc, AStreamingRecordsetSurvivesOtherStatementsOnItsConnection)
{
    igual([](Connection& c) {
        QStringList v;
        Recordset rs = c.OpenRecordset(QStringLiteral("SELECT ID, CODIGO FROM CAB ORDER BY ID"));
        v << fila(rs);
        c.Execute(QStringLiteral("UPDATE CAB SET NOMBRE = 'x' WHERE ID = 3"));
        v << filas(c.OpenRecordset(QStringLiteral("SELECT NOMBRE FROM CAB WHERE ID = 3")));
        v << fila(rs);
        for (rs.MoveNext(); !rs.Eof(); rs.MoveNext()) { v << fila(rs); }
        return v;
    });
}

TEST_F(Odbc, BoundValuesKeepQuotesNullsDatesAndAmounts)
{
    const QVariantList valores[] = {
        {9, QStringLiteral("Q'9"), QStringLiteral("O'Brien; \"x\""), QDate(2024, 2, 29), QVariant::fromValue(base::Currency::fromVariant(QStringLiteral("1234.5678")))},
        {10, QStringLiteral("N10"), QVariant(), QVariant(), QVariant()},
        {11, QStringLiteral("D11"), QStringLiteral("día"), QDateTime(QDate(2023, 12, 31), QTime(23, 59, 58)), 0.1},
        // A text that was never set is an empty text, not NULL, as a quoted literal would be.
        {12, QStringLiteral("E12"), QString(), QVariant(), QVariant()},
    };
    igual([&](Connection& c) {
        for (const QVariantList& v : valores) {
            c.ExecuteBound(QStringLiteral("INSERT INTO CAB (ID, CODIGO, NOMBRE, FECHA, IMPORTE) VALUES (?, ?, ?, ?, ?)"), v);
        }
        QStringList out = filas(c.OpenRecordset(QStringLiteral("SELECT * FROM CAB WHERE ID >= 9 ORDER BY ID")));
        out << filas(c.OpenRecordset(QStringLiteral("SELECT CODIGO FROM CAB WHERE NOMBRE = ? AND FECHA = ?"),
                                     {QStringLiteral("O'Brien; \"x\""), QDate(2024, 2, 29)}));
        out << filas(c.OpenRecordset(QStringLiteral("SELECT CODIGO FROM CAB WHERE NOMBRE >= ? ORDER BY ID"), {QString()}));
        return out;
    });
}

// The text with each "?" replaced by its value written in, as a program would write it.
QString conValoresEscritos(const QString& texto, const QVariantList& valores)
{
    QString out;
    qsizetype i = 0;
    for (const QChar c : texto) {
        if (c != QLatin1Char('?')) {
            out += c;
            continue;
        }
        const QVariant& v = valores.at(i++);
        out += v.metaType().id() == QMetaType::QString ? QuoteText(v.toString()) : v.toString();
    }
    return out;
}

// A bound value reads as the same value written in, wherever the statement holds it.
TEST_F(Odbc, BoundValuesGiveTheRowsOfTheValuesWrittenInEverywhereInAStatement)
{
    struct Caso {
        const char* donde;
        const char* texto;
        QVariantList valores;
    };
    const Caso casos[] = {
        {"select list", "SELECT ID, ? AS X, ? + IMPORTE AS Y, ? + ' ' + CODIGO AS Z FROM CAB ORDER BY ID",
         {QStringLiteral("etiqueta"), 2, QStringLiteral("cód")}},
        {"CASE in SUM, COUNT and MAX",
         "SELECT SUM(CASE WHEN CAB = ? THEN IMPORTE ELSE 0 END) S, COUNT(CASE WHEN TEXTO = ? THEN 1 END) N, "
         "MAX(CASE WHEN IMPORTE > ? THEN TEXTO END) M FROM LIN",
         {1, QStringLiteral("UNO"), 5}},
        {"simple CASE", "SELECT ID, CASE CODIGO WHEN ? THEN ? ELSE ? END AS C FROM CAB ORDER BY ID",
         {QStringLiteral("B2"), QStringLiteral("sí"), QStringLiteral("no")}},
        {"CASE in WHERE", "SELECT ID FROM CAB WHERE CASE WHEN IMPORTE > ? THEN ? ELSE ? END = ? ORDER BY ID", {5, 1, 0, 1}},
        {"function arguments",
         "SELECT SUBSTRING(NOMBRE, ?, ?) A, isnull(NOMBRE, ?) B, CHARINDEX(?, NOMBRE) C, LEN(?) D, DATEADD(day, ?, FECHA) E "
         "FROM CAB ORDER BY ID",
         {2, 3, QStringLiteral("-"), QStringLiteral("u"), QStringLiteral("abc "), 1}},
        {"HAVING", "SELECT CAB, SUM(IMPORTE) S FROM LIN GROUP BY CAB HAVING SUM(IMPORTE) > ? AND COUNT(*) < ? ORDER BY CAB", {8, 3}},
        {"ORDER BY CASE", "SELECT CODIGO FROM CAB ORDER BY CASE WHEN CODIGO = ? THEN 0 ELSE 1 END, ID", {QStringLiteral("c3")}},
        {"subquery, IN, BETWEEN and LIKE",
         "SELECT ID, (SELECT COUNT(*) FROM LIN WHERE LIN.CAB = CAB.ID AND IMPORTE > ?) N FROM CAB "
         "WHERE ID IN (?, ?) OR IMPORTE BETWEEN ? AND ? OR NOMBRE LIKE ? ORDER BY ID",
         {5, 1, 2, 6, 8, QStringLiteral("bru%")}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.donde);
        const QString conSignos = QString::fromUtf8(c.texto);
        const QString escrito = conValoresEscritos(conSignos, c.valores);
        igual([&](Connection& con) {
            QStringList conValores;
            try {
                conValores = filas(con.OpenRecordset(conSignos, c.valores));
            } catch (const base::RuntimeError& e) {
                ADD_FAILURE() << e.err().Description.toStdString();
            }
            const QStringList esperadas = filas(con.OpenRecordset(escrito));
            EXPECT_EQ(conValores.join(QLatin1Char('\n')).toStdString(), esperadas.join(QLatin1Char('\n')).toStdString())
                << escrito.toStdString();
            return conValores;
        });
    }
}

// Batches open a transaction that lives across calls; errors carry SQL Server's numbers.
TEST_F(Odbc, BatchTransactionsAcrossCallsWithSqlServerErrorNumbers)
{
    igual([](Connection& c) {
        QStringList v;
        c.Execute(QStringLiteral("BEGIN TRANSACTION\nINSERT INTO CAB (ID, CODIGO) VALUES (20, 'T20')"));
        c.Execute(QStringLiteral("INSERT INTO CAB (ID, CODIGO) VALUES (21, 'a1')\nINSERT INTO LIN (CAB, TEXTO) VALUES (99, 'huérfana')\n"
                                 "INSERT INTO LIN (CAB, TEXTO) VALUES (20, 'ok')"));
        v << errores(c);
        v << QString::number(c.TransactionLevel());
        c.Execute(QStringLiteral("ROLLBACK TRANSACTION"));
        v << filas(c.OpenRecordset(QStringLiteral("SELECT COUNT(*) FROM CAB WHERE ID >= 20")));
        c.Execute(QStringLiteral("BEGIN TRANSACTION\nINSERT INTO CAB (ID, CODIGO) VALUES (22, 'T22')"));
        c.Execute(QStringLiteral("INSERT INTO LIN (CAB, TEXTO) VALUES (22, 'l22')\nCOMMIT TRANSACTION"));
        v << errores(c);
        v << filas(c.OpenRecordset(QStringLiteral("SELECT C.CODIGO, L.TEXTO FROM CAB C JOIN LIN L ON L.CAB = C.ID WHERE C.ID = 22")));
        return v;
    });
    EXPECT_EQ(guardado(archivoOdbc, QStringLiteral("SELECT CODIGO FROM CAB WHERE ID >= 20")), QStringList{QStringLiteral("CODIGO=valor:T22")});
}

TEST_F(Odbc, ErrorsAreSqlServersDuplicateKeyAndBrokenReference)
{
    for (Connection* c : {&embebida, &odbc}) {
        c->Execute(QStringLiteral("INSERT INTO CAB (ID, CODIGO) VALUES (1, 'X')\nINSERT INTO LIN (CAB) VALUES (77)"));
        ASSERT_EQ(c->errors().Count(), 2);
        EXPECT_EQ(c->errors()[0].NativeError, NativeError::DuplicateKey);
        EXPECT_EQ(c->errors()[1].NativeError, NativeError::Constraint);
        EXPECT_EQ(c->errors()[1].Statement, QStringLiteral("INSERT INTO LIN (CAB) VALUES (77)"));
        EXPECT_THROW(c->ExecuteBound(QStringLiteral("INSERT INTO CAB (ID, CODIGO) VALUES (?, ?)"), {2, QStringLiteral("z")}), base::RuntimeError);
        EXPECT_EQ(c->errors()[0].NativeError, NativeError::DuplicateKey);
    }
}

TEST_F(Odbc, IdentityOfTheLastInsertedRow)
{
    igual([](Connection& c) {
        c.Execute(QStringLiteral("INSERT INTO LIN (CAB, TEXTO) VALUES (2, 'nueva')"));
        const QString id = c.lastInsertId().toString();
        QStringList v{id};
        v << filas(c.OpenRecordset(QStringLiteral("SELECT @@IDENTITY AS ID")));
        v << filas(c.OpenRecordset(QStringLiteral("SELECT TEXTO FROM LIN WHERE ID = ") + id));
        return v;
    });
}

TEST_F(Odbc, UpdatableRecordsetsAddAndChangeRows)
{
    igual([](Connection& c) {
        Recordset rs = c.OpenRecordset(QStringLiteral("SELECT ID, CODIGO, NOMBRE, FECHA, IMPORTE FROM CAB WHERE ID = 2"), adOpenKeyset,
                                       adLockOptimistic);
        rs.Fields(QStringLiteral("NOMBRE")) = QStringLiteral("Bruna");
        rs.Fields(QStringLiteral("FECHA")) = QStringLiteral("05/06/2024");
        rs.Update();
        rs.AddNew();
        rs.Fields(QStringLiteral("ID")) = 30;
        rs.Fields(QStringLiteral("CODIGO")) = QStringLiteral("N30");
        rs.Fields(QStringLiteral("IMPORTE")) = QVariant::fromValue(base::Currency::fromVariant(QStringLiteral("2.5")));
        rs.Update();
        // A log opened with TOP to add one row, as the send log is.
        Recordset registro = c.OpenRecordset(QStringLiteral("select top 1 * from LIN"), adOpenDynamic, adLockOptimistic);
        registro.AddNew();
        registro.Fields(QStringLiteral("CAB")) = 30;
        registro.Fields(QStringLiteral("TEXTO")) = QString();
        registro.Update();
        QStringList v = filas(c.OpenRecordset(QStringLiteral("SELECT * FROM CAB WHERE ID IN (2, 30) ORDER BY ID")));
        v << filas(c.OpenRecordset(QStringLiteral("SELECT CAB, TEXTO FROM LIN WHERE CAB = 30")));
        return v;
    });
}

TEST_F(Odbc, ClosingWithAnOpenTransactionWritesNothing)
{
    odbc.Execute(QStringLiteral("BEGIN TRANSACTION\nDELETE FROM LIN\nUPDATE CAB SET NOMBRE = 'perdido'"));
    EXPECT_TRUE(odbc.errors().isEmpty());
    odbc.Close();
    EXPECT_EQ(guardado(archivoOdbc, QStringLiteral("SELECT COUNT(*) N FROM LIN")), QStringList{QStringLiteral("N=valor:3")});
    EXPECT_EQ(guardado(archivoOdbc, QStringLiteral("SELECT COUNT(*) N FROM CAB WHERE NOMBRE = 'perdido'")),
              QStringList{QStringLiteral("N=valor:0")});
}

TEST_F(Odbc, EveryStatementHandedInIsRecordedBeforeTranslation)
{
    QStringList record;
    setStatementRecorder([&](const QString& s) { record << s; });
    odbc.Execute(QStringLiteral("BEGIN TRANSACTION\nUPDATE CAB SET NOMBRE = isnull(NOMBRE, '') + '.' WHERE ID = 3\nCOMMIT TRANSACTION"));
    odbc.OpenRecordset(QStringLiteral("SELECT TOP 1 ID FROM CAB with(nolock)"));
    odbc.ExecuteBound(QStringLiteral("DELETE LIN WHERE CAB = ?"), {3});
    setStatementRecorder({});
    odbc.Execute(QStringLiteral("SELECT 1"));
    EXPECT_EQ(record, (QStringList{QStringLiteral("BEGIN TRANSACTION"), QStringLiteral("UPDATE CAB SET NOMBRE = isnull(NOMBRE, '') + '.' WHERE ID = 3"),
                                   QStringLiteral("COMMIT TRANSACTION"), QStringLiteral("SELECT TOP 1 ID FROM CAB with(nolock)"),
                                   QStringLiteral("DELETE LIN WHERE CAB = ?")}));
}

// A server's bit and date columns keep their kinds, as the ODBC driver
// describes them: by its values alone a bit would be an integer. SQLite's ODBC driver serves as a plain driver here, without the
// stand-in's schema.
TEST(OdbcDriver, ColumnsTakeTheKindTheDriverGivesThem)
{
    if (testdb::conOdbc()) { GTEST_SKIP() << "the stand-in is on for the whole binary"; }
    const QString ruta = testdb::sqliteFile(QStringLiteral("CREATE TABLE T (N INTEGER, B BIT, F DATETIME, X DATE, V VARCHAR(10));"
                                                          "INSERT INTO T VALUES (1, 1, '2024-03-15 10:30:00', '2024-03-15', 'uno');"),
                                           QStringLiteral("tipos.db"));
    ConnectionOptions o = testdb::opcionesOdbc(ruta);
    o.odbcDriver = QStringLiteral("SQLite3");
    Connection c;
    c.Open(o);
    Recordset rs = c.OpenRecordset(QStringLiteral("SELECT N, B, F, X, V FROM T"));
    ASSERT_FALSE(rs.Eof());
    const std::pair<const char*, DataType> casos[] = {
        {"N", adInteger}, {"B", adBoolean}, {"F", adDBTimeStamp}, {"X", adDBDate}, {"V", adVarChar},
    };
    for (const auto& [columna, tipo] : casos) {
        EXPECT_EQ(rs.Fields(QString::fromLatin1(columna)).Type(), tipo) << columna;
    }
}

// The real FreeTDS driver: what the connection text carries reaches the server
// intact, however many separators the values hold, and the server's refusal
// comes back without the password.
TEST(OdbcFreeTds, BracedValuesReachTheServerAndItsRefusalComesBack)
{
    testtds::ServidorTds servidor(testtds::Rechazo{18456, QStringLiteral("Login failed for user 'ana;x'.")});
    ConnectionOptions o;
    o.engine = Engine::SqlServer;
    o.server = QStringLiteral("127.0.0.1");
    o.port = servidor.puerto();
    o.database = QStringLiteral("EMP;RESA={1}");
    o.user = QStringLiteral("ana;x");
    o.password = QStringLiteral("p;w}=1 }");
    Connection c;
    try {
        c.Open(o);
        FAIL() << "the server refuses every login";
    } catch (const base::RuntimeError& e) {
        const QString m = e.err().Description;
        EXPECT_TRUE(m.contains(QStringLiteral("Login failed for user 'ana;x'."))) << m.toStdString();
        EXPECT_FALSE(m.contains(QStringLiteral("p;w}=1 }"))) << m.toStdString();
    }
    const testtds::Login l = servidor.ultimoLogin();
    EXPECT_EQ(l.usuario, QStringLiteral("ana;x"));
    EXPECT_EQ(l.clave, QStringLiteral("p;w}=1 }"));
    EXPECT_EQ(l.baseDatos, QStringLiteral("EMP;RESA={1}"));
    EXPECT_FALSE(c.IsOpen());

    // The one text the driver cannot take is refused before anything is sent.
    o.password = QStringLiteral("a};b");
    try {
        c.Open(o);
        FAIL() << "opened with a password the driver would cut";
    } catch (const base::RuntimeError& e) {
        EXPECT_EQ(e.err().Description, QStringLiteral("La conexión no admite \"};\" en la contraseña."));
    }
}

TEST(OdbcFreeTds, AServerThatDoesNotAnswerIsAFailedConnection)
{
    testtds::ServidorTds callado;
    for (int puerto : {testtds::puertoSinServidor(), callado.puerto()}) {
        ConnectionOptions o;
        o.engine = Engine::SqlServer;
        o.server = QStringLiteral("127.0.0.1");
        o.port = puerto;
        o.database = QStringLiteral("EMPRESA");
        o.user = QStringLiteral("ana");
        o.password = QStringLiteral("Zz9-secreto");
        o.loginTimeoutSeconds = 1;
        Connection c;
        try {
            c.Open(o);
            ADD_FAILURE() << "connected to port " << puerto;
        } catch (const base::RuntimeError& e) {
            EXPECT_TRUE(e.err().Description.startsWith(QStringLiteral("No se pudo conectar con 127.0.0.1/EMPRESA: ")))
                << e.err().Description.toStdString();
            EXPECT_FALSE(e.err().Description.contains(QStringLiteral("Zz9-secreto")));
        }
    }
}

} // namespace
