#include "platform/ado/SqliteFile.h"
#include "platform/ado/SqliteSnapshot.h"

#include "platform/base/FallaEscritura.h"
#include "platform/base/VbError.h"

#include <QFile>
#include <QFileInfo>
#include <QUrl>

#include <sqlite3.h>
#include <sys/statfs.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <iterator>

namespace ado::sqlitefile {

namespace {

bool diskIsFull(const QString& folder)
{
    struct statvfs fs {};
    return ::statvfs(QFile::encodeName(folder).constData(), &fs) == 0 && fs.f_bavail == 0;
}

// The system's error (errno) of the engine's last failed file operation. The
// connection keeps it for some failures only; the database file and its WAL
// or journal keep their own.
int systemError(sqlite3* db)
{
    if (const int e = sqlite3_system_errno(db)) { return e; }
    for (const char* schema : {"main", "ADMIN"}) {
        int e = 0;
        sqlite3_file* journal = nullptr;
        if (sqlite3_file_control(db, schema, SQLITE_FCNTL_JOURNAL_POINTER, &journal) == SQLITE_OK && journal && journal->pMethods
            && journal->pMethods->xFileControl(journal, SQLITE_FCNTL_LAST_ERRNO, &e) == SQLITE_OK && e) {
            return e;
        }
        if (sqlite3_file_control(db, schema, SQLITE_FCNTL_LAST_ERRNO, &e) == SQLITE_OK && e) { return e; }
    }
    return 0;
}

// Whether a file of the database (the file itself, its WAL or journal) keeps the
// system's error as that of its last failed operation; when none does, the
// failure was in one of the engine's temporary files, which have no name.
bool databaseFileFailed(sqlite3* db, int error)
{
    for (const char* schema : {"main", "ADMIN"}) {
        int e = 0;
        if (sqlite3_file_control(db, schema, SQLITE_FCNTL_LAST_ERRNO, &e) == SQLITE_OK && e == error) { return true; }
        sqlite3_file* journal = nullptr;
        e = 0;
        if (sqlite3_file_control(db, schema, SQLITE_FCNTL_JOURNAL_POINTER, &journal) == SQLITE_OK && journal && journal->pMethods
            && journal->pMethods->xFileControl(journal, SQLITE_FCNTL_LAST_ERRNO, &e) == SQLITE_OK && e == error) {
            return true;
        }
    }
    return false;
}

// The folder SQLite writes its temporary files in (what it sorts or groups
// beyond its memory, a statement's undo), chosen as the engine chooses it.
QString engineTempFolder()
{
    QStringList candidates;
    if (sqlite3_temp_directory) { candidates << QString::fromUtf8(sqlite3_temp_directory); }
    for (const char* variable : {"SQLITE_TMPDIR", "TMPDIR"}) {
        if (const QString v = qEnvironmentVariable(variable); !v.isEmpty()) { candidates << v; }
    }
    candidates << QStringLiteral("/var/tmp") << QStringLiteral("/usr/tmp") << QStringLiteral("/tmp") << QStringLiteral(".");
    for (const QString& c : std::as_const(candidates)) {
        if (QFileInfo(c).isDir() && ::access(QFile::encodeName(c).constData(), W_OK | X_OK) == 0) { return QFileInfo(c).absoluteFilePath(); }
    }
    return {};
}

// The database file a connection's schema reads, as the user knows it: the
// file a private copy was taken of, not the copy.
QString shownName(const char* name)
{
    const QString file = name ? QString::fromUtf8(name) : QString();
    return file.isEmpty() ? file : snapshotSource(file).value_or(file);
}

} // namespace

QString uri(const QString& file, const char* query)
{
    return QStringLiteral("file:") + QString::fromUtf8(QUrl::toPercentEncoding(QFileInfo(file).absoluteFilePath(), "/"))
        + QLatin1Char('?') + QLatin1String(query);
}

void check(const QString& path, bool mayCreate)
{
    const QFileInfo fi(path);
    if (!fi.exists()) {
        if (mayCreate) { return; }
        throw base::RuntimeError(base::ErrNumber::FileNotFound, QStringLiteral("No existe el archivo de base de datos %1.").arg(path),
                           QStringLiteral("SQLite"));
    }
    if (!fi.isFile()) {
        throw base::RuntimeError(base::ErrNumber::FileAccess, QStringLiteral("%1 no es un archivo de base de datos.").arg(path), QStringLiteral("SQLite"));
    }
    if (!fi.isReadable()) {
        throw base::RuntimeError(base::ErrNumber::FileAccess, QStringLiteral("No se puede leer el archivo de base de datos %1.").arg(path),
                           QStringLiteral("SQLite"));
    }
}

bool cannotMakeWalIndex(int rc)
{
    return (rc & 0xFF) == SQLITE_CANTOPEN || rc == SQLITE_READONLY_DIRECTORY || rc == SQLITE_READONLY_CANTINIT;
}

bool folderWritable(const QString& file)
{
    return ::access(QFile::encodeName(QFileInfo(file).absolutePath()).constData(), W_OK) == 0;
}

bool onUnchangingMedium(const QString& file)
{
    // The file systems Linux can only read.
    static constexpr unsigned long readOnly[] = {
        0x73717368,   // squashfs
        0x9660,       // iso9660
        0xE0F5E1E2,   // erofs
        0x28cd3d45,   // cramfs
        0x453dcd28,   // cramfs, other byte order
    };
    struct statfs fs {};
    if (::statfs(QFile::encodeName(QFileInfo(file).absolutePath()).constData(), &fs) != 0) { return false; }
    return std::find(std::begin(readOnly), std::end(readOnly), static_cast<unsigned long>(fs.f_type)) != std::end(readOnly);
}

std::optional<QString> pendingChangesText(const QString& file)
{
    for (const char* side : {"-wal", "-journal"}) {
        const QFileInfo pending(file + QLatin1String(side));
        if (pending.exists() && pending.size() > 0) {
            return QStringLiteral("La base de datos %1 tiene cambios que todavía están en %2 y la carpeta %3 solo permite "
                                  "leer: sin escribir en ella no se pueden leer esos cambios. Abra la base de datos una vez "
                                  "como un usuario o desde un equipo que pueda escribir en esa carpeta.")
                .arg(file, pending.filePath(), pending.absolutePath());
        }
    }
    return std::nullopt;
}

QString snapshotText(const QString& file)
{
    return QStringLiteral("La base de datos %1 se muestra como estaba al abrirla: en la carpeta %2 este usuario no "
                          "puede crear los archivos con que se siguen los cambios de otros programas, así que se lee "
                          "una copia tomada al abrirla, y lo que otro programa guarde en ella no se verá hasta volver a "
                          "abrirla. Tampoco se puede modificar desde aquí.")
        .arg(file, QFileInfo(file).absolutePath());
}

QString changingText(const QString& file, int attempts)
{
    return QStringLiteral("No se pudo abrir la base de datos %1: otro programa la estaba modificando cada vez que se tomaba la "
                          "copia con que se lee (se intentó %2 veces), y en la carpeta %3 este usuario no puede crear los "
                          "archivos con que se siguen esos cambios. Vuelva a intentarlo cuando no se esté modificando, o ábrala "
                          "como un usuario que pueda escribir en esa carpeta.")
        .arg(file)
        .arg(attempts)
        .arg(QFileInfo(file).absolutePath());
}

QString readOnlyText(sqlite3* db)
{
    const char* schema = "main";
    if (sqlite3_db_readonly(db, "main") != 1 && sqlite3_db_readonly(db, "ADMIN") == 1) { schema = "ADMIN"; }
    const QString file = shownName(sqlite3_db_filename(db, schema));
    const QByteArray encoded = QFile::encodeName(file);
    const QString folder = QFileInfo(file).absolutePath();
    QString why;
    if (!file.isEmpty() && ::access(encoded.constData(), W_OK) != 0) {
        why = errno == EROFS ? QStringLiteral(" (el disco donde está solo permite leer)")
                             : QStringLiteral(" (este usuario no tiene permiso para modificar el archivo)");
    } else if (!file.isEmpty() && ::access(QFile::encodeName(folder).constData(), W_OK) != 0) {
        why = QStringLiteral(" (este usuario no puede crear archivos en la carpeta %1, que la base de datos necesita para escribir)").arg(folder);
    }
    return QStringLiteral("La base de datos %1 se puede leer pero no escribir%2: no se guardó ningún cambio y la base de datos "
                          "queda como estaba.")
        .arg(file, why);
}

// SQLite says SQLITE_FULL, or an I/O error whose system error is a full disk, a
// quota used up or a file at its largest size, or that comes on a disk with no
// free space left. A full disk named is the database's when it has no room left;
// else the temporary files' (whose room the engine gives back as soon as the
// statement fails). A file at its largest size is the database's when the file,
// its WAL or its journal failed so; else one of the engine's temporary files.
std::optional<QString> noRoomText(sqlite3* db, int extended)
{
    if (!db) { return std::nullopt; }
    const int primary = extended & 0xFF;
    if (primary != SQLITE_FULL && primary != SQLITE_IOERR) { return std::nullopt; }
    QString file;
    bool databaseDiskFull = false;
    for (const char* schema : {"main", "ADMIN"}) {
        const QString name = shownName(sqlite3_db_filename(db, schema));
        if (name.isEmpty()) { continue; }
        // The file whose disk is full; the main one when neither disk is.
        const bool full = diskIsFull(QFileInfo(name).absolutePath());
        if (file.isEmpty() || (full && !databaseDiskFull)) { file = name; }
        databaseDiskFull = databaseDiskFull || full;
    }
    if (file.isEmpty()) { return std::nullopt; }
    const QString folder = QFileInfo(file).absolutePath();
    const int system = primary == SQLITE_IOERR ? systemError(db) : 0;
    if (primary == SQLITE_IOERR && !base::FaltaLugar(system) && !databaseDiskFull) { return std::nullopt; }
    if (primary == SQLITE_IOERR && system == EFBIG && !databaseFileFailed(db, EFBIG)) {
        return QStringLiteral("Un archivo temporal del motor de la base de datos, en la carpeta %1 (donde ordena y agrupa lo que lee), "
                              "llegó al tamaño máximo que se permite a un archivo: no se cambió nada y la base de datos %2 queda como "
                              "estaba.")
            .arg(engineTempFolder(), file);
    }
    if (primary == SQLITE_IOERR && system == EFBIG) {
        return QStringLiteral("La base de datos %1 llegó al tamaño máximo que se permite a un archivo en la carpeta %2: no se cambió "
                              "nada y la base de datos queda como estaba.")
            .arg(file, folder);
    }
    // A disk without room says so as SQLITE_FULL; a quota used up comes as an I/O error, for any disk.
    if (const QString temporary = engineTempFolder(); primary == SQLITE_FULL && !databaseDiskFull && !temporary.isEmpty()) {
        return QStringLiteral("No queda espacio en el disco de la carpeta temporal %1, donde el motor de la base de datos ordena y "
                              "agrupa lo que lee (el disco de la base de datos %2 no está lleno): no se cambió nada y la base de "
                              "datos queda como estaba.")
            .arg(temporary, file);
    }
    return QStringLiteral("El disco donde está la base de datos %1 está lleno (no queda espacio en el disco de la carpeta %2): no se "
                          "cambió nada y la base de datos queda como estaba.")
        .arg(file, folder);
}

} // namespace ado::sqlitefile
