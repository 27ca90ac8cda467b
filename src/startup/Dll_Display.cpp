/*
 * Creates, fills and destroys the modeless wait window for long operations. The calls that act on
 * it go through ventana(), which makes a window when none is loaded, so they work in any order and
 * after a close. One shared driver sits behind CartelGlobal until LiberarCartelGlobal drops it,
 * and its window with it.
 */
#include "startup/Dll_Display.h"

#include "platform/base/Vb.h"

#include <QCoreApplication>
#include <QLabel>
#include <QPushButton>

#include <memory>

namespace startup {

Dll_Display::~Dll_Display()
{
    // A window can only go while the application still exists.
    if (QCoreApplication::instance()) { delete m_ventana.data(); }
}

Lbf_CtrlDisplay& Dll_Display::ventana()
{
    if (!m_ventana) { m_ventana = new Lbf_CtrlDisplay(); }
    return *m_ventana;
}

QString Dll_Display::Texto(const QVariant& valor)
{
    if (!valor.isValid() || valor.isNull()) { return {}; }
    if (!valor.canConvert<QString>()) { return {}; }
    return base::CStr(valor);
}

void Dll_Display::CartelInicio(const QString& Titulo, bool PermiteCancelar)
{
    Lbf_CtrlDisplay& v = ventana();
    v.setWindowTitle(Titulo);
    v.CmdDisplayCancelar()->setVisible(PermiteCancelar);
    v.show();
}

void Dll_Display::CartelMostrar(bool& Cancelado, const std::optional<QVariant>& L1, const std::optional<QVariant>& l2,
                                const std::optional<QVariant>& l3)
{
    Lbf_CtrlDisplay& v = ventana();
    const std::optional<QVariant>* lineas[] = {&L1, &l2, &l3};
    for (int i = 0; i < 3; ++i) {
        if (lineas[i]->has_value()) { v.LblCtrol(i)->setText(Texto(**lineas[i])); }
    }
    v.repaint();
    // The button's caption carries the cancel state. It is read before the events run, so a press
    // handled by this call's processEvents shows up in the next call.
    Cancelado = v.CmdDisplayCancelar()->text() == QLatin1String("Abortado");
    QCoreApplication::processEvents();
}

void Dll_Display::CartelCerrar()
{
    Lbf_CtrlDisplay& v = ventana();
    v.hide();
    delete &v;
    m_ventana = nullptr;
}

void Dll_Display::setSiempre_Visible(bool vNewValue)
{
    Lbf_CtrlDisplay& v = ventana();
    // Changing a window flag makes Qt hide the window, so visibility and geometry are saved first
    // and restored afterwards.
    const bool visible = v.isVisible();
    const QRect lugar = v.geometry();
    v.setWindowFlag(Qt::WindowStaysOnTopHint, vNewValue);
    v.setGeometry(lugar);
    if (visible) { v.show(); }
}

namespace {

std::unique_ptr<Dll_Display>& cartel()
{
    static std::unique_ptr<Dll_Display> c;
    return c;
}

} // namespace

Dll_Display& CartelGlobal()
{
    if (!cartel()) { cartel() = std::make_unique<Dll_Display>(); }
    return *cartel();
}

void LiberarCartelGlobal() { cartel().reset(); }

} // namespace startup
