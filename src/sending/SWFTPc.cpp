/*
 * Runs one FTP job from start to end: a parameter text is parsed by LectorParametrosFtp into a
 * ParametrosFtp, or the caller passes one ready made, and CorridaFtp connects, picks the kind of
 * transfer and closes the windows afterwards. Work that may fail goes through a shared ErrorSteps
 * object, whose result tells the loops whether to go on. A Contexto filled in along the way
 * supplies the names for the error box. Because the run lets window events through, a flag for the
 * whole process turns away a second run started meanwhile.
 */
#include "sending/SWFTPc.h"

#include "lookups/ArchivoConsultas.h"
#include "platform/base/Bombeo.h"
#include "platform/base/CarpetaPrograma.h"
#include "platform/base/Cp1252.h"
#include "platform/base/Vb.h"
#include "platform/base/VbError.h"
#include "platform/dialogs/DefaultInstance.h"
#include "platform/dialogs/MessageService.h"
#include "platform/ftp/ConexionFtp.h"
#include "sending/FrmNotificacionRecepcioon.h"
#include "sending/GlobalesEnvio.h"
#include "sending/ModNotificacion.h"
#include "sending/cFTP.h"
#include "sending/frmMainFTP.h"
#include "startup/AjustesPrograma.h"
#include "startup/InformeErrores.h"
#include "startup/Sesion.h"
#include "suite/Instancias.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>
#include <memory>

namespace sending {

namespace {

// Needed because event processing during a run can lead back into EjecutarFTP; both overloads test
// it before they touch anything but HayError.
bool g_enCurso = false;

bool iguales(const QString& a, const char* b) { return a.compare(QLatin1String(b), Qt::CaseInsensitive) == 0; }

// A file name without folder and without control characters (a CR or LF would
// cut it or end a server command): what a listing or a list line may hand to
// the file system.
bool nombreDesnudo(const QString& nombre)
{
    const auto control = [](QChar c) { return c.category() == QChar::Other_Control; };
    return !nombre.isEmpty() && !nombre.contains(QLatin1Char('/')) && !nombre.contains(QLatin1Char('\\'))
        && std::none_of(nombre.begin(), nombre.end(), control) && nombre != QLatin1String(".")
        && nombre != QLatin1String("..");
}

// The name as a log line can hold it: control characters written as \r, \n or \xNN.
QString nombreVisible(const QString& nombre)
{
    QString r;
    for (QChar c : nombre) {
        if (c == QLatin1Char('\r')) {
            r += QStringLiteral("\\r");
        } else if (c == QLatin1Char('\n')) {
            r += QStringLiteral("\\n");
        } else if (c.category() == QChar::Other_Control) {
            // Two hexadecimal digits at least, padded with zero: a tab becomes \x09.
            r += QStringLiteral("\\x%1").arg(c.unicode(), 2, 16, QLatin1Char('0'));
        } else {
            r += c;
        }
    }
    return r;
}

// What the error box of a run names.
struct Contexto {
    // These are read at the moment the error box opens, so the run has to update them before the
    // step they describe, not after it.
    QString archivo;
    QString destino;
    // Filled only by the list upload; in the other modes the box shows it empty.
    QString linea;
    QString dirWeb;
};

// Returns the button chosen, which the ErrorSteps handler passes on as its answer.
int informar(const base::ErrObject& e, const Contexto& c)
{
    const QString crlf = QStringLiteral("\r\n");
    return dialogs::MsgBox(QStringLiteral("Error ") + e.Description + crlf + QStringLiteral("Archivo:") + c.archivo + crlf
                          + QStringLiteral("Dest: ") + c.destino + crlf + QStringLiteral("imagen: ") + c.linea + crlf
                          + QStringLiteral("DirWeb ") + c.dirWeb,
                      dialogs::vbAbortRetryIgnore, QStringLiteral("Atencion"));
}

// One run, used once through Correr. It works on its own copy of the parameters because Conectar
// rewrites the server and the remote folder, while HayError, the steps and the context are
// references that must outlive it.
class CorridaFtp {
public:
    CorridaFtp(const ParametrosFtp& p, bool& hayError, dialogs::ErrorSteps& pasos, Contexto& ctx)
        : m_p(p), m_hayError(hayError), m_pasos(pasos), m_ctx(ctx)
    {
    }

