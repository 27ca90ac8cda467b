/*
 * Exercises one helper object that pads codes, quotes SQL text, reads and spells out regional
 * numbers, cleans strings and paths, and drives a few small dialogs. The fixture resets the
 * process-wide regional settings before and after each test, so a test can install other
 * separators without disturbing the next one. Much of it is tables of input and expected output
 * run through a loop, with the input streamed into the failure message so the bad row can be
 * found. Where a dialog or message is involved, its answer is prepared before the call that shows
 * it.
 */
#include "suite/FuncionesComunes.h"

#include "support/GuionModal.h"
#include "platform/base/Regional.h"
#include "platform/dialogs/MessageService.h"
#include "suite/DialogoFecha.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QScreen>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

using suite::FuncionesComunes;

QString q(const char* s) { return QString::fromUtf8(s); }

// A literal that may hold NUL characters.
template <size_t N>
QString u16(const char16_t (&s)[N])
{
    // N also counts the terminator the compiler adds, so N - 1 is the text itself. Passing the
    // length keeps embedded NULs; without it fromUtf16 would stop at the first one.
    return QString::fromUtf16(s, N - 1);
}

class FuncionesComunesTest : public ::testing::Test {
protected:
    void SetUp() override { base::Regional::set(base::RegionalSettings{}); }   // ',' decimal, '.' thousands, dmy
    void TearDown() override { base::Regional::set(base::RegionalSettings{}); }
    FuncionesComunes u;
};

TEST_F(FuncionesComunesTest, RellenarCodigoCompletesWithTrailingBlanks)
{
    const std::tuple<const char*, int, const char*> cases[] = {
        {"FC", 4, "FC  "},
        {"1", 4, "1   "},
        {"NCPE", 4, "NCPE"},        // already the width: unchanged
        {"ABCDEF", 4, "ABCDEF"},    // wider: never cut, it would match another code
        {"", 4, ""},                // empty stays empty
        {"123", 8, "123     "},
        {"01/02/2024", 15, "01/02/2024     "},
    };
    for (const auto& [code, width, want] : cases) {
        EXPECT_EQ(u.RellenarCodigo(q(code), width), q(want)) << code << " " << width;
    }
    // Without a width: the width of voucher types.
    EXPECT_EQ(u.RellenarCodigo(QStringLiteral("FC")), QStringLiteral("FC  "));
}

// The blanks the code came with are dropped before it is aligned: "2   " loses three on the right
// and gets three on the left. A text of blanks only is left as it was, three wide, and is not
// widened to four.
TEST_F(FuncionesComunesTest, RellenarCodigoRightAlignsTheCodesKeptRightAligned)
{
    // Business units (and a cost-centre row's currency) are kept as "   1".
    const std::tuple<const char*, const char*> cases[] = {
        {"2", "   2"},
        {" 2", "   2"},
        {"2   ", "   2"},    // a code that came with trailing blanks
        {"   2", "   2"},
        {"12345", "12345"},  // wider: never cut
        {"", ""},
        {"   ", "   "},
    };
    for (const auto& [code, want] : cases) {
        EXPECT_EQ(u.RellenarCodigo(q(code), 4, FuncionesComunes::Relleno::Principio), q(want)) << '"' << code << '"';
    }
}

TEST_F(FuncionesComunesTest, TextoParaSQLIsACompleteLiteralWithQuotesDoubled)
{
    // The result carries its own outer quotes, so it goes into a statement as it is. A lone quote
    // becomes four: two outer ones and the doubled inner one. In the DROP TABLE row the inner
    // quote is doubled, so the rest of the text stays inside the literal.
    const std::pair<const char*, const char*> cases[] = {
        {"O'Brien", "'O''Brien'"},
        {"", "''"},
        {"'", "''''"},
        {"a''b", "'a''''b'"},
        {"x'; DROP TABLE MA_CUENTAS; --", "'x''; DROP TABLE MA_CUENTAS; --'"},
        {"01/02/2024 00:00:01", "'01/02/2024 00:00:01'"},
    };
    for (const auto& [text, want] : cases) { EXPECT_EQ(u.TextoParaSQL(q(text)), q(want)) << text; }
}

