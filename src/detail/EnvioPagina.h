#pragma once

#include <QString>
#include <QWidget>

#include <functional>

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

// The send window's operation for a page: the sending subsystem installs its own
// window here; until then a plain window shows the prepared mail.
using EnviadorPagina = std::function<void(const QString& Cuenta, const QString& Arch)>;
void InstalarEnviadorPagina(EnviadorPagina enviador);

// Prepares the mail of the page Arch for the account Cuenta and shows it without
// waiting. An empty Arch shows nothing.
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