    void Correr()
    {
        if (base::Trim(m_p.Puerto).isEmpty()) { m_p.Puerto = QStringLiteral("21"); }
        m_ctx.archivo = m_p.Archivo;
        m_ctx.destino = m_p.DirDestino;
        m_ctx.dirWeb = m_p.DirWeb;
        // One cFTP object serves the whole run; the reconnections of the retries go through it
        // too, so proxy and transfer modes are set once, ahead of the first Conectar.
        m_ftp = std::make_unique<cFTP>();
        m_ftp->pProxyName = m_p.Proxy;
        m_ftp->pProxyPass = m_p.ProxyPass;
        m_ftp->SetModePassive();
        m_ftp->SetTransferBinary();

        bool conectado = false;
        // left() is asked as well because the local folder step nested inside Conectar does not
        // alter its result: Conectar can return true although that step failed. A plain false from
        // Conectar is no exception, so it skips the transfers but still reaches the closing of the
        // windows below.
        if (!m_pasos([&] { conectado = Conectar(); }) || m_pasos.left()) { return; }
        if (conectado) {
            const QString& archivo = m_p.Archivo;
            const QString& bajar = m_p.Download;
            if (iguales(archivo, "TODOS") && iguales(bajar, "SI")) {
                BajarTodos();
            } else if (iguales(archivo, "TODOS")) {
                SubirTodos();
            } else if (iguales(archivo, "ComandosI.txt")) {
                SubirLista();
            } else if (iguales(bajar, "SI")) {
                Notificacion().Rotular(QStringLiteral("||FTP Descargando||"), QStringLiteral("Descargando Información"),
                                       QStringLiteral("Descargando ") + archivo);
                Mostrar();
                // The remote name is given without a folder because Conectar has already entered
                // DirWeb.
                m_pasos([&] { m_ftp->FTPDownloadFile(Local(archivo), archivo); });
            } else if (iguales(bajar, "NO")) {
                Notificacion().Rotular(QStringLiteral("||FTP Subiendo||"), QStringLiteral("Subiendo Información"),
                                       QStringLiteral("Subiendo ") + archivo);
                Mostrar();
                m_pasos([&] { m_ftp->FTPUploadFile(Local(archivo), archivo); });
            } else if (iguales(bajar, "BORRAR")) {
                m_pasos([&] { m_ftp->DeleteFTPFile(archivo); });
            }
            if (m_pasos.left()) { return; }
        }
        // Action 1 deletes the window, so nothing after this may use it. The exists() test covers
        // runs that never showed one, such as a delete.
        if (dialogs::DefaultInstance<FrmNotificacionRecepcioon>::exists()) {
            MostrarNotificacion(*dialogs::DefaultInstance<FrmNotificacionRecepcioon>::peek(), 1, 220, 5, 6375, 2190);
        }
        // The interactive window stays when it has a transfer of its own under way.
        if (dialogs::DefaultInstance<frmMainFTP>::exists() && !dialogs::DefaultInstance<frmMainFTP>::peek()->EnTransferencia()) {
            dialogs::DefaultInstance<frmMainFTP>::release();
        }
    }

private:
    FrmNotificacionRecepcioon& Notificacion() { return dialogs::DefaultInstance<FrmNotificacionRecepcioon>::get(); }
    // At 15 twips to the pixel, 6375 x 2190 is a window of 425 x 146 pixels, and a step of 5 twips
    // is a third of a pixel.
    void Mostrar() { MostrarNotificacion(Notificacion(), 0, 220, 5, 6375, 2190); }
    // DirDestino is the target of downloads and also the source of uploads.
    QString Local(const QString& nombre) const { return suite::Utilidades().RutaConBarra(m_p.DirDestino) + nombre; }

