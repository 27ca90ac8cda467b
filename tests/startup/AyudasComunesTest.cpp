/*
 * Checks the common helpers: words to booleans, fields of a text, money formats, file copies,
 * temporary files, date masks and the server's date. Much of what they read is shared by the whole
 * process, such as the regional settings, the clock and the session, so tests that change it put
 * it back or use a fixture that does. ArchivoTemporal keeps its current file open between calls: a
 * test creates, writes, and then closes it by deleting it, showing it or creating another, before
 * reading the bytes.
 */
#include "startup/AyudasComunes.h"

#include "support/PruebaBaseDatos.h"
#include "platform/base/Regional.h"
#include "platform/base/VbError.h"
#include "platform/dialogs/MessageService.h"
#include "startup/Configuracion.h"
#include "startup/FormatosFecha.h"
#include "startup/Sesion.h"
#include "platform/base/Vb.h"
#include "suite/Instancias.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QUrl>

#include <gtest/gtest.h>

using namespace startup;

namespace {

QString q(const char* s) { return QString::fromUtf8(s); }

// A failed open ends this helper, not the calling test.
void escribir(const QString& ruta, const QByteArray& datos)
{
    QFile f(ruta);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(datos);
}

// Regional settings of an English-speaking user, as the cases of the money format are written.
class ConRegion : public ::testing::Test {
protected:
    // The regional settings are saved after the restart, so what TearDown puts back is the clean
    // starting state.
    void SetUp() override
    {
        prueba::reiniciarTodo();
        anterior = base::Regional::current();
    }
    void TearDown() override
    {
        base::Regional::set(anterior);
        setReloj({});
        prueba::reiniciarTodo();
    }
    // Starts from the saved settings and not from the current ones, so a second call in the same
    // test does not inherit the changes of the first, such as its number of digits.
    void region(QChar decimal, QChar miles, int digitos = 2)
    {
        base::RegionalSettings r = anterior;
        r.decimalSeparator = decimal;
        r.thousandsSeparator = miles;
        r.currencyDigits = digitos;
        base::Regional::set(r);
    }
    base::RegionalSettings anterior;
};

using AyudasComunes = ConRegion;

} // namespace

TEST(TextoABooleano, TrueAndFalseWordsDependOnTheDefault)
{
    struct Caso {
        const char* texto;
        QVariant predeterminado;
        bool resultado;
    };
    // With false as default, only a word for yes gives true; with true, only a word for no gives
    // false. Other texts give the default, and an empty QVariant acts as false. Case does not
    // matter but blanks do: " SI" is not a yes and " NO" is not a no.
    const Caso casos[] = {
        {"si", false, true},   {" SI", false, false}, {"Verdadero", false, true}, {"s", false, true},
        {"1", false, true},    {"yes", false, false}, {"", false, false},         {"SI", QVariant(), true},
        {"x", QVariant(), false}, {"", true, true},   {"quizas", true, true},     {"falso", true, false},
        {"N", true, false},    {"0", true, false},    {" NO", true, true},
    };
    for (const Caso& c : casos) {
        EXPECT_EQ(TextoABooleano(q(c.texto), c.predeterminado), c.resultado) << c.texto << " / " << c.predeterminado.toString().toStdString();
    }
}

TEST(ObtenerCampo, FieldsAreCountedFromOneAndTrimmed)
{
    struct Caso {
        const char* texto;
        long indice;
        const char* separador;
        const char* campo;
    };
    // An index below 1 or past the last field gives an empty text. The separator ignores case, so
    // "1X2x3" has three fields, and an empty separator leaves the whole text as field 1.
    const Caso casos[] = {
        {"a, b ,c", 2, ",", "b"}, {"a,,c", 2, ",", ""},   {"a,,c", 3, ",", "c"},   {"a,b,", 3, ",", ""},
        {"a,b,", 5, ",", ""},     {"abc", 1, ",", "abc"}, {"abc", 2, ",", ""},     {"abc", 0, ",", ""},
        {"", 1, ",", ""},         {"  x  ", 1, ",", "x"}, {"1X2x3", 3, "x", "3"},  {"a|b", 2, "|", "b"},
        {"a", -1, ",", ""},       {"a b", 1, "", "a b"},
    };
    for (const Caso& c : casos) {
        EXPECT_EQ(ObtenerCampo(q(c.texto), c.indice, q(c.separador)), q(c.campo)) << c.texto << " #" << c.indice;
    }
}

