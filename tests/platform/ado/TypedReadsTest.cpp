// The typed reads of a row (readText, toLongLong, toCurrency, toDouble, toDate,
// IsNull, Kind, readDateTime):
// straight from the engine on a streaming recordset, through the value on the
// others, and the same result either way as the value's own conversion gives,
// on every stored form of every declared kind, on the embedded engine and on
// the ODBC stand-in.
#include "platform/ado/Ado.h"

#include "platform/base/Regional.h"
#include "platform/base/Vb.h"
#include "support/TestDb.h"


#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

namespace {

using namespace ado;

// Every declared kind, and stored values of every storage class in them.
const QString kEsquema = QStringLiteral(R"(
    CREATE TABLE T (ID INTEGER PRIMARY KEY, TX VARCHAR(30), FH DATETIME, DI DATE, MO MONEY, DE DECIMAL(18,4), RE REAL,
                    EN INTEGER, BI BIT, BL BLOB, LI);
    INSERT INTO T VALUES
      (1, 'Ana', '2024-03-15 00:00:00', '2024-03-15', 10.5, 1.25, 0.1, 7, 1, X'414243', 'libre'),
      (2, 'Ñandú Sur ', '2024-01-02 10:30:00', '2024-01-02 10:30:00', 0, 0, -0.0, -9223372036854775807, 0, NULL, 12),
      (3, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL),
      (4, '2024-02-29', '2024-02-29', '2024-02-29T23:59:59', 1234.56789, 99999999999.9999, 1e20, 2, 5, X'', 1.5),
      (5, 'x😀y', '2023-02-29 00:00:00', 'ayer', '12,5', '1.234,56', 'abc', '42', 'sí', 'texto', '2024-05-06 07:08:09'),
      (6, '', '2024-05-06 07:08', '2024-05-06 07:08:09.123', 3, 3, 3, 1.5, 2.5, 4, '2024-05-06 07:08'),
      (7, 'a&b<c>"d"', 20240101, 3.75, 9007199254740993, -2.5, 1e-5, 3000000000, -1, 0, '٢٠٢٤-01-01 00:00:00'),
      (8, '2024-13-01 00:00:00', '0000-01-01 00:00:00', '1999-12-31 24:00:00', -0.00005, 0.00015, 2.00015, 0, 1.0, 1, ''),
      (9, '  ', '2024-03-15 00:00:00xyz', '2024-03-15 10:30é', 100, 1e300, -1e-300, -1, 0.0, 'x', NULL);
    INSERT INTO T (ID, TX, LI) VALUES (10, CAST(X'41C3' AS TEXT), CAST(X'C0AF' AS TEXT)), (11, CAST(X'EDA080' AS TEXT), CAST(X'F4908080' AS TEXT));
)");

const QString kConsulta = QStringLiteral(
    "SELECT ID, TX, FH, DI, MO, DE, RE, EN, BI, BL, LI, MAX(FH) AS MX, MO * 2 AS EX, TX || '-' AS CC FROM T GROUP BY ID ORDER BY ID");

QString archivoNuevo()
{
    return testdb::sqliteFile(kEsquema);
}

// What the conversions of a field always gave, each one from the field's value:
// text, whole number, amount (in ten-thousandths), null, number, the kind of the
// value and a date's date and time.
QString referencia(const Field& f)
{
    const QVariant v = f.Value();
    qint64 entero = 0;
    if (v.metaType().id() == QMetaType::Double) {
        entero = base::RoundHalfEven(v.toDouble());
    } else if (v.metaType().id() == QMetaType::QString) {
        entero = base::RoundHalfEven(base::Val(v.toString()));
    } else {
        entero = v.toLongLong();
    }
    const double numero = v.metaType().id() == QMetaType::QString ? base::Val(v.toString()) : v.toDouble();
    QString clase;
    QString fechaHora;
    switch (v.metaType().id()) {
    case QMetaType::UnknownType: clase = QStringLiteral("Null"); break;
    case QMetaType::Bool: clase = QStringLiteral("Boolean"); break;
    case QMetaType::LongLong: clase = QStringLiteral("Integer"); break;
    case QMetaType::Double: clase = QStringLiteral("Number"); break;
    case QMetaType::QString: clase = QStringLiteral("Text"); break;
    case QMetaType::QByteArray: clase = QStringLiteral("Binary"); break;
    case QMetaType::QDate:
        clase = QStringLiteral("Date");
        fechaHora = v.toDate().toString(Qt::ISODate) + QStringLiteral("T00:00:00");
        break;
    case QMetaType::QDateTime:
        clase = QStringLiteral("Date");
        fechaHora = v.toDateTime().toString(Qt::ISODate);
        break;
    default: clase = QString::fromLatin1(v.typeName()); break;
    }
    if (v.isNull() && v.isValid()) { clase = QStringLiteral("Null"); }
    return QStringLiteral("%1|%2|%3|%4|%5|%6|%7")
        .arg(base::CStr(v), QString::number(entero), QString::number(base::Currency::fromVariant(v).raw()),
             (!v.isValid() || v.isNull()) ? QStringLiteral("nulo") : QStringLiteral("valor"), QString::number(numero, 'g', 17), clase,
             fechaHora);
}

// The same through the typed reads.
QString tipadas(const Field& f, QString& texto)
{
    f.readText(texto);
    static const char* const clases[] = {"Null", "Boolean", "Integer", "Number", "Text", "Date", "Binary"};
    QDate dia;
    QTime hora;
    const QString fechaHora = f.readDateTime(dia, hora) ? QDateTime(dia, hora).toString(Qt::ISODate) : QString();
    return QStringLiteral("%1|%2|%3|%4|%5|%6|%7")
        .arg(texto, QString::number(f.toLongLong()), QString::number(f.toCurrency().raw()),
             f.IsNull() ? QStringLiteral("nulo") : QStringLiteral("valor"), QString::number(f.toDouble(), 'g', 17),
             QString::fromLatin1(clases[int(f.Kind())]), fechaHora);
}

// Every field of every row, through the typed reads of a recordset of that cursor type.
QStringList leer(Connection& c, CursorType tipo, QStringList* fechas = nullptr)
{
    QStringList out;
    Recordset rs = c.OpenRecordset(kConsulta, tipo);
    std::vector<QString> textos(size_t(rs.FieldCount()));
    for (; !rs.Eof(); rs.MoveNext()) {
        for (int i = 0; i < rs.FieldCount(); ++i) {
            const Field f = rs.Fields(i);
            out << f.Name() + QLatin1Char('=') + tipadas(f, textos[size_t(i)]);
            if (fechas) { *fechas << f.Name() + QLatin1Char('=') + f.toDate().toString(Qt::ISODate); }
        }
    }
    return out;
}

// The same fields through the conversions of their values, on rows held in memory.
QStringList esperado(Connection& c, QStringList* fechas = nullptr)
{
    QStringList out;
    Recordset rs = c.OpenRecordset(kConsulta, adOpenStatic);
    for (; !rs.Eof(); rs.MoveNext()) {
        for (int i = 0; i < rs.FieldCount(); ++i) {
            const Field f = rs.Fields(i);
            out << f.Name() + QLatin1Char('=') + referencia(f);
            if (fechas) { *fechas << f.Name() + QLatin1Char('=') + f.toDateTime().date().toString(Qt::ISODate); }
        }
    }
    return out;
}

// Element by element, so a failure names the field and both texts.
void mismas(const QStringList& obtenidas, const QStringList& esperadas)
{
    ASSERT_EQ(obtenidas.size(), esperadas.size());
    for (qsizetype i = 0; i < obtenidas.size(); ++i) { EXPECT_EQ(obtenidas[i].toStdString(), esperadas[i].toStdString()); }
}

class TypedReads : public ::testing::Test {
protected:
    void SetUp() override
    {
        ConnectionOptions o;
        o.database = archivoNuevo();
        conn.Open(o);
    }
    void TearDown() override { base::Regional::set(base::RegionalSettings{}); }

