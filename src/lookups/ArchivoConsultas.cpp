/*
 * Keeps the lookup definitions, a file of fixed-length records, and the column widths, a text file
 * of quoted pairs, and turns a definition into a select list. Records pass through RegistroEnBytes
 * and RegistroDeBytes, and base::CarpetaPrograma does the reading and changing of both files. A
 * search by view goes through the files in the order BuscarEnAmbas gives them and takes the first
 * match, so the order of files and records decides which definition is used. Failures to read or
 * append definitions are thrown, while those of the widths are logged or shown to the user.
 */
#include "lookups/ArchivoConsultas.h"

#include "lookups/LookupsLog.h"
#include "platform/base/CarpetaPrograma.h"
#include "platform/base/Cp1252.h"
#include "platform/base/Vb.h"
#include "platform/base/VbError.h"
#include "startup/InformeErrores.h"
#include "startup/Sesion.h"
#include "suite/Instancias.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>


namespace lookups {

namespace {

using namespace formato_qmx;

const QString kArchivoAnchos = QStringLiteral("CONSULTASLEN.QMX");
const QString kArchivoAnchosAux = QStringLiteral("CONSULTASLEN.AUX");

// Cuts or fills to exactly largo bytes; Cp1252 has one byte per character, so a cut never splits
// one. "CLIENTES" in a field of 10 gets two blanks.
QByteArray campoFijo(const QString& texto, int largo)
{
    QByteArray b = base::Cp1252::encode(texto).left(largo);
    if (b.size() < largo) { b.append(QByteArray(largo - b.size(), ' ')); }
    return b;
}

bool igualSinMayusculas(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

// Ends in a slash, so a file name can be appended directly.
QString carpetaPrograma() { return suite::Utilidades().RutaConBarra(startup::CarpetaDelPrograma()); }

// The field list in campos has a '|' before, between and after its names; listaDeCampos takes the
// first name as the description column.
struct Definicion {
    const char* nombre;
    const char* vista;
    const char* campos;
};

// The default definitions, in the order they are written. The view of TAREAS carries
// two trailing blanks and its field list one; the blank fill swallows them. Every
// version so far shipped these as the installation's file, which earlier versions
// copied into the user's folder: QuitarDefinicionesDeLaInstalacion knows such
// copies by these records, so a default changed here must leave it its old record.
const Definicion kPredeterminadas[] = {
    {"ARTICULOS", "V_MA_ARTICULOS", "|DESCRIPCION|IDARTICULO|"},
    {"CLIENTES", "VT_CLIENTES", "|RAZON_SOCIAL|CODIGO|CONTACTO|"},
    {"PROVEEDORES", "VT_PROVEEDORES", "|RAZON_SOCIAL|CODIGO|"},
    {"CONTACTOS", "MA_CONTACTOS", "|Nombre_y_Apellido|Domicilio|Localidad|Telefono|"},
    {"VENDEDORES", "V_TA_VENDEDORES", "|NOMBRE|IDVENDEDOR|"},
    {"TECNICOS", "V_TA_TECNICOS", "|NOMBRE|IDTECNICO|"},
    {"MANTENIMIENTOS", "V_MA_MANTENIMIENTOS", "|DESCRIPCION|CODIGO|"},
    {"CUENTAS", "MA_CUENTAS", "|DESCRIPCION|CODIGO|"},
    {"TAREAS", "V_TA_Tareas  ", "|Descripcion|IdTarea| "},
    {"UnidadNegocio", "V_TA_UnidadNegocio", "|Descripcion|Codigo|"},
    {"DEPOSITO", "V_TA_DEPOSITO", "|Descripcion|IdDeposito|"},
};

// anchos holds one number per field of campos, in the same order: seven for TROPA, nine for
// TROPA_STOCK. A field added to one list needs its number in the other.
struct DefinicionTropa {
    const char* vista;
    const char* nombre;
    const char* campos;
    const char* anchos;
};

const DefinicionTropa kTropas[] = {
    {"v_mv_tropa", "TROPA", "|FechaDte|Dte|IdTropa|Patente|Chofer|NroGuia|CuitVendedor|",
     "1529.188|1575.081|1139.384|1304.258|3058.377|2908.234|1933.724|"},
    {"V_MV_TROPA_STOCK", "TROPA_STOCK", "|idTropa|categoria|secuencia|lado|kg|comprador|fecha|idPlanilla|id|",
     "1354.115|1079.327|1004.539|659.4944|1603.976|1575.081|1679.898|419.8328|419.8328|"},
};

// Appends the records after the last whole one, with what the file holds up to
// there, while no other copy of the program writes in its folder.
void agregar(const QString& archivo, const QList<RegConsulta>& registros)
{
    // Each record is copied so that its line end can be set here; callers may leave FinLinea
    // empty.
    QByteArray agregados;
    for (RegConsulta r : registros) {
        r.FinLinea = QStringLiteral("\r\n");
        agregados += RegistroEnBytes(r);
    }
    QString error;
    // Readers find records by multiples of LargoRegistro, so a partial record left in the middle
    // would shift each one after it. The integer division drops that tail: a file of two and a
    // half records keeps two, and the new ones follow them.
    const bool escrito = base::CarpetaPrograma::Modificar(
        archivo,
        [&agregados](const QByteArray& presente) { return presente.left(presente.size() / LargoRegistro * LargoRegistro) + agregados; },
        &error);
    if (!escrito) {
        // The error number tells a missing folder from a file that could not be written.
        const bool carpeta = QFileInfo(archivo).dir().exists();
        throw base::RuntimeError(carpeta ? base::ErrNumber::FileAccess : base::ErrNumber::PathNotFound, error, QStringLiteral("Consultas"));
    }
}

// Reads "CONSULTASLEN.QMX" the way sequential input reads quoted fields: a quoted
// field runs to the next double quote, an unquoted one to the next comma or line
// end; commas and line ends separate fields; blank lines are skipped.
QStringList camposSecuenciales(const QString& texto)
{
    QStringList campos;
    qsizetype i = 0;
    const qsizetype n = texto.size();
    auto finDeLinea = [&](qsizetype p) { return texto.at(p) == QLatin1Char('\r') || texto.at(p) == QLatin1Char('\n'); };
    while (i < n) {
        // Blank lines vanish here, but an empty place between commas counts: "a,,b" gives three
        // fields, the second empty.
        while (i < n && (texto.at(i) == QLatin1Char(' ') || finDeLinea(i))) { ++i; }
        if (i >= n) { break; }
        QString campo;
        if (texto.at(i) == QLatin1Char('"')) {
            const qsizetype cierre = texto.indexOf(QLatin1Char('"'), i + 1);
            // Without a closing quote the field takes the rest of the text.
            campo = texto.mid(i + 1, (cierre < 0 ? n : cierre) - i - 1);
            i = cierre < 0 ? n : cierre + 1;
            // What stands between the closing quote and the next comma or line end is dropped.
            while (i < n && texto.at(i) != QLatin1Char(',') && !finDeLinea(i)) { ++i; }
        } else {
            const qsizetype inicio = i;
            while (i < n && texto.at(i) != QLatin1Char(',') && !finDeLinea(i)) { ++i; }
            campo = texto.mid(inicio, i - inicio).trimmed();
        }
        if (i < n && texto.at(i) == QLatin1Char(',')) { ++i; }
        campos << campo;
    }
    return campos;
}

QByteArray lineaAnchos(const QString& vista, const QString& anchos)
{
    // Neither text may hold a double quote: nothing doubles it here, and camposSecuenciales ends a
    // field at the first one it meets.
    return base::Cp1252::encode(QLatin1Char('"') + vista + QStringLiteral("\",\"") + anchos + QStringLiteral("\"\r\n"));
}

// Builds the column list from the field list of a record (see CamposConsultaArticulos).
void listaDeCampos(const QString& Vista, const QString& camposRegistro, QString& Campos, QString& CampoDescripcion)
{
    // For the two article views each name gets its view in front: "|DESCRIPCION|IDARTICULO|" of
    // V_MA_ARTICULOS becomes "V_MA_ARTICULOS.DESCRIPCION,V_MA_ARTICULOS.IDARTICULO". Other views
    // get bare names, so "|RAZON_SOCIAL|CODIGO|" becomes "RAZON_SOCIAL,CODIGO".
    suite::FuncionesComunes& u = suite::Utilidades();
    Campos = camposRegistro;
    const QString vista = base::Trim(Vista);
    QString prefijo;
    if (igualSinMayusculas(vista, QStringLiteral("STK_MA_ARTICULOS"))) {
        prefijo = QStringLiteral(",STK_MA_ARTICULOS.");
    } else if (igualSinMayusculas(vista, QStringLiteral("V_MA_ARTICULOS"))) {
        prefijo = QStringLiteral(",V_MA_ARTICULOS.");
    }
    if (!prefijo.isEmpty()) {
        Campos = u.TextoFijo(Campos);
        // The closing '|' must go before the replacement, or it would leave a view name with no
        // column at the end.
        if (Campos.endsWith(QLatin1Char('|'))) { Campos.chop(1); }
        Campos = base::Trim(u.Reemplazar(Campos, QStringLiteral("|"), prefijo));
    } else {
        Campos = base::Trim(u.Reemplazar(Campos, QStringLiteral("|"), QStringLiteral(",")));
    }
    if (Campos.startsWith(QLatin1Char(','))) { Campos.remove(0, 1); }
    if (Campos.endsWith(QLatin1Char(','))) { Campos.chop(1); }
    // The first column describes the row; a list of one column is its own description.
    const qsizetype coma = Campos.indexOf(QLatin1Char(','));
    CampoDescripcion = coma < 0 ? Campos : Campos.left(coma);
}

} // namespace

// The order of the fields is the file's format and must match that of RegistroDeBytes. Longer
// texts are cut to their field without an error.
QByteArray RegistroEnBytes(const RegConsulta& registro)
{
    QByteArray b;
    b.reserve(LargoRegistro);
    b += campoFijo(registro.Nombre, LargoNombre);
    b += campoFijo(registro.Vista, LargoVista);
    b += campoFijo(registro.Campos, LargoCampos);
    b += campoFijo(registro.Condicion, LargoCondicion);
    b += campoFijo(registro.FinLinea, LargoFinLinea);
    return b;
}

RegConsulta RegistroDeBytes(const QByteArray& bytes)
{
    // A short record is filled with zero bytes, so its missing fields decode to characters 0
    // instead of blanks; LimpiarCampoConsulta deals with them.
    QByteArray b = bytes.left(LargoRegistro);
    if (b.size() < LargoRegistro) { b.append(QByteArray(LargoRegistro - b.size(), '\0')); }
    RegConsulta r;
    qsizetype p = 0;
    // Each call moves p on by the field's length, so the calls below must keep the order of the
    // file.
    auto tomar = [&](int largo) {
        const QString t = base::Cp1252::decode(b.mid(p, largo));
        p += largo;
        return t;
    };
    r.Nombre = tomar(LargoNombre);
    r.Vista = tomar(LargoVista);
    r.Campos = tomar(LargoCampos);
    r.Condicion = tomar(LargoCondicion);
    r.FinLinea = tomar(LargoFinLinea);
    return r;
}

// Fields come from the file at full width, so a view name must pass through here before it is
// compared; the trim takes off the blanks campoFijo added.
QString LimpiarCampoConsulta(const QString& campo)
{
    return base::Trim(suite::Utilidades().QuitarCaracter(campo, QString(QChar(0)), QString(QChar(255))));
}

void AgregarRegConsulta(const QString& archivo, RegConsulta registro) { agregar(archivo, {std::move(registro)}); }

QList<RegConsulta> LeerRegConsultas(const QString& archivo)
{
    QList<RegConsulta> registros;
    // A missing file reads as no records. A link whose target is missing goes on to Leer, so that
    // a failure there is thrown and does not pass for an empty file.
    if (!QFileInfo::exists(archivo) && !QFileInfo(archivo).isSymLink()) { return registros; }
    QString error;
    const std::optional<QByteArray> datos = base::CarpetaPrograma::Leer(archivo, &error);
    if (!datos) { throw base::RuntimeError(base::ErrNumber::FileAccess, error, QStringLiteral("Consultas")); }
    // A short piece at the end also becomes a record, filled by RegistroDeBytes, unlike in
    // registrosEnteros, which leaves it out.
    for (qsizetype p = 0; p < datos->size(); p += LargoRegistro) { registros << RegistroDeBytes(datos->mid(p, LargoRegistro)); }
    return registros;
}


// Finds a file whatever the case of its name, for file systems that tell cases apart. The exact
// spelling wins, then the first entry that differs only in case; with neither, the name comes back
// as given, ready for a new file. An empty carpeta means the current folder.
QString ArchivoEnCarpeta(const QString& carpeta, const QString& nombre)
{
    QString c = carpeta;
    if (!c.isEmpty() && !c.endsWith(QLatin1Char('/'))) { c += QLatin1Char('/'); }
    if (QFileInfo::exists(c + nombre)) { return c + nombre; }
    const QDir dir(c.isEmpty() ? QStringLiteral(".") : c);
    for (const QString& presente : dir.entryList(QDir::Files | QDir::Hidden)) {
        if (igualSinMayusculas(presente, nombre)) { return c + presente; }
    }
    return c + nombre;
}

namespace {

// The definitions file as start-up named it, matched in its folder.
QString archivoNombrado()
{
    const QString archivo = suite::Consultas().ArchivoConsultas();
    // A blank name goes back untouched, and callers test for it before they open anything.
    if (archivo.trimmed().isEmpty()) { return archivo; }
    const QFileInfo info(archivo);
    return ArchivoEnCarpeta(info.path(), info.fileName());
}

} // namespace

QString ArchivoDefiniciones()
{
    const QString archivo = archivoNombrado();
    return archivo.trimmed().isEmpty() ? archivo : base::CarpetaPrograma::ParaLeer(archivo);
}

void CrearConsultasPredeterminadas() { CrearConsultasPredeterminadas(archivoNombrado()); }

namespace {

// FinLinea stays empty here. Both users of the list set it to a line end before making bytes, and
// they must do so alike, since QuitarDefinicionesDeLaInstalacion recognises the records by their
// exact bytes.
QList<RegConsulta> predeterminadas()
{
    QList<RegConsulta> registros;
    for (const Definicion& d : kPredeterminadas) {
        RegConsulta r;
        r.Nombre = base::Trim(QString::fromUtf8(d.nombre));
        r.Vista = QString::fromUtf8(d.vista);
        r.Campos = base::Trim(QString::fromUtf8(d.campos));
        r.Condicion = base::Trim(QString());
        registros << r;
    }
    return registros;
}

// The first match wins, so a record placed earlier hides later ones of the same view.
std::optional<RegConsulta> primeraDeLaVista(const QList<RegConsulta>& registros, const QString& vista)
{
    const QString buscada = base::Trim(vista);
    for (const RegConsulta& r : registros) {
        if (igualSinMayusculas(LimpiarCampoConsulta(r.Vista), buscada)) { return r; }
    }
    return std::nullopt;
}

// The whole records of a file's content, as stored.
QList<QByteArray> registrosEnteros(const QByteArray& datos)
{
    QList<QByteArray> registros;
    for (qsizetype p = 0; p + LargoRegistro <= datos.size(); p += LargoRegistro) { registros << datos.mid(p, LargoRegistro); }
    return registros;
}

// The user's content without the installation's records (see QuitarDefinicionesDeLaInstalacion).
QByteArray sinLosInstalados(const QByteArray& presente, const QSet<QByteArray>& instalados)
{
    const QList<QByteArray> registros = registrosEnteros(presente);
    // Views are counted by their cleaned, case-folded name, the way the searches compare them.
    QHash<QString, int> porVista;
    const auto vista = [](const QByteArray& r) { return LimpiarCampoConsulta(RegistroDeBytes(r).Vista).toCaseFolded(); };
    for (const QByteArray& r : registros) { ++porVista[vista(r)]; }
    QByteArray queda;
    for (const QByteArray& r : registros) {
        // A record goes only if it equals an installed one byte for byte and is the only one of
        // its view. If the user's file holds the installed CLIENTES record and then an edited one,
        // the count is 2 and both stay: removing the first would make the edited one the match and
        // change the lookup in use.
        if (!instalados.contains(r) || porVista.value(vista(r)) > 1) { queda += r; }
    }
    // A short end (a write cut off) stays as it was: the next append cuts it.
    return queda + presente.mid(registros.size() * LargoRegistro);
}

} // namespace

QList<RegConsulta> DefinicionesEnUso()
{
    const QString archivo = archivoNombrado();
    QList<RegConsulta> registros;
    if (archivo.trimmed().isEmpty()) { return registros; }
    // The user's own file comes before the installation's, so its definition of a view is the one
    // found. An error in either file is thrown and no partial list is returned.
    for (const QString& a : base::CarpetaPrograma::BuscarEnAmbas(archivo)) { registros += LeerRegConsultas(a); }
    return registros;
}

// Searches the given file alone, while BuscarDefinicion searches the files in use.
std::optional<RegConsulta> BuscarRegConsulta(const QString& archivo, const QString& vista)
{
    return primeraDeLaVista(LeerRegConsultas(archivo), vista);
}

std::optional<RegConsulta> BuscarDefinicion(const QString& vista) { return primeraDeLaVista(DefinicionesEnUso(), vista); }

void QuitarDefinicionesDeLaInstalacion(const QString& archivo)
{
    const QStringList archivos = base::CarpetaPrograma::BuscarEnAmbas(archivo);
    if (archivos.size() < 2) { return; }   // no file of the user's own, or no installation's beside it
    QSet<QByteArray> instalados;
    // Installed records are the built-in defaults plus, further down, whatever whole records the
    // installation's file holds now.
    for (RegConsulta r : predeterminadas()) {
        r.FinLinea = QStringLiteral("\r\n");
        instalados.insert(RegistroEnBytes(r));
    }
    QString error;
    const std::optional<QByteArray> instalacion = base::CarpetaPrograma::Leer(archivos.at(1), &error);
    const std::optional<QByteArray> propio = instalacion ? base::CarpetaPrograma::Leer(archivos.at(0), &error) : std::nullopt;
    // A file that cannot be read ends the work with a warning: without both contents nothing can
    // be told apart, and the user's file stays as it is.
    if (!propio) {
        qCWarning(lcLookups).noquote() << error;
        return;
    }
    for (const QByteArray& r : registrosEnteros(*instalacion)) { instalados.insert(r); }
    // A trial run on the content just read, so that a file with nothing to remove is not written
    // again.
    if (sinLosInstalados(*propio, instalados) == *propio) { return; }
    const bool hecho = base::CarpetaPrograma::Modificar(
        archivos.at(0),
        [&instalados](const QByteArray& presente) -> std::optional<QByteArray> {
            // Worked out again from the content handed over at the time of the change, which may
            // differ from the one read above.
            const QByteArray queda = sinLosInstalados(presente, instalados);
            // Nothing of the user's own is left, so the answer is no content at all and not an
            // empty one.
            if (queda.isEmpty()) { return std::nullopt; }
            return queda;
        },
        &error);
    if (!hecho) {
        qCWarning(lcLookups).noquote() << "no se quitaron de" << archivos.at(0) << "las definiciones de la instalación:" << error;
    } else {
        qCInfo(lcLookups).noquote() << "quitadas de" << archivos.at(0) << "las definiciones iguales a las de la instalación";
    }
}

void CrearConsultasPredeterminadas(const QString& archivo)
{
    // Appends without looking for records already there, so a second call on the same file adds a
    // second set.
    agregar(archivo, predeterminadas());
    qCInfo(lcLookups).noquote() << "definiciones de consultas predeterminadas escritas en" << archivo;
}

void CrearConsultasTropa(const QString& Vista)
{
    // Acts only on the two views of kTropas, letter case ignored; for another view nothing
    // happens. The record is stored with the caller's spelling of the view.
    for (const DefinicionTropa& t : kTropas) {
        if (!igualSinMayusculas(Vista, QString::fromUtf8(t.vista))) { continue; }
        QString error;
        try {
            // The start-up's spelling of the one file, whatever case it was created in;
            // installed, the user's file takes the new record alone.
            const QString archivo = ArchivoEnCarpeta(carpetaPrograma(), QStringLiteral("consultas.qmx"));
            RegConsulta r;
            r.Nombre = QString::fromUtf8(t.nombre);
            r.Vista = Vista;
            r.Campos = QString::fromUtf8(t.campos);
            if (error.isEmpty()) { AgregarRegConsulta(archivo, r); }
        } catch (const std::exception& e) {
            // The exception becomes text for the message below, so a failed write is shown and
            // does not reach the caller.
            error = base::errFromException(e).Description;
        }
        if (!error.isEmpty()) {
            startup::AvisarFallaArchivo(QStringLiteral("No se guardó la definición de la consulta %1. %2").arg(Vista, error),
                                        QStringLiteral("CrearConsultasTropa"));
            // The widths are saved only after the definition, so a failure here leaves no widths
            // for a view that was not stored.
            return;
        }
        GrabarAnchosConsulta(Vista, QString::fromUtf8(t.anchos));
    }
}

namespace {

QList<std::pair<QString, QString>> paresDeAnchos(const QByteArray& datos)
{
    QList<std::pair<QString, QString>> pares;
    const QStringList campos = camposSecuenciales(base::Cp1252::decode(datos));
    // Fields pair up as view and widths; an odd one at the end is dropped, so five fields give two
    // pairs.
    for (qsizetype i = 0; i + 1 < campos.size(); i += 2) { pares.append({campos.at(i), campos.at(i + 1)}); }
    return pares;
}

} // namespace

QList<std::pair<QString, QString>> LeerAnchosConsulta()
{
    const QString archivo = base::CarpetaPrograma::Buscar(carpetaPrograma() + kArchivoAnchos);
    if (archivo.isEmpty()) { return {}; }
    QString error;
    const std::optional<QByteArray> datos = base::CarpetaPrograma::Leer(archivo, &error);
    // An unreadable file costs only the saved widths: the warning is logged and the list comes
    // back empty.
    if (!datos) { qCWarning(lcLookups).noquote() << error; }
    return paresDeAnchos(datos.value_or(QByteArray()));
}

void GrabarAnchosConsulta(const QString& Vista, const QString& Anchos)
{
    const QString carpeta = carpetaPrograma();
    // Installed, the user's copy starts as the installation's file.
    const auto avisar = [&Vista](const QString& error) {
        startup::AvisarFallaArchivo(QStringLiteral("No se guardaron los anchos de las columnas de la consulta %1. %2").arg(Vista, error),
                                    QStringLiteral("GrabarAnchosConsulta"));
    };
    QString error;
    const QString archivo = base::CarpetaPrograma::ParaModificar(ArchivoEnCarpeta(carpeta, kArchivoAnchos), &error);
    // ParaModificar reports its failure through error, so the text is tested before the path is
    // used.
    if (!error.isEmpty()) { return avisar(error); }
    const QString auxiliar = ArchivoEnCarpeta(carpeta, kArchivoAnchosAux);
    // The other views' lines, in their order, then this one's; written whole as
    // the temporary file, which then takes the name in one step: the widths file
    // is never missing, and never half written.
    const auto cambio = [&Vista, &Anchos](const QByteArray& presente) {
        QByteArray contenido;
        for (const auto& [vista, anchos] : paresDeAnchos(presente)) {
            // Leaves out each earlier line of this view, so one remains, at the end: saving B in a
            // file with A, B, C leaves A, C, B.
            if (!igualSinMayusculas(vista, Vista)) { contenido += lineaAnchos(vista, anchos); }
        }
        return contenido + lineaAnchos(Vista, Anchos);
    };
    if (!base::CarpetaPrograma::Modificar(archivo, cambio, &error, auxiliar)) { avisar(error); }
}

void CamposConsultaArticulos(const QString& Vista, QString& Campos, QString& CampoDescripcion)
{
    // Campos is both input and output: with no matching definition the caller's text stays, and
    // CampoDescripcion stays empty.
    CampoDescripcion.clear();
    const QString archivo = ArchivoDefiniciones();
    if (!archivo.trimmed().isEmpty() && QFileInfo(archivo).isFile()) {
        const QString vista = base::Trim(Vista);
        // The first record that fits either test ends the search, so for STK_MA_ARTICULOS an
        // earlier V_MA_ARTICULOS record wins over a later one of its own.
        for (const RegConsulta& r : DefinicionesEnUso()) {
            const QString propia = LimpiarCampoConsulta(r.Vista);
            if (igualSinMayusculas(propia, vista)) {
                listaDeCampos(Vista, r.Campos, Campos, CampoDescripcion);
                break;
            }
            // The stock view can use the article view's fields, but Vista is still passed on, so
            // the names get the prefix STK_MA_ARTICULOS. The extra columns are added afterwards
            // and carry no prefix:
            // "STK_MA_ARTICULOS.DESCRIPCION,STK_MA_ARTICULOS.IDARTICULO,Deposito".
            if (igualSinMayusculas(propia, QStringLiteral("V_MA_ARTICULOS"))
                && igualSinMayusculas(vista, QStringLiteral("STK_MA_ARTICULOS"))) {
                listaDeCampos(Vista, r.Campos, Campos, CampoDescripcion);
                Campos += startup::sesion().MostrarStockEnConsultas ? QStringLiteral(",Deposito,Stock,PuntoPedido")
                                                                    : QStringLiteral(",Deposito");
                break;
            }
        }
    }
    // An empty list would leave a SELECT without columns, so it becomes all of them.
    if (base::Trim(Campos).isEmpty()) { Campos = QStringLiteral("*"); }
}

} // namespace lookups