    // Connects (to the fallback server when the given one fails, for the rest of
    // the run), enters the remote folder and makes sure of the local one.
    bool Conectar()
    {
        if (!m_ftp->OpenConnection(m_p.Server, m_p.Usuario, m_p.Password, m_p.Puerto)) {
            // Overwrites the server in the run's copy, so a later reconnection starts from the
            // fallback and does not return to the first server. A blank fallback means there is
            // none.
            m_p.Server = startup::ajustesPrograma().ServidorRespaldoFtp;
            if (base::Trim(m_p.Server).isEmpty() || !m_ftp->OpenConnection(m_p.Server, m_p.Usuario, m_p.Password, m_p.Puerto)) {
                return false;
            }
        }
        // "fotos/2" becomes "/fotos/2" and a blank folder the root. Repeating this on a
        // reconnection changes nothing, as the result already starts with "/".
        if (base::Trim(m_p.DirWeb).isEmpty()) {
            m_p.DirWeb = QStringLiteral("/");
        } else if (!m_p.DirWeb.startsWith(QLatin1Char('/'))) {
            m_p.DirWeb.prepend(QLatin1Char('/'));
        }
        m_ctx.dirWeb = m_p.DirWeb;
        // The outcome of creating the tree is not looked at; entering the folder right after is
        // what decides.
        m_ftp->FtpCreaArbolDirectorios(m_p.DirWeb);
        // Files must never land in whatever folder the connection happens to be in.
        if (!m_ftp->SetFTPDirectory(m_p.DirWeb)) { return false; }
        m_pasos([&] {
            const QString carpeta = m_p.DirDestino;
            // An empty DirDestino needs no folder. mkdir makes only the last level, so a missing
            // parent ends in the exception, and the new folder is given permissions for its owner
            // alone.
            if (!carpeta.isEmpty() && !QFileInfo::exists(carpeta)
                && !QDir().mkdir(carpeta, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner)) {
                throw base::RuntimeError(base::ErrNumber::PathNotFound, QStringLiteral("No se pudo crear la carpeta ") + carpeta);
            }
        });
        return true;
    }

    void BajarTodos()
    {
        // Stays null when the listing step throws, which the test below catches together with an
        // ended run.
        cDirList* lista = nullptr;
        m_pasos([&] { lista = m_ftp->GetDirectoryListing(QStringLiteral("*.*")); });
        if (!lista || m_pasos.left()) { return; }
        // A copy: a download must not walk a list that the next listing replaces.
        const QList<cDirItem> entradas(lista->begin(), lista->end());
        for (const cDirItem& e : entradas) {
            // Subfolders are not descended into; only the files directly in DirWeb are fetched.
            if (e.Directory) { continue; }
            const QString nombre = base::Trim(e.Filename);
            m_ctx.archivo = nombre;
            if (!nombreDesnudo(nombre)) {
                // Unattended: passed over, and noted for whoever looks into the run.
                startup::AnotarError(base::ErrObject{ftp::Codigo::ParametroInvalido,
                                               QStringLiteral("No se descargó el archivo remoto \"%1\" de %2: su nombre no puede "
                                                              "ser un nombre de archivo local (carpetas o caracteres de control)")
                                                   .arg(nombreVisible(nombre), m_p.DirWeb),
                                               QStringLiteral("EjecutarFTP")},
                                     QStringLiteral("EjecutarFTP"));
                continue;
            }
            // Only the step's own result ends the loop. A download that merely returns false is
            // passed over and the next file follows.
            if (!m_pasos([&] { m_ftp->FTPDownloadFile(Local(nombre), nombre); })) { return; }
        }
    }

    void SubirTodos()
    {
        QStringList nombres;
        m_pasos([&] {
            // An empty DirDestino lists the current folder. All names are collected before the
            // first upload, so files that appear during the run are not picked up.
            const QDir carpeta(m_p.DirDestino.isEmpty() ? QStringLiteral(".") : m_p.DirDestino);
            if (!carpeta.exists()) { throw base::RuntimeError(base::ErrNumber::PathNotFound, QStringLiteral("No se encuentra la carpeta ") + m_p.DirDestino); }
            nombres = carpeta.entryList(QDir::Files | QDir::Hidden, QDir::Unsorted);
        });
        if (m_pasos.left()) { return; }
        for (const QString& nombre : nombres) {
            m_ctx.archivo = nombre;
            const bool sigue = m_pasos([&] {
                Notificacion().Rotular(QStringLiteral("||FTP Subiendo||"), QStringLiteral("Subiendo Información"),
                                       QStringLiteral("Subiendo ") + nombre);
                Mostrar();
                m_bombeo();
                if (!m_ftp->FTPUploadFile(Local(nombre), nombre)) {
                    Notificacion().Rotular(QStringLiteral("||FTP Subiendo||"), QStringLiteral("Subiendo "),
                                           QStringLiteral("** FALLO  ") + nombre);
                    // The reconnection enters DirWeb again before the second attempt. That
                    // attempt's result is not kept, and the loop goes on to the next file either
                    // way.
                    if (Conectar()) { m_ftp->FTPUploadFile(Local(nombre), nombre); }
                    Mostrar();
                }
                m_bombeo();
            });
            if (!sigue) { return; }
        }
    }