TEST_F(AyudasComunes, FmtMonedaRoundsHalfToEvenAndUsesTheRegionalSigns)
{
    region(QLatin1Char('.'), QLatin1Char(','));
    struct Caso {
        const char* importe;
        int decimales;
        bool miles;
        const char* texto;
    };
    // A half goes to the even neighbour: 1234.5 gives 1,234 and 1235.5 gives 1236. Here -2 means
    // no decimals, 0 still gives two, and -3 hands the text back unchanged. An empty amount counts
    // as zero.
    const Caso casos[] = {
        {"1234.6", -2, true, "1,235"},   {"1234.5", -2, true, "1,234"}, {"1235.5", -2, false, "1236"},
        {"1234.567", 2, false, "1234.57"}, {"0.125", 2, false, "0.12"}, {"0.135", 2, false, "0.14"},
        {"-1234.5", 1, true, "-1,234.5"}, {"1234567.891", 2, true, "1,234,567.89"}, {"abc", -3, false, "abc"},
        {"7", 0, false, "7.00"},          {"", 2, false, "0.00"},
    };
    for (const Caso& c : casos) {
        EXPECT_EQ(FmtMoneda(q(c.importe), c.decimales, c.miles), q(c.texto)) << c.importe << " " << c.decimales;
    }
    region(QLatin1Char(','), QLatin1Char('.'));
    // The regional signs apply to reading as well: "1234,5" is taken as one thousand two hundred
    // and thirty-four and a half, then written with a point for the thousands.
    EXPECT_EQ(FmtMoneda(q("1234,5"), 2, true), q("1.234,50"));
    EXPECT_EQ(FmtMoneda(q("1234,5"), -2, false), q("1234"));
}

TEST_F(AyudasComunes, FmtMonedaTakesItsDecimalsFromTheSettingOrTheRegion)
{
    region(QLatin1Char('.'), QLatin1Char(','), 3);
    // With -1 the number of decimals comes from the session. A blank setting falls back to the
    // region's three digits; "1" turns 1.25 into 1.2; "-2" is taken as a code of its own and gives
    // no decimals.
    sesion().CantidadDecimales = q(" ");
    EXPECT_EQ(FmtMoneda(q("1.23456"), -1, false), q("1.235")) << "no setting: the regional currency digits";
    sesion().CantidadDecimales = q("1");
    EXPECT_EQ(FmtMoneda(q("1.25"), -1, false), q("1.2"));
    sesion().CantidadDecimales = q("-2");
    EXPECT_EQ(FmtMoneda(q("2.5"), -1, false), q("2"));
    // A negative code that has no meaning raises an error instead of falling back to a default.
    EXPECT_THROW(FmtMoneda(q("1"), -7, false), base::RuntimeError);
}

TEST_F(AyudasComunes, SeparadorDecimalFollowsTheRegion)
{
    // Asked twice under different settings, so a separator remembered from the first call would
    // fail here.
    region(QLatin1Char(','), QLatin1Char('.'));
    EXPECT_EQ(SeparadorDecimal(), q(","));
    region(QLatin1Char('.'), QLatin1Char(','));
    EXPECT_EQ(SeparadorDecimal(), q("."));
}

