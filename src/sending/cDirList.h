#pragma once

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>

#include <cstdint>

namespace sending {

// One remote entry of an FTP listing: the bits of its attribute word and its
// dates (local time), size and name.
struct cDirItem {
    bool ReadOnly = false;     // 0x1
    bool Hidden = false;       // 0x2
    bool System = false;       // 0x4
    bool Directory = false;    // 0x10
    bool Archive = false;      // 0x20
    bool Normal = false;       // 0x80
    bool Temporary = false;    // 0x100
    bool Compressed = false;   // 0x800
    bool Offline = false;      // 0x1000
    QDateTime CreationTime;
    QDateTime LastAccessTime;
    QDateTime LastWriteTime;
    qint64 FileSize = 0;
    QString Filename;
};

// The entries of a listing in the order they were added, each keyed by its
// name without regard to letter case.
class cDirList {
public:
    // Adds an entry under the key sFilename; a key already present raises
    // RuntimeError 457.
    void Add(std::uint32_t lAttrib, const QDateTime& dtCreationTime, const QDateTime& dtLastAccessTime,
             const QDateTime& dtLastWriteTime, qint64 lFileSize, const QString& sFilename);
    // The same, keeping an entry whose key is taken (a server that tells names
    // apart by letter case): it is listed, and the key finds the first one.
    void AddListado(std::uint32_t lAttrib, const QDateTime& dtCreationTime, const QDateTime& dtLastAccessTime,
                    const QDateTime& dtLastWriteTime, qint64 lFileSize, const QString& sFilename);
    void Clear();
    // By 1-based position or by key; one that names no entry raises RuntimeError 9 or 5.
    const cDirItem& Item(int Index) const;
    const cDirItem& Item(const QString& Index) const;
    int Count() const { return static_cast<int>(m_items.size()); }

    // Walking the entries in order.
    QList<cDirItem>::const_iterator begin() const { return m_items.cbegin(); }
    QList<cDirItem>::const_iterator end() const { return m_items.cend(); }

    static cDirItem Entrada(std::uint32_t lAttrib, const QDateTime& dtCreationTime, const QDateTime& dtLastAccessTime,
                            const QDateTime& dtLastWriteTime, qint64 lFileSize, const QString& sFilename);

private:
    QList<cDirItem> m_items;
    QHash<QString, qsizetype> m_claves;   // folded key -> position
};

} // namespace sending