    void SubirLista()
    {
        const QString lista = lookups::ArchivoEnCarpeta(suite::Utilidades().RutaConBarra(startup::CarpetaDelPrograma()), m_p.Archivo);
        m_ctx.archivo = lista;
        QStringList lineas;
        m_pasos([&] {
            QString error;
            const std::optional<QByteArray> datos = base::CarpetaPrograma::Leer(lista, &error);
            if (!datos) {
                // exists() is false for a link whose target is gone, so isSymLink() is asked too:
                // such a path gets the reader's own error, and only a path with nothing there gets
                // the general text.
                throw base::RuntimeError(base::ErrNumber::FileNotFound, QFileInfo::exists(lista) || QFileInfo(lista).isSymLink()
                                                                         ? error
                                                                         : QStringLiteral("No se puede abrir el archivo ") + lista);
            }
            // The pair must come first in the pattern, or each CR LF would count as two ends with
            // an empty line between them. "a\r\nb\r\n" splits into "a", "b" and an empty text,
            // which is dropped below, leaving two lines.
            static const QRegularExpression finDeLinea(QStringLiteral("\r\n|\r|\n"));
            lineas = base::Cp1252::decode(*datos).split(finDeLinea);
            // A line end closes the last line; it does not open another.
            if (!lineas.isEmpty() && lineas.last().isEmpty()) { lineas.removeLast(); }
        });
        if (m_pasos.left()) { return; }
        // Blank lines count in the total and in the position, though they are skipped: for "a",
        // blank, "b" the titles read 1 de 3 and 3 de 3.
        const QString de = QStringLiteral(" de ") + QString::number(lineas.size());
        for (qsizetype i = 0; i < lineas.size(); ++i) {
            const QString& nombre = lineas[i];
            if (nombre.isEmpty()) { continue; }
            m_ctx.linea = nombre;
            const QString titulo = QStringLiteral("Subiendo ") + QString::number(i + 1) + de;
            const bool sigue = m_pasos([&] {
                Notificacion().Rotular(QStringLiteral("||FTP Subiendo||"), titulo, QStringLiteral("Subiendo ") + nombre);
                Mostrar();
                m_bombeo();
                if (SubirLinea(nombre)) {
                    // One uploaded line is enough to clear the flag; a later failure does not set
                    // it again.
                    m_hayError = false;
                } else {
                    Notificacion().RotularInfo(QStringLiteral("** FALLO  ") + nombre);
                    // Without a connection the line is given up with its failure text still in the
                    // window, and the next line makes its own attempt.
                    if (Conectar()) {
                        Notificacion().RotularInfo(QStringLiteral("** REINTENTANDO  ") + nombre);
                        if (SubirLinea(nombre)) {
                            m_hayError = false;
                            Notificacion().RotularInfo(QStringLiteral("** OK  ") + nombre);
                        }
                    }
                    Mostrar();
                }
                m_bombeo();
            });
            if (!sigue) { return; }
        }
    }

    // The name is checked before any transfer starts. A line that fails the check looks to
    // SubirLista like a failed upload, so it also causes one reconnection and a second, equally
    // fruitless try.
    bool SubirLinea(const QString& nombre)
    {
        return nombreDesnudo(nombre) && m_ftp->FTPUploadFile(Local(nombre), nombre);
    }

