// Files of sending: the upload of an attachment to the web file area for a
// link, the list file of the upload and opening an attachment.
#include "sending/ServicioAdjuntos.h"

#include "platform/base/CarpetaPrograma.h"
#include "platform/base/Cp1252.h"
#include "platform/base/Vb.h"
#include "platform/base/VbError.h"
#include "platform/dialogs/MessageService.h"
#include "sending/AyudasCorreo.h"
#include "sending/ClaveFtp.h"
#include "sending/SWFTPc.h"
#include "startup/AjustesPrograma.h"
#include "startup/AyudasComunes.h"
#include "startup/Configuracion.h"
#include "startup/InformeErrores.h"
#include "startup/Sesion.h"
#include "suite/Instancias.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace sending {

namespace {

// Puts a mail's files on a web area by FTP, gives back a link to them, and opens attachments on
// the desktop. An upload works on a copy: the file goes into the program folder under its upload
// name, that name is written to the list file named here, and the transfer is started with the
// list. SubirComoEnlace feeds an attachment list into that path. AbrirAdjunto stands apart from it
// and passes each item through EsDocumentoAbrible first.
const QString kListaFtp = QStringLiteral("ComandosI.txt");

// Lets repaints and timers run during an upload while clicks and keys stay queued. Other code can
// therefore run in the middle of an upload, which is why m_subiendo is needed.
void bombear() { QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents); }

// Callers append a file name directly, so the result has to end in a separator.
QString carpetaPrograma() { return suite::Utilidades().RutaConBarra(startup::CarpetaDelPrograma()); }

} // namespace

QString NombreSubida(const QString& NombreArchivo, const QString& ext, bool MantenerNombre, const QDateTime& fecha)
{
    const QString nombre = NombreArchivo.isEmpty() ? QStringLiteral("DOCUMENTO_TMP") : NombreArchivo;
    // Every dot goes, not just a leading one: "tar.gz" becomes "targz".
    const QString extension = QString(ext).remove(QLatin1Char('.'));
    if (MantenerNombre) { return nombre + QLatin1Char('.') + extension; }
    const QDate d = fecha.date();
    const QTime t = fecha.time();
    // Numbers are joined unpadded: "acta", "pdf" and 7 April 2031 at 9:05:02 give
    // "acta_203147952.pdf".
    return nombre + QLatin1Char('_') + QString::number(d.year()) + QString::number(d.month()) + QString::number(d.day())
           + QString::number(t.hour()) + QString::number(t.minute()) + QString::number(t.second()) + QLatin1Char('.') + extension;
}

