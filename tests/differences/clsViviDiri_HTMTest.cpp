/*
 * Checks the writer of the differences page and its style sheet by reading the produced files back
 * from disk. Test rows go into a fresh database, writeHTML turns them into a page, and the tests
 * compare its lines, a golden file or the links found in it. The writer's date is fixed so that
 * the page head is repeatable. Other tests cover account levels, the filters, and failures, where
 * the answers queued in the process-wide message service decide how the page goes on.
 */
#include "differences/clsViviDiri_HTM.h"

#include "DatosPrueba.h"
#include "platform/base/Cp1252.h"
#include "platform/dialogs/MessageService.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// A file that cannot be opened reads as empty, so a missing page shows up as a failed comparison
// in the caller.
QByteArray leer(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) { return {}; }
    return f.readAll();
}

// The file's lines (CR LF), decoded from Windows-1252.
QStringList lineas(const QString& path)
{
    QString texto = base::Cp1252::decode(leer(path));
    // Without this, the final CR LF would add an empty last entry and upset the line counts and
    // the checks on last(). Even an empty file gives one entry, so last() is valid on any result.
    if (texto.endsWith(QLatin1String("\r\n"))) { texto.chop(2); }
    return texto.split(QStringLiteral("\r\n"));
}

// Fixes today as 5 March 2024, the 05-03-2024 that kCabecera expects. The connection stays owned
// by the test and may be left out where nothing is queried.
differences::clsViviDiri_HTM escritor(ado::Connection* conn = nullptr)
{
    differences::clsViviDiri_HTM html(conn);
    html.setHoy([] { return QDate(2024, 3, 5); });
    return html;
}

// The whole head is one line; only the source splits it. The doubled quotes and odd spacing are
// part of the expected text, so tidying them here breaks the comparison.
const QString kCabecera = QStringLiteral(
    "<HTML><HEAD><META NAME=\"\"; GENERATOR; \"\"; CONTENT = \"\"Lupario\"\" > <META HTTP-EQUIV=\"\"Content-Type\"\"; "
    "CONTENT = \"\"; Text / html; Charset = iso - 8859 - 1; \"\" > <!-- Generado por Devuviv uv Ozizidazari - "
    "05-03-2024--><TITLE> ViviDiri</TITLE><LINK REL =\"stylesheet\" TYPE=\"text/css\" HREF=\"Style_ViviDIRI.css\" "
    "TITLE=\"Style\"></HEAD><BODY>");

const QString kTitulo = QStringLiteral("Devuviv uv Ozizidazari");

class PaginaDiferencias : public ::testing::Test {
protected:
    void SetUp() override
    {
        dialogs::MessageService::instance().clearShown();
        // Answers a previous test queued but did not use would otherwise be given to this test's
        // messages. The write failure test, for one, queues ten and expects a single message.
        dialogs::MessageService::instance().clearAnswers();
    }
    QTemporaryDir dir;
    QString archivo() const { return dir.filePath(QStringLiteral("ViviDIRI.htm")); }
};

} // namespace

TEST(clsViviDiri_HTM, StyleSheetIsTheFixedTwentyNineLinesInWindows1252)
{
    QTemporaryDir dir;
    escritor().writeStyleCSS(dir.path());
    const QString path = dir.filePath(QStringLiteral("Style_ViviDIRI.css"));
    const QByteArray bytes = leer(path);
    const QStringList l = lineas(path);
    ASSERT_EQ(l.size(), 29);
    EXPECT_EQ(l[0], QStringLiteral("/* Devuviv uv Ozizidazari: style sheet */"));
    EXPECT_EQ(l[1], QStringLiteral("/* Define colores, fuentes y atributos de estilo  */"));
    EXPECT_EQ(l[17], QStringLiteral(".TableRow{ background: #34cccc; font-size: 10; FONT-FAMILY: Verdana; font-color: black;}"));
    EXPECT_EQ(l[18], QStringLiteral(".TableRowAbierto{  font-size: 10; FONT-FAMILY: Verdana; font-color: black;}"));
    EXPECT_EQ(l[28], QStringLiteral(".BotonDisabled {background-color:#CCCCFF; color:#000000;}"));
    // One byte per accented letter; every line ends in CR LF.
    EXPECT_TRUE(bytes.contains(QByteArray("/* Background de p\xE1gina */\r\n")));
    EXPECT_TRUE(bytes.contains(QByteArray("/* Barra de navegaci\xF3n */\r\n")));
    // Equal counts of CR LF and of LF alone prove that no line ends in a bare LF.
    EXPECT_EQ(bytes.count("\r\n"), 29);
    EXPECT_EQ(bytes.count('\n'), 29);
    EXPECT_TRUE(bytes.endsWith("\r\n"));
}

