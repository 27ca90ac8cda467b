/*
 * Copies a database file into a temporary folder and hands out the copy as a shared object that
 * deletes it when its last owner lets go. takeSnapshot first looks for a live copy of the same
 * source in a process-wide registry. Finding none, it fingerprints the source, copies it and
 * fingerprints it again. A source in use or changed meanwhile gives a null pointer, so the caller
 * can try again, while failures of the system and a cancelled copy throw. snapshotSource reads the
 * same registry the other way, from the copy's path to its source, which lets messages name the
 * file the user knows.
 */
#include "platform/ado/SqliteSnapshot.h"

#include "platform/base/FallaEscritura.h"
#include "platform/base/VbError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QThread>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>
#include <mutex>
#include <vector>

namespace ado::sqlitefile {

namespace {

// What tells that a file was written: a write changes its size, its times or
// (replaced by another) its identity.
struct Huella {
    bool existe = false;
    dev_t dispositivo = 0;
    ino_t nodo = 0;
    off_t tamano = 0;
    timespec modificado {};
    timespec cambiado {};

    // Two missing files compare equal, so a WAL absent both before and after the copy counts as
    // unchanged.
    bool operator==(const Huella& o) const
    {
        return existe == o.existe && dispositivo == o.dispositivo && nodo == o.nodo && tamano == o.tamano
            && modificado.tv_sec == o.modificado.tv_sec && modificado.tv_nsec == o.modificado.tv_nsec
            && cambiado.tv_sec == o.cambiado.tv_sec && cambiado.tv_nsec == o.cambiado.tv_nsec;
    }
};

Huella huellaDe(const struct stat& st)
{
    return {true, st.st_dev, st.st_ino, st.st_size, st.st_mtim, st.st_ctim};
}

Huella huellaDe(const QString& ruta)
{
    struct stat st {};
    // Whatever makes stat fail, the file counts as missing.
    return ::stat(QFile::encodeName(ruta).constData(), &st) == 0 ? huellaDe(st) : Huella{};
}

// The file and the files beside it through which another program writes it:
// the same before and after the copy means nobody wrote it meanwhile.
struct Estado {
    Huella base;
    Huella abierto;        // the file the copy reads, which a rename may have put aside
    QByteArray cabecera;   // the database header (its change counter among it)
    Huella wal;
    Huella journal;