std::optional<QString> ServicioAdjuntos::SubirAdjuntoWeb(const QString& archivoOriginal, QString& NombreArchivo, QString& ext,
                                                         bool MantenerNombre)
{
    // Uploads share the list file and the program folder: one at a time.
    if (m_subiendo) { return std::nullopt; }
    // Set only after the test above, so a refused second call leaves the running upload's flag
    // alone; the guard below clears it on every way out, exceptions included.
    m_subiendo = true;
    const struct Fin {
        bool& bandera;
        ~Fin() { bandera = false; }
    } fin{m_subiendo};
    // Only a link made by this upload may follow it, whatever stops it.
    QString enlace;

    QString codigo;
    // A failed read leaves codigo empty and so ends in the same notice as a code that was never
    // configured.
    base::runIgnoringErrors([&] { codigo = startup::CfgQM(QStringLiteral("FTP_CODIGOCTA")); });
    if (base::Trim(codigo).isEmpty()) {
        dialogs::MsgBox(QStringLiteral("Debe configurar el codigo de cliente!\r\nComuniquese con Brisca Plus."), dialogs::vbInformation,
                   QStringLiteral("Aviso"));
        return enlace;
    }
    // NombreSubida would put in the same default, but it is set here too because the caller gets
    // NombreArchivo back as used.
    if (NombreArchivo.isEmpty()) { NombreArchivo = QStringLiteral("DOCUMENTO_TMP"); }
    ext.remove(QLatin1Char('.'));
    QString nombre;
    base::runIgnoringErrors([&] { nombre = NombreSubida(NombreArchivo, ext, MantenerNombre, startup::FechaServidor()); });
    const QString programa = carpetaPrograma();
    // The list file carries bare names, not paths, so the copy must already bear the name the file
    // will have on the web.
    const QString copia = programa + nombre;
    base::runIgnoringErrors([&] { startup::CopiarArchivo(archivoOriginal, copia); });

    ParametrosFtp p;
    // These reads form one block: an error in one skips the rest and leaves the later fields as
    // they were.
    base::runIgnoringErrors([&] {
        p.Usuario = startup::CfgQM(QStringLiteral("FTP_USUARIO"));
        // The password exists in the clear only inside the job handed to the transfer.
        p.Password = DescifrarClaveFtp(base::Trim(startup::CfgQM(QStringLiteral("FTP_CLAVE")))).value_or(QString());
        const QString equipo = suite::Sistema().NombreEquipo().toUpper();
        bool local = false;
        for (const QString& nombreEquipo : startup::CfgQM(QStringLiteral("FTP_EQUIPOS_LOCALES")).split(QLatin1Char(';'))) {
            // Blank items are passed over, so a stray ";" cannot match a computer without a name.
            // "PC1; pc2" makes PC2 local, since blanks and case are ignored.
            if (!base::Trim(nombreEquipo).isEmpty() && base::Trim(nombreEquipo).compare(equipo, Qt::CaseInsensitive) == 0) { local = true; }
        }
        p.Server = base::Trim(startup::CfgQM(local ? QStringLiteral("FTP_SERVIDOR_LOCAL") : QStringLiteral("FTP_SERVIDOR")));
        p.Puerto = QStringLiteral("21");
    });

    const QString cliente = startup::ajustesPrograma().ClienteFtp;
    // With no client configured there is nothing to look for and the upload goes ahead.
    if (!cliente.isEmpty() && !startup::ExisteArchivo(base::CarpetaPrograma::ParaLeer(programa + cliente))) {
        dialogs::MsgBox(QStringLiteral("No se encuentra el cliente FTP ZoVIV, comuniquelo a su proveedor de sistemas."), dialogs::vbInformation,
                   QStringLiteral("Aviso"));
    } else {
        // Taken once and used for both the folder and the link, so the two agree even if the month
        // turns during the transfer. April 2031 gives "203104".
        const QString mes = startup::Ahora().toString(QStringLiteral("yyyyMM"));
        const QString carpetaWeb = QStringLiteral("DOC_ONLINE/") + codigo + QLatin1Char('/') + mes + QLatin1Char('/');
        bombear();
        base::runIgnoringErrors([&] {
            // crearArchivo is called below in append mode, so a list left from an earlier upload
            // would keep its old names and have them sent as well.
            if (startup::ExisteArchivoSinComillas(programa + kListaFtp)) { base::CarpetaPrograma::Quitar(programa + kListaFtp); }
        });
        bombear();
        // A list without the file's whole name would send another file, or none.
        if (!crearArchivo(programa + kListaFtp, nombre, false)) {
            p.Password.fill(QChar(0));
            // This return skips the clean-up at the end of the method, so the copy is removed
            // here.
            base::CarpetaPrograma::Quitar(copia);
            return enlace;
        }
        p.Download = QStringLiteral("NO");
        p.Archivo = kListaFtp;
        p.DirWeb = carpetaWeb;
        p.DirDestino = programa;
        // Starts as true so that an exception swallowed around the transfer counts as a failure
        // and no link is handed out.
        bool hayError = true;
        base::runIgnoringErrors([&] { EjecutarFTP(p, hayError); });
        p.Password.fill(QChar(0));
        bombear();
        if (hayError) {
            enlace.clear();
        } else {
            base::CarpetaPrograma::Quitar(copia);
            QString servidor;
            base::runIgnoringErrors([&] { servidor = base::Trim(startup::CfgQM(QStringLiteral("FTP_SERVIDOR"))); });
            // The host is FTP_SERVIDOR even when the upload went through the local server. The
            // part after "/Clientes/" must stay equal to the code, month and name used for the
            // upload folder and the copy.
            enlace = startup::ajustesPrograma().EsquemaEnlaces + QStringLiteral("://") + servidor + QStringLiteral("/Clientes/") + codigo + QLatin1Char('/') + mes
                            + QLatin1Char('/') + nombre;
        }
        bombear();
    }
    // Removes the copy after a failed transfer or a missing client; after a success it is already
    // gone.
    if (startup::ExisteArchivo(copia)) { base::CarpetaPrograma::Quitar(copia); }
    return enlace;
}

