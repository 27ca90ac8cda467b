/*
 * Tests how a picture is filed: its size is fitted to a limit, its path is completed, and
 * CrearThumb copies it under a new name and writes a BMP thumbnail into the thumbs5 folder beside
 * the copy. The cases run on real files in the program folder, so results are read back from disk
 * and not only from the return value. CrearThumb's result speaks for the copy alone: a missing
 * thumbnail still gives true. The last two tests put links and pipes where the output goes.
 */
#include "sending/Rt_ImgThumbs.h"

#include "EntornoEnvio.h"
#include "platform/dialogs/MessageService.h"
#include "support/Tuberia.h"

#include <QImage>
#include <QImageReader>
#include <QTemporaryDir>

namespace {

// One row: the picture's size, the limits for width and height, and the size expected after
// fitting.
struct CasoAjuste {
    float w, h, anchoMax, altoMax, w2, h2;
};

TEST(AjustarProporcion, ReduceElLadoQueSobraYNuncaAgranda)
{
    // The tighter limit sets the scale for both sides. For 3000 x 4000 the width limit alone would
    // leave a height of 1466.7, so the height decides: 950 / 4000 = 0.2375, and 3000 * 0.2375 =
    // 712.5. The 800 x 600 row is within both limits and comes back unchanged.
    const CasoAjuste casos[] = {
        {4000, 3000, 1100, 950, 1100, 825},   // both exceed, the wider side first
        {3000, 4000, 1100, 950, 712.5f, 950},
        {2000, 500, 1100, 950, 1100, 275},
        {500, 2000, 1100, 950, 237.5f, 950},
        {800, 600, 1100, 950, 800, 600},
        {1000, 1000, 1100, 950, 950, 950},
    };
    for (const CasoAjuste& c : casos) {
        // Set to zero for each row, so that a call that wrote nothing could not pass with the
        // values of the row before.
        float w2 = 0;
        float h2 = 0;
        sending::AjustarProporcion(c.w, c.h, c.anchoMax, c.altoMax, w2, h2);
        EXPECT_FLOAT_EQ(w2, c.w2) << c.w << "x" << c.h;
        EXPECT_FLOAT_EQ(h2, c.h2) << c.w << "x" << c.h;
    }
    // A side of zero gives no ratio to scale the other one by. The expected results are the finite
    // values -10 and 0, not an infinity or a NaN.
    float lado = 0;
    float otro = 50;
    sending::ReducirProporcional(lado, otro, 10);
    EXPECT_FLOAT_EQ(lado, -10);
    EXPECT_FLOAT_EQ(otro, 0);
}

class Imagenes : public EntornoEnvio {
protected:
    // Returns the full path, ready to be passed to CrearThumb as the source. The format given
    // decides how the file is encoded whatever its extension says, so a .jpg name needs "JPG"
    // passed along with it.
    QString GuardarImagen(const QString& relativa, int ancho, int alto, const char* formato = "PNG")
    {
        QImage img(ancho, alto, QImage::Format_RGB32);
        img.fill(QColor(200, 40, 40));
        const QString ruta = EnPrograma(relativa);
        QDir().mkpath(QFileInfo(ruta).absolutePath());
        EXPECT_TRUE(img.save(ruta, formato));
        return ruta;
    }
};

TEST_F(Imagenes, RutaCompletaSegunSeaAbsolutaRelativaArchivoOCarpeta)
{
    struct Caso {
        QString ruta;
        QString esperado;
    };
    // Relative paths are joined to the program folder and their backslashes become slashes, while
    // absolute ones, with a drive, a server or a leading slash, come back untouched. A last part
    // without an extension counts as a folder and gets a closing slash. The two-letter text gives
    // an empty path.
    const Caso casos[] = {
        {QStringLiteral("IMAGENES\\a.jpg"), Programa() + QStringLiteral("IMAGENES/a.jpg")},
        {QStringLiteral("C:\\x\\a.jpg"), QStringLiteral("C:\\x\\a.jpg")},
        {QStringLiteral("\\\\servidor\\fotos\\a.jpg"), QStringLiteral("\\\\servidor\\fotos\\a.jpg")},
        {QStringLiteral("/srv/fotos/a.jpg"), QStringLiteral("/srv/fotos/a.jpg")},
        {QStringLiteral("IMAGENES"), Programa() + QStringLiteral("IMAGENES/")},
        {QStringLiteral("IMAGENES\\thumbs5\\"), Programa() + QStringLiteral("IMAGENES/thumbs5/")},
        {QStringLiteral("ab"), QString()},
    };
    for (const Caso& c : casos) { EXPECT_EQ(sending::RutaCompletaImagen(c.ruta), c.esperado) << c.ruta.toStdString(); }
}

TEST_F(Imagenes, LaMiniaturaDeUnaFotoAltaEsUnBmpDe712Por950)
{
    const QString foto = GuardarImagen(QStringLiteral("fotos/casa.png"), 3000, 4000);
    QString nuevo;
    // The blanks around the ID are there on purpose: the copy's name loses them, the thumbnail's
    // name keeps them. Anything that looks up a thumbnail must use the ID exactly as it was given
    // here.
    ASSERT_TRUE(sending::CrearThumb(QStringLiteral("IMAGENES\\"), foto, QStringLiteral(" 20253591230 "), 0, nuevo, 1100, 950));
    EXPECT_EQ(nuevo, QStringLiteral("IMAGENES/20253591230.png"));
    EXPECT_EQ(LeerLocal(QStringLiteral("IMAGENES/20253591230.png")), LeerLocal(QStringLiteral("fotos/casa.png")));
    // The thumbnail is named after the ID as given.
    const QString miniatura = EnPrograma(QStringLiteral("IMAGENES/thumbs5/ 20253591230 .bmp"));
    QImageReader lector(miniatura);
    EXPECT_EQ(lector.format(), "bmp");
    const QImage img = lector.read();
    ASSERT_FALSE(img.isNull());
    // Fitting gives 712.5 x 950, and the half goes to the even neighbour, 712.
    EXPECT_EQ(img.size(), QSize(712, 950));
    // In a BMP the bit depth sits at offset 28: 14 bytes of file header, then 14 into the next
    // header. Thirty bytes are enough to reach it.
    const QByteArray cabecera = LeerLocal(QStringLiteral("IMAGENES/thumbs5/ 20253591230 .bmp")).left(30);
    EXPECT_EQ(static_cast<unsigned char>(cabecera[28]), 24u) << "24 bits per pixel";
}

TEST_F(Imagenes, UnMedioExactoSeRedondeaAlParYUnaFotoChicaNoSeAgranda)
{
    QString nuevo;
    ASSERT_TRUE(sending::CrearThumb(QStringLiteral("IMAGENES\\"), GuardarImagen(QStringLiteral("alta.png"), 500, 2000),
                                    QStringLiteral("alta"), 0, nuevo, 1100, 950));
    // 500 x 2000 scales by 0.475 to a width of 237.5, which goes up to the even 238, while 712.5
    // in the test before goes down to 712. Together they tell this rounding apart from cutting off
    // the fraction (237) and from always rounding a half up (713).
    EXPECT_EQ(QImage(EnPrograma(QStringLiteral("IMAGENES/thumbs5/alta.bmp"))).size(), QSize(238, 950));
    ASSERT_TRUE(sending::CrearThumb(QStringLiteral("IMAGENES\\"), GuardarImagen(QStringLiteral("chica.png"), 800, 600),
                                    QStringLiteral("chica"), 0, nuevo, 1100, 950));
    EXPECT_EQ(QImage(EnPrograma(QStringLiteral("IMAGENES/thumbs5/chica.bmp"))).size(), QSize(800, 600));
}

TEST_F(Imagenes, LaSecuenciaVaEnElNombreConSuSignoOUnBlanco)
{
    const QString foto = GuardarImagen(QStringLiteral("f.jpg"), 10, 10, "JPG");
    QString nuevo;
    ASSERT_TRUE(sending::CrearThumb(QStringLiteral("IMAGENES\\"), foto, QStringLiteral("7"), 3, nuevo, 1100, 950));
    // A sequence other than 0 is added after an underscore, with one place kept for the sign: 3
    // gives "_ 3" and -2 gives "_-2". With sequence 0, as in the tests above, the name is the ID
    // alone.
    EXPECT_EQ(nuevo, QStringLiteral("IMAGENES/7_ 3.jpg"));
    ASSERT_TRUE(sending::CrearThumb(QStringLiteral("IMAGENES\\"), foto, QStringLiteral("7"), -2, nuevo, 1100, 950));
    EXPECT_EQ(nuevo, QStringLiteral("IMAGENES/7_-2.jpg"));
    EXPECT_TRUE(QFile::exists(EnPrograma(QStringLiteral("IMAGENES/7_-2.jpg"))));
}

TEST_F(Imagenes, UnaFotoQueYaEstaEnSuLugarNoSeCopiaPeroTieneMiniatura)
{
    // The source already has the name and place that the copy would get, since ID 99 leads to
    // IMAGENES/99.png. The bytes are kept to show that the file is not damaged by being its own
    // target.
    const QString foto = GuardarImagen(QStringLiteral("IMAGENES/99.png"), 40, 20);
    const QByteArray antes = LeerLocal(QStringLiteral("IMAGENES/99.png"));
    QString nuevo;
    ASSERT_TRUE(sending::CrearThumb(QStringLiteral("IMAGENES\\"), foto, QStringLiteral("99"), 0, nuevo, 1100, 950));
    EXPECT_EQ(LeerLocal(QStringLiteral("IMAGENES/99.png")), antes);
    EXPECT_EQ(QImage(EnPrograma(QStringLiteral("IMAGENES/thumbs5/99.bmp"))).size(), QSize(40, 20));
}

TEST_F(Imagenes, UnaCopiaFallidaSeAvisaYUnaImagenIlegibleSeSaltea)
{
    QString nuevo;
    EXPECT_FALSE(sending::CrearThumb(QStringLiteral("IMAGENES\\"), EnPrograma(QStringLiteral("no-existe.jpg")), QStringLiteral("1"),
                                     0, nuevo, 1100, 950));
    // The message names the source in full but the target relative to the program folder, already
    // completed with the ID and the source's extension.
    EXPECT_EQ(Mensajes(), QStringList{QStringLiteral("Lupario|No se pudo cargar la imagen ") + EnPrograma(QStringLiteral("no-existe.jpg"))
                                      + QStringLiteral("\r\nen IMAGENES/1.jpg")});

    // A Windows metafile (or anything unreadable) is copied, but gets no thumbnail.
    EscribirLocal(QStringLiteral("dibujo.wmf"), QByteArray::fromHex("d7cdc69a0000") + QByteArray(100, '\0'));
    // The copy needs just the bytes, the thumbnail needs a picture that can be decoded. Failing at
    // the second is no error for the caller: the result stays true.
    ASSERT_TRUE(sending::CrearThumb(QStringLiteral("IMAGENES\\"), EnPrograma(QStringLiteral("dibujo.wmf")), QStringLiteral("2"), 0,
                                    nuevo, 1100, 950));
    EXPECT_TRUE(QFile::exists(EnPrograma(QStringLiteral("IMAGENES/2.wmf"))));
    EXPECT_FALSE(QFile::exists(EnPrograma(QStringLiteral("IMAGENES/thumbs5/2.bmp"))));
}

// Links planted where the copy and the thumbnail go, pointing at files elsewhere:
// both are written as new files in their place, the files pointed at stay as they were.
TEST_F(Imagenes, LinksWhereThePictureAndItsThumbnailGoAreReplacedNotWrittenThrough)
{
    const QString foto = GuardarImagen(QStringLiteral("origen/casa.png"), 300, 200);
    QTemporaryDir fuera;
    ASSERT_TRUE(fuera.isValid());
    const QString copiaAjena = fuera.filePath(QStringLiteral("copia"));
    const QString miniaturaAjena = fuera.filePath(QStringLiteral("miniatura"));
    for (const QString& ajeno : {copiaAjena, miniaturaAjena}) {
        QFile f(ajeno);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("ajeno");
    }
    // The folders have to exist before links can be put in them; CrearThumb is normally the one
    // whose output appears there.
    QDir().mkpath(EnPrograma(QStringLiteral("fotos/thumbs5")));
    ASSERT_TRUE(QFile::link(copiaAjena, EnPrograma(QStringLiteral("fotos/5.png"))));
    ASSERT_TRUE(QFile::link(miniaturaAjena, EnPrograma(QStringLiteral("fotos/thumbs5/5.bmp"))));

    QString nuevo;
    ASSERT_TRUE(sending::CrearThumb(QStringLiteral("fotos\\"), foto, QStringLiteral("5"), 0, nuevo, 1100, 950));

    for (const QString& ajeno : {copiaAjena, miniaturaAjena}) {
        QFile f(ajeno);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), QByteArray("ajeno")) << ajeno.toStdString();
    }
    // Reading through a link would give the right bytes too, so the content check alone proves
    // nothing; the path itself must no longer be a link.
    EXPECT_FALSE(QFileInfo(EnPrograma(QStringLiteral("fotos/5.png"))).isSymLink());
    EXPECT_EQ(LeerLocal(QStringLiteral("fotos/5.png")), LeerLocal(QStringLiteral("origen/casa.png")));
    EXPECT_FALSE(QFileInfo(EnPrograma(QStringLiteral("fotos/thumbs5/5.bmp"))).isSymLink());
    EXPECT_EQ(QImage(EnPrograma(QStringLiteral("fotos/thumbs5/5.bmp"))).size(), QSize(300, 200));
}

