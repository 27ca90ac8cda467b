#pragma once

#include <QDialog>
#include <QList>
#include <QString>
#include <QVariant>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace suite {
class ConexionBaseDatos;
}

namespace differences {

// "Cambio de Estado": moves one difference to another state. The caller sets
// the public values, shows the dialog modally, reads Ok and releases it; the
// dialog loads the values when it is first shown. Aceptar writes the new state,
// the origin entry's state and, for state 3, the removal of the application rows
// in one transaction (see differences::GrabarCambioEstado). UI thread only.
class frmCambioEstado : public QDialog {
    Q_OBJECT
public:
    // conexion: where the reasons are read and the change is written (the program's Conexion() when null).
    explicit frmCambioEstado(QWidget* parent = nullptr, suite::ConexionBaseDatos* conexion = nullptr);

    // Set by the caller before the dialog is shown.
    QString TC;
    QString Suc;
    QString Numero;
    QString letra;
    QVariant EstadoAnterior;
    QString Tc_Origen;
    QString Cpte_Origen;
    QString CabCuenta;
    QString CabNombre;   // accepted, not used
    // Read by the caller: true when the change was accepted and written.
    bool Ok = false;

    // The controls, by their names.
    QLabel* lblCpte = nullptr;
    QLabel* lblCpteOrigen = nullptr;
    QLabel* lblEstado = nullptr;
    QComboBox* dpdEstadoNuevo = nullptr;
    QGroupBox* frmMotivo = nullptr;
    QList<QLineEdit*> txtfields;   // the reason box is the member bound to "IDMOTIVO"
    QPushButton* CmdConsultar = nullptr;
    QLabel* lblMot = nullptr;
    QPushButton* CmdAceptar = nullptr;
    QPushButton* CmdCancelar = nullptr;

    // The reason box.
    QLineEdit* cajaMotivo() const;

    // Loads the public values into the controls and preselects the next state
    // (what the first show does).
    void Cargar();
    // Checks the reason in its box as Enter does: shows its description, or
    // says it does not exist and empties the box. A blank box passes. Returns
    // false when the reason was refused.
    bool ValidarMotivo();

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void consultarMotivo();
    void aceptar();
    void elegirEstado();
    suite::ConexionBaseDatos& conexion() const;

    suite::ConexionBaseDatos* m_conexion;
    bool m_cargado = false;
};

} // namespace differences
