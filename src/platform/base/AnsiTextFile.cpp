#include "platform/base/AnsiTextFile.h"

#include "platform/base/ArchivosPropios.h"
#include "platform/base/Bloqueo.h"
#include "platform/base/FallaEscritura.h"

#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

namespace base {

namespace {

constexpr qsizetype kFlushAt = 256 * 1024;

// An open that never waits (a pipe without a reader fails at once), then
// blocking again for the writes.
int openNow(const QString& path, int flags, mode_t mode = 0)
{
    const int fd = ::open(QFile::encodeName(path).constData(), flags | O_NONBLOCK | O_CLOEXEC, mode);
    if (fd >= 0) { ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK); }
    return fd;
}

} // namespace

void SyncFolder(const QString& folder)
{
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) { return; }
    ::fsync(fd);
    ::close(fd);
}

bool AnsiTextFile::open(const QString& path, Mode mode)
{
    close();
    m_path = path;
    m_newPath.clear();
    m_error.clear();
    m_buffer.clear();
    m_hash.reset();
    m_digest.clear();
    m_replacing = false;
    m_appending = false;
    m_appendStart = -1;
    int fd = -1;
    struct stat existing {};
    const bool exists = ::lstat(QFile::encodeName(path).constData(), &existing) == 0;
    const bool special = exists && !S_ISREG(existing.st_mode) && !S_ISLNK(existing.st_mode) && !S_ISDIR(existing.st_mode);
    if (special && mode == Mode::Truncate) {
        // A device or a pipe named on purpose is written to, never replaced.
        fd = openNow(path, O_WRONLY | O_NOFOLLOW);
    } else if (mode == Mode::Truncate) {
        const QFileInfo target(path);
        QByteArray name = QFile::encodeName(target.absolutePath() + QStringLiteral("/.") + target.fileName() + QStringLiteral(".XXXXXX"));
        fd = ::mkostemp(name.data(), O_CLOEXEC);
        if (fd >= 0) { m_newPath = QFile::decodeName(name); }
        m_replacing = exists && S_ISREG(existing.st_mode);
    } else {
        if (special) {
            m_error = QStringLiteral("No se pudo abrir el archivo %1: %2.").arg(path, NoEsArchivoPropio(path, existing).value_or(QString()));
            return false;
        }
        fd = openNow(path, O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW, 0600);
        struct stat st {};
        if (fd >= 0 && ::fstat(fd, &st) == 0) {
            if (const std::optional<QString> ajeno = NoEsArchivoPropio(path, st)) {
                ::close(fd);
                m_error = QStringLiteral("No se pudo abrir el archivo %1: %2.").arg(path, *ajeno);
                return false;
            }
            if ((st.st_mode & 077) != 0) { ::fchmod(fd, st.st_mode & 0700); }
        }
        if (fd < 0 && errno == ELOOP) {
            m_error = QStringLiteral("No se pudo abrir el archivo %1: %2.").arg(path, NoEsArchivoPropio(path, existing).value_or(QString()));
            return false;
        }
    }
    if (fd < 0) {
        const int error = errno;
        m_error = FaltaLugar(error) ? TextoFallaEscritura(path, error)
                                    : QStringLiteral("No se pudo abrir el archivo %1: %2").arg(path, MotivoSistema(error));
        return false;
    }
    m_fd = fd;
    m_appending = mode == Mode::Append;
    return true;
}

bool AnsiTextFile::writable()
{
    if (ok() && m_fd < 0) { m_error = QStringLiteral("El archivo no está abierto."); }
    return ok();
}

void AnsiTextFile::write(QStringView text)
{
    if (!writable()) { return; }
    if (m_encoding == Encoding::Utf8) {
        m_buffer.append(text.toUtf8());
    } else {
        base::Cp1252::encodeAppend(m_buffer, text, m_missing);
    }
    if (m_buffer.size() >= kFlushAt) { flushBuffer(); }
}