    bool operator==(const Estado& o) const { return base == o.base && abierto == o.abierto && cabecera == o.cabecera && wal == o.wal && journal == o.journal; }
    // A program is writing it (or left changes beside it) right now.
    bool enUso() const { return (wal.existe && wal.tamano > 0) || (journal.existe && journal.tamano > 0); }
    // False once the path leads to another file than the open descriptor, as when a program
    // replaces the database by renaming a new one over it.
    bool mismoArchivo() const { return base.dispositivo == abierto.dispositivo && base.nodo == abierto.nodo; }
};

// The path gives what the name leads to now, the descriptor what the copy really reads; both are
// needed to notice a replacement.
Estado estadoDe(const QString& file, int fd)
{
    Estado e;
    e.base = huellaDe(file);
    if (struct stat st {}; ::fstat(fd, &st) == 0) { e.abierto = huellaDe(st); }
    e.cabecera.resize(100);
    const ssize_t n = ::pread(fd, e.cabecera.data(), size_t(e.cabecera.size()), 0);
    // Cut to the bytes really read: a file of 40 bytes leaves 40, a failed read leaves none, and
    // no padding enters the comparison.
    e.cabecera.resize(n > 0 ? qsizetype(n) : 0);
    e.wal = huellaDe(file + QStringLiteral("-wal"));
    e.journal = huellaDe(file + QStringLiteral("-journal"));
    return e;
}

// A write lands with the time of the clock's last tick: one in the same tick
// as the last could leave the file's times as they were. The copy starts a
// tick after the file last changed.
void despuesDelUltimoCambio(const Huella& h)
{
    timespec ahora {};
    ::clock_gettime(CLOCK_REALTIME, &ahora);
    const qint64 desde = (qint64(ahora.tv_sec) - h.cambiado.tv_sec) * 1000000000 + (ahora.tv_nsec - h.cambiado.tv_nsec);
    constexpr qint64 tic = 20 * 1000000;
    // A file changed 5 ms ago waits 15001 microseconds. A change time in the future gives a
    // negative age and no wait, so a clock set back cannot stall the opening.
    if (desde >= 0 && desde < tic) { QThread::usleep(quint64((tic - desde) / 1000) + 1); }
}

// Rounds up, so that the room asked for is never understated: 1048576 bytes give 1, 1048577 give
// 2.
QString megabytes(qint64 bytes) { return QString::number((bytes + (1 << 20) - 1) >> 20); }

QString sinLugarText(const QString& file, const QString& carpeta, qint64 tamano)
{
    return QStringLiteral("No queda espacio en el disco de la carpeta temporal %1 para la copia de la base de datos %2 (%3 MB): en "
                          "la carpeta %4 este usuario no puede crear los archivos con que se siguen los cambios de otros "
                          "programas, así que la base de datos se lee desde una copia propia. Libere espacio en ese disco o "
                          "abra la base de datos como un usuario que pueda escribir en esa carpeta.")
        .arg(carpeta, file, megabytes(tamano), QFileInfo(file).absolutePath());
}

// Holds weak references, so being listed keeps no copy on the disk; the lock guards the list, not
// the copies.
struct Registro {
    std::mutex candado;
    std::vector<std::weak_ptr<Snapshot>> copias;
};

Registro& registro()
{
    static Registro r;
    return r;
}

// Closes the descriptor when it goes.
struct Descriptor {
    // A failed open leaves -1 here, which the destructor skips. Don't copy the object: both would
    // close the same descriptor.
    int fd = -1;
    ~Descriptor()
    {
        if (fd >= 0) { ::close(fd); }
    }
};

} // namespace

Snapshot::Snapshot(QString source, QString path, std::shared_ptr<void> folder)
    : m_source(std::move(source)), m_path(std::move(path)), m_folder(std::move(folder))
{
}

// The body runs before the members are destroyed, so the file is gone before m_folder is released.
Snapshot::~Snapshot() { ::unlink(QFile::encodeName(m_path).constData()); }

// Returns null when the source is in use, replaced or changed during the copy; throws when it
// cannot be read, the copy cannot be written or the progress callback stops it.
std::shared_ptr<Snapshot> takeSnapshot(const QString& file, const SnapshotPlace& place)
{
    const QString source = QFileInfo(file).absoluteFilePath();
    Registro& r = registro();
    {
        const std::lock_guard<std::mutex> guarda(r.candado);
        // Entries of copies already deleted are dropped here, at the next request.
        std::erase_if(r.copias, [](const std::weak_ptr<Snapshot>& c) { return c.expired(); });
        for (const std::weak_ptr<Snapshot>& c : r.copias) {
            if (std::shared_ptr<Snapshot> viva = c.lock(); viva && viva->source() == source) { return viva; }
        }
    }
    // The copy is made unlocked: what the progress lets run meanwhile may open another connection.

    const auto falla = [&](const QString& texto) { return base::RuntimeError(base::ErrNumber::DatabaseError, texto, QStringLiteral("SQLite")); };
    Descriptor origen{::open(QFile::encodeName(source).constData(), O_RDONLY | O_CLOEXEC)};
    if (origen.fd < 0) {
        throw falla(QStringLiteral("No se puede leer el archivo de base de datos %1: %2.").arg(source, base::MotivoSistema(errno)));
    }
    // This first state serves only to time the wait; the one compared later must be taken after
    // it.
    despuesDelUltimoCambio(estadoDe(source, origen.fd).base);
    const Estado antes = estadoDe(source, origen.fd);
    if (antes.enUso() || !antes.mismoArchivo()) { return nullptr; }

    std::shared_ptr<void> propia;
    QString carpeta;
    QString mostrada;   // the temporary folder the user knows, for the texts
    // A folder given by the caller stays the caller's, and propia remains null. Otherwise the
    // snapshot owns a QTemporaryDir, removed along with it.
    if (place.folder) {
        carpeta = place.folder();
        mostrada = carpeta;
    } else {
        mostrada = QDir::tempPath();
        auto hecha = std::make_shared<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/lupario-copia-XXXXXX"));
        if (!hecha->isValid()) {
            throw falla(QStringLiteral("No se pudo crear una carpeta temporal en %1 para la copia de la base de datos %2: %3.")
                            .arg(QDir::tempPath(), source, hecha->errorString()));
        }
        carpeta = hecha->path();
        propia = hecha;
    }
    if (carpeta.endsWith(QLatin1Char('/'))) { carpeta.chop(1); }
    if (mostrada.endsWith(QLatin1Char('/'))) { mostrada.chop(1); }
    const qint64 tamano = antes.base.tamano;
    // Refuses early rather than after filling the disk. If statvfs fails, the write loop still
    // reports a lack of room.
    if (struct statvfs fs {}; ::statvfs(QFile::encodeName(carpeta).constData(), &fs) == 0 && qint64(fs.f_bavail) * qint64(fs.f_frsize) < tamano) {
        throw falla(sinLugarText(source, mostrada, tamano));
    }

    // mkostemp writes the final name over the X's in this buffer, so the path is decoded only
    // afterwards.
    QByteArray plantilla = QFile::encodeName(carpeta + QLatin1Char('/') + QFileInfo(source).fileName() + QStringLiteral(".copia-XXXXXX"));
    Descriptor destino{::mkostemp(plantilla.data(), O_CLOEXEC)};
    if (destino.fd < 0) {
        throw falla(QStringLiteral("No se pudo crear la copia de la base de datos %1 en la carpeta temporal %2: %3.")
                        .arg(source, mostrada, base::MotivoSistema(errno)));
    }
    const QString ruta = QFile::decodeName(plantilla);
    // From here on a failure leaves no part of the copy behind.
    auto copia = std::make_shared<Snapshot>(source, ruta, std::move(propia));

    QByteArray bloque(1 << 20, Qt::Uninitialized);
    qint64 hecho = 0;
    for (;;) {
        const ssize_t leidos = ::read(origen.fd, bloque.data(), size_t(bloque.size()));
        if (leidos < 0 && errno == EINTR) { continue; }
        if (leidos < 0) {
            throw falla(QStringLiteral("No se pudo leer la base de datos %1 para copiarla: %2.").arg(source, base::MotivoSistema(errno)));
        }
        if (leidos == 0) { break; }
        if (!base::writeAll(destino.fd, bloque.constData(), leidos)) {
            // Saved at once, since later calls may overwrite errno.
            const int error = errno;
            if (base::FaltaLugar(error)) { throw falla(sinLugarText(source, mostrada, tamano)); }
            throw falla(QStringLiteral("No se pudo copiar la base de datos %1 a la carpeta temporal %2: %3.")
                            .arg(source, mostrada, base::MotivoSistema(error)));
        }
        hecho += leidos;
        if (place.progress && !place.progress(hecho, tamano)) {
            throw falla(QStringLiteral("Se detuvo la copia de la base de datos %1; no se abrió.").arg(source));
        }
    }
    // The byte count catches a file that grew or shrank while being read; the second state catches
    // rewrites of the same length and a WAL or journal that appeared. Returning here drops copia,
    // which deletes the file.
    if (hecho != tamano || !(estadoDe(source, origen.fd) == antes)) { return nullptr; }
    ::fchmod(destino.fd, S_IRUSR);
    const std::lock_guard<std::mutex> guarda(r.candado);
    // Listed only once complete and verified, so no other caller can be given a partial copy.
    r.copias.push_back(copia);
    return copia;
}

std::optional<QString> snapshotSource(const QString& path)
{
    Registro& r = registro();
    const std::lock_guard<std::mutex> guarda(r.candado);
    // Both paths are resolved through symbolic links, since the engine may report the copy under
    // another spelling than the one stored.
    const QString buscada = QFileInfo(path).canonicalFilePath();
    for (const std::weak_ptr<Snapshot>& c : r.copias) {
        if (std::shared_ptr<Snapshot> viva = c.lock(); viva && QFileInfo(viva->path()).canonicalFilePath() == buscada) { return viva->source(); }
    }
    return std::nullopt;
}

} // namespace ado::sqlitefile
