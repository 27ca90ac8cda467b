#pragma once

#include "detail/EnlacesDetalle.h"
#include "detail/PaginaDetalle.h"
#include "pages/MarcoPagina.h"
#include "pages/RegistroEnlaces.h"

#include <QSize>
#include <QString>
#include <QWidget>

#include <functional>

class QToolBar;

namespace browser {
class WebBrowser;
}

namespace detail {

// The shell of the drill-down windows: a toolbar (find, preview, print, page
// set-up, mail, close), the browser "wbExplorer" showing the window's page file
// from the user's temporary folder and filling the rest of the window (its find
// bar always in view), Ctrl+Break to close, and the window's link kinds, which its
// browser hands the clicked links to. Closing a window deletes it, which clears its
// class's default instance. Failures inside the handlers are shown in the
// error dialog; they never leave the window. UI thread only.
class FormularioDetalle : public QWidget {
    Q_OBJECT
public:
    ~FormularioDetalle() override;

    VentanaDetalle clase() const { return m_clase; }
    QToolBar* Toolbar1() const { return m_toolbar; }
    browser::WebBrowser* wbExplorer() const { return m_explorador; }
    QString CarpetaTemporal() const { return m_carpetaTemporal; }
    QString RutaPagina() const { return m_rutaPagina; }

    // The toolbar's action for a button key (letter case ignored).
    void Toolbar1_ButtonClick(const QString& clave);
    // Loads a page file into the browser.
    void MostrarArchivo(const QString& ruta);

protected:
    FormularioDetalle(VentanaDetalle clase, const QString& titulo, const QString& archivoPagina, int arribaExploradorTwips,
                      QSize clienteTwips, int arribaBarraTwips = 120);

    // Load, once per window: the start-up routine (on an open connection) and the common window set-up.
    void cargar();
    // Mostrar's first steps: the temporary folder, the page path and the style sheet.
    void prepararPagina();
    // What the page writers take from this window.
    ContextoPagina contextoPagina() const;
    // The page frame: the style sheet Mostrar writes and the page head.
    virtual const pages::MarcoPagina& marcoPagina() const { return m_marco; }

    // The pop-up's own actions.
    virtual void enviarPorCorreo() {}
    virtual void seguirEnlaceCuenta(const QString& cuenta) { Q_UNUSED(cuenta); }

    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void ejecutar(const DecisionEnlace& decision);

    VentanaDetalle m_clase;
    QString m_archivoPagina;
    QToolBar* m_toolbar = nullptr;
    browser::WebBrowser* m_explorador = nullptr;
    pages::MarcoPagina m_marco;
    pages::RegistroEnlaces m_enlaces;
    QString m_carpetaTemporal;
    QString m_rutaPagina;
    bool m_cargado = false;
};

// Runs a window handler; a failure is shown in the error dialog (Retry runs
// it again) and never leaves the handler.
void ManejarErrores(const QString& rutina, const std::function<void()>& manejador);

} // namespace detail