TEST_F(FuncionesComunesTest, TextoAMonedaReadsRegionalSeparators)
{
    // The digits after a '.' decide what it means. "1.234" has a full group of three and reads as
    // 1234, "1.5" does not and reads as one and a half, and "1.23.4" fits neither reading and
    // gives 0. Rounding happens on the raw value: 0,00005 is 0.5 raw and goes to the even 0, while
    // 0,00015 is 1.5 raw and goes to 2.
    const std::pair<const char*, std::int64_t> cases[] = {   // raw: value x 10000
        {"1.234,56", 12345600},
        {"1234,56", 12345600},
        {"1.234", 12340000},          // a proper thousands group
        {"1.234.567,8", 12345678000},
        {"1234.56", 12345600},        // no regional decimal and a broken group: '.' is the point
        {"1.5", 15000},
        {"-12,5", -125000},
        {"(12,5)", -125000},
        {"$ 1.000,00", 10000000},
        {" 7 ", 70000},
        {",5", 5000},
        {"0,00005", 0},               // fifth decimal, half to even
        {"0,00015", 2},
        {"", 0},
        {"abc", 0},
        {"12,3,4", 0},
        {"1.23.4", 0},
    };
    for (const auto& [text, raw] : cases) {
        EXPECT_EQ(u.TextoAMoneda(q(text)).raw(), raw) << text;
    }
    // Values that are already numbers are not read as text.
    EXPECT_EQ(u.TextoAMoneda(QVariant(1234.5)).raw(), 12345000);
    EXPECT_EQ(u.TextoAMoneda(QVariant(qlonglong(3))).raw(), 30000);
    EXPECT_EQ(u.TextoAMoneda(QVariant()).raw(), 0);

    // With the separators swapped the same rules apply mirrored. "1234,5" has no '.' and its ','
    // does not close a group of three, so the comma is taken as the decimal point: 1234.5, raw
    // 12345000. TearDown puts the default settings back.
    base::RegionalSettings en;
    en.decimalSeparator = QLatin1Char('.');
    en.thousandsSeparator = QLatin1Char(',');
    base::Regional::set(en);
    EXPECT_EQ(u.TextoAMoneda(QStringLiteral("1,234.56")).raw(), 12345600);
    EXPECT_EQ(u.TextoAMoneda(QStringLiteral("1234,5")).raw(), 12345000);
}

TEST_F(FuncionesComunesTest, NumbersIntegersAndNumericTests)
{
    EXPECT_EQ(u.TextoAEntero(QStringLiteral("2,5")), 2);     // half to even
    EXPECT_EQ(u.TextoAEntero(QStringLiteral("3,5")), 4);
    EXPECT_EQ(u.TextoAEntero(QStringLiteral("1.234")), 1234);
    EXPECT_EQ(u.TextoAEntero(QStringLiteral("x")), 0);
    // Too large for 32 bits (the limit is 2147483647). Such a value throws, unlike unreadable
    // text, which quietly gives 0.
    EXPECT_THROW(u.TextoAEntero(QStringLiteral("99999999999")), base::RuntimeError);
    EXPECT_TRUE(u.EsNumero(QStringLiteral("12,5")));
    // A zero counts as a number but an empty or blank text does not. TextoAEntero and TextoAMoneda
    // turn unreadable text into 0, so this test is what tells a real zero from no number at all.
    EXPECT_TRUE(u.EsNumero(QVariant(0)));
    EXPECT_FALSE(u.EsNumero(QString()));
    EXPECT_FALSE(u.EsNumero(QStringLiteral("   ")));
    EXPECT_FALSE(u.EsNumero(QStringLiteral("12a")));
    // LeerNumero gives normalised text that no longer depends on the regional settings: '.' as the
    // decimal, no padding zeros at either end, and no sign on a zero.
    EXPECT_EQ(suite::LeerNumero(QStringLiteral("-0,0")), QStringLiteral("0"));
    EXPECT_EQ(suite::LeerNumero(QStringLiteral("007,50")), QStringLiteral("7.5"));
}

