#pragma once

#include <QString>

namespace startup {

// Values of the installation that the suite's programs carried built in. They
// are read once from the program's settings file (QSettings, organisation
// "Lupario", application "lupario", INI format: ~/.config/Lupario/lupario.ini,
// then the system-wide one), each with the default below when it is missing.
struct AjustesPrograma {
    // [Estadisticas] BaseDatos: the statistics database, which is also its user
    // name. On the embedded engine it is a file next to the main database
    // (".db" added when the name has no extension).
    QString BaseEstadisticas = QStringLiteral("QMESTADISTICAS");
    // [Estadisticas] Clave
    QString ClaveEstadisticas = QStringLiteral("JX_NFLLHLNOBRCX");
    // [Inicio] Usuario, Clave: the login of the INI branch of the start-up when
    // the INI file has none.
    QString UsuarioPredeterminado = QStringLiteral("sa");
    QString ClavePredeterminada = QStringLiteral("pampero");
    // [Inicio] FichaLanzamiento: the five characters, ending in "@", that the
    // suite's programs expect in the parameter text of a sibling program.
    QString FichaLanzamiento = QStringLiteral("QMVB@");
    // [Acceso] Supervisor: the user whose access rows name the program as task.
    QString UsuarioSupervisor = QStringLiteral("SUPERVISOR");
    // [FTP] ServidorRespaldo: the server an unattended transfer turns to when the
    // given one does not answer (a host of the local network); empty: none.
    QString ServidorRespaldoFtp;
    // [FTP] TlsObligatorio: "SI" refuses FTP servers that do not offer TLS;
    // otherwise TLS is used whenever a server offers it.
    bool TlsObligatorioFtp = false;
    // [FTP] ArchivoCA: the authorities (PEM file) trusted for FTP servers'
    // certificates instead of the system's; empty: the system's authorities.
    QString ArchivoCAFtp;
    // [FTP] ArchivoClave: the deployment key that protects the stored FTP password
    // (a file only the program's users can read).
    QString ArchivoClaveFtp = QStringLiteral("/etc/lupario/ftp.key");
    // [FTP] ClienteFtp: a file of the program folder that must exist before an
    // attachment is put on the web file area (the suite's FTP client); empty:
    // none is checked, the transfer runs inside this program.
    QString ClienteFtp;

    // [Correo] ServidorHotmail, ServidorGmail: the SMTP servers of the two
    // providers the sending accounts name.
    QString ServidorHotmail = QStringLiteral("smtp-mail.outlook.com");
    QString ServidorGmail = QStringLiteral("smtp.gmail.com");
    // [Correo] TlsObligatorio: "SI" refuses mail servers that do not offer TLS;
    // otherwise TLS is used whenever a server offers it, and always for a login.
    bool TlsObligatorioCorreo = false;
    // [Correo] ClaveSinTls: "SI" lets a login go to a mail server that offers no
    // TLS (an old relay of the local network); the password then travels in the clear.
    bool ClaveSinTlsCorreo = false;
    // [Correo] ArchivoCA: the authorities (PEM file) trusted for mail servers'
    // certificates instead of the system's; empty: the system's authorities.
    QString ArchivoCACorreo;
    // [Correo] ServidorWhatsapp: the host of the WhatsApp web client whose send
    // address a WhatsApp message opens.
    QString ServidorWhatsapp = QStringLiteral("web.whatsapp.com");
    // [Correo] EsquemaEnlaces: the scheme of the links to uploaded documents
    // ("https" where the web file area serves it).
    QString EsquemaEnlaces = QStringLiteral("http");
};

const AjustesPrograma& ajustesPrograma();
// Replaces the values for the rest of the run (tests).
void setAjustesPrograma(const AjustesPrograma& ajustes);

} // namespace startup
