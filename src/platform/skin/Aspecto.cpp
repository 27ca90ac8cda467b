#include "platform/skin/Aspecto.h"

#include "platform/skin/EstiloVentanas.h"

#include <QApplication>
#include <QFontInfo>

#include <fontconfig/fontconfig.h>

namespace skin {

namespace {

// Whether fontconfig has a font of the family itself, not one it would give in its place.
bool Instalada(const QString& familia)
{
    FcPattern* patron = FcPatternCreate();
    FcPatternAddString(patron, FC_FAMILY, reinterpret_cast<const FcChar8*>(familia.toUtf8().constData()));
    FcObjectSet* campos = FcObjectSetBuild(FC_FAMILY, nullptr);
    FcFontSet* fuentes = FcFontList(nullptr, patron, campos);
    const bool hay = fuentes && fuentes->nfont > 0;
    if (fuentes) { FcFontSetDestroy(fuentes); }
    FcObjectSetDestroy(campos);
    FcPatternDestroy(patron);
    return hay;
}

} // namespace

const QList<Equivalencia>& TablaEquivalencias()
{
    // Liberation Sans has Arial's widths. At 8.25 points it is within a few pixels per caption
    // of the old bitmap dialog face: over the captions of both programs 3.8 % wider in all
    // ("Enviar via e-Mail" 81 pixels against 78, "Numero Comprobante" 109 against 103),
    // where DejaVu Sans, the desktop default, is 13.8 % wider. That width is Verdana's, the
    // face of the pages' style sheet: DejaVu Sans (from Bitstream Vera) has its figures, its
    // lower case within half a percent and its capitals within 2 %, where Arial's letters
    // are 13 % narrower.
    // Tahoma is Verdana drawn narrower: its letters average 0.49 em, nearer Arial's 0.44
    // than Verdana's 0.57, so it takes Arial's equivalent; fontconfig alone would give it
    // DejaVu Sans, bound too weakly for the web engine, which then draws its serif.
    // Garamond, as narrow as Times, takes Times's equivalent rather than the wide DejaVu Serif.
    // The pages' Arial, Times New Roman and Courier New need no row: fontconfig's own
    // metric aliases give Liberation Sans, Serif and Mono, from the same package.
    static const QList<Equivalencia> tabla = {
        {QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans")},   // fonts-liberation2
        {QStringLiteral("Verdana"), QStringLiteral("DejaVu Sans")},             // fonts-dejavu-core
        {QStringLiteral("Tahoma"), QStringLiteral("Liberation Sans")},
        {QStringLiteral("Garamond"), QStringLiteral("Liberation Serif")},
    };
    return tabla;
}

QString FamiliaInstalada(const QString& familia)
{
    for (const Equivalencia& e : TablaEquivalencias()) {
        if (e.familia.compare(familia, Qt::CaseInsensitive) == 0) { return e.instalada; }
    }
    return familia;
}

QFont Letra(const QString& familia, double puntos, bool negrita)
{
    QFont letra(FamiliaInstalada(familia));
    letra.setPointSizeF(puntos);
    letra.setBold(negrita);
    letra.setHintingPreference(QFont::PreferVerticalHinting);
    letra.setStyleHint(QFont::SansSerif);
    return letra;
}

QFont LetraNegrita(double puntos) { return Letra(QLatin1String(kFamiliaDialogo), puntos, true); }

void InstalarAspecto()
{
    // Both Qt and the web engine find faces through fontconfig (the engine in this
    // process, for its drawing processes too): one set of its rules serves the
    // windows, the reports and the pages. The engine takes a face fontconfig gives
    // for another name only when a rule binds the two strongly; a weak one, or none,
    // leaves it its default face, a serif.
    QString reglas;
    for (const Equivalencia& e : TablaEquivalencias()) {
        if (Instalada(e.familia)) { continue; }
        reglas += QStringLiteral("<alias binding=\"same\"><family>%1</family><prefer><family>%2</family></prefer></alias>")
                      .arg(e.familia.toHtmlEscaped(), e.instalada.toHtmlEscaped());
    }
    if (!reglas.isEmpty()) {
        const QByteArray texto = QStringLiteral("<?xml version=\"1.0\"?><fontconfig>%1</fontconfig>").arg(reglas).toUtf8();
        if (!FcConfigParseAndLoadFromMemory(FcConfigGetCurrent(), reinterpret_cast<const FcChar8*>(texto.constData()), FcTrue)) {
            qWarning("fontconfig did not take the faces' equivalents: the windows and pages are drawn in other faces");
        }
    }
    // The margins around captions are the style's: the layouts are measured in this one,
    // whatever the desktop's own style would be.
    QApplication::setStyle(new EstiloVentanas);
    QApplication::setFont(Letra());
}

QString FamiliaResuelta(const QFont& letra) { return QFontInfo(letra).family(); }

} // namespace skin