TEST_F(FuncionesComunesTest, QuitarCaracterRemovesOneOrTwoCharacters)
{
    // Columns are the text, the first character, the second one and the result; an empty second
    // one means only the first is removed. Each occurrence goes, and surrounding blanks stay.
    // QString(QChar(0)) is a text of length one holding NUL, not an empty text.
    const std::tuple<QString, QString, QString, QString> cases[] = {
        {q("  =ana= "), q("="), QString(), q("  ana ")},
        {q("a|b|c"), q("|"), QString(), q("abc")},
        {q("a-b/c-d"), q("-"), q("/"), q("abcd")},
        {u16(u"V_TA\u0000\u00FF  "), QString(QChar(0)), QString(QChar(255)), q("V_TA  ")},
        {q("sin cambio"), q("x"), QString(), q("sin cambio")},
        {q("O'Brien"), q("'"), QString(), q("OBrien")},
    };
    for (const auto& [text, c1, c2, want] : cases) {
        EXPECT_EQ(u.QuitarCaracter(text, c1, c2), want) << text.toStdString();
    }
}

TEST_F(FuncionesComunesTest, EstaEnLista)
{
    // The value is compared with whole entries, ignoring case and the blanks around both sides. An
    // empty value does not match the empty entry in "A,,B", and "AJP,AJN" is not found because no
    // single entry holds a comma.
    const std::tuple<const char*, const char*, bool> cases[] = {
        {"VS", "AJP,AJN,VS,IR", true},
        {"vs", "AJP,AJN,VS,IR", true},
        {"VS  ", "AJP,AJN,VS,IR", true},   // padded codes
        {"V", "AJP,AJN,VS,IR", false},     // no substring match
        {"AJP,AJN", "AJP,AJN,VS,IR", false},
        {"IR", "AJP, AJN, VS, IR ", true},
        {"", "A,,B", false},
        {"X", "", false},
    };
    for (const auto& [value, list, want] : cases) {
        EXPECT_EQ(u.EstaEnLista(q(value), q(list)), want) << value << " in " << list;
    }
}

TEST_F(FuncionesComunesTest, WidthsAndFixedFields)
{
    // Unlike RellenarCodigo, AjustarAncho forces the exact width, so a longer text is cut.
    EXPECT_EQ(u.AjustarAncho(QStringLiteral("abcdef"), 4), QStringLiteral("abcd"));
    EXPECT_EQ(u.AjustarAncho(QStringLiteral("ab"), 4), QStringLiteral("ab  "));
    EXPECT_EQ(u.AjustarAncho(QStringLiteral("ab"), 0), QString());
    EXPECT_EQ(u.AlinearDerecha(QStringLiteral("12,50"), 9), QStringLiteral("    12,50"));
    // A text wider than the field comes back whole, so an amount does not lose digits.
    EXPECT_EQ(u.AlinearDerecha(QStringLiteral("1234567890"), 9), QStringLiteral("1234567890"));
    // Trailing NULs and blanks are stripped even when mixed; the " a " row shows that leading
    // blanks are kept.
    EXPECT_EQ(u.TextoFijo(u16(u"IMPRESORA \u0000\u0000  ")), QStringLiteral("IMPRESORA"));
    EXPECT_EQ(u.TextoFijo(QStringLiteral("   ")), QString());
    EXPECT_EQ(u.TextoFijo(QStringLiteral(" a ")), QStringLiteral(" a"));
    EXPECT_EQ(u.Reemplazar(QStringLiteral("@@@@9999,@@@@9999"), QStringLiteral("@@@@9999"), QStringLiteral("12")),
              QStringLiteral("12,12"));
    // An empty search text changes nothing, whereas QString::replace would insert the new text
    // around every character.
    EXPECT_EQ(u.Reemplazar(QStringLiteral("abc"), QString(), QStringLiteral("x")), QStringLiteral("abc"));
    // Control characters are dropped, U+007F included, but carriage return, line feed and tab
    // survive because they lay out the text.
    EXPECT_EQ(u.LimpiarTexto(u16(u"11 5555-0000\u0001\u0007\r\n\tfin\u007F")), QStringLiteral("11 5555-0000\r\n\tfin"));
}

