#pragma once

#include "platform/base/Cp1252.h"

#include <QFile>
#include <QString>

// A text file written line by line in Windows-1252 with CR LF line ends, the
// form of the pages, style sheets and logs the suite reads. The first failure
// is kept and every later write is skipped, so a caller reports it once.
class AnsiTextFile {
public:
    enum class Mode { Truncate, Append };

    AnsiTextFile() = default;
    explicit AnsiTextFile(const QString& path, Mode mode = Mode::Truncate) { open(path, mode); }
    ~AnsiTextFile() { close(); }
    AnsiTextFile(const AnsiTextFile&) = delete;
    AnsiTextFile& operator=(const AnsiTextFile&) = delete;

    bool open(const QString& path, Mode mode = Mode::Truncate);
    void writeLine(QStringView line);
    void write(QStringView text);              // no line end
    bool close();                               // flushes; false when anything failed

    // How characters the code page lacks are written (default '?').
    void setMissing(Cp1252::Missing missing) { m_missing = missing; }

    bool ok() const { return m_error.isEmpty(); }
    const QString& errorString() const { return m_error; }
    const QString& path() const { return m_path; }

private:
    void flushBuffer();

    QFile m_file;
    QByteArray m_buffer;
    QString m_path;
    QString m_error;
    Cp1252::Missing m_missing = Cp1252::Missing::Question;
};
