/*
 * Keeps a list of buttons, each with a key text and an optional key code, and sends mouse clicks,
 * key codes and programmatic clicks through the same QAction, whose trigger becomes Click. The
 * flags live in an array of their own and reach a button only through the key stored by
 * VincularBandera, so a flag may be set before or after it is bound.
 */
#include "platform/toolbar/Tesela.h"

#include "platform/base/VbError.h"

#include <QAction>
#include <QToolButton>

namespace toolbar {

namespace {

// The error a control raises for a member it does not have.
constexpr long ErrMiembroInexistente = 438;

} // namespace

Tesela::Tesela(QWidget* parent)
    : QToolBar(parent)
{
    // The array starts out false by its initializer; without this fill, binding a flag nobody has
    // set would disable its button.
    m_banderas.fill(true);
    setMovable(false);
    setFloatable(false);
    setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    aplicarEstilo();
}

QAction* Tesela::AgregarBoton(const QString& clave, const QString& texto, int tecla, const QIcon& icono,
                              const QString& ayuda)
{
    if (clave.trimmed().isEmpty() || buscar(clave)) {
        throw base::RuntimeError(base::ErrNumber::InvalidProcedureCall,
                           QStringLiteral("La barra ya tiene un botón \"%1\" o la clave está vacía.").arg(clave));
    }
    QAction* accion = addAction(icono, texto);
    accion->setObjectName(clave);
    accion->setToolTip(ayuda.isEmpty() ? texto : ayuda);
    connect(accion, &QAction::triggered, this, [this, clave] { emit Click(clave); });
    m_botones.append(BotonTesela{clave, accion, tecla});
    // addAction has just made the tool button, so the current style is applied again to reach it.
    aplicarEstilo();
    return accion;
}

const Tesela::BotonTesela* Tesela::buscar(const QString& clave) const
{
    const QString buscada = clave.trimmed();
    for (const BotonTesela& b : m_botones) {
        if (b.clave.compare(buscada, Qt::CaseInsensitive) == 0) { return &b; }
    }
    return nullptr;
}

QAction* Tesela::Boton(const QString& clave) const
{
    const BotonTesela* b = buscar(clave);
    return b ? b->accion : nullptr;
}

QStringList Tesela::Claves() const
{
    QStringList claves;
    for (const BotonTesela& b : m_botones) { claves << b.clave; }
    return claves;
}

int Tesela::indiceBandera(std::uint32_t idMiembro)
{
    // Both ends are valid: 0x6803000A gives index 0 and 0x68030011 gives index 7.
    if (idMiembro < PrimeraBandera || idMiembro > UltimaBandera) {
        throw base::RuntimeError(ErrMiembroInexistente,
                           QStringLiteral("La barra no tiene el miembro &H%1.").arg(idMiembro, 0, 16).toUpper());
    }
    return int(idMiembro - PrimeraBandera);
}

void Tesela::VincularBandera(std::uint32_t idMiembro, const QString& clave)
{
    const int i = indiceBandera(idMiembro);
    const BotonTesela* b = buscar(clave);
    if (!b) {
        throw base::RuntimeError(base::ErrNumber::InvalidProcedureCall, QStringLiteral("La barra no tiene el botón \"%1\".").arg(clave));
    }
    // Binding a flag again replaces its key; the former button keeps the state it had.
    m_vinculos[i] = b->clave;
    b->accion->setEnabled(m_banderas[i]);
}

void Tesela::setBandera(std::uint32_t idMiembro, bool valor)
{
    const int i = indiceBandera(idMiembro);
    m_banderas[i] = valor;
    if (!m_vinculos[i].isEmpty()) {
        if (const BotonTesela* b = buscar(m_vinculos[i])) { b->accion->setEnabled(valor); }
    }
}

bool Tesela::Bandera(std::uint32_t idMiembro) const { return m_banderas[indiceBandera(idMiembro)]; }

void Tesela::ProcesarTecla(int& codigoTecla)
{
    if (codigoTecla == 0) { return; }
    for (const BotonTesela& b : m_botones) {
        if (b.tecla != 0 && b.tecla == codigoTecla) {
            // The first button with the code decides: if it is disabled or hidden, the code stays
            // unchanged and later buttons are not tried.
            if (Pulsar(b.clave)) { codigoTecla = 0; }
            return;
        }
    }
}

bool Tesela::Pulsar(const QString& clave)
{
    const BotonTesela* b = buscar(clave);
    if (!b || !b->accion->isEnabled() || !b->accion->isVisible()) { return false; }
    // Triggering the action runs the connection made in AgregarBoton, so Click is emitted as for a
    // mouse click.
    b->accion->trigger();
    return true;
}

void Tesela::setStyleBar(double estilo)
{
    m_styleBar = estilo;
    aplicarEstilo();
}

void Tesela::aplicarEstilo()
{
    const bool plano = m_styleBar != 0;
    for (const BotonTesela& b : m_botones) {
        if (auto* boton = qobject_cast<QToolButton*>(widgetForAction(b.accion))) { boton->setAutoRaise(plano); }
    }
}

} // namespace toolbar