TEST_F(FuncionesComunesTest, PathsEndInOneSeparator)
{
    // Repeated slashes and a final backslash collapse into one '/'. The empty path must stay
    // empty, since adding a separator would turn it into the root folder.
    const std::pair<const char*, const char*> cases[] = {
        {"/opt/lupario", "/opt/lupario/"},
        {"/opt/lupario/", "/opt/lupario/"},
        {"/opt/lupario//", "/opt/lupario/"},
        {"/opt/lupario\\", "/opt/lupario/"},
        {"/", "/"},
        {"", ""},
    };
    for (const auto& [path, want] : cases) { EXPECT_EQ(u.RutaConBarra(q(path)), q(want)) << path; }

    // The folder keeps its separator, so folder plus file name gives the path back. The extension
    // is what follows the last dot, without the dot, and the file name still includes it.
    const suite::PartesRuta p = u.SepararRuta(QStringLiteral("/tmp/x/informe.final.pdf"));
    EXPECT_EQ(p.carpeta, QStringLiteral("/tmp/x/"));
    EXPECT_EQ(p.archivo, QStringLiteral("informe.final.pdf"));
    EXPECT_EQ(p.extension, QStringLiteral("pdf"));
    const suite::PartesRuta s = u.SepararRuta(QStringLiteral("sinextension"));
    EXPECT_EQ(s.carpeta, QString());
    EXPECT_EQ(s.archivo, QStringLiteral("sinextension"));
    EXPECT_EQ(s.extension, QString());
}

TEST_F(FuncionesComunesTest, CodificarRoundTrips)
{
    // Even an empty text gets the prefix. "B64:not really" already starts with it and must still
    // be encoded, or decoding would not return the same text.
    for (const char* text : {"pampero", "", "UserPass=word|ñandú €", "B64:not really", "a;b@c"}) {
        const QString encoded = u.Codificar(q(text));
        EXPECT_TRUE(encoded.startsWith(QStringLiteral("B64:"))) << text;
        EXPECT_EQ(u.Decodificar(encoded), q(text)) << text;
    }
    EXPECT_NE(u.Codificar(QStringLiteral("pampero")), QStringLiteral("pampero"));
    // A value written by hand, without the prefix, reads as it is.
    EXPECT_EQ(u.Decodificar(QStringLiteral("sa")), QStringLiteral("sa"));
    // The prefix alone is not enough: '@' is not a Base64 character, so the value comes back
    // whole, prefix included.
    EXPECT_EQ(u.Decodificar(QStringLiteral("B64:@@@")), QStringLiteral("B64:@@@"));
}

TEST_F(FuncionesComunesTest, ConvertirTextoWritesTheAmountInWords)
{
    // The amount is read with the regional separators first. The rows cover the Spanish forms that
    // change with position: CIEN alone but CIENTO before more digits, UNO at the end but UN or
    // VEINTIÚN before MIL and MILLÓN, and a plain MIL for one thousand. In -16,005 the half cent
    // goes to the even 00.
    const std::pair<const char*, const char*> cases[] = {
        {"0", "CERO CON 00/100"},
        {"1", "UNO CON 00/100"},
        {"21", "VEINTIUNO CON 00/100"},
        {"100", "CIEN CON 00/100"},
        {"101,5", "CIENTO UNO CON 50/100"},
        {"1.234,56", "MIL DOSCIENTOS TREINTA Y CUATRO CON 56/100"},
        {"21000", "VEINTIÚN MIL CON 00/100"},
        {"31001", "TREINTA Y UN MIL UNO CON 00/100"},
        {"1000000", "UN MILLÓN CON 00/100"},
        {"2500000,10", "DOS MILLONES QUINIENTOS MIL CON 10/100"},
        {"-16,005", "MENOS DIECISÉIS CON 00/100"},   // half to even at the cents
        {"777", "SETECIENTOS SETENTA Y SIETE CON 00/100"},
    };
    for (const auto& [amount, want] : cases) { EXPECT_EQ(u.ConvertirTexto(q(amount)), q(want)) << amount; }
}

TEST_F(FuncionesComunesTest, AdaptarOracleTellsTheRewrite)
{
    // The answer is 2 when the text holds TOP as a word in either case, 1 for other text and 0 for
    // an empty one. "laptop" contains the letters but not the word, so it gives 1.
    EXPECT_EQ(u.AdaptarOracle(QStringLiteral("SELECT TOP 1 * FROM Control_Acceso")), 2);
    EXPECT_EQ(u.AdaptarOracle(QStringLiteral("select distinct top 10 codigo from x")), 2);
    EXPECT_EQ(u.AdaptarOracle(QStringLiteral("LEN")), 1);
    EXPECT_EQ(u.AdaptarOracle(QStringLiteral("SELECT laptop FROM x")), 1);
    EXPECT_EQ(u.AdaptarOracle(QString()), 0);
}

