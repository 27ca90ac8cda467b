#pragma once

// A private copy of a database file that can only be read as it is (nothing can
// be made beside it, so the engine cannot follow what its owner writes
// meanwhile): the file as it was at one moment, taken while nobody changed it,
// which nothing changes afterwards. Connections of the program that read the
// same file share one copy; it is removed when the last lets go.

#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace ado::sqlitefile {

class Snapshot {
public:
    Snapshot(QString source, QString path, std::shared_ptr<void> folder);
    ~Snapshot();
    Snapshot(const Snapshot&) = delete;
    Snapshot& operator=(const Snapshot&) = delete;

    const QString& source() const { return m_source; }
    const QString& path() const { return m_path; }

private:
    QString m_source;
    QString m_path;
    std::shared_ptr<void> m_folder;   // a folder made for the copy alone, removed after it
};

struct SnapshotPlace {
    // This run's own folder (asked only when a copy is made); unset: a folder
    // made for the copy in the system's temporary folder.
    std::function<QString()> folder;
    // Told how far a copy has gone (bytes copied, of total) while it is made;
    // false stops it.
    std::function<bool(qint64, qint64)> progress;
};

// The file's copy, shared with the connections that already read it; nothing
// when the file changed while it was copied (another program wrote it: try
// again). Throws RuntimeError, in words for the user, when it cannot be made
// (no room in the temporary folder, the copy stopped).
std::shared_ptr<Snapshot> takeSnapshot(const QString& file, const SnapshotPlace& place);

// The file a copy was taken of, for the texts that name the database.
std::optional<QString> snapshotSource(const QString& path);

} // namespace ado::sqlitefile
