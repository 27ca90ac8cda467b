#pragma once

#include <QHash>
#include <QString>

namespace sending {

// The job of an unattended FTP run. Inside the program the job travels in
// this typed form; the parameter text ("KEY=value;" items) is read into it.
struct ParametrosFtp {
    QString Download;     // "SI" download, "NO" upload, "BORRAR" delete
    QString Server;
    QString Usuario;
    QString Password;
    QString Puerto;       // "21" when blank
    QString Archivo;      // a file name, "TODOS", or the list file "ComandosI.txt"
    QString DirWeb;       // remote folder, "/"-separated
    QString DirDestino;   // local folder
    QString Proxy;
    QString ProxyPass;
};

// The parameter text: items of a key, "=", the value and ";". A key is the
// whole text before an item's first "=", blanks around it dropped, letter case
// ignored; the first item of a key counts; a key without an item reads empty.
// A value holds no ";" (and may hold "=" or any key's name).
class LectorParametrosFtp {
public:
    explicit LectorParametrosFtp(const QString& texto);
    // The key's value; raises RuntimeError when the key's item lacks its final ";".
    QString Valor(const QString& clave) const;

private:
    QHash<QString, QString> m_valores;
    QString m_sinCerrar;   // key of a last item without ";"
};

// Runs one FTP job without user interaction (see the overload below); a blank
// text opens the interactive FTP window instead and clears FtpAutomatico.
// HayError is set true on entry and cleared only by a list-file upload in which
// a listed file went up.
void EjecutarFTP(const QString& ParametrosFTP, bool& HayError);

// Connects (once more to the deployment's fallback server when the given one
// fails, which then serves the rest of the run), creates and enters DirWeb
// (nothing is transferred when that fails), then by Archivo and Download:
// downloads every file of the remote folder ("TODOS", "SI"), uploads every
// file of DirDestino ("TODOS"), uploads each file named by a line of the list
// file in the program folder ("ComandosI.txt"), or downloads, uploads or
// deletes one file, showing its progress in the notification window. A failed
// upload of the all-files and list modes is retried once after reconnecting.
// Names from listings and list lines must be bare names (no folder, "." or
// ".."); others count as failed files. A run asked for while one is under way
// does nothing.
void EjecutarFTP(const ParametrosFtp& Parametros, bool& HayError);

} // namespace sending
