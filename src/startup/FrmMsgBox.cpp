/*
 * Shows a message and takes it away after Espera seconds. showEvent loads the caller's texts on
 * the first showing; an activation then makes event call esperar, which pumps events until the
 * time is up and hides the window. CmdAceptar_Click ends the dialog itself and clears m_cargado,
 * so that the next showing loads the texts again.
 */
#include "startup/FrmMsgBox.h"

#include "startup/AspectoFormulario.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

namespace startup {

FrmMsgBox::FrmMsgBox(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("FrmMsgBox"));
    setWindowTitle(QStringLiteral("Aviso al operador"));
    setWindowIcon(IconoPrograma());
    m_mensaje = new QLabel(QStringLiteral("Atencion!"), this);
    m_mensaje->setObjectName(QStringLiteral("LblMensaje"));
    m_mensaje->setAlignment(Qt::AlignCenter);
    m_mensaje->setWordWrap(true);
    m_aceptar = new QPushButton(QStringLiteral("&Aceptar"), this);
    m_aceptar->setObjectName(QStringLiteral("CmdAceptar"));
    auto* caja = new QVBoxLayout(this);
    caja->addWidget(m_mensaje, 1);
    caja->addWidget(m_aceptar, 0, Qt::AlignHCenter);
    resize(360, 140);
    connect(m_aceptar, &QPushButton::clicked, this, [this] { CmdAceptar_Click(); });
}

void FrmMsgBox::cargar()
{
    if (const QScreen* pantalla = QGuiApplication::primaryScreen()) {
        // Centres on the primary screen, not on the parent; r.left() and r.top() matter when that
        // screen does not start at 0. On 1920 by 1080 a 360 by 140 window goes to 780, 470.
        const QRect r = pantalla->geometry();
        move(r.left() + (r.width() - width()) / 2, r.top() + (r.height() - height()) / 2);
    }
    setWindowTitle(Titulo);
    m_mensaje->setText(mensaje);
    m_cargado = true;
}

void FrmMsgBox::ActualizarLeyenda()
{
    setWindowTitle(Titulo);
    m_mensaje->setText(mensaje);
    m_mensaje->repaint();
}

void FrmMsgBox::showEvent(QShowEvent* event)
{
    // Loading happens when the window is first shown, after the caller filled it.
    if (!m_cargado) { cargar(); }
    QDialog::showEvent(event);
}

bool FrmMsgBox::event(QEvent* e)
{
    // The base class goes first and its result is kept, since esperar returns only after the wait
    // and the window may be gone by then.
    const bool resultado = QDialog::event(e);
    if (e->type() == QEvent::WindowActivate) { esperar(); }
    return resultado;
}

void FrmMsgBox::esperar()
{
    if (Espera <= 0) { return; }
    // Widened before multiplying: as int, more than 2147483 seconds would overflow.
    const qint64 plazo = qint64(Espera) * 1000;
    // A monotonic clock: passing midnight neither ends nor lengthens the wait.
    QElapsedTimer reloj;
    reloj.start();
    // Wakes the loop at least this often, so it never sleeps past the end.
    QTimer latido;
    latido.start(50);
    const QPointer<FrmMsgBox> yo(this);
    while (reloj.elapsed() < plazo) {
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    }
    if (yo) { hide(); }
}

void FrmMsgBox::CmdAceptar_Click()
{
    setWindowTitle(QStringLiteral("ATENCION"));
    m_mensaje->clear();
    m_cargado = false;
    done(QDialog::Accepted);
}

} // namespace startup