// Pipes where the copy or the thumbnail goes (made while the program runs):
// nothing waits on them or writes into them; a copy that cannot be made is told.
TEST_F(Imagenes, PipesWhereThePictureOrItsThumbnailGoAreNeitherWaitedOnNorWritten)
{
    const QString foto = GuardarImagen(QStringLiteral("origen/casa.png"), 300, 200);
    QDir().mkpath(EnPrograma(QStringLiteral("fotos/thumbs5")));
    // copiada does triple duty: it is the result expected from CrearThumb, it says whether a
    // regular file stands at the copy's place afterwards, and it decides between no message box
    // and one.
    struct Caso {
        const char* nombre;
        QString tuberia;
        bool copiada;
    };
    const Caso casos[] = {
        {"the copy", QStringLiteral("fotos/5.png"), false},
        {"the thumbnail", QStringLiteral("fotos/thumbs5/5.bmp"), true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        // Both places are cleared first, because a pipe cannot be made under a name that is taken
        // and the second case must not find anything of the first.
        for (const char* r : {"fotos/5.png", "fotos/thumbs5/5.bmp"}) { QFile::remove(EnPrograma(QString::fromLatin1(r))); }
        dialogs::MessageService::instance().clearShown();
        Tuberia tuberia(EnPrograma(c.tuberia));
        ASSERT_TRUE(tuberia.Hecha());
        QString nuevo;
        EXPECT_EQ(sending::CrearThumb(QStringLiteral("fotos\\"), foto, QStringLiteral("5"), 0, nuevo, 1100, 950), c.copiada);
        EXPECT_FALSE(tuberia.Esperada());
        EXPECT_EQ(tuberia.Recibido(), QByteArray());
        EXPECT_EQ(QFileInfo(EnPrograma(QStringLiteral("fotos/5.png"))).isFile(), c.copiada);
        const auto& mostrados = dialogs::MessageService::instance().shown();
        EXPECT_EQ(mostrados.size(), c.copiada ? 0 : 1);
        // The check for an empty list keeps first() from being called on nothing when the size
        // expectation above has already failed.
        if (!c.copiada && !mostrados.isEmpty()) { EXPECT_TRUE(mostrados.first().text.startsWith(QStringLiteral("No se pudo cargar la imagen "))); }
    }
}

} // namespace