// Writing twice must give the same bytes, which rules out appending. The second call passes the
// folder with a trailing slash, and the listing shows that both calls hit the same file and left
// nothing else behind.
TEST(clsViviDiri_HTM, StyleSheetIsReplacedAndTheFolderSeparatorOptional)
{
    QTemporaryDir dir;
    const differences::clsViviDiri_HTM html = escritor();
    html.writeStyleCSS(dir.path());
    const QByteArray primera = leer(dir.filePath(QStringLiteral("Style_ViviDIRI.css")));
    html.writeStyleCSS(dir.path() + QLatin1Char('/'));
    EXPECT_EQ(leer(dir.filePath(QStringLiteral("Style_ViviDIRI.css"))), primera);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("Style_ViviDIRI.css")});
}

// The style sheet writer lets the error reach its caller, unlike writeHTML, which reports a
// missing folder as a message.
TEST(clsViviDiri_HTM, StyleSheetInAMissingFolderRaisesTheError)
{
    EXPECT_THROW(escritor().writeStyleCSS(QStringLiteral("/nonexistent-folder/x")), base::RuntimeError);
}

TEST(clsViviDiri_HTM, PageHeadIsOneLineWithTodaysDate)
{
    const differences::clsViviDiri_HTM html = escritor();
    EXPECT_EQ(html.getCabeceraHTML(QStringLiteral("ViviDiri"), false), kCabecera);
    // With true the head stops at </HEAD>, leaving out <BODY>; the rest is identical, as the
    // concatenation below proves.
    const QString conMarcos = html.getCabeceraHTML(QStringLiteral("ViviDiri"), true);
    EXPECT_TRUE(conMarcos.endsWith(QStringLiteral("</HEAD>")));
    EXPECT_EQ(conMarcos + QStringLiteral("<BODY>"), kCabecera);
    // The title goes in as the caller gives it.
    EXPECT_TRUE(html.getCabeceraHTML(QStringLiteral("A<B & C"), false).contains(QStringLiteral("<TITLE> A<B & C</TITLE>")));
}

