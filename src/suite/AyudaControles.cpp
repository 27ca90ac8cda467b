/*
 * Helps data-entry windows with keys and groups of boxes: it finds a box by field, moves the focus
 * on Enter, filters typed characters and empties control arrays. Behaviour is driven by dynamic
 * properties of the widgets, read as text through PropiedadTexto. FiltrarTecla decides on a bare
 * character code, and FiltrarTeclaCaja applies that decision to a real key event. The class keeps
 * no state of its own; separators come from the current regional settings.
 */
#include "suite/AyudaControles.h"

#include "platform/base/Regional.h"
#include "platform/base/VbError.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QApplication>
#include <QTextEdit>
#include <QWidget>

namespace suite {

namespace {

QString textoDe(const QWidget* w)
{
    if (auto* e = qobject_cast<const QLineEdit*>(w)) { return e->text(); }
    if (auto* e = qobject_cast<const QTextEdit*>(w)) { return e->toPlainText(); }
    if (auto* e = qobject_cast<const QPlainTextEdit*>(w)) { return e->toPlainText(); }
    if (auto* e = qobject_cast<const QComboBox*>(w)) { return e->currentText(); }
    return {};
}

bool verdadero(const QObject* o, const char* nombre)
{
    // Compared as text, so a boolean true, the number 1 and the strings "si" and "-1" all count as
    // true; an absent property counts as false.
    const QString t = PropiedadTexto(o, nombre).trimmed().toLower();
    return t == QLatin1String("true") || t == QLatin1String("1") || t == QLatin1String("si") || t == QLatin1String("-1");
}

} // namespace

QString PropiedadTexto(const QObject* objeto, const char* nombre)
{
    if (!objeto) { return {}; }
    QVariant v = objeto->property(nombre);
    // The lower-case name is tried when the property does not exist; one that exists but is empty
    // is taken as it is.
    if (!v.isValid()) { v = objeto->property(QByteArray(nombre).toLower().constData()); }
    return v.toString();
}

int AyudaControles::IndiceControl(const QString& campo, const QList<QWidget*>& controles) const
{
    const QString buscado = campo.trimmed();
    // The property is the outer loop, so a "DataField" match at position 3 wins over a "Tag" match
    // at position 0.
    for (const char* propiedad : {"DataField", "Tag"}) {
        for (int i = 0; i < controles.size(); ++i) {
            // Without the check for an empty name, a blank field would match the first control
            // that lacks the property.
            if (PropiedadTexto(controles.at(i), propiedad).trimmed().compare(buscado, Qt::CaseInsensitive) == 0
                && !buscado.isEmpty()) {
                return i;
            }
        }
    }
    throw base::RuntimeError(base::ErrNumber::SubscriptOutOfRange, QStringLiteral("No hay ningún control del campo \"%1\".").arg(campo));
}

bool AyudaControles::EsTeclaConfirmar(int codigoTecla) const
{
    return codigoTecla == 13 || codigoTecla == Qt::Key_Return || codigoTecla == Qt::Key_Enter;
}

void AyudaControles::PasarAlSiguiente(int& codigoTecla, QWidget* desde) const
{
    if (!EsTeclaConfirmar(codigoTecla)) { return; }
    QWidget* actual = desde ? desde : QApplication::focusWidget();
    if (!actual) { return; }
    QWidget* ventana = actual->window();
    // The focus chain is a ring, so coming back to the starting widget ends the search with the
    // focus unmoved.
    for (QWidget* w = actual->nextInFocusChain(); w && w != actual; w = w->nextInFocusChain()) {
        if (w->window() == ventana && w->isVisibleTo(ventana) && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus)) {
            w->setFocus(Qt::TabFocusReason);
            return;
        }
    }
}

void AyudaControles::FiltrarTecla(QWidget* caja, int& caracter) const
{
    // Codes below 32, such as backspace or Enter, must pass or the box could not be edited; this
    // also leaves an already refused 0 alone.
    if (caracter < 32 || !caja) { return; }
    const QChar c(caracter);
    const base::RegionalSettings& reg = base::Regional::current();
    if (PropiedadTexto(caja, "Tag").trimmed().compare(QLatin1String("FECHA"), Qt::CaseInsensitive) == 0) {
        if (c.isDigit()) { return; }
        if (c == QLatin1Char('/') || c == QLatin1Char('-') || c == QLatin1Char('.')) {
            caracter = reg.dateSeparator.unicode();
            return;
        }
        caracter = 0;
        return;
    }
    if (verdadero(caja, "Numerico")) {
        if (c.isDigit()) { return; }
        const QString texto = textoDe(caja);
        if (c == QLatin1Char('-')) {
            if (texto.contains(QLatin1Char('-'))) { caracter = 0; }
            return;
        }
        if (c == QLatin1Char(',') || c == QLatin1Char('.')) {
            // With "," as regional separator, "." typed after "12" becomes ",", and after "12,5"
            // it is refused.
            caracter = texto.contains(reg.decimalSeparator) ? 0 : reg.decimalSeparator.unicode();
            return;
        }
        caracter = 0;
    }
}

bool AyudaControles::FiltrarTeclaCaja(QLineEdit* caja, const QKeyEvent& tecla) const
{
    const QString texto = tecla.text();
    // Keys that produce no text, such as the arrows, or more than one character are left to the
    // box.
    if (!caja || texto.size() != 1) { return false; }
    int caracter = texto.at(0).unicode();
    const int original = caracter;
    FiltrarTecla(caja, caracter);
    if (caracter == 0) { return true; }
    if (caracter != original) {
        // The replaced character is inserted here, and insert also overwrites a selection; the
        // true result tells the caller not to let the box handle the key as well.
        caja->insert(QString(QChar(caracter)));
        return true;
    }
    return false;
}

void AyudaControles::LimpiarControles(QWidget* ventana, const QString& nombre) const
{
    if (!ventana) { return; }
    // The name is escaped and the pattern anchored at both ends, so "txt" matches "txt_3" and
    // "txt(3)" but not "txtOtro".
    const QRegularExpression re(QStringLiteral("^%1(?:_\\d+|\\(\\d+\\)|\\[\\d+\\])?$").arg(QRegularExpression::escape(nombre.trimmed())),
                                QRegularExpression::CaseInsensitiveOption);
    const QList<QWidget*> hijos = ventana->findChildren<QWidget*>();
    for (QWidget* w : hijos) {
        if (!re.match(w->objectName()).hasMatch()) { continue; }
        // A combo box that is not editable falls through all the branches and keeps its selection.
        if (auto* e = qobject_cast<QLineEdit*>(w)) { e->clear(); }
        else if (auto* e = qobject_cast<QTextEdit*>(w)) { e->clear(); }
        else if (auto* e = qobject_cast<QPlainTextEdit*>(w)) { e->clear(); }
        else if (auto* e = qobject_cast<QComboBox*>(w); e && e->isEditable()) { e->clearEditText(); }
    }
}

QString AyudaControles::SeparadorDecimalTecla() const { return QString(base::Regional::current().decimalSeparator); }

} // namespace suite
