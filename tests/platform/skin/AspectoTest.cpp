// The programs' letters and style: the layouts' face drawn with its installed
// equivalent, and captions that wrap in a tall control instead of being cut.
#include "platform/skin/Aspecto.h"
#include "platform/skin/EstiloVentanas.h"

#include <QApplication>
#include <QFontInfo>
#include <QImage>
#include <QPushButton>
#include <QRadioButton>
#include <QStyleFactory>
#include <QToolButton>

#include <gtest/gtest.h>

#include <memory>

namespace {

QString q(const char* s) { return QString::fromUtf8(s); }

// Where a control's caption leaves ink: the pixels that differ from the same control
// painted without it.
QRect tinta(QAbstractButton& b, const QString& texto)
{
    b.setText(QString());
    const QImage vacio = b.grab().toImage();
    b.setText(texto);
    const QImage lleno = b.grab().toImage();
    QRect r;
    for (int y = 0; y < lleno.height(); ++y) {
        for (int x = 0; x < lleno.width(); ++x) {
            if (lleno.pixel(x, y) != vacio.pixel(x, y)) { r |= QRect(x, y, 1, 1); }
        }
    }
    return r;
}

} // namespace

TEST(Aspecto, LaCaraDeLosDialogosEsLaInstaladaDeIgualAncho)
{
    // The test main installs the look, as both programs do at start-up.
    const QFont letra = QApplication::font();
    EXPECT_EQ(skin::FamiliaResuelta(letra), q("Liberation Sans")) << "is fonts-liberation2 installed?";
    EXPECT_DOUBLE_EQ(letra.pointSizeF(), 8.25);
    EXPECT_EQ(letra.hintingPreference(), QFont::PreferVerticalHinting);
    // 8.25 points are 11 pixels on the 96-dot screens the twips were drawn for.
    EXPECT_EQ(QFontInfo(letra).pixelSize(), 11);
    // A window that asks for the face by its old name gets the same letters, bold too.
    EXPECT_EQ(skin::FamiliaResuelta(QFont(q("MS Sans Serif"))), q("Liberation Sans"));
    const QFont negrita = skin::LetraNegrita(12);
    EXPECT_EQ(skin::FamiliaResuelta(negrita), q("Liberation Sans"));
    EXPECT_TRUE(QFontInfo(negrita).bold());
    EXPECT_EQ(QFontInfo(negrita).pixelSize(), 16);
    // The widths are the font's own: no glyph widened by hinting.
    EXPECT_EQ(QFontMetrics(letra).horizontalAdvance(q("Enviar via e-Mail")), 81);
    EXPECT_NE(dynamic_cast<skin::EstiloVentanas*>(QApplication::style()), nullptr);
}

// A form of an installation's own may name any face the pages name: each is drawn in
// its installed equivalent, never in the default serif.
TEST(Aspecto, CadaCaraDeLasPaginasYLosFormulariosTieneSuEquivalenteInstalada)
{
    struct Cara {
        const char* nombrada;
        const char* instalada;
    };
    const Cara caras[] = {
        {"Tahoma", "Liberation Sans"},          {"Garamond", "Liberation Serif"}, {"Times New Roman", "Liberation Serif"},
        {"Arial", "Liberation Sans"},           {"Courier New", "Liberation Mono"}, {"Verdana", "DejaVu Sans"},
        {"MS Sans Serif", "Liberation Sans"},
    };
    for (const Cara& c : caras) {
        EXPECT_EQ(skin::FamiliaResuelta(QFont(q(c.nombrada))), q(c.instalada)) << c.nombrada;
    }
}

// A caption wider than its tall button wraps at a word break and stays inside it; on
// one line it would be cut at both edges ("viar via e-M").
TEST(Aspecto, UnRotuloQueNoCabeEnUnaLineaSeParteEnUnBotonAlto)
{
    QPushButton b;
    b.setGeometry(0, 0, 57, 72);
    const int linea = b.fontMetrics().height();
    const QRect partido = tinta(b, q("Enviar via e-Mail"));
    EXPECT_GT(partido.left(), 0);
    EXPECT_LT(partido.right(), b.width() - 1);
    EXPECT_GT(partido.height(), linea * 3 / 2) << "two lines";

    // The same button in the plain style cuts it.
    std::unique_ptr<QStyle> fusion(QStyleFactory::create(q("Fusion")));
    b.setStyle(fusion.get());
    const QRect cortado = tinta(b, q("Enviar via e-Mail"));
    EXPECT_LE(cortado.height(), linea);
    EXPECT_GE(cortado.width(), b.width() - 6);
    b.setStyle(nullptr);
}

// A picture button's caption under its icon wraps too, where the plain style shortens it
// with an ellipsis on one line.
TEST(Aspecto, ElRotuloDeUnBotonConImagenSeParteBajoLaImagen)
{
    QToolButton b;
    b.setIcon(b.style()->standardIcon(QStyle::SP_BrowserReload));
    b.setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    b.setGeometry(0, 0, 44, 60);
    const int linea = b.fontMetrics().height();
    const QRect partido = tinta(b, q("[F9] Cargar"));
    EXPECT_GT(partido.height(), linea * 3 / 2) << "two lines under the icon";
    EXPECT_GT(partido.left(), 0);
    EXPECT_LT(partido.right(), b.width() - 1);

    std::unique_ptr<QStyle> fusion(QStyleFactory::create(q("Fusion")));
    b.setStyle(fusion.get());
    EXPECT_LE(tinta(b, q("[F9] Cargar")).height(), linea);
    b.setStyle(nullptr);
}

TEST(Aspecto, UnRotuloQueCabeOUnControlDeUnaLineaNoSeParten)
{
    QPushButton alto;
    alto.setGeometry(0, 0, 57, 72);
    EXPECT_LE(tinta(alto, q("Cerrar")).height(), alto.fontMetrics().height());
    // An option one line high keeps its single line, whatever its width.
    QRadioButton bajo;
    bajo.setGeometry(0, 0, 60, 17);
    EXPECT_LE(tinta(bajo, q("Rechazadas de otro mes")).height(), bajo.fontMetrics().height());
}