TEST(clsViviDiri_HTM, AccountLevelsFollowTheCodeLength)
{
    differences::clsViviDiri_HTM html;
    // Supplies the level lengths directly, so this test needs no settings table. They are total
    // code lengths, not the digits each level adds.
    html.setLectorNiveles([] { return differences::clsViviDiri_HTM::LargosNivel{1, 2, 3, 5, 7, 10}; });
    struct Caso {
        const char* cuenta;
        const char* color;
        int proxima;
        int anterior;
    };
    // The code's length picks the level. For 12345, length 5 is the fourth level, so the next
    // length is 7 and the previous one 3. At the ends the values stop: an empty code has 0 before
    // it, and a code of 10 digits or more has 10 as its next length. A code longer than the last
    // level has a colour of its own and 10 as the previous length.
    const Caso casos[] = {
        {"", "#f9aba9", 1, 0},           {"1", "#f9aba9", 2, 0},          {"12", "#f0aaa8", 3, 1},
        {"123", "#f0bab7", 5, 2},        {"12345", "#f0cac6", 7, 3},      {"1234567", "#ffcac4", 10, 5},
        {"1234567890", "#ffcac3", 10, 7}, {"123456789012", "#f0cac0", 10, 10},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.cuenta);
        EXPECT_EQ(html.ObtenerColorNivel(QString::fromLatin1(c.cuenta)), QString::fromLatin1(c.color));
        EXPECT_EQ(html.ObtenerProximaCuenta(QString::fromLatin1(c.cuenta)), c.proxima);
        EXPECT_EQ(html.ObtenerAnteriorCuenta(QString::fromLatin1(c.cuenta)), c.anterior);
    }
    // A code shorter than the first level but not empty: the third row.
    differences::clsViviDiri_HTM ancho;
    ancho.setLectorNiveles([] { return differences::clsViviDiri_HTM::LargosNivel{2, 4, 6, 8, 10, 12}; });
    // Length 1 is below the first level's 2, and the code is treated as one of the second level:
    // same colour as 12 in the table above, with the first level's length, 2, as the previous one.
    EXPECT_EQ(ancho.ObtenerColorNivel(QStringLiteral("1")), QStringLiteral("#f0aaa8"));
    EXPECT_EQ(ancho.ObtenerAnteriorCuenta(QStringLiteral("1")), 2);
}

TEST(clsViviDiri_HTM, AccountLevelsAreReadFromTheSettingsAtEveryCall)
{
    QString sql;
    const char* claves[] = {"DIGITOS_CAPITULO", "DIGITOS_SUBCAPITULO", "DIGITOS_RUBRO",
                            "DIGITOS_SUBRUBRO", "DIGITOS_CUENTA",      "DIGITOS_SUBCUENTA"};
    // The settings hold the digits each level adds, paired with claves by index. Summed up they
    // give the lengths 1, 2, 3, 5, 7 and 10.
    const int anchos[] = {1, 1, 1, 2, 2, 3};
    for (int i = 0; i < 6; ++i) {
        sql += QStringLiteral("INSERT INTO TA_CONFIGURACION (GRUPO, CLAVE, VALOR) VALUES ('DATOS', '%1', '%2')\n")
                   .arg(QLatin1String(claves[i]))
                   .arg(anchos[i]);
    }
    pruebas::BaseConectada db(sql);
    const differences::clsViviDiri_HTM html;
    EXPECT_EQ(html.ObtenerColorNivel(QStringLiteral("12345")), QStringLiteral("#f0cac6"));
    EXPECT_EQ(html.ObtenerProximaCuenta(QStringLiteral("12345")), 7);
    EXPECT_EQ(html.ObtenerAnteriorCuenta(QStringLiteral("1234567890")), 7);
    // The last level grows from 3 to 5 digits, so its total becomes 7 + 5 = 12 and a 10-digit code
    // now has a longer one to go to. The same html object must see the change, so the lengths may
    // not be cached.
    testdb::run(db.ado(), QStringLiteral("UPDATE TA_CONFIGURACION SET VALOR = '5' WHERE CLAVE = 'DIGITOS_SUBCUENTA'"));
    EXPECT_EQ(html.ObtenerProximaCuenta(QStringLiteral("1234567890")), 12);
}

