#include "platform/base/AnsiTextFile.h"
#include "platform/base/Cp1252.h"

#include "support/LimiteArchivo.h"
#include "support/TestDb.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUuid>

#include <sys/stat.h>

#include <gtest/gtest.h>

namespace {

TEST(Cp1252, EncodesTheSpanishLettersAndTheEuroSign)
{
    const QByteArray bytes = base::Cp1252::encode(QStringLiteral("Año ñÑ áé € “x” ☃"));
    EXPECT_EQ(bytes, QByteArray("A\xf1o \xf1\xd1 \xe1\xe9 \x80 \x93x\x94 ?"));
    EXPECT_EQ(base::Cp1252::decode(bytes.left(bytes.size() - 1)), QStringLiteral("Año ñÑ áé € “x” "));
}

TEST(Cp1252, AppendsInPlaceWhateverPositionTheWideCharactersTake)
{
    // Non-ASCII letters and a surrogate pair at every offset of a run of ASCII longer
    // than the blocks narrowed at once.
    for (int at = 0; at <= 40; ++at) {
        for (const QString& especial : {QStringLiteral("ñ"), QStringLiteral("€"), QStringLiteral("\U0001F600")}) {
            QString texto = QStringLiteral("abcdefghijklmnopqrstuvwxyz0123456789ABCD");
            texto.insert(at, especial);
            QByteArray esperado = texto.left(at).toLatin1();
            esperado += especial == QStringLiteral("ñ") ? QByteArray("\xf1") : especial == QStringLiteral("€") ? QByteArray("\x80") : QByteArray("?");
            esperado += texto.mid(at + especial.size()).toLatin1();
            QByteArray salida("xy");
            base::Cp1252::encodeAppend(salida, texto);
            EXPECT_EQ(salida, QByteArray("xy") + esperado) << at;
            EXPECT_EQ(base::Cp1252::encode(texto), esperado) << at;
        }
    }
}

// For pages: what the code page lacks becomes a numeric character reference,
// wherever it stands in the text; a lone half of a surrogate pair stands for U+FFFD.
TEST(Cp1252, PagesGetCharacterReferencesForWhatTheCodePageLacks)
{
    const auto html = base::Cp1252::Missing::HtmlReference;
    EXPECT_EQ(base::Cp1252::encode(QStringLiteral("Año € ☃"), html), QByteArray("A\xf1o \x80 &#9731;"));
    for (int at = 0; at < 9; ++at) {
        QString texto = QStringLiteral("abcdefghij");
        texto.insert(at, QStringLiteral("\U0001F600漢"));
        QByteArray salida("xy");
        base::Cp1252::encodeAppend(salida, texto, html);
        EXPECT_EQ(salida, "xy" + texto.left(at).toLatin1() + "&#128512;&#28450;" + texto.mid(at + 3).toLatin1()) << at;
    }
    EXPECT_EQ(base::Cp1252::encode(QString(QChar(0xD800)) + QLatin1Char('x'), html), QByteArray("&#65533;x"));
    EXPECT_EQ(base::Cp1252::encode(QString(QChar(0xD800)) + QLatin1Char('x')), QByteArray("?x"));
}

TEST(AnsiTextFile, LongFilesKeepEveryLineAcrossItsBufferFlushes)
{
    const QString path = testdb::scratchDir() + QStringLiteral("/long.htm");
    const QString linea = QStringLiteral("<td>Descripción %1</td>");
    {
        base::AnsiTextFile f(path);
        for (int i = 0; i < 40000; ++i) { f.writeLine(linea.arg(i)); }
        ASSERT_TRUE(f.close());
    }
    QFile in(path);
    ASSERT_TRUE(in.open(QIODevice::ReadOnly));
    const QList<QByteArray> lineas = in.readAll().split('\n');
    ASSERT_EQ(lineas.size(), 40001);
    EXPECT_EQ(lineas[0], QByteArray("<td>Descripci\xf3n 0</td>\r"));
    EXPECT_EQ(lineas[39999], QByteArray("<td>Descripci\xf3n 39999</td>\r"));
}

TEST(AnsiTextFile, WritesCrLfLinesAndKeepsTheFirstError)
{
    const QString path = testdb::scratchDir() + QStringLiteral("/page.htm");
    {
        base::AnsiTextFile f(path);
        f.writeLine(u"<td>Descripción</td>");
        f.writeLine(u"");
        ASSERT_TRUE(f.close());
    }
    QFile in(path);
    ASSERT_TRUE(in.open(QIODevice::ReadOnly));
    EXPECT_EQ(in.readAll(), QByteArray("<td>Descripci\xf3n</td>\r\n\r\n"));

    base::AnsiTextFile bad(testdb::scratchDir() + QStringLiteral("/no/such/folder/x.htm"));
    EXPECT_FALSE(bad.ok());
    const QString first = bad.errorString();
    bad.writeLine(u"x");
    EXPECT_EQ(bad.errorString(), first);
    EXPECT_FALSE(bad.close());
}

QByteArray contents(const QString& path)
{
    QFile in(path);
    return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray("<unreadable>");
}

// A new empty folder of the test.
QString newDir()
{
    const QString dir = testdb::scratchDir() + QLatin1Char('/') + QUuid::createUuid().toString(QUuid::Id128);
    QDir().mkpath(dir);
    return dir;
}

// The file as a complete earlier write left it: "vieja" and CR LF.
void writeOld(const QString& path)
{
    base::AnsiTextFile f(path);
    f.writeLine(u"vieja");
    ASSERT_TRUE(f.close());
}

TEST(AnsiTextFile, ALinkPlantedWhereTheFileGoesIsReplacedNeverWrittenThrough)
{
    const QString dir = newDir();
    const QString victim = dir + QStringLiteral("/ajeno.txt");
    {
        QFile f(victim);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("intacto");
    }
    // A page written whole, and a log appended to, each with a link in its place.
    const QString page = dir + QStringLiteral("/ViviDIRI.htm");
    const QString log = dir + QStringLiteral("/QMERR.LOG");
    ASSERT_TRUE(QFile::link(victim, page));
    ASSERT_TRUE(QFile::link(victim, log));

    base::AnsiTextFile pagina(page);
    pagina.writeLine(u"<HTML>");
    EXPECT_TRUE(QFileInfo(page).isSymLink()) << "nothing is in place before the file is complete";
    ASSERT_TRUE(pagina.close()) << pagina.errorString().toStdString();
    EXPECT_FALSE(QFileInfo(page).isSymLink());
    EXPECT_EQ(contents(page), QByteArray("<HTML>\r\n"));

    base::AnsiTextFile registro(log, base::AnsiTextFile::Mode::Append);
    EXPECT_FALSE(registro.ok());
    registro.writeLine(u"error");
    EXPECT_FALSE(registro.close());

    EXPECT_EQ(contents(victim), QByteArray("intacto"));
    EXPECT_EQ(QDir(dir).entryList(QDir::Files | QDir::Hidden | QDir::System).size(), 3) << "no new file is left behind";
}

TEST(AnsiTextFile, AFileThatCannotBeCompletedLeavesTheOldOneInPlace)
{
    const QString dir = newDir();
    const QString path = dir + QStringLiteral("/hoja.css");
    writeOld(path);
    // A folder where the file goes: the new file cannot take the name.
    const QString carpeta = dir + QStringLiteral("/carpeta");
    QDir().mkpath(carpeta + QStringLiteral("/dentro"));
    base::AnsiTextFile f(carpeta);
    f.writeLine(u"nueva");
    EXPECT_FALSE(f.close());
    EXPECT_FALSE(f.errorString().isEmpty());
    EXPECT_TRUE(QFileInfo(carpeta).isDir());
    EXPECT_EQ(contents(path), QByteArray("vieja\r\n"));
    EXPECT_EQ(QDir(dir).entryList(QDir::Files | QDir::Hidden).size(), 1);

    // Appending adds to what is there, in a file only this user can read.
    for (const char* linea : {"uno", "dos"}) {
        base::AnsiTextFile log(dir + QStringLiteral("/QMERR.LOG"), base::AnsiTextFile::Mode::Append);
        log.writeLine(QString::fromLatin1(linea));
        ASSERT_TRUE(log.close());
    }
    EXPECT_EQ(contents(dir + QStringLiteral("/QMERR.LOG")), QByteArray("uno\r\ndos\r\n"));
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(dir + QStringLiteral("/QMERR.LOG")).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

// The digest kept while writing is that of the file written, across buffer
// flushes; a file that could not be completed has none.
TEST(AnsiTextFile, TheDigestKeptWhileWritingIsThatOfTheFile)
{
    const QString dir = testdb::scratchDir() + QLatin1Char('/') + QUuid::createUuid().toString(QUuid::Id128);
    QDir().mkpath(dir + QStringLiteral("/carpeta/dentro"));
    base::AnsiTextFile f(dir + QStringLiteral("/pagina.htm"));
    f.keepDigest();
    for (int i = 0; i < 20000; ++i) { f.writeLine(QStringLiteral("<TR><TD>Año %1 €</TD></TR>").arg(i)); }
    ASSERT_TRUE(f.close());
    EXPECT_EQ(f.digest(), QCryptographicHash::hash(contents(dir + QStringLiteral("/pagina.htm")), base::AnsiTextFile::DigestAlgorithm));

    base::AnsiTextFile fallida(dir + QStringLiteral("/carpeta"));
    fallida.keepDigest();
    fallida.writeLine(u"nueva");
    EXPECT_FALSE(fallida.close());
    EXPECT_TRUE(fallida.digest().isEmpty());
}

// A disk that fills up while a file is written: the message names the cause and
// the folder (never "Unknown error"), and a file written whole leaves the one
// that was there.
TEST(AnsiTextFile, AFullDiskIsToldWithItsFolderAndTheOldFileStays)
{
    const QString dir = newDir();
    const QString path = dir + QStringLiteral("/ViviDIRI.htm");
    writeOld(path);
    const QString linea(200, QLatin1Char('x'));
    auto escribir = [&linea](base::AnsiTextFile& f) {
        for (int i = 0; i < 5000; ++i) { f.writeLine(linea); }
        return f.close();
    };

    // The device of a full disk.
    base::AnsiTextFile lleno(QStringLiteral("/dev/full"));
    ASSERT_TRUE(lleno.ok()) << lleno.errorString().toStdString();
    EXPECT_FALSE(escribir(lleno));
    EXPECT_EQ(lleno.errorString(), QStringLiteral("No se pudo escribir el archivo /dev/full: no queda espacio en el disco de la carpeta /dev."));

    // No room left for the file in its folder.
    {
        LimiteArchivo limite(64 * 1024);
        ASSERT_TRUE(limite.Activo());
        base::AnsiTextFile f(path);
        EXPECT_FALSE(escribir(f));
        EXPECT_EQ(f.errorString(), QStringLiteral("No se pudo escribir el archivo %1: superó el tamaño máximo que se permite a un "
                                                  "archivo en la carpeta %2. El archivo anterior queda como estaba.")
                                       .arg(path, dir));
    }
    EXPECT_EQ(contents(path), QByteArray("vieja\r\n"));
    EXPECT_EQ(QDir(dir).entryList(QDir::Files | QDir::Hidden).size(), 1) << "no new file is left behind";
}

// The error log is read by people on this system: UTF-8, with CR LF line ends.
TEST(AnsiTextFile, WritesUtf8WhenAskedTo)
{
    const QString dir = newDir();
    base::AnsiTextFile log(dir + QStringLiteral("/QMERR.LOG"), base::AnsiTextFile::Mode::Append);
    log.setEncoding(base::AnsiTextFile::Encoding::Utf8);
    log.writeLine(u"Respondió : Sí € ☃");
    ASSERT_TRUE(log.close());
    EXPECT_EQ(contents(dir + QStringLiteral("/QMERR.LOG")), QStringLiteral("Respondió : Sí € ☃\r\n").toUtf8());
}

} // namespace
