#pragma once

#include <QDateTime>
#include <QString>
#include <QVariant>

namespace startup {

// True when the path is a file that opens for reading (it is closed again at
// once, and never waited on); a folder, a pipe, a device, a missing file or an
// empty path give False. Never throws.
bool ExisteArchivo(const QString& ruta);
// The same after removing every double quote from the path.
bool ExisteArchivoSinComillas(const QString& ruta);
// Copies the file byte for byte, replacing the destination the way the program
// writes its files (base::CarpetaPrograma::Copiar: a link there is replaced, not
// written through); False when the source does not open or the copy fails. A
// destination that is the source itself is left as it is (True). Never throws.
bool CopiarArchivo(const QString& origen, const QString& destino);

// Default False (or Null): True only for "TRUE", "VERDADERO", "1", "SI", "S";
// default True: False only for "FALSE", "FALSO", "0", "NO", "N". Letter case is
// ignored, blanks are not.
bool TextoABooleano(const QString& texto, const QVariant& predeterminado);

// The field at position indice (1 = first) of the text split at separador
// (letter case ignored), the text and each field trimmed; empty when there is
// no such field.
QString ObtenerCampo(const QString& texto, long indice, const QString& separador);

// The amount text rounded half to even and written with the regional
// separators. decimales: -3 the text unchanged; -1 the setting CantidadDecimales;
// -2 none; 0 (given or from the setting) the regional currency digits. miles:
// thousands separators. Raises RuntimeError when the amount cannot be read as one.
QString FmtMoneda(const QString& importe, int decimales = -1, bool miles = false);

// "," when the regional settings write decimals with a comma, else ".".
QString SeparadorDecimal();

// The database server's date and time to the second; when the server does not
// answer, the setting FECHAOPERHASTA (with UtilizarFechaDia set and a date in
// it), else the computer's clock. Never throws.
QDateTime FechaServidor();

// Opens the file with the program the desktop associates with it.
void AbrirArchivo(const QString& ruta, bool mostrar);

// The temporary text file of the program, one at a time, driven by actions.
enum AccionArchivoTemporal : int { ArchivoCrear = 1, ArchivoEscribir = 2, ArchivoMostrar = 3, ArchivoBorrar = 4 };
// 1 create (in the run's own temporary folder, named after the time hhmmss with
// "_2", "_3"... when that name is taken, unless archivo names it; the extension
// gets its dot) and write the text when it is not blank; 2 write the text as one
// line; 3 close and open it with its program; 4 close and delete it. archivo
// receives the file's path. The file takes its name when it is closed (3, 4 or
// the next 1), written whole.
void ArchivoTemporal(int accion, const QString& texto, QString& extension, QString& archivo);

// An environment variable by name, in the name's letter case or in small or
// capital letters (the suite's names were never case-sensitive); empty when unset.
QString VariableEntorno(const QString& nombre);

} // namespace startup
