#pragma once

#include <QList>
#include <QString>

#include <type_traits>

class QKeyEvent;
class QLineEdit;
class QObject;
class QWidget;

namespace suite {

// Keyboard and control-array services of the data-entry windows. A box of a
// control array carries its field name in the dynamic property "DataField" and
// its lookup kind in "Tag". Key codes may be the suite's (13 Enter) or Qt's
// (Qt::Key_Return, Qt::Key_Enter). UI thread only.
class AyudaControles {
public:
    // The position in controles of the member whose "DataField" equals campo
    // (letter case ignored); when no member has such a DataField, the first whose
    // "Tag" equals it. Throws RuntimeError when none does.
    int IndiceControl(const QString& campo, const QList<QWidget*>& controles) const;
    template <class T, class = std::enable_if_t<std::is_base_of_v<QWidget, T> && !std::is_same_v<QWidget, T>>>
    int IndiceControl(const QString& campo, const QList<T*>& controles) const
    {
        return IndiceControl(campo, QList<QWidget*>(controles.begin(), controles.end()));
    }

    // Whether the key confirms a box: Enter (13) or the keypad's Enter.
    bool EsTeclaConfirmar(int codigoTecla) const;
    // On a confirming key, moves the focus from desde (the focused widget when
    // null) to the next enabled, visible control of its window that takes focus;
    // the key code is left as it is. Other keys change nothing.
    void PasarAlSiguiente(int& codigoTecla, QWidget* desde = nullptr) const;
    // Filters a character typed into a box; sets it to 0 to refuse it. Control
    // characters pass. In a date box (Tag "FECHA"): digits pass, '/', '-' and '.'
    // become the regional date separator, anything else is refused. In a box
    // whose "Numerico" property is true: digits and a leading '-' pass, ',' and '.'
    // become the regional decimal separator, refused when the box already holds
    // one; anything else is refused. Other boxes take every character.
    void FiltrarTecla(QWidget* caja, int& caracter) const;
    // A key typed into a box, through FiltrarTecla: true when it was dealt with
    // here (refused, or the character it stands for inserted), false when the
    // box takes it as typed.
    bool FiltrarTeclaCaja(QLineEdit* caja, const QKeyEvent& tecla) const;
    // Empties every member of the window's control array named nombre: widgets
    // whose object name is nombre, or nombre followed by "_n", "(n)" or "[n]",
    // letter case ignored.
    void LimpiarControles(QWidget* ventana, const QString& nombre) const;
    // The regional decimal separator.
    QString SeparadorDecimalTecla() const;
};

// The text of a dynamic property, looked up under its name and its lower-case form.
QString PropiedadTexto(const QObject* objeto, const char* nombre);

} // namespace suite