    ParametrosFtp m_p;
    bool& m_hayError;
    dialogs::ErrorSteps& m_pasos;
    Contexto& m_ctx;
    std::unique_ptr<cFTP> m_ftp;
    // Between files the windows work as during a transfer, at most every few
    // milliseconds: a run of many small files is not spent painting.
    base::Bombeo m_bombeo{[] { QCoreApplication::processEvents(); }};
};

// Marks a run under way for its lifetime.
struct EnCurso {
    // Being tied to scope, the mark is cleared on early returns and exceptions too.
    EnCurso() { g_enCurso = true; }
    ~EnCurso() { g_enCurso = false; }
};

} // namespace

// For "SERVER=a;PUERTO=2121;SERVER=b;DIRWEB=/x" the stored values are a and 2121, the second
// SERVER is ignored, and DIRWEB is remembered as not closed.
LectorParametrosFtp::LectorParametrosFtp(const QString& texto)
{
    // A text that ends in ";" yields an empty last item, which has no "=" and drops out; that is
    // how a closed last value is told from an open one.
    const QStringList items = texto.split(QLatin1Char(';'));
    for (qsizetype i = 0; i < items.size(); ++i) {
        const QString& item = items[i];
        const qsizetype igual = item.indexOf(QLatin1Char('='));
        if (igual < 0) { continue; }
        const QString clave = base::Trim(item.left(igual)).toUpper();
        // Tested before the closing check, so an unclosed repeat of a stored key is ignored and
        // raises nothing.
        if (clave.isEmpty() || m_valores.contains(clave) || m_sinCerrar == clave) { continue; }
        // What follows the last ";" is an item that was never closed.
        if (i == items.size() - 1) {
            m_sinCerrar = clave;
            continue;
        }
        // The value is kept exactly as written, blanks included, and later "=" signs belong to it:
        // "DIRWEB=/a=b;" gives "/a=b".
        m_valores.insert(clave, item.mid(igual + 1));
    }
}

// The constructor only notes the unclosed key; the error is raised here, when that key is asked
// for, so an unknown open item does no harm.
QString LectorParametrosFtp::Valor(const QString& clave) const
{
    const QString k = clave.toUpper();
    if (const auto it = m_valores.constFind(k); it != m_valores.constEnd()) { return *it; }
    if (k == m_sinCerrar) {
        throw base::RuntimeError(base::ErrNumber::InvalidProcedureCall, QStringLiteral("Falta el \";\" al final del valor de ") + k);
    }
    return {};
}

void EjecutarFTP(const QString& ParametrosFTP, bool& HayError)
{
    // Set before the test for a run under way, so a call that is turned away also reports an
    // error.
    HayError = true;
    if (g_enCurso) { return; }
    // Comes after that test, so a refused call cannot clear the flag for the run in progress.
    globalesEnvio().FtpAutomatico = false;
    if (base::Trim(ParametrosFTP).isEmpty()) {
        frmMainFTP& ventana = dialogs::DefaultInstance<frmMainFTP>::get();
        ventana.show();
        ventana.raise();
        return;
    }
    // Built only after the g_enCurso test: a nested call that made one would clear the outer run's
    // mark on leaving.
    const EnCurso enCurso;
    globalesEnvio().FtpAutomatico = true;
    Contexto ctx;
    // The handler holds ctx by reference, so ctx is declared first and outlives the steps.
    dialogs::ErrorSteps pasos(QStringLiteral("EjecutarFTP"), [&ctx](const base::ErrObject& e) { return informar(e, ctx); });
    const LectorParametrosFtp lector(ParametrosFTP);
    ParametrosFtp p;
    const std::pair<const char*, QString*> claves[] = {
        {"DOWNLOAD", &p.Download}, {"SERVER", &p.Server},     {"USUARIO", &p.Usuario},   {"PASSWORD", &p.Password},
        {"PUERTO", &p.Puerto},     {"ARCHIVO", &p.Archivo},   {"DIRWEB", &p.DirWeb},     {"DIRDESTINO", &p.DirDestino},
        {"PROXY", &p.Proxy},       {"PROXYPASS", &p.ProxyPass},
    };
    for (const auto& [clave, destino] : claves) {
        // Plain copies for the lambda, since C++17 does not let it capture structured bindings.
        QString* d = destino;
        const QString k = QString::fromLatin1(clave);
        // Each key is a step of its own. When Valor throws, the assignment does not happen and the
        // field stays empty if the run goes on.
        pasos([&] { *d = lector.Valor(k); });
        if (pasos.left()) { return; }
        ctx.archivo = p.Archivo;
        ctx.destino = p.DirDestino;
        ctx.dirWeb = p.DirWeb;
    }
    // The temporary is destroyed at the end of this statement, so its cFTP is gone before enCurso
    // clears the mark.
    CorridaFtp(p, HayError, pasos, ctx).Correr();
}

// Reads no text and so has no window branch: blank fields go straight to the run, where Conectar
// and the port default deal with them.
void EjecutarFTP(const ParametrosFtp& Parametros, bool& HayError)
{
    HayError = true;
    if (g_enCurso) { return; }
    const EnCurso enCurso;
    // Not reset on leaving; of the two overloads only the one taking text clears it, on entry.
    globalesEnvio().FtpAutomatico = true;
    Contexto ctx;
    dialogs::ErrorSteps pasos(QStringLiteral("EjecutarFTP"), [&ctx](const base::ErrObject& e) { return informar(e, ctx); });
    CorridaFtp(Parametros, HayError, pasos, ctx).Correr();
}

} // namespace sending
