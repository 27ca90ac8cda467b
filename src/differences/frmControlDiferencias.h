#pragma once

#include "differences/EnrutadorDiferencias.h"
#include "differences/clsViviDiri_HTM.h"
#include "platform/ado/Ado.h"

#include <QList>
#include <QMainWindow>
#include <QString>
#include <QVariant>

#include <functional>
#include <optional>

class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QStatusBar;
class QToolButton;

namespace browser {
class WebBrowser;
}

namespace differences {

// "Devuviv uv Ozizidazari": the program's start window. Filter boxes and a
// state list; [F9] writes the differences page into the temporary folder and
// shows it in the embedded browser, whose links go to the link router; F5 looks
// a box's value up; Esc closes the window, which ends the program. Positions and
// the resize rules are the designed ones, in twips (15 to a pixel). UI thread only.
class frmControlDiferencias : public QMainWindow {
    Q_OBJECT
public:
    explicit frmControlDiferencias(QWidget* parent = nullptr);
    ~frmControlDiferencias() override;

    // The load: start-up (connection, settings, access log), skin and form
    // set-up, the one-row recordset on MV_ASIENTOS, the period dates, the
    // temporary folder and its style sheet, a blank page. False when the
    // program could not connect (the start-up has then ended it).
    bool Cargar();

    // Checks one filter box (only the two account boxes are checked): an
    // account found by its code or its optional code puts its main code in the
    // box; an unknown one says so and returns false.
    bool CampoValida(QLineEdit* caja);
    // Prints an accounting entry on the printer chosen in the printer dialog.
    void ImprimirAsientos(const QString& TC, const QString& Sucursal, const QString& Numero, const QString& letra,
                          const QString& Mes_Operativo, const QString& AsientoActual, const QVariant& Periodo);
    // The [F9] load: the page of the differences within the filters, shown.
    void Actualizar();
    // F5 in the current box.
    void ConsultarCampo();

    // The report file ("ViviDIRI.htm" in the temporary folder) and that folder.
    QString ArchivoReporte() const { return m_archivoReporte; }
    QString CarpetaTemporal() const { return m_carpetaTemporal; }
    bool ValidacionFallida() const { return m_validacionFallida; }
    int CajaActual() const { return m_cajaActual; }
    // The filter box bound to a field name (letter case ignored).
    QLineEdit* Caja(const QString& dataField) const;
    clsViviDiri_HTM& Reporte() { return m_reporte; }

    // How the program ends after the unload (default: every window closed and
    // the event loop left). Tests set their own.
    void setFinPrograma(std::function<void()> fin) { m_fin = std::move(fin); }

    // The resize rules, in twips, from the window's outer size and the current
    // positions; a step that would give a negative size is skipped.
    struct Disposicion {
        int navegadorLeft = 0, navegadorTop = 0, navegadorWidth = 0, navegadorHeight = 0;
        int encabezadoTop = 0, encabezadoHeight = 0, encabezadoWidth = 0;
        int cerrarLeft = 0, cerrarWidth = 0;
        int actualizarLeft = 0, actualizarWidth = 0;
        int estadosLeft = 0, estadosWidth = 0;
        int barraWidth = 0, panelWidth = 0;
    };
    static Disposicion Disponer(int anchoVentana, int altoVentana, Disposicion actual);

    // The controls, by their names.
    QGroupBox* frmEncabezado = nullptr;
    QList<QLineEdit*> txtFields;
    QListWidget* lstEstados = nullptr;
    QToolButton* CmdActualizar = nullptr;
    QToolButton* cmdClose = nullptr;
    browser::WebBrowser* wbExplorer = nullptr;
    QStatusBar* StatusBar1 = nullptr;
    QLabel* panelEstado = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void crearControles();
    void AbrirTabla(const QString& tabla);
    void AsignarDatos();
    void MostrarArchivo(const QString& ruta);
    void descargar();
    bool teclaVentana(QKeyEvent* e);
    void cajaConFoco(QLineEdit* caja);
    void cajaSinFoco(QLineEdit* caja);
    bool teclaCaja(QLineEdit* caja, QKeyEvent* e);
    void confirmarCaja(QLineEdit* caja, int tecla);
    QString determinarCarpetaTemporal() const;

    clsViviDiri_HTM m_reporte;
    differences::EnrutadorDiferencias m_enrutador;
    ado::Recordset m_rs;
    QString m_archivoReporte;
    QString m_carpetaTemporal;
    int m_cajaActual = 0;
    bool m_validacionFallida = false;
    bool m_descargada = false;
    std::function<void()> m_fin;
};

} // namespace differences
