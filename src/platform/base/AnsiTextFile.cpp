#include "platform/base/AnsiTextFile.h"

#include <QFileInfo>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

constexpr qsizetype kFlushAt = 256 * 1024;

QString systemError(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

} // namespace

bool AnsiTextFile::open(const QString& path, Mode mode)
{
    close();
    m_path = path;
    m_newPath.clear();
    m_error.clear();
    m_buffer.clear();
    m_hash.reset();
    m_digest.clear();
    int fd = -1;
    struct stat existing {};
    const bool special = ::lstat(QFile::encodeName(path).constData(), &existing) == 0 && !S_ISREG(existing.st_mode)
        && !S_ISLNK(existing.st_mode) && !S_ISDIR(existing.st_mode);
    if (special) {
        // A device or a pipe named on purpose is written to, never replaced.
        fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_NOFOLLOW | O_CLOEXEC);
    } else if (mode == Mode::Truncate) {
        const QFileInfo target(path);
        QByteArray name = QFile::encodeName(target.absolutePath() + QStringLiteral("/.") + target.fileName() + QStringLiteral(".XXXXXX"));
        fd = ::mkostemp(name.data(), O_CLOEXEC);
        if (fd >= 0) { m_newPath = QFile::decodeName(name); }
    } else {
        fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
        struct stat st {};
        if (fd >= 0 && (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::geteuid())) {
            ::close(fd);
            m_error = QStringLiteral("No se pudo abrir el archivo %1: no es un archivo propio.").arg(path);
            return false;
        }
    }
    if (fd < 0) {
        m_error = QStringLiteral("No se pudo abrir el archivo %1: %2").arg(path, systemError(errno));
        return false;
    }
    const QIODevice::OpenMode flags = mode == Mode::Append ? QIODevice::WriteOnly | QIODevice::Append : QIODevice::WriteOnly;
    if (!m_file.open(fd, flags, QFileDevice::AutoCloseHandle)) {
        m_error = QStringLiteral("No se pudo abrir el archivo %1: %2").arg(path, m_file.errorString());
        ::close(fd);
        if (!m_newPath.isEmpty()) { ::unlink(QFile::encodeName(m_newPath).constData()); }
        m_newPath.clear();
        return false;
    }
    return true;
}

void AnsiTextFile::write(QStringView text)
{
    if (!ok() || !m_file.isOpen()) {
        if (ok()) { m_error = QStringLiteral("El archivo no está abierto."); }
        return;
    }
    Cp1252::encodeAppend(m_buffer, text, m_missing);
    if (m_buffer.size() >= kFlushAt) { flushBuffer(); }
}

void AnsiTextFile::writeLine(QStringView line)
{
    write(line);
    if (ok()) { m_buffer.append("\r\n", 2); }
}

void AnsiTextFile::keepDigest() { m_hash = std::make_unique<QCryptographicHash>(DigestAlgorithm); }

void AnsiTextFile::flushBuffer()
{
    if (m_buffer.isEmpty() || !ok()) { return; }
    if (m_hash) { m_hash->addData(m_buffer); }
    if (m_file.write(m_buffer) != m_buffer.size()) {
        m_error = QStringLiteral("No se pudo escribir el archivo %1: %2").arg(m_path, m_file.errorString());
    }
    m_buffer.resize(0);   // keeps the allocation for the next lines
}

bool AnsiTextFile::close()
{
    if (m_file.isOpen()) {
        flushBuffer();
        if (!m_file.flush() && ok()) {
            m_error = QStringLiteral("No se pudo escribir el archivo %1: %2").arg(m_path, m_file.errorString());
        }
        m_file.close();
    }
    if (!m_newPath.isEmpty()) {
        const QByteArray from = QFile::encodeName(m_newPath);
        // rename() replaces whatever has the name, a link included, and never writes through it.
        if (ok() && std::rename(from.constData(), QFile::encodeName(m_path).constData()) != 0) {
            m_error = QStringLiteral("No se pudo escribir el archivo %1: %2").arg(m_path, systemError(errno));
        }
        if (!ok()) { ::unlink(from.constData()); }
        m_newPath.clear();
    }
    m_buffer = QByteArray();
    if (m_hash) {
        if (ok()) { m_digest = m_hash->result(); }
        m_hash.reset();
    }
    return ok();
}