void AnsiTextFile::writeBytes(QByteArrayView bytes)
{
    if (!writable()) { return; }
    m_buffer.append(bytes);
    if (m_buffer.size() >= kFlushAt) { flushBuffer(); }
}

void AnsiTextFile::writeLine(QStringView line)
{
    write(line);
    if (ok()) { m_buffer.append("\r\n", 2); }
}

void AnsiTextFile::keepDigest() { m_hash = std::make_unique<QCryptographicHash>(DigestAlgorithm); }

void AnsiTextFile::failWrite(int error)
{
    m_error = TextoFallaEscritura(m_path, error);
    // A file written whole takes the name only once complete; an append that failed is taken back.
    if (m_replacing) { m_error += QStringLiteral(" El archivo anterior queda como estaba."); }
    if (m_appending) { m_error += QStringLiteral(" El archivo queda como estaba."); }
}

void AnsiTextFile::takeBackAppend()
{
    if (::ftruncate(m_fd, m_appendStart) == 0) {
        if (m_durable) { ::fsync(m_fd); }
        return;
    }
    // Not taken back (a device or a pipe): the message does not say the file is as it was.
    m_appending = false;
}

bool AnsiTextFile::append()
{
    // Every appender of the program holds the file's lock from its look at the
    // end to its close, so the end it takes back to is its own.
    if (m_appendStart < 0) {
        const Bloqueo bloqueo = TomarBloqueo(m_fd);
        if (bloqueo == Bloqueo::Ocupado || bloqueo == Bloqueo::Fin) {
            m_error = TextoSinBloqueo(bloqueo, m_path, m_path);
            return false;
        }
        struct stat st {};
        if (::fstat(m_fd, &st) != 0) {
            failWrite(errno);
            return false;
        }
        m_appendStart = st.st_size;
    }
    if (writeAll(m_fd, m_buffer.constData(), m_buffer.size())) { return true; }
    const int error = errno;
    // A part written (a full disk, a size limit) leaves no half line for the next append to follow.
    takeBackAppend();
    failWrite(error);
    return false;
}

void AnsiTextFile::flushBuffer()
{
    if (m_buffer.isEmpty() || !ok()) { return; }
    if (m_hash) { m_hash->addData(m_buffer); }
    if (m_appending) {
        append();
    } else if (!writeAll(m_fd, m_buffer.constData(), m_buffer.size())) {
        failWrite(errno);
    }
    m_buffer.resize(0);   // keeps the allocation for the next lines
}

bool AnsiTextFile::close()
{
    if (m_fd >= 0) {
        flushBuffer();
        if (m_durable && ok() && ::fsync(m_fd) != 0 && errno != EINVAL) {
            const int error = errno;
            if (m_appending && m_appendStart >= 0) { takeBackAppend(); }
            failWrite(error);
        }
        m_appending = false;   // what was appended is in: a failure from here on takes nothing back
        m_appendStart = -1;
        if (::close(m_fd) != 0 && ok()) { failWrite(errno); }
        m_fd = -1;
    }
    if (!m_newPath.isEmpty()) {
        const QByteArray from = QFile::encodeName(m_newPath);
        // rename() replaces whatever has the name, a link included, and never writes through it.
        if (ok() && std::rename(from.constData(), QFile::encodeName(m_path).constData()) != 0) {
            const int error = errno;
            m_error = QStringLiteral("No se pudo escribir el archivo %1: %2").arg(m_path, MotivoSistema(error));
        }
        if (!ok()) { ::unlink(from.constData()); }
        if (ok() && m_durable) { SyncFolder(QFileInfo(m_path).absolutePath()); }
        m_newPath.clear();
    }
    m_buffer = QByteArray();
    if (m_hash) {
        if (ok()) { m_digest = m_hash->result(); }
        m_hash.reset();
    }
    return ok();
}

void AnsiTextFile::discard()
{
    if (ok()) { m_error = QStringLiteral("No se terminó de escribir el archivo %1.").arg(m_path); }
    close();
}

} // namespace base