// Fixes the 18 lines of a page without rows: head, title bar, table opening, the row with eleven
// captions and the two closing lines. The query failure test relies on the same count.
TEST_F(PaginaDiferencias, NoMatchingEntryGivesHeadTitleBarAndClosedTable)
{
    auto conn = testdb::freshDatabase();
    escritor(conn.get()).writeHTML(archivo(), kTitulo, QVariant(), {}, {}, {}, {}, {}, {}, {}, {}, {}, {});
    const QStringList esperado = {
        kCabecera,
        QStringLiteral("<TABLE Border=0 CellPadding=3 CellSpacing=0 WIDTH=100%><TR CLASS=TableTitulo><td ALIGN=center "
                       ">Devuviv uv Ozizidazari</td><TD ALIGN=right ></td></TR></TABLE>&nbsp"),
        QStringLiteral("<TABLE CLASS=TableDetalles WIDTH=100%>"),
        QStringLiteral("<TR> "),
        QStringLiteral("<TD CLASS=TableCaption> Fecha </TD>"),
        QStringLiteral("<TD CLASS=TableCaption> Tc Orig </TD>"),
        QStringLiteral("<TD CLASS=TableCaption> Numero Orig </TD>"),
        QStringLiteral("<TD CLASS=TableCaption> Cuenta </TD>"),
        QStringLiteral("<TD CLASS=TableCaption> Nombre </TD>"),
        QStringLiteral("<TD CLASS=TableCaption align=right> Importe </TD>"),
        QStringLiteral("<TD CLASS=TableCaption> Cpte </TD>"),
        QStringLiteral("<TD CLASS=TableCaption> Numero </TD>"),
        QStringLiteral("<TD CLASS=TableCaption> Estado </TD>"),
        QStringLiteral("<TD CLASS=TableCaption>  </TD>"),
        QStringLiteral("<TD CLASS=TableCaption>  </TD>"),
        QStringLiteral("</TR>"),
        QStringLiteral("</TABLE>"),
        QStringLiteral("</body></html>"),
    };
    EXPECT_EQ(lineas(archivo()), esperado);
    EXPECT_TRUE(dialogs::MessageService::instance().shown().isEmpty());
}

namespace {

// The members of Linea are SQL literals, quotes included, so that NULL can be written as well. The
// first row is plain. The second gathers the hard cases: state and origin NULL, a blank in the
// account, a name with apostrophe, markup and accents, and a negative amount with four decimals.
QString filasEjemplo()
{
    pruebas::Linea a;
    a.fecha = QStringLiteral("'2024-03-05 00:00:00'");
    a.tcOrigen = QStringLiteral("'FC'");
    a.numero = QStringLiteral("'00000042'");
    a.importe = QStringLiteral("150.5");
    pruebas::Linea b;
    b.fecha = QStringLiteral("'2024-03-10 10:30:00'");
    b.numero = QStringLiteral("'00000043'");
    b.letra = QStringLiteral("'A'");
    b.estado = QStringLiteral("NULL");
    b.tcOrigen = QStringLiteral("NULL");
    b.cpteOrigen = QStringLiteral("NULL");
    b.cabCuenta = QStringLiteral("'2110 102'");
    b.cabNombre = QStringLiteral("'O''Brien & <Hijos> Núñez'");
    b.importe = QStringLiteral("-12.3456");
    return pruebas::insertar(a) + pruebas::insertar(b);
}

} // namespace

