#pragma once

// Answers the distribution dialogs as they open modally: each new dialog gets the next action,
// which must close it. Stops when the actions run out or when it goes out of scope.
#include "costcentres/FrmConfirmaCCosto.h"

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QTimer>

#include <functional>
#include <memory>

class GuionCCosto {
public:
    using Accion = std::function<void(costcentres::FrmConfirmaCCosto*)>;

    explicit GuionCCosto(QList<Accion> acciones) : m_acciones(std::move(acciones))
    {
        m_reloj.setInterval(5);
        QObject::connect(&m_reloj, &QTimer::timeout, [this] { mirar(); });
        m_reloj.start();
    }

    // Dialogs that opened, and what they showed when they did.
    int abiertos() const { return m_abiertos; }
    const QStringList& titulos() const { return m_titulos; }

private:
    void mirar()
    {
        auto* d = qobject_cast<costcentres::FrmConfirmaCCosto*>(QApplication::activeModalWidget());
        if (!d || d == m_ultimo || m_acciones.isEmpty()) { return; }
        m_ultimo = d;
        ++m_abiertos;
        m_titulos << d->LblTitulo->text();
        const Accion accion = m_acciones.takeFirst();
        accion(d);
        if (m_ultimo && m_ultimo->isVisible()) { m_ultimo->reject(); }
        if (m_acciones.isEmpty()) { m_reloj.stop(); }
    }

    QList<Accion> m_acciones;
    QTimer m_reloj;
    QPointer<costcentres::FrmConfirmaCCosto> m_ultimo;
    int m_abiertos = 0;
    QStringList m_titulos;
};
