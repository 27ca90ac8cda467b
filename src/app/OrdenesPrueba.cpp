/*
 * Takes orders from standard input, carries them out on the main window and answers on standard
 * output, all from the event loop. Once the window shows, its readiness is reported and an order
 * reader is made, which cuts the input into lines, queues them and runs one at a time. Each kind
 * of order ends in one answer, and that answer releases the next order. Message boxes are reported
 * apart from this exchange, so their lines can come between an order and its answer.
 */
#include "app/OrdenesPrueba.h"

#include "platform/browser/BrowserPage.h"
#include "platform/browser/WebBrowser.h"
#include "platform/dialogs/MessageService.h"
#include "suite/Instancias.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDeadlineTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QSocketNotifier>
#include <QTimer>
#include <QWebEngineScript>
#include <QWindow>

#include <unistd.h>

#include <cstdio>
#include <deque>
#include <functional>

namespace app {

namespace {

void informar(const QJsonObject& o)
{
    const QByteArray linea = QJsonDocument(o).toJson(QJsonDocument::Compact) + '\n';
    std::fwrite(linea.constData(), 1, size_t(linea.size()), stdout);
    // Output to a pipe is held in a buffer, so without the flush a driver could wait for a line
    // already written.
    std::fflush(stdout);
}

// Calls listo(true) once hecho() holds, or listo(false) when the time is up;
// the program's events run meanwhile.
void esperar(QObject* padre, std::function<bool()> hecho, int ms, std::function<void(bool)> listo)
{
    // As a child of padre the timer dies with it, and listo is then not called at all.
    auto* reloj = new QTimer(padre);
    const QDeadlineTimer limite(ms);
    QObject::connect(reloj, &QTimer::timeout, reloj, [reloj, hecho = std::move(hecho), listo = std::move(listo), limite] {
        // The condition is tested before the deadline, so one that comes true on the last tick
        // still counts as done.
        const bool ok = hecho();
        if (!ok && !limite.hasExpired()) { return; }
        // Stopped before listo, which may run events of its own and would otherwise be called
        // again by the next tick; deleteLater, because the running lambda belongs to this timer's
        // connection.
        reloj->stop();
        reloj->deleteLater();
        listo(ok);
    });
    reloj->start(20);
}

class Ordenes : public QObject {
public:
    explicit Ordenes(QWidget* ventana) : QObject(qApp), m_ventana(ventana), m_entrada(STDIN_FILENO, QSocketNotifier::Read, this)
    {
        connect(&m_entrada, &QSocketNotifier::activated, this, [this] { leer(); });
    }

private:
    void leer()
    {
        char datos[4096];
        const ssize_t n = ::read(STDIN_FILENO, datos, sizeof datos);
        if (n <= 0) {
            // The end of the input stays readable, so an enabled notifier would fire without end.
            // The closing order goes behind those already queued, which still run first.
            m_entrada.setEnabled(false);
            m_cola.push_back(QJsonArray{QStringLiteral("salir")});
        } else {
            m_pendiente.append(datos, n);
            // A read can end in mid-line: after ["F9"], a newline and ["cl, one order is queued
            // and ["cl waits in m_pendiente for the rest.
            for (qsizetype fin; (fin = m_pendiente.indexOf('\n')) >= 0;) {
                const QByteArray linea = m_pendiente.left(fin).trimmed();
                m_pendiente.remove(0, fin + 1);
                // A line that is not a JSON array becomes an empty one, whose order name reads as
                // empty text, so it still gets an error as its answer.
                if (!linea.isEmpty()) { m_cola.push_back(QJsonDocument::fromJson(linea).array()); }
            }
        }
        siguiente();
    }

    void siguiente()
    {
        if (m_ocupado || m_cola.empty()) { return; }
        // Set before the order is scheduled, so that input arriving meanwhile only lengthens the
        // queue.
        m_ocupado = true;
        const QJsonArray orden = m_cola.front();
        m_cola.pop_front();
        // Each order runs from the event loop, never inside the read of the input.
        QTimer::singleShot(0, this, [this, orden] { ejecutar(orden); });
    }

    void responder(const QJsonObject& respuesta)
    {
        informar(respuesta);
        // Cleared before siguiente, which returns at once while an order is under way.
        m_ocupado = false;
        siguiente();
    }

    void error(const QString& texto) { responder({{QStringLiteral("error"), texto}}); }

    browser::WebBrowser* navegador() const
    {
        return m_ventana ? m_ventana->findChild<browser::WebBrowser*>(QStringLiteral("wbExplorer")) : nullptr;
    }

    void ejecutar(const QJsonArray& orden)
    {
        const QString que = orden.at(0).toString();
        browser::WebBrowser* web = navegador();
        if (que == QLatin1String("salir")) {
            // Answered before the close, which may end the program; tested ahead of the browser so
            // that it works with the window already gone.
            responder({{QStringLiteral("ok"), que}});
            if (m_ventana) { m_ventana->close(); }
        } else if (!web) {
            error(QStringLiteral("no hay ventana principal"));
        } else if (que == QLatin1String("F9") || que == QLatin1String("F2")) {
            cargar(web, que == QLatin1String("F9") ? Qt::Key_F9 : Qt::Key_F2);
        } else if (que == QLatin1String("clic")) {
            clic(web, orden.at(1).toString());
        } else if (que == QLatin1String("boton")) {
            boton(orden.at(1).toString());
        } else {
            error(QStringLiteral("orden desconocida: ") + que);
        }
    }

