#pragma once

#include <QDateTime>
#include <QString>
#include <QVariant>

#include <optional>

namespace sending {

// The name under which uploadAdjuntoWeb puts a file on the web file area:
// NombreArchivo ("DOCUMENTO_TMP" when empty), "_", the year, month, day, hour,
// minute and second of fecha without leading zeros, "." and ext without dots;
// with MantenerNombre, NombreArchivo "." ext.
QString NombreSubida(const QString& NombreArchivo, const QString& ext, bool MantenerNombre, const QDateTime& fecha);

// Whether an attachment may be opened with the desktop's program for it: an
// existing regular file that is neither executable nor a script or
// program by its extension.
bool EsDocumentoAbrible(const QString& ruta);

// The files of sending, without widgets: the upload of an attachment to the web
// file area for a link, the list file of the upload and the opening of
// attachments. One upload at a time. UI thread only.
class ServicioAdjuntos {
public:
    // Uploads a copy of the file under its upload name (NombreSubida; NombreArchivo
    // and ext come back as used) and returns the link to it: empty when the
    // upload failed or is not configured (the user is told why), nullopt when
    // another upload is going (nothing done).
    std::optional<QString> SubirAdjuntoWeb(const QString& archivoOriginal, QString& NombreArchivo, QString& ext, bool MantenerNombre);
    // The files of an attachment list ("first;second") uploaded for a link: the
    // second under its own name, then the first under the date. Returns the
    // link of the last upload made; empty when none was made or it failed.
    QString SubirComoEnlace(const QString& adjuntos);
    // Writes dato as a line of the file (appended unless NoAgrega), whole or not at
    // all; false when it was not written (the user has been told why).
    bool crearArchivo(const QString& Ruta, const QString& dato, bool NoAgrega);
    // Opens each document of a ";" list with the desktop's program; a program
    // or script among them is refused with a message.
    void AbrirAdjunto(const QString& QueArchivo, const QVariant& MostrarVentana);

private:
    bool m_subiendo = false;
};

} // namespace sending