TEST_F(FuncionesComunesTest, NzGivesAnEmptyTextForNull)
{
    EXPECT_EQ(u.Nz(QVariant()).toString(), QString());
    // A variant can have a type and still be null. It comes back as a QString, so callers can rely
    // on getting text; toInt on that empty text gives 0, as the last check shows.
    EXPECT_EQ(u.Nz(QVariant(QMetaType::fromType<QString>())).metaType().id(), QMetaType::QString);
    EXPECT_EQ(u.Nz(QVariant(5)).toInt(), 5);
    EXPECT_EQ(u.Nz(QVariant()).toInt(), 0);
}

TEST_F(FuncionesComunesTest, ElegirFechaWritesTheChosenDate)
{
    QString fecha = QStringLiteral("15/03/2024");
    QDate inicial;
    // Registered before ElegirFecha, which returns only once the dialog is closed. The starting
    // date is copied out here because the dialog is in reach only while it is open. ASSERT_NE
    // leaves just this lambda, which must therefore return void.
    guion::alAbrir<suite::DialogoFecha>([&](suite::DialogoFecha* dlg) {
        auto* cal = dlg->findChild<QCalendarWidget*>(QStringLiteral("calFecha"));
        ASSERT_NE(cal, nullptr);
        inicial = cal->selectedDate();
        // Day 2 of month 4 shows the order in the written text: day first gives 02/04/2024, month
        // first would give 04/02/2024.
        cal->setSelectedDate(QDate(2024, 4, 2));
        dlg->accept();
    });
    EXPECT_TRUE(u.ElegirFecha(fecha));
    EXPECT_EQ(inicial, QDate(2024, 3, 15));   // starts on the text's date
    EXPECT_EQ(fecha, QStringLiteral("02/04/2024"));

    // Cancelled: the text stays as it was, also an empty one.
    QString vacia;
    guion::alAbrir<suite::DialogoFecha>([](suite::DialogoFecha* dlg) { dlg->reject(); });
    EXPECT_FALSE(u.ElegirFecha(vacia));
    EXPECT_EQ(vacia, QString());
}

TEST_F(FuncionesComunesTest, PrepararFormularioCentresAWindow)
{
    QWidget ventana;
    ventana.resize(300, 200);
    ventana.move(0, 0);
    u.PrepararFormulario(&ventana);
    const QRect zona = QApplication::primaryScreen()->availableGeometry();
    // Integer centres and odd sizes can round by a pixel on each axis, hence the tolerance of 2.
    EXPECT_LE((ventana.frameGeometry().center() - zona.center()).manhattanLength(), 2);

    QWidget padre;
    padre.setGeometry(100, 100, 800, 600);
    // Qt::Dialog makes a widget with a parent a window of its own, so its position is in screen
    // coordinates and can be compared with the parent's frame. The expected centre is now the
    // parent's, not the screen's.
    QWidget hija(&padre, Qt::Dialog);
    hija.resize(200, 100);
    u.PrepararFormulario(&hija);
    EXPECT_LE((hija.frameGeometry().center() - padre.frameGeometry().center()).manhattanLength(), 2);
}

TEST_F(FuncionesComunesTest, MostrarErrorAnswersRetryIgnoreAbort)
{
    auto& svc = dialogs::MessageService::instance();
    // The service is one shared instance, so messages left by earlier tests are cleared first;
    // otherwise the count of 3 and index 0 below would refer to something else.
    svc.clearShown();
    for (int answer : {int(dialogs::vbRetry), int(dialogs::vbIgnore), int(dialogs::vbAbort)}) {
        svc.queueAnswer(answer);
        EXPECT_EQ(u.MostrarError(base::ErrObject{base::ErrNumber::FileNotFound, QStringLiteral("Archivo no encontrado"), {}}, QStringLiteral("Generar")), answer);
    }
    ASSERT_EQ(svc.shown().size(), 3);
    EXPECT_TRUE(svc.shown()[0].text.contains(QStringLiteral("Generar")));
    EXPECT_TRUE(svc.shown()[0].text.contains(QStringLiteral("Archivo no encontrado")));
    // The low three bits of the style hold the set of buttons; the mask leaves out the icon and
    // other flags.
    EXPECT_EQ(svc.shown()[0].style & 7, int(dialogs::vbAbortRetryIgnore));
}

} // namespace
