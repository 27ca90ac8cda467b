#pragma once

class QWidget;

namespace report {

// The printer choice dialog: the printer confirmed here is the one the next
// report printed by ImpresorReportes goes to. UI thread only.
class SelectorImpresora {
public:
    // Shows the printer dialog modally on the program's current printer.
    void Mostrar(QWidget* parent = nullptr);
    // True when the user confirmed the dialog.
    bool Aceptado() const { return m_aceptado; }

private:
    bool m_aceptado = false;
};

} // namespace report
