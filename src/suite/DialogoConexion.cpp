/*
 * Builds the login window and hands back what the user typed. The constructor creates the boxes, a
 * message label that starts hidden and the two buttons; setDatos then fills the boxes and chooses
 * where typing starts, and setMensaje shows or hides the reason. The values are neither checked
 * nor used here, so whoever runs the dialog reads them through the accessors once it has been
 * accepted.
 */
#include "suite/DialogoConexion.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace suite {

namespace {

// The parent owns the box and deletes it. The object name is what lets findChild or a style sheet
// reach it, so renaming one can break such lookups.
QLineEdit* caja(QWidget* parent, const char* nombre)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(nombre));
    return e;
}

} // namespace

DialogoConexion::DialogoConexion(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("DialogoConexion"));
    setWindowTitle(QStringLiteral("Conexión a la base de datos"));
    setModal(true);

    m_servidor = caja(this, "txtServidor");
    m_baseDatos = caja(this, "txtBaseDatos");
    m_usuario = caja(this, "txtUsuario");
    m_clave = caja(this, "txtClave");
    m_clave->setEchoMode(QLineEdit::Password);

    m_mensaje = new QLabel(this);
    m_mensaje->setObjectName(QStringLiteral("lblMensaje"));
    m_mensaje->setWordWrap(true);
    m_mensaje->setStyleSheet(QStringLiteral("color: #a00000;"));
    m_mensaje->hide();

    // Created without a parent: addLayout below hands it to the outer layout, which then owns it.
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("&Servidor:"), m_servidor);
    form->addRow(QStringLiteral("&Base de datos:"), m_baseDatos);
    form->addRow(QStringLiteral("&Usuario:"), m_usuario);
    form->addRow(QStringLiteral("&Contraseña:"), m_clave);

    auto* botones = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    botones->setObjectName(QStringLiteral("botones"));
    botones->button(QDialogButtonBox::Ok)->setText(QStringLiteral("&Aceptar"));
    botones->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("&Cancelar"));
    // Accepting closes the dialog whatever the boxes hold, even when they are all empty.
    connect(botones, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(botones, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_mensaje);
    layout->addLayout(form);
    layout->addWidget(botones);
}

void DialogoConexion::setDatos(const QString& servidor, const QString& baseDatos, const QString& usuario,
                               const QString& clave)
{
    m_servidor->setText(servidor);
    m_baseDatos->setText(baseDatos);
    m_usuario->setText(usuario);
    m_clave->setText(clave);
    // Start where something is missing.
    QLineEdit* primero = m_servidor;
    // With a server but a blank database the focus goes to the database box; with server, database
    // and user filled it goes to the password, whose own content is not tested. Boxes holding only
    // spaces count as blank.
    if (!servidor.trimmed().isEmpty()) {
        primero = baseDatos.trimmed().isEmpty() ? m_baseDatos : usuario.trimmed().isEmpty() ? m_usuario : m_clave;
    }
    primero->setFocus();
}

void DialogoConexion::setMensaje(const QString& mensaje)
{
    m_mensaje->setText(mensaje);
    m_mensaje->setVisible(!mensaje.isEmpty());
}

QString DialogoConexion::servidor() const { return m_servidor->text().trimmed(); }
QString DialogoConexion::baseDatos() const { return m_baseDatos->text().trimmed(); }
QString DialogoConexion::usuario() const { return m_usuario->text().trimmed(); }
// Not trimmed, unlike the other three: a space at either end may belong to the password.
QString DialogoConexion::clave() const { return m_clave->text(); }

} // namespace suite
