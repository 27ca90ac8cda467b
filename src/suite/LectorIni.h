#pragma once

#include <QString>

namespace suite {

// Reads keys of Windows INI files: "[Section]" headers, "key=value" lines, ';'
// comments; section and key names compared without regard to letter case, blanks
// around names and values trimmed, one pair of matching quotes around a value
// removed; the first matching section and key win. Files are Windows-1252 text
// (UTF-8 when they start with its byte-order mark). UI thread only.
class LectorIni {
public:
    LectorIni();

    // The key's value, or the default when the file, the section or the key is
    // missing. A file given by bare name is looked up in the program folder (the
    // user's, then the installation's), its name compared without regard to letter
    // case; a name with a folder is looked up in that folder the same way.
    QString LeerClave(const QString& archivo, const QString& seccion, const QString& clave,
                      const QString& predeterminado = {}) const;

    // The folder of bare names: the program's folder unless set (tests set it).
    QString CarpetaPrograma() const;
    void setCarpetaPrograma(const QString& carpeta) { m_carpeta = carpeta; }

    // The path of the file a name stands for, or empty when there is none.
    QString UbicarArchivo(const QString& archivo) const;

private:
    QString m_carpeta;
};

} // namespace suite
