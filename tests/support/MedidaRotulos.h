#pragma once

// What a user reads on a window, measured against the room each control gives it:
// every visible label, button, option, check box, group caption, list item, combo
// text, column caption and calendar cell whose text does not fit is one cut caption.
// The room was drawn for the face the skin maps each font to: a control whose font
// resolves to another face (the mapped one is not installed) is a fault of its own,
// whatever that face measures.
#include <QList>
#include <QString>

class QWidget;

namespace rotulos {

struct Recorte {
    QString ventana;    // the window's objectName
    QString control;    // the control's objectName (its class when it has none)
    QString texto;      // the text as measured
    int ancho = 0;      // what the text needs, pixels
    int lugar = 0;      // the room the control gives it, pixels
    bool alto = false;  // true: the heights above, not the widths
    QString letra;      // not empty: the face the control's text resolved to, not the mapped one
    QString prevista;   // and the face it maps to

    QString describir() const;
};

// A control the layout draws narrower than its text on purpose, with the reason;
// texto empty: every text of the control.
struct Excepcion {
    QString ventana;
    QString control;
    QString texto;
    QString razon;
};

// The cut captions of the window and everything visible on it, other top-level
// windows excluded. The window must be shown.
QList<Recorte> Recortes(QWidget* ventana);
// The same, less those the exceptions allow (never a control in the wrong face).
QList<Recorte> RecortesNoPrevistos(QWidget* ventana, const QList<Excepcion>& previstas);

// How many texts the last call measured (a walk that found nothing to measure
// proves nothing).
int TextosMedidos();

} // namespace rotulos
