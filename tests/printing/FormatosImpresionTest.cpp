/*
 * Checks the text helpers behind printed forms: splitting lots and serials, writing hours and
 * fixed-width numbers, resolving paths and escaping text. Most cases are tables of inputs and
 * expected texts run through one loop, and a failure there prints its input so the row can be
 * found. The cases stand alone, except that the path case sets the program folder and has to clear
 * it again.
 */
#include "printing/FormatosImpresion.h"
#include "printing/SeriesLotes.h"

#include "platform/base/Regional.h"
#include "startup/Sesion.h"

#include <gtest/gtest.h>

using namespace printing;

namespace {

QStringList items(std::initializer_list<const char*> l)
{
    QStringList r;
    for (const char* s : l) { r << QString::fromUtf8(s); }
    return r;
}

TEST(Cuenta_Series_Y_Lotes, ItemsAlwaysEndWithAnEmptyOne)
{
    // A leading bar adds no empty item, but the gap in "A||B" is kept. Items are trimmed, "A|"
    // ends with one empty item rather than two, and empty text still gives one.
    const std::pair<const char*, QStringList> casos[] = {
        {"A|B|C", items({"A", "B", "C", ""})}, {"|A|B", items({"A", "B", ""})}, {"A||B", items({"A", "", "B", ""})},
        {"A|", items({"A", ""})},            {"", items({""})},                {" A | B ", items({"A", "B", ""})},
    };
    for (const auto& [texto, esperado] : casos) {
        QStringList r;
        Cuenta_Series_Y_Lotes(QString::fromUtf8(texto), r);
        EXPECT_EQ(r, esperado) << texto;
    }
}

TEST(Cuenta_Series_Lotes, ListsTheLotsWhoseSerialIsAboveZero)
{
    struct Caso {
        const char* lote;
        const char* serie;
        const char* lista;
    };
    // Lots and serials pair by position: "5|0|2" drops L2 because its serial is 0. A missing or
    // non-numeric serial drops its lot too, while "1,5" counts as above zero. Each listed lot is
    // followed by a space, even the last.
    const Caso casos[] = {
        {"L1|L2|L3", "5|0|2", "L1 L3 "}, {"L1|L2|L3", "5", "L1 "}, {"L1|L2", "", ""}, {"", "5", ""},
        {"L1|L2", "ABC|1,5", "L2 "},     {"L1|L2", "3|4", "L1 L2 "},
    };
    for (const Caso& c : casos) {
        QString lote = QString::fromUtf8(c.lote);
        EXPECT_EQ(Cuenta_Series_Lotes(lote, QString::fromUtf8(c.serie)), QString::fromUtf8(c.lista)) << c.lote << " " << c.serie;
    }
    // Characters of code 255 leave the caller's lot text, also when no lot is listed.
    QString lote = QStringLiteral("L1") + QChar(0xFF) + QStringLiteral("|L2");
    EXPECT_EQ(Cuenta_Series_Lotes(lote, QStringLiteral("0|0")), QString());
    EXPECT_EQ(lote, QStringLiteral("L1|L2"));
}

TEST(FormatoHoras, ColonOrDecimalHours)
{
    struct Caso {
        int minutos;
        const char* separador;
        const char* texto;
    };
    // A "." switches to decimal hours: 100 / 60 gives 1.67, and below one hour the leading zero
    // goes, as in ".50". Otherwise a blank or empty separator becomes a colon, and hours run past
    // 24: 6000 minutes is "100:00".
    const Caso casos[] = {
        {135, " ", "02:15"}, {6000, "", "100:00"}, {59, ":", "00:59"}, {0, " ", "00:00"}, {90, "h", "01h30"},
        {90, ".", "1.50"},   {30, ".", ".50"},     {100, ".", "1.67"}, {0, ".", ".00"},
    };
    for (const Caso& c : casos) {
        EXPECT_EQ(FormatoHoras(c.minutos, QString::fromUtf8(c.separador)), QString::fromUtf8(c.texto)) << c.minutos << c.separador;
    }
    // Starting from -1 shows that the 0 hours expected below was really written by the call.
    long horas = -1;
    long resto = -1;
    EXPECT_EQ(FormatoHoras(59, QString(), false, &horas, &resto), QStringLiteral("00:59"));
    EXPECT_EQ(horas, 0);
    EXPECT_EQ(resto, 59);
    EXPECT_EQ(FormatoHoras(90, QStringLiteral("."), true), QStringLiteral("01:30")) << "the colon forced";
    EXPECT_EQ(FormatoHoras(QVariant(), QString()), QStringLiteral("00:00")) << "Null minutes";
}

TEST(FormatearNroAS400, FixedWidthDigitsWithADecimalComma)
{
    struct Caso {
        const char* numero;
        int enteros;
        int decimales;
        const char* texto;
    };
    // "1234,5" with 13 and 2 becomes 0000000001234 followed by 50. Extra decimals are cut, not
    // rounded, so ",567" ends in 56. The minus sign adds to the width, and a 14-digit whole part
    // is kept entire.
    const Caso casos[] = {
        {"1234,5", 13, 2, "000000000123450"},   {"1234", 13, 2, "000000000123400"},
        {"1234,567", 13, 2, "000000000123456"}, {"0,5", 13, 6, "0000000000000500000"},
        {"1234", 13, 0, "0000000001234"},       {"-1234,5", 13, 2, "-000000000123450"},
        {"-0,5", 4, 2, "-000050"},              {"12345678901234", 13, 2, "1234567890123400"},
        {"", 4, 2, "000000"},
    };
    for (const Caso& c : casos) {
        EXPECT_EQ(FormatearNroAS400(QString::fromUtf8(c.numero), c.enteros, c.decimales), QString::fromUtf8(c.texto))
            << c.numero;
    }
}

TEST(RutaCompleta, AbsoluteRelativeFilesAndFolders)
{
    startup::setCarpetaDelPrograma(QStringLiteral("/opt/lupario"));
    // Two-character texts give an empty path. A last part without an extension counts as a folder
    // and gets a closing slash.
    const std::pair<const char*, const char*> casos[] = {
        {"C:", ""},
        {"ab", ""},
        {"logo.jpg", "/opt/lupario/logo.jpg"},
        {"imagenes\\logo.jpg", "/opt/lupario/imagenes/logo.jpg"},
        {"imagenes", "/opt/lupario/imagenes/"},
        {"imagenes\\", "/opt/lupario/imagenes/"},
        {"/srv/imagenes/logo.jpg", "/srv/imagenes/logo.jpg"},
        {"/srv/imagenes", "/srv/imagenes/"},
        {"\\\\servidor\\logos\\logo.jpg", "//servidor/logos/logo.jpg"},
        {"C:\\logos\\logo.jpg", "C:/logos/logo.jpg"},
    };
    for (const auto& [ruta, esperado] : casos) { EXPECT_EQ(RutaCompleta(QString::fromUtf8(ruta)), QString::fromUtf8(esperado)) << ruta; }
    startup::setCarpetaDelPrograma(QString());
}

TEST(TieneApostrofe, OnlyTheApostrophe)
{
    EXPECT_TRUE(TieneApostrofe(QStringLiteral("D'Angelo")));
    EXPECT_FALSE(TieneApostrofe(QStringLiteral("D`Angelo \"x\"")));
}

TEST(TextosEscapados, RichTextAndFormulaValues)
{
    // Braces and backslashes are RTF syntax, hence the added backslash. Other characters go by
    // decimal code, ñ being 241, with "?" for readers lacking Unicode.
    EXPECT_EQ(TextoRTF(QString::fromUtf8("{a}\\b ñ €")), QStringLiteral("\\{a\\}\\\\b \\u241? \\u8364?"));
    // Typed line breaks stay line breaks; a rich text goes in as it is.
    EXPECT_EQ(TextoRTF(QStringLiteral("uno\r\ndos\ntres\rcuatro")), QStringLiteral("uno\\line dos\\line tres\\line cuatro"));
    EXPECT_EQ(TextoRTF(QStringLiteral(" {\\rtf1 a\\par}")), QStringLiteral(" {\\rtf1 a\\par}"));
    EXPECT_EQ(TextoFormula(QStringLiteral("D'Angelo y O'Brien")), QStringLiteral("D''Angelo y O''Brien"));
}

} // namespace
