/*
 * Checks the reading of FTP directory listings and the handling of remote paths and name patterns,
 * all on plain values with no server. Single lines go through LeerLineaListado and whole listings
 * through LeerListado, which also has to choose the text encoding and decide where one entry ends
 * and the next begins. Both receive the current time as an argument, so the dates they work out do
 * not depend on the day the tests run.
 */
#include "platform/ftp/ListadoFtp.h"

#include <QTimeZone>

#include <gtest/gtest.h>

namespace {

// Unix listings omit the year of recent files, so it is worked out from this moment: Mar 05 09:07
// is before noon of that day and stays in 2025, while Dec 24 18:30 would lie ahead and becomes
// 2024.
const QDateTime kAhora(QDate(2025, 3, 5), QTime(12, 0), QTimeZone::utc());

// A listing line and the entry expected from it; when hay is false the line must give no entry and
// the remaining fields are not compared.
struct CasoLinea {
    const char* linea;
    bool hay;
    const char* nombre;
    bool carpeta;
    qint64 tamano;
    QDateTime fecha;
};

class LineaListado : public ::testing::TestWithParam<CasoLinea> {};

TEST_P(LineaListado, SeLeeComoElServidorLaEscribio)
{
    const CasoLinea& c = GetParam();
    const auto e = ftp::LeerLineaListado(QString::fromUtf8(c.linea), kAhora);
    // Fatal on purpose: the lines below dereference e, which must hold a value by then.
    ASSERT_EQ(e.has_value(), c.hay) << c.linea;
    if (!c.hay) { return; }
    EXPECT_EQ(e->nombre, QString::fromUtf8(c.nombre));
    EXPECT_EQ(e->carpeta, c.carpeta);
    EXPECT_EQ(e->tamano, c.tamano);
    EXPECT_EQ(e->escritura, c.fecha);
}

// The DOS dates are month-day-year with a twelve-hour clock: 03-05-25 09:07PM is 5 March 2025 at
// 21:07, 12:00AM is 00:00, and the year 99 means 1999. A <DIR> has no size and counts as 0. The
// size 3000000000 does not fit a signed 32-bit integer, so it fails if the number is narrowed on
// the way.
INSTANTIATE_TEST_SUITE_P(
    Formas, LineaListado,
    ::testing::Values(
        // Unix listing of a file with a time (this year) and of a folder.
        CasoLinea{"-rw-r--r--   1 root     root          600 Mar 05 09:07 a.pdf", true, "a.pdf", false, 600,
                  QDateTime(QDate(2025, 3, 5), QTime(9, 7), QTimeZone::utc())},
        CasoLinea{"drwxr-xr-x   2 root     root         4096 Jan 02 10:00 sub", true, "sub", true, 4096,
                  QDateTime(QDate(2025, 1, 2), QTime(10, 0), QTimeZone::utc())},
        // A time later than now belongs to last year; a year means midnight.
        CasoLinea{"-rw-r--r-- 1 u g 12 Dec 24 18:30 navidad.txt", true, "navidad.txt", false, 12,
                  QDateTime(QDate(2024, 12, 24), QTime(18, 30), QTimeZone::utc())},
        CasoLinea{"-rw-r--r-- 1 u g 3000000000 Jul 14  2019 grande.bin", true, "grande.bin", false, 3000000000LL,
                  QDateTime(QDate(2019, 7, 14), QTime(0, 0), QTimeZone::utc())},
        // Blanks inside and at the start of a name belong to it; a link gives its own name.
        CasoLinea{"-rw-r--r-- 1 u g 5 Mar 01 08:00 acta de junio.pdf", true, "acta de junio.pdf", false, 5,
                  QDateTime(QDate(2025, 3, 1), QTime(8, 0), QTimeZone::utc())},
        CasoLinea{"-rw-r--r-- 1 u g 5 Mar 01 08:00  espacio", true, " espacio", false, 5,
                  QDateTime(QDate(2025, 3, 1), QTime(8, 0), QTimeZone::utc())},
        CasoLinea{"lrwxrwxrwx 1 u g 7 Mar 01 08:00 enlace -> destino", true, "enlace", false, 7,
                  QDateTime(QDate(2025, 3, 1), QTime(8, 0), QTimeZone::utc())},
        // Owner without group (some servers), and a name with ñ.
        CasoLinea{"-rw-r--r-- 1 ftp 9 Feb 10 07:05 año.txt", true, "año.txt", false, 9,
                  QDateTime(QDate(2025, 2, 10), QTime(7, 5), QTimeZone::utc())},
        // DOS form of Windows servers.
        CasoLinea{"03-05-25  09:07PM                  600 factura.pdf", true, "factura.pdf", false, 600,
                  QDateTime(QDate(2025, 3, 5), QTime(21, 7), QTimeZone::utc())},
        CasoLinea{"12-31-99  12:00AM       <DIR>          viejo", true, "viejo", true, 0,
                  QDateTime(QDate(1999, 12, 31), QTime(0, 0), QTimeZone::utc())},
        // What is not an entry.
        CasoLinea{"total 12", false, "", false, 0, {}},
        CasoLinea{"drwxr-xr-x 2 u g 4096 Mar 01 08:00 .", false, "", false, 0, {}},
        CasoLinea{"drwxr-xr-x 2 u g 4096 Mar 01 08:00 ..", false, "", false, 0, {}},
        CasoLinea{"", false, "", false, 0, {}}));

TEST(Listado, LeeTodasLasLineasEnOrdenYDecodificaWindows1252SiNoEsUtf8)
{
    // The entries come back in the server's order, b before a, and the total line between them is
    // dropped.
    const QByteArray utf8 = "-rw-r--r-- 1 u g 1 Mar 01 08:00 b\r\ntotal 3\r\ndrwxr-xr-x 2 u g 0 Mar 01 08:00 a\r\n";
    const auto entradas = ftp::LeerListado(utf8, kAhora);
    ASSERT_EQ(entradas.size(), 2);
    EXPECT_EQ(entradas[0].nombre, QStringLiteral("b"));
    EXPECT_EQ(entradas[1].nombre, QStringLiteral("a"));

    // The byte F1 followed by a plain o is not valid UTF-8, so the listing is read as
    // Windows-1252, where F1 is ñ.
    const QByteArray ansi = "-rw-r--r-- 1 u g 1 Mar 01 08:00 a\xf1o\r\n";
    const auto latinas = ftp::LeerListado(ansi, kAhora);
    ASSERT_EQ(latinas.size(), 1);
    EXPECT_EQ(latinas[0].nombre, QStringLiteral("año"));
}

// A line break inside a name (libcurl hands a listing over with every lone CR
// turned into LF) keeps the name whole: never a name cut at the break, never
// its rest taken for an entry. Such a name holds a control character, which
// the callers refuse.
TEST(Listado, UnSaltoDeLineaDentroDeUnNombreNoLoCortaNiDaOtraEntrada)
{
    // The bytes of a listing and the names that must come out of it, in order; nombre only labels
    // the case in a failure.
    struct Caso {
        const char* nombre;
        QByteArray listado;
        QStringList nombres;
    };
    // Both prefixes end in the single blank that separates the time from the name, so whatever is
    // appended starts the name itself.
    const QByteArray a = "-rw-r--r-- 1 u g 1 Mar 01 08:00 ";
    const QByteArray l = "lrwxrwxrwx 1 u g 7 Mar 01 08:00 ";
    // A line that is neither an entry nor a total belongs to the name before it. In "evil",
    // "evil", "name.txt", the third line does not read as an entry, so it joins the second and
    // gives "evil\nname.txt". Only the break that ends an entry is removed: "fin\n\n" leaves
    // "fin\n", and "fin\r\r\n" leaves "fin\r".
    const Caso casos[] = {
        {"CR inside, as the transfer delivers it", a + "evil\n" + a + "evil\nname.txt\n" + a + "b\n",
         {QStringLiteral("evil"), QStringLiteral("evil\nname.txt"), QStringLiteral("b")}},
        {"CR inside, as the server sends it", a + "evil\rname.txt\r\n" + a + "b\r\n",
         {QStringLiteral("evil\rname.txt"), QStringLiteral("b")}},
        {"CR at the end of a name", a + "fin\r\r\n" + a + "b\r\n", {QStringLiteral("fin\r"), QStringLiteral("b")}},
        {"CR at the end, delivered", a + "fin\n\n" + a + "b\n", {QStringLiteral("fin\n"), QStringLiteral("b")}},
        {"CR at the end of the last name, delivered", a + "b\n" + a + "fin\n\n", {QStringLiteral("b"), QStringLiteral("fin\n")}},
        {"CR at the start of a name, delivered", a + "\nname\n" + a + "b\n", {QStringLiteral("\nname"), QStringLiteral("b")}},
        {"CR LF inside a name", a + "dos\r\nlineas\r\n" + a + "b\r\n", {QStringLiteral("dos\r\nlineas"), QStringLiteral("b")}},
        {"the total line of a listing is no rest of a name", a + "b\ntotal 3\n" + a + "c",
         {QStringLiteral("b"), QStringLiteral("c")}},
        // A link's name ends at its arrow: what follows the target is no part of it.
        {"a line after a link's target", l + "enlace -> destino\r\nDELE importante.pdf\r\n" + a + "b\r\n",
         {QStringLiteral("enlace"), QStringLiteral("b")}},
        {"a break inside a link's target, delivered", l + "enlace -> des\ntino\n" + a + "b\n",
         {QStringLiteral("enlace"), QStringLiteral("b")}},
        {"a break inside a link's name, delivered", l + "enl\nace -> destino\n" + a + "b\n",
         {QStringLiteral("enl\nace"), QStringLiteral("b")}},
        {"a link without a name before its arrow", l + " -> destino\n" + a + "b\n", {QStringLiteral("b")}},
    };
    for (const Caso& c : casos) {
        // The names are joined into one string, so a missing, extra or misplaced entry fails in a
        // single comparison that prints the whole list.
        QStringList nombres;
        for (const ftp::Entrada& e : ftp::LeerListado(c.listado, kAhora)) { nombres << e.nombre; }
        EXPECT_EQ(nombres.join(QLatin1Char('|')).toStdString(), c.nombres.join(QLatin1Char('|')).toStdString()) << c.nombre;
    }
}

// Going up from the root stays at the root: from /a/b, ../../.. passes /a and / and ends at /. An
// absolute path ignores the current folder, doubled and trailing slashes vanish, and an empty path
// means the current folder. From /a, ./b/../c goes to /a/b, back to /a and on to /a/c.
TEST(RutasRemotas, SeResuelvenDesdeLaCarpetaActual)
{
    struct Caso {
        const char* actual;
        const char* ruta;
        const char* esperado;
    };
    const Caso casos[] = {
        {"/", "a", "/a"},
        {"/a", "b/c", "/a/b/c"},
        {"/a/b", "..", "/a"},
        {"/", "..", "/"},
        {"/a", "/x//y/", "/x/y"},
        {"/a", "./b/../c", "/a/c"},
        {"/a", "", "/a"},
        {"/a/b", "../../..", "/"},
    };
    for (const Caso& c : casos) {
        EXPECT_EQ(ftp::ResolverRuta(QString::fromUtf8(c.actual), QString::fromUtf8(c.ruta)), QString::fromUtf8(c.esperado))
            << c.actual << " + " << c.ruta;
    }
    EXPECT_EQ(ftp::CarpetaDeRuta(QStringLiteral("/a/b.txt")), QStringLiteral("/a"));
    // A file directly under the root has / as its folder, not an empty text.
    EXPECT_EQ(ftp::CarpetaDeRuta(QStringLiteral("/b.txt")), QStringLiteral("/"));
    EXPECT_EQ(ftp::NombreDeRuta(QStringLiteral("/a/b.txt")), QStringLiteral("b.txt"));
}

// The pattern must cover the whole name, so *.pdf does not match a.pdfx. As in DOS, *.* also takes
// names without a dot.
TEST(Patrones, EstrellaPuntoEstrellaEsTodoYElRestoIgnoraMayusculas)
{
    EXPECT_TRUE(ftp::CoincidePatron(QStringLiteral("sinpunto"), QStringLiteral("*.*")));
    // An empty pattern filters nothing out.
    EXPECT_TRUE(ftp::CoincidePatron(QStringLiteral("x"), QString()));
    EXPECT_TRUE(ftp::CoincidePatron(QStringLiteral("A.PDF"), QStringLiteral("*.pdf")));
    EXPECT_FALSE(ftp::CoincidePatron(QStringLiteral("a.pdfx"), QStringLiteral("*.pdf")));
    EXPECT_TRUE(ftp::CoincidePatron(QStringLiteral("ab.txt"), QStringLiteral("a?.txt")));
}

} // namespace