    Connection conn;
};

TEST_F(TypedReads, GiveWhatTheValuesConversionsGiveOnEveryStoredForm)
{
    base::RegionalSettings punto;
    punto.decimalSeparator = QLatin1Char('.');
    punto.thousandsSeparator = QLatin1Char(',');
    punto.dateOrder = QStringLiteral("mdy");
    punto.dateSeparator = QLatin1Char('-');
    base::RegionalSettings anioPrimero;
    anioPrimero.dateOrder = QStringLiteral("ymd");
    anioPrimero.timeSeparator = QLatin1Char('.');
    for (const base::RegionalSettings& r : {base::RegionalSettings{}, punto, anioPrimero}) {
        base::Regional::set(r);
        SCOPED_TRACE(r.dateOrder.toStdString());
        QStringList fechasEsperadas;
        const QStringList valores = esperado(conn, &fechasEsperadas);
        ASSERT_EQ(valores.size(), 11 * 14);
        for (CursorType tipo : {adOpenForwardOnly, adOpenStatic}) {
            QStringList fechas;
            mismas(leer(conn, tipo, &fechas), valores);
            mismas(fechas, fechasEsperadas);
        }
    }
}

TEST_F(TypedReads, TheTextOfAColumnKeepsItsMemoryFromRowToRow)
{
    conn.Execute(QStringLiteral("UPDATE T SET TX = 'fila ' || ID"));
    Recordset rs = conn.OpenRecordset(QStringLiteral("SELECT TX, MO, FH FROM T ORDER BY ID"));
    QString texto;
    texto.reserve(64);
    const QChar* memoria = texto.constData();
    QStringList leidos;
    for (; !rs.Eof(); rs.MoveNext()) {
        for (int i = 0; i < 3; ++i) {
            rs.Fields(i).readText(texto);
            EXPECT_EQ(texto.constData(), memoria) << "column " << i << " row " << leidos.size() << " " << texto.toStdString();
        }
        rs.Fields(0).readText(texto);
        leidos << QString(texto.constData(), texto.size());   // a copy of its own: a shared text would move on its next change
    }
    EXPECT_EQ(leidos.size(), 11);
    EXPECT_EQ(leidos.first(), QStringLiteral("fila 1"));
    EXPECT_EQ(leidos.last(), QStringLiteral("fila 11"));
}

// A midnight that the local clock skips (the day daylight saving time starts at
// 00:00) is still that day: it was shown as its stored text, and read as no date.
TEST_F(TypedReads, AMidnightTheLocalClockSkipsIsStillThatDay)
{
    const QByteArray antes = qgetenv("TZ");
    qputenv("TZ", "America/Sao_Paulo");
    tzset();
    conn.Execute(QStringLiteral("UPDATE T SET FH = '2018-11-04 00:00:00' WHERE ID = 1"));
    Recordset rs = conn.OpenRecordset(QStringLiteral("SELECT FH FROM T WHERE ID = 1"));
    const QString texto = rs.Fields(0).toString();
    const QDate dia = rs.Fields(0).toDate();
    if (antes.isNull()) {
        qunsetenv("TZ");
    } else {
        qputenv("TZ", antes);
    }
    tzset();
    EXPECT_EQ(texto, QStringLiteral("04/11/2018"));
    EXPECT_EQ(dia, QDate(2018, 11, 4));
}

// The ODBC engine offers the same calls: they give what its values give, and
// on plain rows what the embedded engine reads.
TEST(TypedReadsOdbc, TheStandInReadsWhatItsValuesGiveAndWhatTheEmbeddedEngineReads)
{
    testdb::ConOdbcSuplente suplente;
    const QString archivo = archivoNuevo();
    // The stand-in driver takes the seconds of a time stored without them from memory it never
    // set, so one read of that row differs from the next: the row carries its seconds here.
    {
        Connection embebida;
        ConnectionOptions o;
        o.database = archivo;
        embebida.Open(o);
        embebida.Execute(QStringLiteral("UPDATE T SET FH = '2024-05-06 07:08:00' WHERE ID = 6"));
    }
    Connection odbc;
    odbc.Open(testdb::opcionesOdbc(archivo));
    QStringList fechasEsperadas;
    const QStringList valores = esperado(odbc, &fechasEsperadas);
    ASSERT_EQ(valores.size(), 11 * 14);
    for (CursorType tipo : {adOpenForwardOnly, adOpenStatic}) {
        QStringList fechas;
        mismas(leer(odbc, tipo, &fechas), valores);
        mismas(fechas, fechasEsperadas);
    }

    Connection embebida;
    ConnectionOptions o;
    o.database = archivo;
    embebida.Open(o);
    const QString sql = QStringLiteral("SELECT ID, TX, FH, DI, MO, DE, EN, BI FROM T WHERE ID IN (1, 3, 4) ORDER BY ID");
    auto leerCon = [&](Connection& c) {
        QStringList out;
        QString texto;
        for (Recordset rs = c.OpenRecordset(sql); !rs.Eof(); rs.MoveNext()) {
            for (int i = 0; i < rs.FieldCount(); ++i) {
                out << tipadas(rs.Fields(i), texto) + QLatin1Char('|') + rs.Fields(i).toDate().toString(Qt::ISODate);
            }
        }
        return out;
    };
    const QStringList a = leerCon(embebida);
    EXPECT_EQ(a.size(), 3 * 8);
    mismas(leerCon(odbc), a);
}

} // namespace
