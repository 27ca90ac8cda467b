#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;

namespace suite {

// The login dialog of a connection: server, database, user and password (the
// password box never shows its text). Controls: txtServidor, txtBaseDatos,
// txtUsuario, txtClave, lblMensaje, botones. UI thread only.
class DialogoConexion : public QDialog {
    Q_OBJECT
public:
    explicit DialogoConexion(QWidget* parent = nullptr);

    void setDatos(const QString& servidor, const QString& baseDatos, const QString& usuario, const QString& clave);
    // A reason shown above the boxes (the previous attempt's error); empty hides it.
    void setMensaje(const QString& mensaje);

    QString servidor() const;
    QString baseDatos() const;
    QString usuario() const;
    QString clave() const;

private:
    QLineEdit* m_servidor;
    QLineEdit* m_baseDatos;
    QLineEdit* m_usuario;
    QLineEdit* m_clave;
    QLabel* m_mensaje;
};

} // namespace suite