TEST(Archivos, ExistenceAndCopies)
{
    const QString dir = prueba::carpetaNueva();
    const QString origen = dir + q("/orig en.bin");
    QByteArray datos(40000, Qt::Uninitialized);
    // Random bytes include line ends and zeros, so a copy that treated the data as text would
    // differ.
    for (int i = 0; i < datos.size(); ++i) { datos[i] = char(QRandomGenerator::global()->bounded(256)); }
    escribir(origen, datos);
    escribir(dir + q("/vacio.bin"), {});

    EXPECT_TRUE(ExisteArchivo(origen));
    // Quotes are part of the name for the plain check; the other check and CopiarArchivo take them
    // off.
    EXPECT_FALSE(ExisteArchivo(q("\"") + origen + q("\"")));
    EXPECT_TRUE(ExisteArchivoSinComillas(q("\"") + origen + q("\"")));
    EXPECT_FALSE(ExisteArchivo(dir)) << "a folder is no file";
    EXPECT_FALSE(ExisteArchivo(dir + q("/no-existe")));
    EXPECT_FALSE(ExisteArchivo(QString()));

    const QString copia = dir + q("/copia.bin");
    // The old destination is longer than the source, 90000 bytes against 40000, so a tail left
    // behind would show in the comparison.
    escribir(copia, QByteArray(90000, 'x'));
    EXPECT_TRUE(CopiarArchivo(q("\"") + origen + q("\""), copia));
    EXPECT_EQ(prueba::leerBytes(copia), datos) << "an existing destination is replaced";
    EXPECT_TRUE(CopiarArchivo(dir + q("/vacio.bin"), dir + q("/vacio2.bin")));
    EXPECT_TRUE(QFile::exists(dir + q("/vacio2.bin")));
    EXPECT_EQ(QFileInfo(dir + q("/vacio2.bin")).size(), 0);
    EXPECT_FALSE(CopiarArchivo(dir + q("/no-existe"), dir + q("/otra.bin")));
    EXPECT_FALSE(QFile::exists(dir + q("/otra.bin"))) << "nothing is written when the source is missing";
    // The folder of the destination is not created for the caller; the copy reports failure.
    EXPECT_FALSE(CopiarArchivo(origen, dir + q("/no/hay/carpeta.bin")));
    // Onto itself, under another spelling of its path: nothing is lost.
    EXPECT_TRUE(CopiarArchivo(origen, dir + q("/./orig en.bin")));
    EXPECT_EQ(prueba::leerBytes(origen), datos);
}

