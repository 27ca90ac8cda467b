/*
 * Opens the picture window on small BMP files written into the program folder and checks where the
 * picture is painted. Imagen writes the file first, then Abrir sets the path, shows the window and
 * gives it a fixed outer size, so the expected rectangles are exact pixels. The failure paths are
 * driven by answers queued before the window opens.
 */
#include "sending/FrmImgNew.h"

#include "EntornoEnvio.h"
#include "sending/Rt_ImgThumbs.h"

#include <QImage>

namespace {

class FrmImgNewTest : public EntornoEnvio {
protected:
    void Imagen(const QString& relativa, int ancho, int alto)
    {
        QImage img(ancho, alto, QImage::Format_RGB32);
        img.fill(Qt::blue);
        QDir().mkpath(QFileInfo(EnPrograma(relativa)).absolutePath());
        ASSERT_TRUE(img.save(EnPrograma(relativa), "BMP"));
    }
    // The window at a known outer size, frame included.
    std::unique_ptr<sending::FrmImgNew> Abrir(const QString& pImagen, QSize exterior = QSize(640, 480))
    {
        auto v = std::make_unique<sending::FrmImgNew>();
        v->pImagen = pImagen;
        v->show();
        Exterior(*v, exterior);
        return v;
    }
    static void Exterior(sending::FrmImgNew& v, QSize exterior)
    {
        // resize() takes the size without the frame, so the frame's own thickness (outer size
        // minus inner size) is subtracted first. Without this the painted rectangles would shift
        // with the platform's window decoration.
        v.resize(exterior - (v.frameGeometry().size() - v.size()));
        ASSERT_EQ(v.frameGeometry().size(), exterior);
    }
};

TEST_F(FrmImgNewTest, UnaRutaRelativaSeBuscaEnLaCarpetaDelProgramaYEsElTitulo)
{
    Imagen(QStringLiteral("IMAGENES/thumbs5/202535123007.bmp"), 100, 50);
    auto v = Abrir(QStringLiteral("IMAGENES\\thumbs5\\202535123007.bmp"));
    EXPECT_EQ(v->windowTitle(), QStringLiteral("IMAGENES\\thumbs5\\202535123007.bmp"));
    EXPECT_EQ(v->Image1.size(), QSize(100, 50));
    // Smaller than the window: its own size, centred.
    EXPECT_EQ(v->Picture1->Pintado(), QRectF(270, 215, 100, 50));
    EXPECT_TRUE(Mensajes().isEmpty());
}

TEST_F(FrmImgNewTest, UnaImagenGrandeSeReduceYSigueAlTamanoDeLaVentana)
{
    Imagen(QStringLiteral("ancha.bmp"), 1280, 480);
    auto v = Abrir(QStringLiteral("ancha.bmp"));
    // The width decides: 1280 into 640 halves the picture to 640 x 240, centred at (480 - 240) / 2
    // = 120. At 320 wide it becomes 320 x 120, with its top at 180.
    EXPECT_EQ(v->Picture1->Pintado(), QRectF(0, 120, 640, 240));
    Exterior(*v, QSize(320, 480));
    EXPECT_EQ(v->Picture1->geometry(), QRect(0, 0, 320, 480));
    EXPECT_EQ(v->Picture1->Pintado(), QRectF(0, 180, 320, 120));
}

TEST_F(FrmImgNewTest, UnArchivoQueFaltaVaAlDialogoDeErrorYConOmitirQuedaVacia)
{
    // Answers are used up in order: Retry looks for the file again and fails again, Ignore then
    // leaves the window open without a picture, hence two boxes.
    dialogs::MessageService::instance().queueAnswer(dialogs::vbRetry);
    dialogs::MessageService::instance().queueAnswer(dialogs::vbIgnore);
    auto v = Abrir(QStringLiteral("no-existe.png"));
    const auto& cajas = dialogs::MessageService::instance().shown();
    ASSERT_EQ(cajas.size(), 2);
    EXPECT_EQ(cajas[0].style, dialogs::vbAbortRetryIgnore | dialogs::vbCritical);
    EXPECT_TRUE(cajas[0].text.startsWith(QStringLiteral("Error 53: No se encontró el archivo ")));
    EXPECT_TRUE(v->isVisible());
    EXPECT_EQ(v->windowTitle(), QStringLiteral("no-existe.png"));
    EXPECT_FALSE(v->Picture1->TieneDibujo());

    dialogs::MessageService::instance().clearShown();
    dialogs::MessageService::instance().queueAnswer(dialogs::vbAbort);
    EscribirLocal(QStringLiteral("dibujo.wmf"), QByteArray::fromHex("d7cdc69a0000") + QByteArray(100, '\0'));
    auto w = Abrir(QStringLiteral("dibujo.wmf"));
    ASSERT_EQ(dialogs::MessageService::instance().shown().size(), 1);
    EXPECT_EQ(dialogs::MessageService::instance().shown()[0].text, QStringLiteral("Error 481: Imagen no válida"));
    EXPECT_FALSE(w->Picture1->TieneDibujo());
}

} // namespace
