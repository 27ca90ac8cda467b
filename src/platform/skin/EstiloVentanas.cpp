/*
 * Wraps captions that are too wide for their control. For tool buttons drawControl breaks the text
 * itself with enLineas and gives the base style a changed copy of the option; for text that
 * reaches drawItemText it is enough to add the word-wrap flag. Text that already has line breaks
 * is left alone by both, so a caption broken by the first is not wrapped again by the second.
 */
#include "platform/skin/EstiloVentanas.h"

#include <QPainter>
#include <QStyleOptionToolButton>
#include <QStyleFactory>

#include <climits>

namespace skin {

namespace {

// The words of a caption in lines of at most the width (a word wider than that on a line
// of its own); the text as it stands when it fits on one line or the lines do not fit
// the height.
QString enLineas(const QFontMetrics& fm, const QString& texto, int ancho, int alto)
{
    if (texto.contains(QLatin1Char('\n')) || fm.horizontalAdvance(texto) <= ancho) { return texto; }
    QStringList lineas;
    for (const QString& palabra : texto.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        // Each line takes words while they fit: with room for 10 letters of equal width, "Ver
        // saldo del mes" becomes "Ver saldo" and "del mes".
        if (!lineas.isEmpty() && fm.horizontalAdvance(lineas.last() + QLatin1Char(' ') + palabra) <= ancho) {
            lineas.last() += QLatin1Char(' ') + palabra;
        } else {
            lineas << palabra;
        }
    }
    // All the lines must fit: three at a spacing of 14 need 42 pixels, and with less the caption
    // stays on one line.
    return lineas.size() > 1 && lineas.size() * fm.lineSpacing() <= alto ? lineas.join(QLatin1Char('\n')) : texto;
}

} // namespace

EstiloVentanas::EstiloVentanas() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {}

void EstiloVentanas::drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                                 const QWidget* widget) const
{
    const auto* boton = qstyleoption_cast<const QStyleOptionToolButton*>(option);
    if (element == CE_ToolButtonLabel && boton && boton->toolButtonStyle != Qt::ToolButtonIconOnly) {
        const bool conIcono = !boton->icon.isNull() && boton->toolButtonStyle != Qt::ToolButtonTextOnly;
        int ancho = boton->rect.width();
        int alto = boton->rect.height();
        // The icon and a gap of 4 pixels take their part of the room: a height of 60 with an icon
        // of 32 leaves 24 for text.
        if (conIcono && boton->toolButtonStyle == Qt::ToolButtonTextUnderIcon) { alto -= boton->iconSize.height() + 4; }
        if (conIcono && boton->toolButtonStyle == Qt::ToolButtonTextBesideIcon) { ancho -= boton->iconSize.width() + 4; }
        const QString lineas = enLineas(boton->fontMetrics, boton->text, ancho, alto);
        if (lineas != boton->text) {
            // The caller's option is const, so the broken caption goes into a copy.
            QStyleOptionToolButton partido(*boton);
            partido.text = lineas;
            QProxyStyle::drawControl(element, &partido, painter, widget);
            return;
        }
    }
    QProxyStyle::drawControl(element, option, painter, widget);
}

void EstiloVentanas::drawItemText(QPainter* painter, const QRect& rect, int flags, const QPalette& pal, bool enabled,
                                  const QString& text, QPalette::ColorRole textRole) const
{
    if (!(flags & Qt::TextWordWrap) && !text.contains(QLatin1Char('\n'))) {
        const QFontMetrics fm = painter->fontMetrics();
        // Measured with the same flags as the drawing, in a rectangle too large to limit the text;
        // a quarter of INT_MAX leaves room for sums on the coordinates.
        const int unaLinea = fm.boundingRect(QRect(0, 0, INT_MAX / 4, INT_MAX / 4), flags, text).width();
        // Room for two lines is enough to wrap, even if the text then needs three.
        if (unaLinea > rect.width() && rect.height() >= 2 * fm.lineSpacing()) { flags |= Qt::TextWordWrap; }
    }
    QProxyStyle::drawItemText(painter, rect, flags, pal, enabled, text, textRole);
}

} // namespace skin