TEST_F(AyudasComunes, ArchivoTemporalNamesItsFileAfterTheTimeAndWritesItsLines)
{
    const QString dir = prueba::carpetaNueva();
    // TMP is not taken: the files go to the run's own folder, which no other copy shares.
    qputenv("TEMP", "x");
    qputenv("TMP", dir.toLocal8Bit());
    const QString propia = suite::Utilidades().RutaConBarra(suite::Sistema().CarpetaTemporal());
    // The name is made of hour, minute and second with two digits each: 09:05:07 gives 090507.
    setReloj([] { return QDateTime(QDate(2024, 3, 5), QTime(9, 5, 7)); });
    QString extension = q("txt");
    QString archivo;
    // An empty path asks for a name to be chosen, which comes back in archivo. The extension is
    // changed too: "txt" comes back with its point.
    ArchivoTemporal(ArchivoCrear, q("primera línea"), extension, archivo);
    EXPECT_EQ(extension, q(".txt"));
    EXPECT_EQ(archivo, propia + q("090507.txt"));
    ArchivoTemporal(ArchivoEscribir, q("segunda"), extension, archivo);
    QString nada;
    ArchivoTemporal(ArchivoBorrar + 10, q("x"), extension, nada);
    EXPECT_EQ(nada, archivo) << "an unknown action still hands back the path";
    // A second file in the same second gets a name of its own.
    QString segundo;
    // Creating the second file also closes the first, which is why the first can be read in full
    // two lines below.
    ArchivoTemporal(ArchivoCrear, q("otra"), extension, segundo);
    EXPECT_EQ(segundo, propia + q("090507_2.txt"));
    EXPECT_EQ(prueba::leerBytes(archivo), QByteArray("primera l\xEDnea\r\r\nsegunda\r\r\n")) << "the first one is kept";
    QString copia = archivo;
    // A path that is not empty is used as it is: the existing file is started again and no
    // numbered name is made.
    ArchivoTemporal(ArchivoCrear, QString(), extension, copia);   // the path named by the caller
    EXPECT_EQ(copia, archivo);
    ArchivoTemporal(ArchivoEscribir, q("de nuevo"), extension, copia);
    // Deleting works on the file that is still open, so it is closed on the way.
    ArchivoTemporal(ArchivoBorrar, QString(), extension, copia);
    EXPECT_FALSE(QFile::exists(archivo));
    EXPECT_TRUE(QDir(dir).isEmpty());

    QString xls = dir + q("/hoja.xls");
    QString ext = q(".xls");
    // Lines of a spreadsheet file end in a plain CR LF, while those of a text file get one more CR
    // in front; the two comparisons at the end show the difference.
    ArchivoTemporal(ArchivoCrear, q("a\tb"), ext, xls);
    ArchivoTemporal(ArchivoEscribir, q("c\td"), ext, xls);
    QString txt = dir + q("/otro.txt");
    ArchivoTemporal(ArchivoCrear, q("uno"), extension, txt);   // closes the spreadsheet file first
    ArchivoTemporal(ArchivoEscribir, q("año"), extension, txt);
    // Made just to close the text file before its bytes are compared, then deleted.
    QString ultimo = dir + q("/ultimo.txt");
    ArchivoTemporal(ArchivoCrear, QString(), extension, ultimo);   // closes the text file
    ArchivoTemporal(ArchivoBorrar, QString(), extension, ultimo);
    EXPECT_EQ(prueba::leerBytes(xls), QByteArray("a\tb\r\nc\td\r\n"));
    EXPECT_EQ(prueba::leerBytes(txt), QByteArray("uno\r\r\na\xF1o\r\r\n")) << "Windows-1252, CR before each CR LF";
    qunsetenv("TEMP");
    qunsetenv("TMP");
}

TEST_F(AyudasComunes, ArchivoTemporalNeverWritesThroughALinkInItsPlace)
{
    const QString propia = suite::Utilidades().RutaConBarra(suite::Sistema().CarpetaTemporal());
    const QString ajeno = prueba::carpetaNueva() + q("/ajeno.txt");
    escribir(ajeno, "intacto");
    setReloj([] { return QDateTime(QDate(2024, 3, 5), QTime(10, 0, 0)); });
    // The clock stands at 10:00:00, so the link occupies exactly the name that would be chosen. A
    // taken name is passed over, and the file becomes 100000_2.txt.
    ASSERT_TRUE(QFile::link(ajeno, propia + q("100000.txt")));
    QString ext = q("txt"), archivo;
    ArchivoTemporal(ArchivoCrear, q("dato"), ext, archivo);
    EXPECT_EQ(archivo, propia + q("100000_2.txt"));
    // Here the caller insists on the name of the link. The link itself is removed and an ordinary
    // file takes its place, so the file it pointed to keeps its text.
    QString mismo = propia + q("100000.txt");
    ArchivoTemporal(ArchivoCrear, q("dato"), ext, mismo);   // named by the caller: the link is replaced
    ArchivoTemporal(ArchivoBorrar, QString(), ext, mismo);
    EXPECT_EQ(prueba::leerBytes(ajeno), QByteArray("intacto"));
    EXPECT_TRUE(dialogs::MessageService::instance().shown().isEmpty());
}

