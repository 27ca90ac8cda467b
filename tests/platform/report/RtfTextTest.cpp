/*
 * Pins down how rich text becomes plain text and which values count as rich text at all. Each row
 * of the table pairs a source with the exact text rtfToText must return, and runs as a test of its
 * own. Several rows break off midway, where the text read so far must still come out.
 */
#include "platform/report/RtfText.h"

#include "support/CaseName.h"
#include "support/ImprimirQString.h"

#include <gtest/gtest.h>

namespace {

// Both texts are read up to their terminating null, so a case cannot hold a null character.
struct Piece {
    const char* name;
    const char16_t* rtf;
    const char16_t* text;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of Piece; a
// failure then shows the case's name.
void PrintTo(const Piece& p, std::ostream* os) { *os << p.name; }

class RtfText : public ::testing::TestWithParam<Piece> {};

TEST_P(RtfText, ShowsTheTextAViewerShows)
{
    EXPECT_EQ(report::rtfToText(QString::fromUtf16(GetParam().rtf)), QString::fromUtf16(GetParam().text));
}

INSTANTIATE_TEST_SUITE_P(
    Pieces, RtfText,
    ::testing::Values(
        // The task row of a voucher's print data: both texts escaped, the group closed.
        Piece{"task row", u"{\\rtf1\\ansi\\deff0 Armado y regulaci\\u243?n\r\n   Revisi\\u243?n \\{modelo 2019\\} con llave 3/4\\\\ de "
                          u"D'Angelo}",
              u"Armado y regulación   Revisión {modelo 2019} con llave 3/4\\ de D'Angelo"},
        // The same as other programs write it: nothing escaped, no closing brace.
        Piece{"task row left open", u"{\\rtf1\\ansi\\deff0 Armado\r\n Revisar frenos", u"Armado Revisar frenos"},
        Piece{"a word processor's document",
              u"{\\rtf1\\ansi\\ansicpg1252\\deff0\\deflang11274{\\fonttbl{\\f0\\fswiss\\fcharset0 Arial;}{\\f1\\fnil Symbol;}}"
              u"{\\colortbl ;\\red255\\green0\\blue0;}{\\*\\generator Riched20 10.0.19041}\\viewkind4\\uc1\\pard\\cf1\\f0\\fs20 "
              u"Se cambi\\'f3 el \\b filtro\\b0\\par\r\nSegunda l\\'ednea\\line tercera\\par\r\n}",
              u"Se cambió el filtro\nSegunda línea\ntercera\n"},
        // A task whose additional text is a rich text of its own: it goes in as it is.
        Piece{"a rich text inside another",
              u"{\\rtf1\\ansi\\deff0 Tarea uno\r\n {\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0 Arial;}}\\f0\\fs20 Texto "
              u"adicional\\par Segunda\\par}}",
              u"Tarea uno Texto adicional\nSegunda\n"},
        Piece{"table rows and cells",
              u"{\\rtf1{\\trowd\\cellx2000\\cellx4000 Filtro\\cell 120,00\\cell\\row}{\\trowd\\cellx2000 Aceite\\cell 80,00\\cell"
              u"\\row}{\\*\\nesttableprops\\nestcell x\\nestrow}}",
              u"Filtro\t120,00\t\nAceite\t80,00\t\n"},
        Piece{"pages and sections", u"{\\rtf1 uno\\page dos\\sect tres\\line cuatro}", u"uno\ndos\ntres\ncuatro"},
        Piece{"escaped backslash and braces", u"{\\rtf1 a\\\\b \\{c\\} \\\\\\{}", u"a\\b {c} \\{"},
        Piece{"nested groups", u"{\\rtf1 {\\b negrita {\\i y cursiva}} fin {{{}}}.}", u"negrita y cursiva fin ."},
        Piece{"unicode with its stand-ins", u"{\\rtf1\\uc2 \\u8364EU 100 \\u-10179??\\u-8704??{\\uc0 \\u241}\\u241?}", u"€ 100 😀ññ"},
        Piece{"code page escapes", u"{\\rtf1 \\'80 10, a\\'f1o \\'93ok\\'94 \\'E1}", u"€ 10, año “ok” á"},
        Piece{"control symbols", u"{\\rtf1 a\\tab b\\~c co\\-sa 3\\_4 \\emdash\\endash\\bullet}", u"a\tb c cosa 3-4 —–•"},
        Piece{"hidden groups and binary data",
              u"{\\rtf1 {\\*\\blipuid 1a}{\\pict\\pngblip 89504e47}{\\field{\\*\\fldinst HYPERLINK x}{\\fldrslt enlace}} a\\bin3 {}}b}",
              u"enlace ab"},
        Piece{"a source line break after a backslash is a paragraph", u"{\\rtf1 uno\\\r\ndos}", u"uno\ndos"},
        Piece{"text after the closing brace, a brace too many", u"{\\rtf1 uno} dos} tres", u"uno dos tres"},
        Piece{"cut inside a unicode escape", u"{\\rtf1\\ansi Revisi\\u243", u"Revisió"},
        Piece{"cut inside a code page escape", u"{\\rtf1 texto \\'f", u"texto "},
        Piece{"cut after a backslash", u"{\\rtf1 abc\\", u"abc"},
        Piece{"cut inside a control word", u"{\\rtf1 abc\\pa", u"abc"},
        Piece{"cut inside the font table", u"{\\rtf1{\\fonttbl{\\f0 Arial;}", u""},
        Piece{"cut inside a group", u"{\\rtf1 dos {\\b palabras", u"dos palabras"}),
    CaseName<&Piece::name>());

TEST(RtfText, OnlyAValueThatStartsWithTheRichTextHeadIsRichText)
{
    EXPECT_TRUE(report::isRtf(u"{\\rtf1\\ansi\\deff0 Armado"));
    EXPECT_TRUE(report::isRtf(u"{\\rtf"));
    // Near misses: a missing brace, a leading space, capitals, a head cut short, and a head
    // further into the text. The accepted {\rtf above shows that no version number is needed.
    for (const char16_t* t : {u"", u"rtf1", u" {\\rtf1 x}", u"{\\RTF1 x}", u"{\\rt", u"Armado {\\rtf1 x}"}) {
        EXPECT_FALSE(report::isRtf(t)) << QString::fromUtf16(t).toStdString();
    }
}

} // namespace
