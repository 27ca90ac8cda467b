#pragma once

#include <QDialog>
#include <QString>

class QLabel;
class QPushButton;

namespace startup {

// A message window that hides itself a number of seconds after it becomes
// active, unless the operator closes it earlier with its button. The caller
// sets Titulo, mensaje and Espera, shows it (modally in the program's use) and
// releases it when that returns. UI thread only.
class FrmMsgBox : public QDialog {
    Q_OBJECT
public:
    explicit FrmMsgBox(QWidget* parent = nullptr);

    QString Titulo;
    QString mensaje;
    int Espera = 0;   // seconds; 0 or less: stays until closed

    // Applies Titulo and mensaje again, for a caller that changes them while the window is shown.
    void ActualizarLeyenda();

    QLabel* LblMensaje() const { return m_mensaje; }
    QPushButton* CmdAceptar() const { return m_aceptar; }

protected:
    void showEvent(QShowEvent* event) override;
    bool event(QEvent* event) override;

private:
    void cargar();
    void esperar();
    void CmdAceptar_Click();

    QLabel* m_mensaje;
    QPushButton* m_aceptar;
    bool m_cargado = false;
};

} // namespace startup