TEST_F(PaginaDiferencias, RowsMatchTheGoldenPage)
{
    auto conn = testdb::freshDatabase(filasEjemplo());
    escritor(conn.get()).writeHTML(archivo(), kTitulo, QVariant(), {}, {}, {}, {}, {}, {}, {}, {}, {},
                                   {QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"),
                                    QStringLiteral("4")});
    const QString golden = QStringLiteral(LUPARIO_SOURCE_DIR "/tests/differences/fixtures/ViviDIRI-filas.htm");
    const QByteArray escrito = leer(archivo());
    // With this variable set, the current output overwrites the golden file and the comparison
    // below cannot fail, so the changed fixture has to be read by hand. The literal row further
    // down is still checked in that mode.
    if (qEnvironmentVariableIsSet("LUPARIO_UPDATE_GOLDEN")) {
        // The block's end closes the file and flushes it, which must happen before the golden file
        // is read again below.
        QFile out(golden);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(escrito);
    }
    // Both sides are decoded so that a failure prints readable text. A missing golden file reads
    // as empty and fails here.
    EXPECT_EQ(base::Cp1252::decode(escrito), base::Cp1252::decode(leer(golden)));
    // The row of the plain difference is exactly the page's documented form.
    EXPECT_TRUE(lineas(archivo()).contains(QStringLiteral(
        "<TD CLASS=TableRow>05/03/2024</TD><TD CLASS=TableRow>FC</TD><TD CLASS=TableRow><A "
        "HREF=_TCorigen_FC_CpteOrigen_000100000123A_Cuenta_2110101>000100000123A</TD><TD "
        "CLASS=TableRow>2110101</TD><TD CLASS=TableRow>ACME</TD><TD CLASS=TableRow align=right> 150,5</TD><TD "
        "CLASS=TableRow>NCPE</TD><TD CLASS=TableRow><A "
        "HREF=_VER_ASIENTOTC_NCPE_SUCURSAL_0001_NUMERO_00000042_LETRA_X_Cuenta_2110101>0001-00000042 X</TD><TD "
        "CLASS=TableRow> 0</TD><TD CLASS=TableRow><A "
        "HREF=_CambioEstado_0_TC_NCPE_SUCURSAL_0001_NUMERO_00000042_LETRA_X_TIPOORIGEN_FC_CPTE-ORIGEN_000100000123A_"
        "Cabcuenta_2110101_CabNombre_ACME><font color=white><U><B>Cambiar Estado</B></U></font></TD><TD "
        "CLASS=TableRow><A "
        "HREF=_Modificar_0_TC_NCPE_SUCURSAL_0001_NUMERO_00000042_LETRA_X_TIPOORIGEN_FC_CPTE-ORIGEN_000100000123A_"
        "Cabcuenta_2110101_CabNombre_ACME><font color=white><U><B>Modificar</B></U></font></TD></TR>")));
}

// The same name appears twice in a row under different rules: as cell text with entities, and
// inside the link percent-encoded. In the link, the > of a>b would otherwise close the tag, so the
// last check expects a real > only after the encoded value.
TEST_F(PaginaDiferencias, DatabaseTextCannotBecomeMarkup)
{
    pruebas::Linea l;
    l.fecha = QStringLiteral("'2024-03-05 00:00:00'");
    l.numero = QStringLiteral("'00000001'");
    l.cabNombre = QStringLiteral("'<script>x</script> a>b'");
    auto conn = testdb::freshDatabase(pruebas::insertar(l));
    escritor(conn.get()).writeHTML(archivo(), kTitulo, QVariant(), {}, {}, {}, {}, {}, {}, {}, {}, {}, {});
    const QString pagina = base::Cp1252::decode(leer(archivo()));
    EXPECT_FALSE(pagina.contains(QStringLiteral("<script>")));
    EXPECT_TRUE(pagina.contains(QStringLiteral("<TD CLASS=TableRow>&lt;script&gt;x&lt;/script&gt; a&gt;b</TD>")));
    EXPECT_TRUE(pagina.contains(QStringLiteral("_CabNombre_%3Cscript%3Ex%3C%2Fscript%3E%20a%3Eb>")));
}

TEST_F(PaginaDiferencias, WriteFailureIsReportedOnceAndEndsThePage)
{
    // Enough rows to fill the write buffer several times over.
    QString sql = QStringLiteral("BEGIN TRANSACTION\n");
    for (int i = 0; i < 600; ++i) {
        pruebas::Linea l;
        l.fecha = QStringLiteral("'2024-03-05 00:00:00'");
        // Pads to eight digits with zeros, so 42 gives 00000042 and each row has its own number.
        l.numero = QStringLiteral("'%1'").arg(i, 8, 10, QLatin1Char('0'));
        sql += pruebas::insertar(l);
    }
    sql += QStringLiteral("COMMIT TRANSACTION\n");
    auto conn = testdb::freshDatabase(sql);
    // Far more retries than needed: if the writer reported each failed write, or tried again after
    // the answer, more than one message would be shown.
    for (int i = 0; i < 10; ++i) { dialogs::MessageService::instance().queueAnswer(dialogs::vbRetry); }
    // On Linux this device opens normally but refuses every write for lack of space, so the
    // failure comes while writing and not on opening.
    escritor(conn.get()).writeHTML(QStringLiteral("/dev/full"), kTitulo, QVariant(), {}, {}, {}, {}, {}, {}, {}, {},
                                   {}, {});
    ASSERT_EQ(dialogs::MessageService::instance().shown().size(), 1);
    EXPECT_TRUE(dialogs::MessageService::instance().shown()[0].text.contains(QStringLiteral("Generar")));
    EXPECT_FALSE(QFileInfo(QStringLiteral("/dev/full")).isFile()) << "a device is written to, never replaced";
}

