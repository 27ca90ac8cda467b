/*
 * Holds listing entries in a list, with a hash from case-folded name to list position beside it.
 * Both ways of adding end in AddListado, and Clear empties both structures together. Stored
 * positions stay right because entries are only appended or all removed, so removing or sorting
 * single entries would require rebuilding the hash.
 */
#include "sending/cDirList.h"

#include "platform/base/VbError.h"

namespace sending {

cDirItem cDirList::Entrada(std::uint32_t lAttrib, const QDateTime& dtCreationTime, const QDateTime& dtLastAccessTime,
                           const QDateTime& dtLastWriteTime, qint64 lFileSize, const QString& sFilename)
{
    // The bits are tested independently: 0x21 sets both ReadOnly and Archive.
    cDirItem e;
    e.ReadOnly = (lAttrib & 0x1) != 0;
    e.Hidden = (lAttrib & 0x2) != 0;
    e.System = (lAttrib & 0x4) != 0;
    e.Directory = (lAttrib & 0x10) != 0;
    e.Archive = (lAttrib & 0x20) != 0;
    e.Normal = (lAttrib & 0x80) != 0;
    e.Temporary = (lAttrib & 0x100) != 0;
    e.Compressed = (lAttrib & 0x800) != 0;
    e.Offline = (lAttrib & 0x1000) != 0;
    e.CreationTime = dtCreationTime;
    e.LastAccessTime = dtLastAccessTime;
    e.LastWriteTime = dtLastWriteTime;
    e.FileSize = lFileSize;
    e.Filename = sFilename;
    return e;
}

void cDirList::Add(std::uint32_t lAttrib, const QDateTime& dtCreationTime, const QDateTime& dtLastAccessTime,
                   const QDateTime& dtLastWriteTime, qint64 lFileSize, const QString& sFilename)
{
    // Tested before anything is stored, so a refused entry leaves the list unchanged.
    if (m_claves.contains(sFilename.toCaseFolded())) {
        throw base::RuntimeError(457, QStringLiteral("Esta clave ya está asociada con un elemento de esta colección"));
    }
    AddListado(lAttrib, dtCreationTime, dtLastAccessTime, dtLastWriteTime, lFileSize, sFilename);
}

void cDirList::AddListado(std::uint32_t lAttrib, const QDateTime& dtCreationTime, const QDateTime& dtLastAccessTime,
                          const QDateTime& dtLastWriteTime, qint64 lFileSize, const QString& sFilename)
{
    const QString clave = sFilename.toCaseFolded();
    // With "A.txt" and then "a.txt", the key stays at position 0; the second is reached as Item(2)
    // or by iterating.
    if (!m_claves.contains(clave)) { m_claves.insert(clave, m_items.size()); }
    m_items.append(Entrada(lAttrib, dtCreationTime, dtLastAccessTime, dtLastWriteTime, lFileSize, sFilename));
}

void cDirList::Clear()
{
    m_items.clear();
    m_claves.clear();
}

const cDirItem& cDirList::Item(int Index) const
{
    // Item(1) is the first entry; 0 and Count() + 1 both throw. The returned reference points into
    // m_items, so do not keep it across an addition or Clear.
    if (Index < 1 || Index > m_items.size()) { throw base::RuntimeError(9, QStringLiteral("El subíndice está fuera del intervalo")); }
    return m_items[Index - 1];
}

const cDirItem& cDirList::Item(const QString& Index) const
{
    const auto it = m_claves.constFind(Index.toCaseFolded());
    if (it == m_claves.constEnd()) {
        throw base::RuntimeError(5, QStringLiteral("Llamada a procedimiento o argumento no válido"));
    }
    return m_items[*it];
}

} // namespace sending
