#include "platform/skin/Aspecto.h"

#include "platform/skin/EstiloVentanas.h"

#include <QApplication>
#include <QFontInfo>

namespace skin {

const QList<Equivalencia>& TablaEquivalencias()
{
    // Liberation Sans has Arial's widths. At 8.25 points it is within a few pixels per caption
    // of the old bitmap dialog face: over the captions of both programs 3.8 % wider in all
    // ("Enviar via e-Mail" 81 pixels against 78, "Numero Comprobante" 109 against 103),
    // where DejaVu Sans, the desktop default, is 13.8 % wider. The report pages name
    // Arial, Verdana and Times New Roman in their style sheet; the browser finds those
    // through fontconfig, whose metric aliases give Liberation Sans and Liberation Serif
    // from the same package.
    static const QList<Equivalencia> tabla = {
        {QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans")},   // fonts-liberation2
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
    for (const Equivalencia& e : TablaEquivalencias()) { QFont::insertSubstitution(e.familia, e.instalada); }
    // The margins around captions are the style's: the layouts are measured in this one,
    // whatever the desktop's own style would be.
    QApplication::setStyle(new EstiloVentanas);
    QApplication::setFont(Letra());
}

QString FamiliaResuelta(const QFont& letra) { return QFontInfo(letra).family(); }

} // namespace skin