// The ignore answer is queued to show that it does not carry the writer on to further steps that
// would fail and report again.
TEST_F(PaginaDiferencias, MissingFolderIsReportedAndNothingElseHappens)
{
    auto conn = testdb::freshDatabase();
    dialogs::MessageService::instance().queueAnswer(dialogs::vbIgnore);
    escritor(conn.get()).writeHTML(QStringLiteral("/nonexistent-folder/ViviDIRI.htm"), kTitulo, QVariant(), {}, {},
                                   {}, {}, {}, {}, {}, {}, {}, {});
    // Without a file there is nothing an ignored failure could go on with.
    EXPECT_EQ(dialogs::MessageService::instance().shown().size(), 1);
}

// The table is dropped, so the query fails each time it runs. Retry therefore leads to a second
// message, which the next queued answer, ignore, settles. Ignore closes the page as if no row had
// matched.
TEST_F(PaginaDiferencias, QueryFailureOffersRetryIgnoreAndAbort)
{
    struct Caso {
        const char* nombre;
        QList<int> respuestas;
        int dialogos;
        bool cerrada;   // the table and page closing lines were written
    };
    const Caso casos[] = {
        {"ignore goes on without rows", {dialogs::vbIgnore}, 1, true},
        {"retry runs the query again", {dialogs::vbRetry, dialogs::vbIgnore}, 2, true},
        {"abort ends the page", {dialogs::vbAbort}, 1, false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        auto conn = testdb::freshDatabase(QStringLiteral("DROP TABLE MV_ASIENTOS"));
        // The message count is checked per case, so those of the previous case must go first.
        dialogs::MessageService::instance().clearShown();
        for (int r : c.respuestas) { dialogs::MessageService::instance().queueAnswer(r); }
        escritor(conn.get()).writeHTML(archivo(), kTitulo, QVariant(), {}, {}, {}, {}, {}, {}, {}, {}, {}, {});
        EXPECT_EQ(dialogs::MessageService::instance().shown().size(), c.dialogos);
        const QStringList l = lineas(archivo());
        // 18 lines are the complete page without rows. After an abort the head and captions are
        // already written and only </TABLE> and the page's end are absent, which leaves 16.
        EXPECT_EQ(l.size(), c.cerrada ? 18 : 16);
        EXPECT_EQ(l.last() == QStringLiteral("</body></html>"), c.cerrada);
    }
}

namespace {

// Five differences, one a day from 01/03/2024: supplier accounts 2110101 to
// 2120001, states 0, never set (NULL), 3, 1 and 2, names with an apostrophe in
// either letter case and one without.
QString filasFiltros()
{
    // The texts are SQL literals, so the quotes belong to the value and NULL stands without them.
    struct Fila {
        const char* cuenta;
        const char* nombre;
        const char* estado;
    };
    const Fila filas[] = {
        {"'2110101'", "'O''Brien Hnos'", "0"}, {"'2110102'", "'o''brien sur'", "NULL"}, {"'2110103'", "'OBrien'", "3"},
        {"'2110150'", "'ACME'", "1"},          {"'2120001'", "'O''Brien Hnos'", "2"},
    };
    QString sql;
    int n = 0;
    for (const Fila& f : filas) {
        ++n;
        pruebas::Linea l;
        // The number and the date below have room for one digit only, so this scheme holds up to
        // nine rows. Number and date rise together.
        l.numero = QStringLiteral("'0000000%1'").arg(n);
        l.fecha = QStringLiteral("'2024-03-0%1 00:00:00'").arg(n);
        // Both account columns get the same value, so a row fits a range whichever of the two is
        // compared.
        l.cuenta = l.cabCuenta = QString::fromUtf8(f.cuenta);
        l.cabNombre = QString::fromUtf8(f.nombre);
        l.estado = QString::fromUtf8(f.estado);
        sql += pruebas::insertar(l);
    }
    return sql;
}

// "number:state" of each row of the page, in page order, read from its state-change link.
QString filasEscritas(const QString& path)
{
    // The first capture is the state, the second the last digit of the number: a link with state 2
    // and number 00000005 gives 5:2. Rows with another type, branch or longer number would be
    // skipped without notice, so this suits only the rows of filasFiltros.
    static const QRegularExpression enlace(QStringLiteral("HREF=_CambioEstado_(\\d+)_TC_NCPE_SUCURSAL_0001_NUMERO_0000000(\\d)_"));
    QStringList filas;
    for (auto m = enlace.globalMatch(base::Cp1252::decode(leer(path))); m.hasNext();) {
        const auto r = m.next();
        filas << r.captured(2) + QLatin1Char(':') + r.captured(1);
    }
    return filas.join(QLatin1Char(' '));
}

} // namespace

TEST_F(PaginaDiferencias, TheWindowsFiltersSelectTheRowsOfThePage)
{
    auto conn = testdb::freshDatabase(filasFiltros());
    struct Caso {
        const char* nombre;
        QString cuentaDesde;
        QString cuentaHasta;
        QString nombreLike;
        QStringList estados;
        const char* filas;
    };
    // Rows come with the latest date first. Account limits include both ends, empty filters select
    // everything, and both * and % work as wildcards in the name. The last case narrows step by
    // step: the range keeps rows 1 to 4, the name keeps 1 and 2, and state 0 keeps both, because
    // row 2 has NULL.
    const Caso casos[] = {
        {"every state", {}, {}, {}, {"0", "1", "2", "3", "4"}, "5:2 4:1 3:3 2:0 1:0"},
        {"state 0 takes in the state never set", {}, {}, {}, {"0"}, "2:0 1:0"},
        {"without state 0 the state never set stays out", {}, {}, {}, {"1", "2", "3", "4"}, "5:2 4:1 3:3"},
        {"account range", "2110101", "2110103", {}, {}, "3:3 2:0 1:0"},
        {"account from alone runs to the last account", "2110103", {}, {}, {}, "5:2 4:1 3:3"},
        {"name pattern with an apostrophe, any case", {}, {}, "o'brien*", {}, "5:2 2:0 1:0"},
        {"name with an apostrophe, whole", {}, {}, "O'Brien Hnos", {}, "5:2 1:0"},
        {"all together", "2110101", "2110150", "O'B%", {"0"}, "2:0 1:0"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        // Each case rewrites the same file, so rows left from the previous page would show up in
        // the next comparison.
        escritor(conn.get()).writeHTML(archivo(), kTitulo, QVariant(), {}, {}, c.cuentaDesde, c.cuentaHasta, c.nombreLike,
                                       {}, {}, {}, {}, c.estados);
        EXPECT_EQ(filasEscritas(archivo()).toStdString(), c.filas);
        EXPECT_EQ(lineas(archivo()).last(), QStringLiteral("</body></html>"));
    }
    // A state never set is shown as 0.
    EXPECT_TRUE(lineas(archivo()).join(QString()).contains(QStringLiteral(
        "HREF=_VER_ASIENTOTC_NCPE_SUCURSAL_0001_NUMERO_00000002_LETRA_X_Cuenta_2110102>0001-00000002 X</TD><TD "
        "CLASS=TableRow> 0</TD>")));
    // No case may have raised a message, which also covers the names with an apostrophe used as
    // filters.
    EXPECT_TRUE(dialogs::MessageService::instance().shown().isEmpty());
}
