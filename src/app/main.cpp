// The program "lupario": started by the suite with its parameter text, it
// connects, records the access, loads the settings and opens its main window.
#include "lookups/Servicios.h"
#include "startup/AspectoFormulario.h"
#include "startup/ControlAcceso.h"
#include "startup/Inicio.h"
#include "startup/Sesion.h"
#include "suite/Instancias.h"

#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QMainWindow>
#include <QStatusBar>

namespace {

// Stands for the differences window until it exists: closing it is the
// program's shutdown.
class VentanaPrincipal : public QMainWindow {
public:
    VentanaPrincipal()
    {
        setObjectName(QStringLiteral("frmControlDiferencias"));
        setWindowTitle(QStringLiteral("Devuviv uv Ozizidazari"));
        auto* texto = new QLabel(QStringLiteral("Devuviv uv Ozizidazari"), this);
        texto->setAlignment(Qt::AlignCenter);
        setCentralWidget(texto);
        startup::CrearPanelesBarraEstado(statusBar());
        resize(800, 500);
    }

protected:
    void closeEvent(QCloseEvent* event) override
    {
        if (!m_terminada) {
            m_terminada = true;
            startup::TerminarAplicacion();
        }
        event->accept();
    }

private:
    bool m_terminada = false;
};

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Lupario"));
    startup::setLineaComandos(QCoreApplication::arguments().mid(1).join(QLatin1Char(' ')));

    lookups::RegistrarServiciosConsultas();
    int codigo = 0;
    startup::setFinPrograma([&codigo](int c) { codigo = c; });
    if (startup::InicializarConexion() != startup::ResultadoInicio::Conectado) { return codigo; }

    VentanaPrincipal ventana;
    startup::AplicarSkin(&ventana);
    suite::Utilidades().PrepararFormulario(&ventana);
    startup::ConfigurarFormulario(&ventana);
    startup::ActualizarBarraEstado(ventana.statusBar(), QString());
    ventana.show();
    return app.exec();
}
