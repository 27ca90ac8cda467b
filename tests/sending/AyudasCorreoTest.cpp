// The mail helpers: temporary paths, text as a page, colours, the footer page
// and the style sheet of a mailed page.
#include "PruebaEnviar.h"

#include "sending/AyudasCorreo.h"
#include "sending/ExportacionReportes.h"

#include <QDir>

using namespace sending;

namespace {
QString q(const char* s) { return QString::fromUtf8(s); }
} // namespace

class AyudasCorreoTest : public PruebaEnviar {};

TEST_F(AyudasCorreoTest, RutaTemporalTextoComoPaginaYColores)
{
    // With the clock held at 9:05:07 the expected name is "090507": two digits for each part and
    // no date.
    startup::setReloj([] { return QDateTime(QDate(2026, 3, 5), QTime(9, 5, 7)); });
    // A variable rather than a literal, because the call changes it: it comes back with the dot in
    // front.
    QString extension = QStringLiteral("PDF");
    EXPECT_EQ(RutaArchivoTemporal(QString(), extension), CarpetaTemporalCorreo() + QStringLiteral("090507.PDF"));
    EXPECT_EQ(extension, QStringLiteral(".PDF"));
    startup::setReloj({});

    // The carriage return goes and the line feed stays behind the <BR>. The last case is wrapped a
    // second time, although its tags are not escaped.
    const std::pair<const char*, const char*> textos[] = {
        {"a\r\nb", "<HTML><BODY>a<BR>\nb</BODY></HTML>"},
        // Typed text is escaped; a page put in whole stays a page.
        {"1 < 2 & \"b\"", "<HTML><BODY>1 &lt; 2 &amp; &quot;b&quot;</BODY></HTML>"},
        {"<HTML><BODY><B>x</B></BODY></HTML>", "<HTML><BODY><HTML><BODY><B>x</B></BODY></HTML></BODY></HTML>"},
    };
    for (const auto& [texto, pagina] : textos) {
        QString t = q(texto);
        EXPECT_EQ(TextoAHtml(t), q(pagina));
    }
    // Red is in the lowest byte of the number and blue in the third: 255 gives #FF0000 and
    // 16711680 (0xFF0000) gives #0000FF. For -1 the three low bytes are all ones, hence white.
    const std::pair<const char*, const char*> colores[] = {
        {"255", "#FF0000"}, {"65280", "#00FF00"}, {"16711680", "#0000FF"}, {"0", "#000000"}, {"-1", "#FFFFFF"}};
    for (const auto& [numero, html] : colores) { EXPECT_EQ(ColorAHtml(q(numero)), q(html)) << numero; }
    EXPECT_THROW(ColorAHtml(QStringLiteral("rojo")), std::exception);
}

TEST_F(AyudasCorreoTest, ElPieDePaginaLlevaElNombreEscapado)
{
    const std::pair<const char*, const char*> casos[] = {{"ACME", "<B>ACME</B><BR>"}, {"A&B <x>", "<B>A&amp;B &lt;x&gt;</B><BR>"},
                                                          {nullptr, "<B> </B><BR>"}};
    for (const auto& [nombre, linea] : casos) {
        // The row of the previous case has to go first; the null case then runs with no name at
        // all and expects a single space in its place.
        ejecutar(QStringLiteral("DELETE FROM TA_CONFIGURACION WHERE CLAVE = 'NOMBRE'"));
        if (nombre) { ajuste(QStringLiteral("NOMBRE"), q(nombre)); }
        QString ruta;
        CrearPiePagina(ruta);
        EXPECT_EQ(ruta, CarpetaTemporalCorreo() + QStringLiteral("PiePag.htm"));
        // The path is the same in each round and the whole file is compared, so a footer added to
        // the old one instead of replacing it would fail.
        EXPECT_EQ(prueba::leerBytes(ruta), QByteArray("<HTML>\r\n<HEAD>\r\n</HEAD>\r\n<BODY>\r\n<BR>\r\n") + linea
                                               + QByteArray("\r\n<BR>\r\n<BR>\r\n</BODY>\r\n</HTML>\r\n"));
    }
}

TEST_F(AyudasCorreoTest, LaHojaDeEstiloTieneUnaClasePorClasificacion)
{
    const QString vacia = prueba::carpetaNueva();
    EscribirEstiloCSS(vacia);
    // The sheet written before the two rows are inserted is the yardstick for the second one.
    const QStringList fijas = prueba::leerArchivo(vacia + QStringLiteral("/Style_ViviDIRI.css")).split(QStringLiteral("\r\n"));
    // The code ' 7 ' must lose its blanks to form the class name, and its colour 255 becomes
    // #FF0000. The row with a NULL colour must add no line.
    ejecutar(QStringLiteral("INSERT INTO TA_CLASIFICACIONES (CODIGO, COLOR) VALUES (' 7 ', 255), ('8', NULL)"));
    const QString carpeta = prueba::carpetaNueva();
    EscribirEstiloCSS(carpeta);
    QStringList lineas = prueba::leerArchivo(carpeta + QStringLiteral("/Style_ViviDIRI.css")).split(QStringLiteral("\r\n"));
    const QString clase = QStringLiteral(
        ".TableRowClasificacion7{ background: #FF0000; font-size: 10; FONT-FAMILY: Verdana; font-color: black;}");
    ASSERT_TRUE(lineas.contains(clase));
    // Takes out one occurrence only, so a class written twice, or any line for code 8, would break
    // the comparison below.
    lineas.removeOne(clase);
    EXPECT_EQ(lineas, fijas);
}
