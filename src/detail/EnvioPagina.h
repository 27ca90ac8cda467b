#pragma once

#include <QString>
#include <QWidget>

class QLineEdit;
class QPlainTextEdit;
class QLabel;

namespace browser {
class WebBrowser;
}

namespace detail {

// A mail that carries an HTML page as its preview, its message text and its attachment.
struct CorreoPagina {
    QString para;      // the account's address (MA_CUENTASADIC.Mail); empty without an account
    QString de;        // the connection user's address (ta_usuarios.email_usuario)
    QString mensaje;   // the page's lines joined without line ends
    QString adjunto;   // the page's path followed by ";"
    QString pagina;    // the page shown as preview
};

// Fills the mail of a page for an account, reading the page as the program
// writes it (Windows-1252). Throws RuntimeError when a lookup or the file fails.
CorreoPagina PrepararCorreoPagina(const QString& cuenta, const QString& archivo);

// The mail of the page Arch for the account Cuenta, shown without waiting: in
// the send window when the sending subsystem has installed it
// (Servicio<pages::ServiciosEnvio>), else the prepared mail in a plain window,
// where an empty Arch shows nothing.
void EnviarMail_Especial(const QString& Cuenta, const QString& Arch);

// The plain window that shows a prepared mail: addresses, message, attachment
// and the page. It sends nothing itself. UI thread only.
class VentanaCorreoPagina : public QWidget {
    Q_OBJECT
public:
    VentanaCorreoPagina();
    void Mostrar(const CorreoPagina& correo);

    const CorreoPagina& correo() const { return m_correo; }

private:
    CorreoPagina m_correo;
    QLineEdit* m_para = nullptr;
    QLineEdit* m_de = nullptr;
    QLabel* m_adjunto = nullptr;
    QPlainTextEdit* m_mensaje = nullptr;
    browser::WebBrowser* m_vista = nullptr;
};

} // namespace detail