QString ServicioAdjuntos::SubirComoEnlace(const QString& adjuntos)
{
    // Only a link made now for these files may go into the message.
    QString enlace;
    // split gives at least one item even for an empty text, so items[0] below is always valid.
    // Items after the second are not looked at.
    const QStringList items = base::Trim(adjuntos).split(QLatin1Char(';'));
    // nombre and ext are taken by value because SubirAdjuntoWeb changes them. A missing file or a
    // refused upload keeps the earlier link, while a failed upload replaces it with an empty one.
    const auto subir = [this, &enlace](const QString& ruta, QString nombre, QString ext, bool mantener) {
        if (!startup::ExisteArchivo(ruta)) { return; }
        if (const std::optional<QString> hecho = SubirAdjuntoWeb(ruta, nombre, ext, mantener)) { enlace = *hecho; }
    };
    if (items.size() > 1 && !items[1].isEmpty()) {
        const QFileInfo info(items[1]);
        // The name is cut at the first dot and the extension is taken after the last:
        // "acta.v2.pdf" goes up as "acta.pdf".
        subir(items[1], info.fileName().section(QLatin1Char('.'), 0, 0), info.suffix(), true);
    }
    if (!items[0].isEmpty()) {
        // The date is only the base name; with false, NombreSubida adds its own stamp, as in
        // "20310407_203147952.pdf".
        subir(items[0], startup::Ahora().toString(QStringLiteral("yyyyMMdd")), QFileInfo(items[0]).completeSuffix(), false);
    }
    return enlace;
}

bool ServicioAdjuntos::crearArchivo(const QString& Ruta, const QString& dato, bool NoAgrega)
{
    using base::CarpetaPrograma::Escritura;
    QString error;
    // NoAgrega true replaces the whole file, false adds a line at its end. The text is stored in
    // code page 1252, not UTF-8.
    const bool escrito =
        base::CarpetaPrograma::Escribir(Ruta, base::Cp1252::encode(dato) + "\r\n", NoAgrega ? Escritura::Completa : Escritura::Agregado, &error);
    if (!escrito) { startup::AvisarFallaArchivo(error, QStringLiteral("crearArchivo")); }
    bombear();
    return escrito;
}

bool EsDocumentoAbrible(const QString& ruta)
{
    // Suffixes without the dot, as QFileInfo::suffix returns them. Only the last one counts, so
    // "informe.pdf.exe" is judged as "exe".
    static const QStringList ejecutables{
        QStringLiteral("desktop"), QStringLiteral("sh"),  QStringLiteral("bash"), QStringLiteral("exe"), QStringLiteral("bat"),
        QStringLiteral("cmd"),     QStringLiteral("com"), QStringLiteral("msi"),  QStringLiteral("py"),  QStringLiteral("pl"),
        QStringLiteral("jar"),     QStringLiteral("run"), QStringLiteral("bin"),  QStringLiteral("appimage"),
        QStringLiteral("vbs"),     QStringLiteral("js"),  QStringLiteral("ps1"),  QStringLiteral("scr")};
    const QFileInfo info(ruta);
    // The permission test also catches programs without a listed extension; folders fail isFile.
    return info.exists() && info.isFile() && !info.isExecutable()
           && !ejecutables.contains(info.suffix(), Qt::CaseInsensitive);
}

void ServicioAdjuntos::AbrirAdjunto(const QString& QueArchivo, const QVariant& MostrarVentana)
{
    // Each file of the list on its own; a program or script among them is never started.
    for (const QString& item : QueArchivo.split(QLatin1Char(';'))) {
        // Quotes are removed because the path goes to file functions, which would take them as
        // part of the name.
        const QString ruta = base::Trim(item).remove(QLatin1Char('"'));
        if (ruta.isEmpty()) { continue; }
        if (!EsDocumentoAbrible(ruta)) {
            dialogs::MsgBox(QStringLiteral("No se puede abrir ") + ruta + QStringLiteral(": no existe o no es un documento."), dialogs::vbExclamation,
                       QStringLiteral("Aviso"));
            // A refused item does not stop the list; the ones after it are still opened.
            continue;
        }
        // Both conversions are needed to accept numbers as well as texts: "true" is 0 as an
        // integer but true as a boolean.
        startup::AbrirArchivo(ruta, MostrarVentana.toInt() != 0 || MostrarVentana.toBool());
    }
}

} // namespace sending
