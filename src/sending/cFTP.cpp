/*
 * Drives one FTP connection: it opens it, follows the current folder, lists and changes remote
 * folders, and moves files with optional progress. OpenConnection comes first and sets m_carpeta,
 * against which remote names are resolved before they reach m_conexion; SetFTPDirectory moves it
 * and CloseConnection clears it. Recorded failures end as text in sLastError. The simple and the
 * progress-reporting transfers share subir and bajar, which differ in behaviour by a flag and by
 * the context text used for errors.
 */
#include "sending/cFTP.h"

#include "platform/base/Vb.h"
#include "platform/dialogs/DefaultInstance.h"
#include "platform/ftp/ConexionFtp.h"
#include "sending/BarraAvance.h"
#include "sending/FrmMsg.h"
#include "sending/FrmNotificacionRecepcioon.h"
#include "sending/GlobalesEnvio.h"
#include "sending/modFTP.h"
#include "startup/AjustesPrograma.h"

#include <QCoreApplication>
#include <QFile>
#include <QLabel>
#include <QMetaMethod>
#include <QPointer>
#include <QProgressBar>
#include <QSaveFile>

#include <cmath>

namespace sending {

namespace {

// Called by the constructor, so a settings change made later does not reach an existing cFTP.
ftp::Transporte transporteDelDespliegue()
{
    const startup::AjustesPrograma& a = startup::ajustesPrograma();
    ftp::Transporte t;
    t.tls = a.TlsObligatorioFtp ? ftp::Seguridad::Obligatoria : ftp::Seguridad::SiSeOfrece;
    t.archivoCA = a.ArchivoCAFtp;
    return t;
}

// Picks the error context by the phase in which a transfer failed: an upload that breaks while
// data flows is reported as "InternetWriteFile". The closing phase leaves the switch and takes the
// last return.
QString contextoDeFase(ftp::Fallo::Fase fase, const char* apertura, const char* datos, const char* cierre)
{
    switch (fase) {
    case ftp::Fallo::Fase::Apertura: return QString::fromLatin1(apertura);
    case ftp::Fallo::Fase::Datos: return QString::fromLatin1(datos);
    case ftp::Fallo::Fase::Cierre: break;
    }
    return QString::fromLatin1(cierre);
}

// Progress is counted in steps of this many bytes, whatever amounts the connection reports.
constexpr qint64 kBloque = 255;

} // namespace

cFTP::cFTP(QObject* parent)
    : QObject(parent), m_conexion(std::make_unique<ftp::ConexionFtp>(transporteDelDespliegue()))
{
    // User input is processed too while the connection waits, so other code, even calls into this
    // object, can run in the middle of an operation. EnTransferencia tells whether the connection
    // is busy.
    m_conexion->setBombeo([] { QCoreApplication::processEvents(); });
}

cFTP::~cFTP() = default;

// Creates an empty list on first use so there is something to refer to. GetDirectoryListing
// replaces the list, which ends the life of references obtained here.
cDirList& cFTP::Directory()
{
    if (!mDirList) { mDirList = std::make_unique<cDirList>(); }
    return *mDirList;
}

bool cFTP::EnTransferencia() const { return m_conexion->ocupada(); }

void cFTP::RegistrarErrorFTP(long code, const QString& context, const QString& texto)
{
    // A server reply is kept word for word and, outside automatic mode, shown in the message
    // window. Other codes get the context and number in front, as in "InternetConnect error code:
    // ... Message: ...".
    if (code == ftp::Codigo::RespuestaServidor) {
        sLastError = texto;
        if (!sending::globalesEnvio().FtpAutomatico) {
            FrmMsg& msg = dialogs::DefaultInstance<FrmMsg>::get();
            msg.Label1->setText(texto);
            // Paints at once, without waiting for control to return to the event loop.
            msg.repaint();
        }
        return;
    }
    sLastError = context + QStringLiteral(" error code: ") + QString::number(code) + QStringLiteral(" Message: ") + texto;
}

void cFTP::registrarFallo(const QString& context)
{
    const ftp::Fallo& f = m_conexion->ultimoFallo();
    RegistrarErrorFTP(f.codigo, context, f.texto);
}

// Automatic runs show progress in the notification window, the others in the message window.
QProgressBar* cFTP::barraDeAvance() const
{
    if (sending::globalesEnvio().FtpAutomatico) { return dialogs::DefaultInstance<FrmNotificacionRecepcioon>::get().pb; }
    return dialogs::DefaultInstance<FrmMsg>::get().pb;
}

QString cFTP::rutaRemota(const QString& nombre) const
{
    // With no current folder known, names are resolved from the root.
    return ftp::ResolverRuta(m_carpeta.isEmpty() ? QStringLiteral("/") : m_carpeta, nombre);
}

void cFTP::CloseConnection()
{
    m_conexion->cerrar();
    // Forgotten with the connection, so a folder of one server is not used to resolve names on the
    // next.
    m_carpeta.clear();
}

bool cFTP::OpenConnection(const QString& sServer, const QString& sUser, const QString& sPassword, const QString& sPort)
{
    // Comes before the port check, so even a call with a bad port ends the previous session.
    CloseConnection();
    bool esNumero = false;
    const double numero = sPort.trimmed().toDouble(&esNumero);
    // The port text is read as a decimal and rounded half to even: "21.5" gives 22 and "20.5"
    // gives 20. Text that is no number, or a value too large, becomes 0 and fails the range check;
    // the size limit also keeps the conversion to an integer within range.
    const std::int64_t puerto = esNumero && std::isfinite(numero) && std::abs(numero) < 1e9 ? base::RoundHalfEven(numero) : 0;
    if (puerto < 1 || puerto > 65535) {
        RegistrarErrorFTP(ftp::Codigo::ParametroInvalido, QStringLiteral("InternetConnect"),
                          QStringLiteral("El puerto \"%1\" no es válido (1 a 65535)").arg(sPort));
        return false;
    }
    m_conexion->setPasivo((lModeFlags & kPasivo) != 0);
    if (!m_conexion->abrir(ftp::Acceso{sServer, static_cast<quint16>(puerto), sUser, sPassword})) {
        registrarFallo(QStringLiteral("InternetConnect"));
        return false;
    }
    // Relative names start from the folder the connection reports after opening.
    m_carpeta = m_conexion->carpetaInicial();
    return true;
}

bool cFTP::SimpleFTPPutFile(const QString& sLocal, const QString& sRemote)
{
    // A fixed context replaces the phase names in error texts, and false turns progress off.
    return subir(sLocal, sRemote, false, QStringLiteral("SimpleFtpPutFile"));
}

bool cFTP::SimpleFTPGetFile(const QString& sLocal, const QString& sRemote)
{
    return bajar(sLocal, sRemote, false, QStringLiteral("SimpleFtpGetFile"));
}

bool cFTP::RenameFTPFile(const QString& sExisting, const QString& sNewName)
{
    // Both names are resolved against the current folder, so a new name in another folder has to
    // carry its path.
    if (m_conexion->renombrar(rutaRemota(sExisting), rutaRemota(sNewName))) { return true; }
    registrarFallo(QStringLiteral("RenameFTPFile"));
    return false;
}

bool cFTP::CreateFTPDirectory(const QString& sDirectory)
{
    if (m_conexion->crearCarpeta(rutaRemota(sDirectory))) { return true; }
    registrarFallo(QStringLiteral("CreateFTPDirectory"));
    return false;
}

bool cFTP::RemoveFTPDirectory(const QString& sDirectory)
{
    if (m_conexion->borrarCarpeta(rutaRemota(sDirectory))) { return true; }
    registrarFallo(QStringLiteral("RemoveFTPDirectory"));
    return false;
}

bool cFTP::DeleteFTPFile(const QString& sRemote)
{
    if (m_conexion->borrarArchivo(rutaRemota(sRemote))) { return true; }
    registrarFallo(QStringLiteral("DeleteFTPFile"));
    return false;
}

QString cFTP::GetFTPDirectory()
{
    // The answer is the folder tracked here, not a question to the server, so an open connection
    // is checked explicitly.
    if (!m_conexion->abierta()) {
        RegistrarErrorFTP(ftp::Codigo::SinConexion, QStringLiteral("FtpGetCurrentDirectory"),
                          QStringLiteral("No hay una conexión abierta con el servidor"));
        return {};
    }
    return m_carpeta;
}

bool cFTP::SetFTPDirectory(const QString& sDir)
{
    const QString destino = rutaRemota(sDir);
    // An empty name is refused before the server is asked. m_carpeta changes only after the server
    // accepts, so a failed change keeps the previous folder.
    if (sDir.isEmpty() || !m_conexion->entrarCarpeta(destino)) {
        if (sDir.isEmpty()) {
            RegistrarErrorFTP(ftp::Codigo::ParametroInvalido, QStringLiteral("FtpSetCurrentDirectory"),
                              QStringLiteral("Falta el nombre de la carpeta"));
        } else {
            registrarFallo(QStringLiteral("FtpSetCurrentDirectory"));
        }
        return false;
    }
    m_carpeta = destino;
    return true;
}

void cFTP::FtpCreaArbolDirectorios(const QString& sDir)
{
    // Whether the whole path is there already (a failure here is no error).
    const QString completa = rutaRemota(sDir);
    const bool existe = !sDir.isEmpty() && m_conexion->entrarCarpeta(completa);
    if (existe) { m_carpeta = completa; }

    QStringList niveles;
    QString p;
    // Builds the cumulative path of each level, skipping blank pieces: "docs//2024/" gives "/docs"
    // and "/docs/2024".
    for (const QString& pieza : sDir.split(QLatin1Char('/'))) {
        const QString nombre = base::Trim(pieza);
        if (nombre.isEmpty()) { continue; }
        p += QLatin1Char('/') + nombre;
        niveles.append(p);
    }
    for (const QString& nivel : niveles) {
        // Enters each level in turn. When the whole path was not there beforehand, each level is
        // also created and entered again; a refused creation does not stop the walk, because a
        // level may already exist. Nothing is returned, so failures show only in sLastError.
        SetFTPDirectory(nivel);
        if (existe) { continue; }
        CreateFTPDirectory(base::Trim(nivel));
        SetFTPDirectory(nivel);
    }
}

qint64 cFTP::GetFTPFileSize(const QString& sFile)
{
    if (const auto t = m_conexion->tamano(rutaRemota(sFile))) { return *t; }
    // Two negative results: -1 for a file that is not there, which is not recorded as an error,
    // and -2 for other failures, which are.
    if (m_conexion->ultimoFallo().codigo == ftp::Codigo::SinMasArchivos) { return -1; }
    registrarFallo(QStringLiteral("FtpFindFirstFile"));
    return -2;
}

cDirList* cFTP::GetDirectoryListing(const QString& sFilter)
{
    // Replaced before the server is asked, so a failed listing leaves an empty list, not the
    // previous one. Pointers from an earlier call are dead from here on.
    mDirList = std::make_unique<cDirList>();
    const auto entradas = m_conexion->listar(m_carpeta.isEmpty() ? QStringLiteral("/") : m_carpeta);
    if (!entradas) {
        registrarFallo(QStringLiteral("FtpFindFirstFile"));
        return nullptr;
    }
    for (const ftp::Entrada& e : *entradas) {
        if (!ftp::CoincidePatron(e.nombre, sFilter)) { continue; }
        const QDateTime fecha = sending::FechaDesdeFileTime(e.escritura);
        // The listing supplies one date, used for all three fields. 0x10 marks a folder and 0x80 a
        // plain file for cDirList::Entrada. AddListado is used because Add would throw on names
        // that differ only in letter case.
        mDirList->AddListado(e.carpeta ? 0x10u : 0x80u, fecha, fecha, fecha, e.tamano, e.nombre);
    }
    // Null means either a failure or no matching entry; only the failure writes sLastError. The
    // object keeps ownership of the list.
    return mDirList->Count() > 0 ? mDirList.get() : nullptr;
}

bool cFTP::FTPUploadFile(const QString& sLocal, const QString& sRemote)
{
    const QString local = base::Trim(sLocal);
    const QString remoto = base::Trim(sRemote);
    // Blank names return false without touching sLastError.
    if (local.isEmpty() || remoto.isEmpty()) { return false; }
    return subir(local, remoto, true, {});
}

bool cFTP::FTPDownloadFile(const QString& sLocal, const QString& sRemote)
{
    const QString local = base::Trim(sLocal);
    const QString remoto = base::Trim(sRemote);
    if (local.isEmpty() || remoto.isEmpty()) { return false; }
    return bajar(local, remoto, true, {});
}

bool cFTP::subir(const QString& sLocal, const QString& sRemote, bool conAvance, const QString& contexto)
{
    QFile archivo(sLocal);
    if (!archivo.open(QIODevice::ReadOnly)) {
        // Asked only after opening failed, to tell a missing file from one that cannot be read.
        const bool falta = !QFile::exists(sLocal);
        RegistrarErrorFTP(falta ? ftp::Codigo::ArchivoLocalNoEncontrado : ftp::Codigo::LecturaLocal,
                          contexto.isEmpty() ? QStringLiteral("ArchivoLocal:PutFile") : contexto,
                          falta ? QStringLiteral("No se encuentra el archivo local %1").arg(sLocal)
                                : QStringLiteral("No se puede abrir el archivo local %1 (%2)").arg(sLocal, archivo.errorString()));
        return false;
    }
    const qint64 largo = archivo.size();
    // A guarded pointer, because events run during the transfer and the window may be destroyed
    // meanwhile; the pointer then turns null.
    QPointer<QProgressBar> barra = conAvance ? barraDeAvance() : nullptr;
    sending::FijarRangoAvance(barra, largo);
    sending::ReiniciarAvance(barra);
    qint64 enviados = 0;
    // The last whole block boundary: 1000 bytes give 765, and the remaining 235 are covered by the
    // final report.
    const qint64 ultimoBloque = (largo / kBloque) * kBloque;
    const bool escuchan = conAvance && isSignalConnected(QMetaMethod::fromSignal(&cFTP::FileTransferProgress));
    ftp::ConexionFtp::Avance avance;
    // The bar moves where a change can show; every block is reported.
    const qint64 pasoBarra = std::max<qint64>(kBloque, largo / 1000);
    qint64 proximaBarra = 0;
    if (conAvance) {
        avance = [&](qint64 bytes) {
            // bytes is the running total, which may jump several blocks at once: 600 reports 255
            // and then 510. The cap keeps these reports within the file's size.
            while (enviados + kBloque <= std::min(bytes, ultimoBloque)) {
                enviados += kBloque;
                // For 1,000,000 bytes the step is 1000: the bar moves at 255, then next at 1275,
                // the first block past 1255. The last whole block moves it in any case.
                if (enviados >= proximaBarra || enviados == ultimoBloque) {
                    sending::FijarValorAvance(barra, enviados, largo);
                    proximaBarra = enviados + pasoBarra;
                }
                if (escuchan) { emit FileTransferProgress(enviados, largo); }
            }
        };
    }
    if (!m_conexion->subir(archivo, largo, rutaRemota(sRemote), lTransferType == 2, avance)) {
        registrarFallo(!contexto.isEmpty() ? contexto
                                           : contextoDeFase(m_conexion->ultimoFallo().fase, "FtpOpenFile:PutFile",
                                                            "InternetWriteFile", "InternetWriteFile2"));
        return false;
    }
    // Closes the progress with the exact size, sent only once the server has taken the file.
    if (conAvance) { emit FileTransferProgress(largo, largo); }
    return true;
}

bool cFTP::bajar(const QString& sLocal, const QString& sRemote, bool conAvance, const QString& contexto)
{
    qint64 esperado = -1;
    if (conAvance) {
        // The size is needed for the bar, and asking first means a missing remote file ends the
        // call before any local file is created. Without progress it stays -1.
        esperado = GetFTPFileSize(sRemote);
        if (esperado < 0) { return false; }
    }
    QPointer<QProgressBar> barra = conAvance ? barraDeAvance() : nullptr;
    sending::FijarRangoAvance(barra, esperado);
    sending::ReiniciarAvance(barra);
    // Data goes to a temporary file that takes the final name only at commit, so a failed download
    // leaves an existing local file as it was.
    QSaveFile destino(sLocal);
    if (!destino.open(QIODevice::WriteOnly)) {
        RegistrarErrorFTP(ftp::Codigo::EscrituraLocal, contexto.isEmpty() ? QStringLiteral("ArchivoLocal:GetFile") : contexto,
                          QStringLiteral("No se puede crear el archivo local %1 (%2)").arg(sLocal, destino.errorString()));
        return false;
    }
    qint64 recibidos = 0;
    qint64 bloques = 0;
    const bool escuchan = conAvance && isSignalConnected(QMetaMethod::fromSignal(&cFTP::FileTransferProgress));
    const qint64 pasoBarra = std::max<qint64>(kBloque, esperado / 1000);
    // The max turns the unknown size of -1 into 0.
    const qint64 ultimoBloque = (std::max<qint64>(0, esperado) / kBloque) * kBloque;
    qint64 proximaBarra = 0;
    ftp::ConexionFtp::Avance avance = [&](qint64 bytes) {
        recibidos = bytes;
        // Unlike in subir, the expected size is no limit here: a remote file that grew since it
        // was measured goes on being reported.
        while (conAvance && bloques + kBloque <= bytes) {
            bloques += kBloque;
            if (escuchan) { emit FileTransferProgress(bloques, esperado); }
            if (bloques >= proximaBarra || bloques == ultimoBloque) {
                sending::FijarValorAvance(barra, bloques, esperado);
                proximaBarra = bloques + pasoBarra;
            }
        }
    };
    if (!m_conexion->bajar(rutaRemota(sRemote), destino, lTransferType == 2, esperado, avance)) {
        // Discards the partial data, so that it cannot replace the destination.
        destino.cancelWriting();
        registrarFallo(!contexto.isEmpty() ? contexto
                                           : contextoDeFase(m_conexion->ultimoFallo().fase, "FtpOpenFile:GetFile",
                                                            "InternetReadFile", "InternetReadFile2"));
        return false;
    }
    // Writing out and renaming can still fail after the last byte has arrived, so success is
    // decided here.
    if (!destino.commit()) {
        RegistrarErrorFTP(ftp::Codigo::EscrituraLocal, contexto.isEmpty() ? QStringLiteral("ArchivoLocal:GetFile") : contexto,
                          QStringLiteral("No se pudo guardar el archivo local %1 (%2)").arg(sLocal, destino.errorString()));
        return false;
    }
    // Uses the bytes really received for both values, so the progress ends complete even if the
    // size differed from the expected one.
    if (conAvance) { emit FileTransferProgress(recibidos, recibidos); }
    return true;
}

} // namespace sending
