/*
 * Checks how a link's URL becomes the text a window works with: the part after the page's folder,
 * percent-decoded, or the whole decoded URL when the page gives no matching folder. The table runs
 * full links through browser::linkText; the plain tests after it feed short strings to
 * browser::decodePercent and to the two encoders. Together they fix one rule: bytes that form
 * UTF-8 are read as UTF-8, a special two-byte form stands for an ASCII character, and other bytes
 * fall back to Windows-1252.
 */
#include "platform/browser/LinkText.h"
#include "support/ImprimirQString.h"

#include <gtest/gtest.h>

#include <ostream>

namespace {

struct LinkCase {
    const char* link;   // as the engine reports it (encoded)
    const char* page;
    const char* expected;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in LinkCase's namespace; a
// failing case then shows its link and not the bytes of the struct.
void PrintTo(const LinkCase& c, std::ostream* os) { *os << c.link; }

class LinkTextCases : public ::testing::TestWithParam<LinkCase> {};

TEST_P(LinkTextCases, TextAfterThePageFolderDecoded)
{
    const LinkCase& c = GetParam();
    EXPECT_EQ(browser::linkText(QUrl(QString::fromUtf8(c.link)), QUrl(QString::fromUtf8(c.page))),
              QString::fromUtf8(c.expected));
}

INSTANTIATE_TEST_SUITE_P(
    LinkText, LinkTextCases,
    ::testing::Values(
        LinkCase{"file:///tmp/x/_TC_FC_SUCURSAL_0001_NUMERO_00001234_LETRA_A_CUENTA_311", "file:///tmp/x/page.htm",
                 "_TC_FC_SUCURSAL_0001_NUMERO_00001234_LETRA_A_CUENTA_311"},
        // A folder whose name holds a marker word is not part of the link.
        LinkCase{"file:///home/_tc_%20ana/tmp/_VER_ASIENTOTC_NCPE_SUCURSAL_0001", "file:///home/_tc_%20ana/tmp/ViviDIRI.htm",
                 "_VER_ASIENTOTC_NCPE_SUCURSAL_0001"},
        LinkCase{"file:///tmp/x/_CabNombre_Pe%C3%B1a%20y%20C%C3%ADa", "file:///tmp/x/p.htm", "_CabNombre_Peña y Cía"},
        LinkCase{"file:///tmp/x/_CUENTA_a%2Fb%23c%3Fd%25e%5Cf", "file:///tmp/x/p.htm", "_CUENTA_a/b#c?d%e\\f"},
        // Bytes that are not UTF-8 are read as Windows-1252.
        LinkCase{"file:///tmp/x/_CabNombre_Pe%F1a%80", "file:///tmp/x/p.htm", "_CabNombre_Peña€"},
        LinkCase{"file:///tmp/x/_TC_50%25", "file:///tmp/x/p.htm", "_TC_50%"},
        // A raw '%' that starts no escape stays.
        LinkCase{"file:///tmp/x/_TC_50%_x", "file:///tmp/x/p.htm", "_TC_50%_x"},
        // Query and fragment belong to the link text too.
        LinkCase{"file:///tmp/x/_TC_A?b=1#c", "file:///tmp/x/p.htm", "_TC_A?b=1#c"},
        // Outside the page's folder, or no page: the whole URL, decoded.
        LinkCase{"file:///other/_TC_FC", "file:///tmp/x/p.htm", "file:///other/_TC_FC"},
        LinkCase{"file:///tmp/x/_TC_FC", "about:blank", "file:///tmp/x/_TC_FC"},
        LinkCase{"file:///tmp/x%20y/_TC_FC", "", "file:///tmp/x y/_TC_FC"}));

TEST(LinkText, DecodePercentKeepsConsecutiveUtf8BytesTogether)
{
    EXPECT_EQ(browser::decodePercent(u"%C3%A1%C3%B1%E2%82%AC"), QStringLiteral("áñ€"));
    EXPECT_EQ(browser::decodePercent(u"%C3"), QStringLiteral("Ã"));   // a lone lead byte: Windows-1252
    EXPECT_EQ(browser::decodePercent(u"abc%"), QStringLiteral("abc%"));
    // An escape cut short at the end of the text has no second digit, so it stays as written.
    EXPECT_EQ(browser::decodePercent(u"%4"), QStringLiteral("%4"));
    EXPECT_EQ(browser::decodePercent(u""), QString());
}

} // namespace

namespace {

// Starts from an empty string, so the result is the kept form of c and nothing else.
QString kept(char16_t c)
{
    QString s;
    browser::appendKeptEscape(s, c);
    return s;
}

} // namespace

TEST(LinkText, BytesNeverPartOfUtf8AreTheirCharacters)
{
    // FE and FF occur nowhere in UTF-8, so they split the run of escapes while C3 A9 between them
    // still joins into one letter.
    EXPECT_EQ(browser::decodePercent(u"%FE%C3%A9%FF"), QStringLiteral("þéÿ"));
    EXPECT_EQ(browser::decodePercent(u"N%FA%F1ez"), QStringLiteral("Núñez"));
}

TEST(LinkText, KeptFormsComeBackAsTheirCharacters)
{
    // The form is the overlong two-byte UTF-8 of the character: '_' is 5F, its top bits give C0 +
    // 1 = C1 and its low six bits give 80 + 1F = 9F.
    EXPECT_EQ(kept(u'_'), QStringLiteral("%C1%9F"));
    EXPECT_EQ(kept(u'N'), QStringLiteral("%C1%8E"));
    EXPECT_EQ(kept(u'-'), QStringLiteral("%C0%AD"));
    EXPECT_EQ(browser::decodePercent(u"%C3%B1%C1%9F%C3%B1"), QStringLiteral("ñ_ñ"));
    EXPECT_EQ(browser::decodePercent(u"a%C1%9F%C1%8Eb%C0%AD"), QStringLiteral("a_Nb-"));
    QString encoded;
    browser::appendPercentEncoded(encoded, u"a_b ñ/😀");
    // The underscore goes out raw, while the slash and the blank are escaped and the emoji becomes
    // its four UTF-8 bytes.
    EXPECT_EQ(encoded, QStringLiteral("a_b%20%C3%B1%2F%F0%9F%98%80"));
    EXPECT_EQ(browser::decodePercent(encoded), QStringLiteral("a_b ñ/😀"));
}
