#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

namespace lookups {

// One record of the lookup definitions file "consultas.qmx": fixed-length
// fields, blank-filled Windows-1252 text, 1202 bytes in all.
struct RegConsulta {
    QString Nombre;       // display name of the lookup (100)
    QString Vista;        // view or table it lists, the record's key (100)
    QString Campos;       // field list "|A|B|C|" (500)
    QString Condicion;    // extra condition for the WHERE clause, without the keyword (500)
    QString FinLinea;     // CR LF (2)
};

namespace formato_qmx {
constexpr int LargoNombre = 100;
constexpr int LargoVista = 100;
constexpr int LargoCampos = 500;
constexpr int LargoCondicion = 500;
constexpr int LargoFinLinea = 2;
constexpr qint64 LargoRegistro = LargoNombre + LargoVista + LargoCampos + LargoCondicion + LargoFinLinea;
} // namespace formato_qmx

// The record as it is stored: each field cut or blank-filled to its width.
QByteArray RegistroEnBytes(const RegConsulta& registro);
// A stored record; a short one (the end of a damaged file) reads as if the missing
// bytes were zeros, as a slot never written does.
RegConsulta RegistroDeBytes(const QByteArray& bytes);
// A field of a stored record as the routines compare it: without the characters
// of code 0 and 255, trimmed.
QString LimpiarCampoConsulta(const QString& campo);

// Appends a record after the last whole record of the file (created when missing).
// Throws RuntimeError when the file cannot be opened or written.
void AgregarRegConsulta(const QString& archivo, RegConsulta registro);
// Every record of the file in order (a missing file has none). Throws RuntimeError
// when an existing file cannot be read.
QList<RegConsulta> LeerRegConsultas(const QString& archivo);
// The first record whose cleaned view equals vista trimmed, letter case ignored.
std::optional<RegConsulta> BuscarRegConsulta(const QString& archivo, const QString& vista);

// The file of that name in the folder, matched without regard to letter case (the
// suite's file names never were case-sensitive); carpeta + nombre when none exists.
QString ArchivoEnCarpeta(const QString& carpeta, const QString& nombre);
// The definitions file the lookups use (Consultas().ArchivoConsultas()), matched
// the same way in its folder: the user's own, else the installation's.
QString ArchivoDefiniciones();

// Installed, the user's definitions file holds only what the user added or
// changed, and the installation's holds the rest: the definitions in use are the
// records of the user's file followed by those of the installation's, and the
// first record of a view is its definition. So the definitions a new version
// ships reach every user who did not change them.
QList<RegConsulta> DefinicionesEnUso();
// The definition in use of the view (as BuscarRegConsulta finds it).
std::optional<RegConsulta> BuscarDefinicion(const QString& vista);
// Takes out of the user's definitions file the records that are the same, byte
// for byte, as one the installation ships (its file, or a default every earlier
// version shipped): earlier versions copied the installation's file there at the
// first start. A record is kept when the file holds another of its view (the
// first one decides). A file left without records is removed.
void QuitarDefinicionesDeLaInstalacion(const QString& archivo);

// Writes the eleven default definitions to the definitions file. Errors reach the caller.
void CrearConsultasPredeterminadas();
void CrearConsultasPredeterminadas(const QString& archivo);

// Appends the definition of a cattle-lot view ("v_mv_tropa" or "V_MV_TROPA_STOCK",
// letter case ignored) and stores its column widths; any other view does nothing.
// A failure leaves the routine without a message.
void CrearConsultasTropa(const QString& Vista);

// Makes the line of Vista in "CONSULTASLEN.QMX" hold Anchos, moving it to the end.
// The file is rewritten through "CONSULTASLEN.AUX" and replaced only when that copy
// was written whole. Reports nothing.
void GrabarAnchosConsulta(const QString& Vista, const QString& Anchos);
// The pairs (view, widths) of "CONSULTASLEN.QMX" in file order.
QList<std::pair<QString, QString>> LeerAnchosConsulta();

// The SQL column list of the view's definition in Campos and its first column in
// CampoDescripcion; "STK_MA_ARTICULOS" without its own record takes the columns of
// "V_MA_ARTICULOS" followed by its stock columns. Without a definition Campos keeps
// what the caller passed ("*" when blank) and CampoDescripcion is empty.
void CamposConsultaArticulos(const QString& Vista, QString& Campos, QString& CampoDescripcion);

} // namespace lookups