    void cargar(browser::WebBrowser* web, Qt::Key tecla)
    {
        QWidget* caja = m_ventana->findChild<QLineEdit*>();
        if (!caja) { return error(QStringLiteral("la ventana no tiene cajas")); }
        QKeyEvent pulsada(QEvent::KeyPress, tecla, Qt::NoModifier);
        QKeyEvent soltada(QEvent::KeyRelease, tecla, Qt::NoModifier);
        // sendEvent returns once the key has been handled, so the wait below begins after the
        // window has reacted to it.
        QCoreApplication::sendEvent(caja, &pulsada);
        QCoreApplication::sendEvent(caja, &soltada);
        QPointer<browser::WebBrowser> vista(web);
        // A view destroyed during the wait ends it at once, and is then answered as an error.
        esperar(this, [vista] { return !vista || !vista->isLoading(); }, 60000, [this, vista](bool ok) {
            if (!ok || !vista) { return error(QStringLiteral("la página no terminó de cargarse")); }
            responder({{QStringLiteral("pagina"), vista->LocationURL().toLocalFile()}});
        });
    }

    // The text is passed as a one-element JSON array stripped of its brackets, which leaves a
    // quoted and escaped literal: a"b becomes ["a\"b"] and then "a\"b". The answer tells that the
    // link was clicked, not that what it opens has loaded.
    void clic(browser::WebBrowser* web, const QString& parte)
    {
        // The link is clicked in the page itself, so the click reaches the window as a user's does.
        const QString script =
            QStringLiteral("(function(p){var a=document.querySelectorAll('a');for(var i=0;i<a.length;i++){"
                           "var h=a[i].getAttribute('href');if(h&&h.indexOf(p)>=0){a[i].click();return true;}}"
                           "return false;})(%1)")
                .arg(QString::fromUtf8(QJsonDocument(QJsonArray{parte}).toJson(QJsonDocument::Compact)).mid(1).chopped(1));
        web->page()->runJavaScript(script, QWebEngineScript::ApplicationWorld, [this](const QVariant& hecho) {
            if (hecho.toBool()) {
                responder({{QStringLiteral("ok"), QStringLiteral("clic")}});
            } else {
                error(QStringLiteral("no hay tal enlace"));
            }
        });
    }

    void boton(const QString& nombre)
    {
        // Looks through the visible top-level windows, since a dialog's button is not always under
        // the main window. It runs again after the wait, so no button pointer is kept between
        // ticks.
        auto buscar = [nombre]() -> QAbstractButton* {
            for (QWidget* w : QApplication::topLevelWidgets()) {
                if (!w->isVisible()) { continue; }
                for (QAbstractButton* b : w->findChildren<QAbstractButton*>(nombre)) {
                    if (b->isVisible() && b->isEnabled()) { return b; }
                }
            }
            return nullptr;
        };
        esperar(this, [buscar] { return buscar() != nullptr; }, 30000, [this, buscar, nombre](bool ok) {
            QAbstractButton* b = ok ? buscar() : nullptr;
            if (!b) { return error(QStringLiteral("no se mostró el botón ") + nombre); }
            // Answered once what the click does has run, or once the window it
            // opens waits for the user.
            QTimer::singleShot(0, b, [b] { b->click(); });
            // Queued after the click: if that opens a dialog with its own event loop, this runs
            // inside it, and the next order can press the dialog's buttons.
            QTimer::singleShot(0, this, [this] { responder({{QStringLiteral("ok"), QStringLiteral("boton")}}); });
        });
    }

    // This object belongs to the application and can outlive the window, so the pointer turns null
    // when the window goes.
    QPointer<QWidget> m_ventana;
    QSocketNotifier m_entrada;
    QByteArray m_pendiente;
    std::deque<QJsonArray> m_cola;
    bool m_ocupado = false;
};

} // namespace

bool OrdenesPruebaActivas() { return qEnvironmentVariable("LUPARIO_ORDENES_PRUEBA") == QLatin1String("1"); }

void PrepararOrdenesPrueba()
{
    dialogs::MessageService& mensajes = dialogs::MessageService::instance();
    mensajes.setScripted(true);
    mensajes.setObserver([](const dialogs::ShownMessage& m) {
        informar({{QStringLiteral("mensaje"),
                   QJsonObject{{QStringLiteral("titulo"), m.title}, {QStringLiteral("texto"), m.text}, {QStringLiteral("estilo"), m.style}}}});
    });
}

void AtenderOrdenesPrueba(QWidget* ventana)
{
    QPointer<QWidget> v(ventana);
    // Shown, and done with its first (blank) page, so that no order overtakes it.
    const auto mostrada = [v] {
        auto* web = v ? v->findChild<browser::WebBrowser*>(QStringLiteral("wbExplorer")) : nullptr;
        return web && v->windowHandle() && v->windowHandle()->isExposed() && !web->isLoading();
    };
    esperar(qApp, mostrada, 60000, [v](bool ok) {
        // Without a shown window no reader is made, and the orders are left unread.
        if (!ok) {
            informar({{QStringLiteral("error"), QStringLiteral("la ventana principal no se mostró")}});
            return;
        }
        QString carpeta;
        try {
            // A failure here leaves the folder empty in the report, and the orders are served all
            // the same.
            carpeta = suite::Sistema().CarpetaTemporal();
        } catch (const std::exception&) {
        }
        informar({{QStringLiteral("listo"),
                   QJsonObject{{QStringLiteral("carpeta"), carpeta}, {QStringLiteral("pid"), qint64(::getpid())}}}});
        new Ordenes(v);
    });
}

} // namespace app
