/*
 * Compares the style sheet variants with each other as lists of lines, then checks the bytes that
 * reach the disk. One sheet and one page are written to temporary folders and read back raw, so
 * line ends and encoding are tested as a browser would receive them.
 */
#include "pages/ArchivoPagina.h"
#include "pages/MarcoPagina.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using pages::HojaEstilo;
using pages::MarcoPagina;

// The sheets of the three writers differ only in their table-row classes.
TEST(MarcoPagina, StyleSheetVariantsDifferInTheirTableRows)
{
    const QStringList diferencias = MarcoPagina::LineasHojaEstilo(HojaEstilo::Diferencias);
    const QStringList consulta = MarcoPagina::LineasHojaEstilo(HojaEstilo::Consulta);
    const QStringList analisis = MarcoPagina::LineasHojaEstilo(HojaEstilo::Analisis);
    ASSERT_EQ(diferencias.size(), 29);
    ASSERT_EQ(consulta.size(), 30);
    ASSERT_EQ(analisis.size(), 32);
    EXPECT_EQ(consulta[18], QStringLiteral(".TableRow2{ background: #EEEEEE; font-size: 10; FONT-FAMILY: Verdana; font-color: black;}"));
    EXPECT_EQ(analisis[17], QStringLiteral(".TableRow{ background: #E6E6E6; font-size: 10; FONT-FAMILY: Verdana; font-color: black;}"));
    EXPECT_EQ(analisis[20], QStringLiteral(".TableRowImpar{ background: white; font-size: 10; FONT-FAMILY: Verdana; font-color: black;}"));
    // Diferencias has 29 lines: 17 shared, its own at index 17, then 11 shared from 18 on.
    // Consulta, with 30, has two of its own there and Analisis, with 32, has four, so the tail is
    // counted from the end.
    for (const QStringList* l : {&consulta, &analisis}) {
        EXPECT_EQ(l->mid(0, 17), diferencias.mid(0, 17));
        EXPECT_EQ(l->mid(l->size() - 11), diferencias.mid(18));
    }
    QTemporaryDir dir;
    MarcoPagina(HojaEstilo::Consulta).writeStyleCSS(dir.path());
    QFile f(dir.filePath(QString::fromLatin1(MarcoPagina::NombreHojaEstilo)));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll().count("\r\n"), 30);
}

// Characters outside Windows-1252 go into a page as numeric character
// references; the rest keeps its single byte.
TEST(MarcoPagina, APageWritesWhatItsCodePageLacksAsCharacterReferences)
{
    QTemporaryDir dir;
    const QString ruta = dir.filePath(QStringLiteral("p.htm"));
    {
        pages::ArchivoPagina p(ruta);
        p.writeLine(QStringLiteral("Peña € 漢字 😀 \u200Fx\u200F"));
        ASSERT_TRUE(p.close());
    }
    QFile f(ruta);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The literal is split after \xF1 because a hex escape would swallow the "a" that follows. The
    // emoji is two UTF-16 units in the QString but must give one reference, 128512.
    EXPECT_EQ(f.readAll(), QByteArray("Pe\xF1" "a \x80 &#28450;&#23383; &#128512; &#8207;x&#8207;\r\n"));
}
