#pragma once

#include "startup/Lbf_CtrlDisplay.h"

#include <QPointer>
#include <QString>
#include <QVariant>

#include <optional>

namespace startup {

// The driver of the wait window that long operations show: they start it, update
// its lines (learning whether the operator pressed its cancel button) and close
// it. The window is modeless: it animates and its button answers only while the
// caller lets events run (CartelMostrar does, once). UI thread only.
class Dll_Display {
public:
    Dll_Display() = default;
    ~Dll_Display();
    Dll_Display(const Dll_Display&) = delete;
    Dll_Display& operator=(const Dll_Display&) = delete;

    // Shows the window (created when needed) with the title and, only when
    // PermiteCancelar, the cancel button; does not block.
    void CartelInicio(const QString& Titulo, bool PermiteCancelar);
    // Sets the lines that are given (a null value empties its line), repaints,
    // answers in Cancelado whether the cancel button was pressed, and lets the
    // pending events run once.
    void CartelMostrar(bool& Cancelado, const std::optional<QVariant>& L1 = std::nullopt,
                       const std::optional<QVariant>& l2 = std::nullopt, const std::optional<QVariant>& l3 = std::nullopt);
    // Hides and unloads the window; the next call starts with a fresh one.
    void CartelCerrar();
    // Keeps the window above all others, or not; its place and size stay.
    void setSiempre_Visible(bool vNewValue);

    // The window while it is loaded, else null.
    Lbf_CtrlDisplay* Ventana() const { return m_ventana.data(); }

private:
    Lbf_CtrlDisplay& ventana();
    static QString Texto(const QVariant& valor);

    QPointer<Lbf_CtrlDisplay> m_ventana;
};

// The program's shared wait window, created on first use.
Dll_Display& CartelGlobal();
// Releases it (at shutdown); a later use creates a new one.
void LiberarCartelGlobal();

} // namespace startup
