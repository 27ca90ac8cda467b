#include "platform/base/AnsiTextFile.h"

namespace {
constexpr qsizetype kFlushAt = 256 * 1024;
}

bool AnsiTextFile::open(const QString& path, Mode mode)
{
    close();
    m_path = path;
    m_error.clear();
    m_buffer.clear();
    m_file.setFileName(path);
    QIODevice::OpenMode flags = QIODevice::WriteOnly;
    flags |= (mode == Mode::Append) ? QIODevice::Append : QIODevice::Truncate;
    if (!m_file.open(flags)) {
        m_error = QStringLiteral("No se pudo abrir el archivo %1: %2").arg(path, m_file.errorString());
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

void AnsiTextFile::flushBuffer()
{
    if (m_buffer.isEmpty() || !ok()) { return; }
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
    m_buffer = QByteArray();
    return ok();
}
