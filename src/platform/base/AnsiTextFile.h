#pragma once

#include "platform/base/Cp1252.h"

#include <QByteArray>
#include <QCryptographicHash>
#include <QString>

#include <memory>

namespace base {

// A text file written line by line with CR LF line ends: in Windows-1252, the
// form of the pages and style sheets the suite reads, or in UTF-8 for what
// only people read on this system (the error log). The first failure is kept
// and every later write is skipped, so a caller reports it once; a full disk
// is told as such, with the folder, and a file written whole says that the
// previous one stays as it was.
//
// Nothing is ever written through a link or into a file of another user that
// was put where the file goes: a file written whole (Truncate) is written as a
// new private file beside it and renamed over the name when it is closed
// without a failure, so readers see the old file or the whole new one and a
// link in its place is replaced, never followed; a file appended to (Append)
// is opened only when it is a plain file of this user with no other name,
// created private when missing and made private when it is not; what is
// appended goes in whole or not at all (a write that fails part way is taken
// back, under a lock on the file that every appender of the program takes from
// its first write to its close, waited on a few seconds at most, so what
// another appends meanwhile stays). A device or a pipe given as the path is
// written to as it is (a file written whole), never appended to; a pipe
// without a reader fails at once instead of waiting for one.
// Flushes a folder's entries (a name just renamed in it) to the disk.
void SyncFolder(const QString& folder);

class AnsiTextFile {
public:
    enum class Mode { Truncate, Append };
    enum class Encoding { Windows1252, Utf8 };

    AnsiTextFile() = default;
    explicit AnsiTextFile(const QString& path, Mode mode = Mode::Truncate) { open(path, mode); }
    ~AnsiTextFile() { close(); }
    AnsiTextFile(const AnsiTextFile&) = delete;
    AnsiTextFile& operator=(const AnsiTextFile&) = delete;

    bool open(const QString& path, Mode mode = Mode::Truncate);
    void writeLine(QStringView line);
    void write(QStringView text);              // no line end
    void writeBytes(QByteArrayView bytes);     // as they are, for a file that is not text
    // Flushes and, for a file written whole, puts it in place; false when
    // anything failed (the file under the name is then left as it was).
    bool close();
    // Closes without putting a file written whole in place: the name keeps what it held.
    void discard();

    // How characters the code page lacks are written (default '?').
    void setMissing(base::Cp1252::Missing missing) { m_missing = missing; }
    // Windows-1252 unless told otherwise; set before the first write.
    void setEncoding(Encoding encoding) { m_encoding = encoding; }
    // The file reaches the disk before close() returns, and a file written whole
    // takes its name on the disk too (its folder is flushed after the rename): a
    // power cut leaves the old file or the new one.
    void setDurable(bool durable) { m_durable = durable; }

    // Keeps a digest (DigestAlgorithm) of the bytes as they are written, for a
    // caller that records what it wrote without reading the file back. Call it
    // after open(); digest() gives it once close() succeeded, else nothing.
    static constexpr QCryptographicHash::Algorithm DigestAlgorithm = QCryptographicHash::Blake2b_256;
    void keepDigest();
    QByteArray digest() const { return m_digest; }

    bool ok() const { return m_error.isEmpty(); }
    const QString& errorString() const { return m_error; }
    const QString& path() const { return m_path; }

private:
    bool writable();
    void flushBuffer();
    bool append();
    void takeBackAppend();
    void failWrite(int error);

    int m_fd = -1;
    QByteArray m_buffer;
    QString m_path;
    QString m_newPath;    // the new file until it is renamed over m_path
    QString m_error;
    bool m_replacing = false;   // a file written whole over one that was there
    bool m_appending = false;
    qint64 m_appendStart = -1;   // the file's end before this append, once its lock is held
    bool m_durable = false;
    base::Cp1252::Missing m_missing = base::Cp1252::Missing::Question;
    Encoding m_encoding = Encoding::Windows1252;
    std::unique_ptr<QCryptographicHash> m_hash;
    QByteArray m_digest;
};

} // namespace base
