#include "platform/base/AnsiTextFile.h"
#include "platform/base/Cp1252.h"

#include "support/TestDb.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {

TEST(Cp1252, EncodesTheSpanishLettersAndTheEuroSign)
{
    const QByteArray bytes = Cp1252::encode(QStringLiteral("Año ñÑ áé € “x” ☃"));
    EXPECT_EQ(bytes, QByteArray("A\xf1o \xf1\xd1 \xe1\xe9 \x80 \x93x\x94 ?"));
    EXPECT_EQ(Cp1252::decode(bytes.left(bytes.size() - 1)), QStringLiteral("Año ñÑ áé € “x” "));
}

TEST(AnsiTextFile, WritesCrLfLinesAndKeepsTheFirstError)
{
    const QString path = testdb::scratchDir() + QStringLiteral("/page.htm");
    {
        AnsiTextFile f(path);
        f.writeLine(u"<td>Descripción</td>");
        f.writeLine(u"");
        ASSERT_TRUE(f.close());
    }
    QFile in(path);
    ASSERT_TRUE(in.open(QIODevice::ReadOnly));
    EXPECT_EQ(in.readAll(), QByteArray("<td>Descripci\xf3n</td>\r\n\r\n"));

    AnsiTextFile bad(testdb::scratchDir() + QStringLiteral("/no/such/folder/x.htm"));
    EXPECT_FALSE(bad.ok());
    const QString first = bad.errorString();
    bad.writeLine(u"x");
    EXPECT_EQ(bad.errorString(), first);
    EXPECT_FALSE(bad.close());
}

} // namespace