TEST_F(AyudasComunes, FilesOpenWithTheirProgram)
{
    QList<QUrl> abiertos;
    // Replaces the opening of programs with a list of the addresses asked for, so nothing is
    // started on the machine.
    suite::Sistema().setAbridor([&abiertos](const QUrl& u) {
        abiertos << u;
        return true;
    });
    const QString dir = prueba::carpetaNueva() + q("/Mis datos");
    QDir().mkpath(dir);
    escribir(dir + q("/a.txt"), "x");
    AbrirArchivo(dir + q("/a.txt"), true);
    // Quotes around the path are taken off, and the second argument makes no difference to the
    // address.
    AbrirArchivo(q("\"") + dir + q("/a.txt\""), false);
    ASSERT_EQ(abiertos.size(), 2);
    EXPECT_EQ(abiertos[0], QUrl::fromLocalFile(dir + q("/a.txt"))) << "a path with a blank reaches the program whole";
    EXPECT_EQ(abiertos[1], abiertos[0]);

    // The temporary file is closed, then shown.
    QString ext = q("txt");
    QString archivo = dir + q("/informe.txt");
    ArchivoTemporal(ArchivoCrear, q("línea"), ext, archivo);
    // The last line is already on disk when the file is handed over, as the bytes read below
    // confirm.
    ArchivoTemporal(ArchivoMostrar, QString(), ext, archivo);
    ASSERT_EQ(abiertos.size(), 3);
    EXPECT_EQ(abiertos[2], QUrl::fromLocalFile(archivo));
    EXPECT_EQ(prueba::leerBytes(archivo), QByteArray("l\xEDnea\r\r\n"));
}

TEST(FormatosFecha, MasksAndTheirRegionalSeparators)
{
    EXPECT_EQ(FormatoFechaHora(), q("dd/mm/yy hh:mm"));
    EXPECT_EQ(FormatoFecha(), q("dd/mm/yy"));
    EXPECT_EQ(FormatoHora(), q("hh:mm"));
    const QDateTime momento(QDate(2024, 3, 5), QTime(14, 7, 33));
    const base::RegionalSettings antes = base::Regional::current();
    base::RegionalSettings r = antes;
    r.dateSeparator = QLatin1Char('/');
    base::Regional::set(r);
    // In the mask, mm is the month after dd and the minutes after hh: 5 March, 14:07 gives
    // 05/03/24 14:07. The slash stands for the regional separator, so the same mask gives hyphens
    // a few lines below.
    EXPECT_EQ(base::FormatDate(momento, FormatoFechaHora()), q("05/03/24 14:07"));
    r.dateSeparator = QLatin1Char('-');
    base::Regional::set(r);
    EXPECT_EQ(base::FormatDate(momento, FormatoFechaHora()), q("05-03-24 14:07"));
    EXPECT_EQ(base::FormatDate(momento, FormatoHora()), q("14:07"));
    // This test has no fixture to restore the region, so it does so itself.
    base::Regional::set(antes);
}

class FechaServidorTest : public PruebaBaseDatos {};

TEST_F(FechaServidorTest, ServerClockOrTheFallbacks)
{
    const QDateTime servidor = FechaServidor();
    // The server's clock and the computer's may differ a little, so two minutes either way are
    // accepted.
    EXPECT_LE(std::abs(servidor.secsTo(QDateTime::currentDateTime())), 120);
    EXPECT_EQ(servidor.time().msec(), 0) << "to the whole second";

    // Without a server: the operation date when the flag is set and it is a date, else the computer's clock.
    setReloj([] { return QDateTime(QDate(2030, 1, 2), QTime(3, 4, 5)); });
    suite::Conexion().Desconectar();
    // The flag is set but the test gives no operation date, so the result has to come from the
    // replaced clock. Its year, 2030, cannot be mistaken for a real reading of today.
    sesion().UtilizarFechaDia = true;
    EXPECT_EQ(FechaServidor(), QDateTime(QDate(2030, 1, 2), QTime(3, 4, 5)));
    setReloj({});
}
