#pragma once

#include "sending/cDirList.h"

#include <QObject>
#include <QString>

#include <cstdint>
#include <memory>

class QProgressBar;

namespace ftp {
class ConexionFtp;
}

namespace sending {

// The program's FTP client: one session, at most one connection and one
// transfer at a time, a current remote folder, ASCII (after creation) or
// binary transfers, active (after creation) or passive connections. Every
// operation that can fail returns false (GetFTPFileSize -1 for a file that
// does not exist, -2 for a failure; GetFTPDirectory an empty text;
// GetDirectoryListing nothing) and keeps the text of the failure for
// GetLastErrorMessage: "<context> error code: <n> Message: <text>", or the
// server's own reply alone when the server refused. The class shows nothing.
//
// Transfers report FileTransferProgress after every whole 255-byte block and
// once more at the end with (total, total), drive the progress bar of the
// notification window (while an unattended run is under way) or of the FTP
// status window, and let pending events run while they wait; an operation
// asked for meanwhile fails. The object must not be destroyed from a handler
// that runs during one of its transfers. Connections use TLS as the deployment
// settings say (see AjustesPrograma). UI thread only.
class cFTP : public QObject {
    Q_OBJECT
public:
    explicit cFTP(QObject* parent = nullptr);
    ~cFTP() override;

    // Kept for the callers that pass them; connections go direct.
    QString pProxyName;
    QString pProxyPass;

    // The entries of the last listing (an empty list when there was none).
    cDirList& Directory();
    QString GetLastErrorMessage() const { return sLastError; }

    void CloseConnection();
    bool SimpleFTPPutFile(const QString& sLocal, const QString& sRemote);
    bool RenameFTPFile(const QString& sExisting, const QString& sNewName);
    bool CreateFTPDirectory(const QString& sDirectory);
    bool RemoveFTPDirectory(const QString& sDirectory);
    bool DeleteFTPFile(const QString& sRemote);
    // Logs in; the port is a text of a whole number from 1 to 65535 (a fraction is
    // rounded). Whatever the outcome, the earlier connection is closed.
    bool OpenConnection(const QString& sServer, const QString& sUser, const QString& sPassword, const QString& sPort);
    bool FTPUploadFile(const QString& sLocal, const QString& sRemote);
    // Downloads into a temporary file beside sLocal that replaces it only when
    // the whole file arrived; a failure leaves sLocal as it was.
    bool FTPDownloadFile(const QString& sLocal, const QString& sRemote);
    bool SimpleFTPGetFile(const QString& sLocal, const QString& sRemote);
    QString GetFTPDirectory();
    bool SetFTPDirectory(const QString& sDir);
    // Enters every level of sDir from the root, creating the missing ones.
    void FtpCreaArbolDirectorios(const QString& sDir);
    qint64 GetFTPFileSize(const QString& sFile);
    // Lists the current remote folder (entries whose names match the pattern;
    // "*.*" is every entry) into Directory; nothing when it failed or found none.
    cDirList* GetDirectoryListing(const QString& sFilter);
    void SetTransferASCII() { lTransferType = 1; }
    void SetTransferBinary() { lTransferType = 2; }
    // Take effect at the next OpenConnection.
    void SetModeActive() { lModeFlags = 0; }
    void SetModePassive() { lModeFlags = kPasivo; }

    bool EnTransferencia() const;

signals:
    void FileTransferProgress(qint64 lCurrentBytes, qint64 lTotalBytes);

private:
    static constexpr std::uint32_t kPasivo = 0x08000000;

    void RegistrarErrorFTP(long code, const QString& context, const QString& texto);
    void registrarFallo(const QString& context);
    QProgressBar* barraDeAvance() const;
    bool subir(const QString& sLocal, const QString& sRemote, bool conAvance, const QString& contexto);
    bool bajar(const QString& sLocal, const QString& sRemote, bool conAvance, const QString& contexto);
    QString rutaRemota(const QString& nombre) const;

    std::unique_ptr<ftp::ConexionFtp> m_conexion;
    std::int32_t lTransferType = 1;
    std::uint32_t lModeFlags = 0;
    QString sLastError;
    QString m_carpeta;   // current remote folder
    std::unique_ptr<cDirList> mDirList;
};

} // namespace sending
