/*
 * Small helpers for the start-up code: file checks and copies, text and amount conversion, the
 * server's clock, environment variables and one temporary text file. The temporary file is the
 * part with state: a single path and open file, shared by all calls of ArchivoTemporal, has to be
 * created before lines are written and is closed before it is shown or deleted. Some helpers
 * answer failure with a fallback or False, while the amount formatting raises an error and the
 * temporary file passes its errors to a step handler.
 */
#include "startup/AyudasComunes.h"

#include "platform/ado/Ado.h"
#include "platform/base/AnsiTextFile.h"
#include "platform/base/CarpetaPrograma.h"
#include "platform/base/Regional.h"
#include "platform/base/Vb.h"
#include "platform/base/VbError.h"
#include "platform/dialogs/MessageService.h"
#include "startup/Configuracion.h"
#include "startup/InformeErrores.h"
#include "startup/Sesion.h"
#include "startup/StartupLog.h"
#include "suite/Instancias.h"

#include <QFile>
#include <QFileInfo>

#include <memory>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace startup {

bool ExisteArchivo(const QString& ruta)
{
    if (ruta.isEmpty()) { return false; }
    // Opened without waiting: a pipe there would otherwise hold the program until someone writes to it.
    const int fd = ::open(QFile::encodeName(ruta).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) { return false; }
    // The type is taken from the open descriptor and not from the path, so it describes the very
    // file that was opened. Links are followed by open, so a link to a regular file counts as one.
    struct stat st {};
    const bool archivo = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    ::close(fd);
    return archivo;
}

bool ExisteArchivoSinComillas(const QString& ruta) { return ExisteArchivo(QString(ruta).remove(QLatin1Char('"'))); }

bool CopiarArchivo(const QString& origen, const QString& destino)
{
    // A missing source, folder or pipe returns here without a log entry; a failure of the copy
    // itself is logged below. Quotes are removed from the source alone, and the destination is
    // used as given.
    if (!ExisteArchivoSinComillas(origen)) { return false; }
    QString error;
    if (!base::CarpetaPrograma::Copiar(QString(origen).remove(QLatin1Char('"')), destino, &error)) {
        qCWarning(lcStartup).noquote() << error;
        return false;
    }
    return true;
}

// Text outside the word list gives the default back: "X" is True with default True and False with
// default False. The test is therefore for the words that contradict the default.
bool TextoABooleano(const QString& texto, const QVariant& predeterminado)
{
    const QString t = texto.toUpper();
    const bool porDefectoVerdadero = predeterminado.isValid() && !predeterminado.isNull() && predeterminado.toBool();
    if (porDefectoVerdadero) {
        static const QStringList falsos = {QStringLiteral("FALSE"), QStringLiteral("FALSO"), QStringLiteral("0"),
                                           QStringLiteral("NO"), QStringLiteral("N")};
        return !falsos.contains(t);
    }
    static const QStringList verdaderos = {QStringLiteral("TRUE"), QStringLiteral("VERDADERO"), QStringLiteral("1"),
                                           QStringLiteral("SI"), QStringLiteral("S")};
    return verdaderos.contains(t);
}

QString ObtenerCampo(const QString& texto, long indice, const QString& separador)
{
    QString resto = base::Trim(texto);
    if (indice <= 0 || resto.isEmpty()) { return {}; }
    if (separador.isEmpty()) { return indice == 1 ? resto : QString(); }
    long numero = 0;
    qsizetype pos;
    // Each pass cuts one field off the front. For "a; b ;c", separator ";" and index 2, the first
    // pass drops "a" and leaves "b ;c", and the second returns "b". In "a;;b" field 2 is empty,
    // but with a blank as separator the trimming of the rest makes several blanks count as one.
    while ((pos = resto.indexOf(separador, 0, Qt::CaseInsensitive)) >= 0) {
        const QString campo = base::Trim(resto.left(pos));
        resto = base::Trim(resto.mid(pos + separador.size()));
        if (++numero == indice) { return campo; }
    }
    if (!resto.isEmpty() && ++numero == indice) { return resto; }
    return {};
}

QString FmtMoneda(const QString& importe, int decimales, bool miles)
{
    if (decimales == -3) { return importe; }
    int cantidad = decimales;
    // The order of these tests matters. The setting is resolved first, so it may itself hold 0 or
    // -2; 0 then becomes the regional digits, and only afterwards does -2 become 0, or "none"
    // would be replaced by the regional digits. A setting of -3 is still negative at the end and
    // raises the error.
    if (decimales == -1) { cantidad = static_cast<int>(base::Val(sesion().CantidadDecimales)); }
    if (cantidad == 0) { cantidad = base::Regional::current().currencyDigits; }
    if (cantidad == -2) { cantidad = 0; }
    if (cantidad < 0) {
        throw base::RuntimeError(base::ErrNumber::InvalidProcedureCall, QStringLiteral("Llamada a procedimiento o argumento no válido"),
                           QStringLiteral("FmtMoneda"));
    }
    QString mascara = miles ? QStringLiteral("###,###,###,###0.") : QStringLiteral("############0.");
    mascara += QString(cantidad, QLatin1Char('0'));
    // Rounding is done on the currency value, before the conversion to double, so 2.345 with two
    // decimals gives 2.34. At most four decimals are asked of it, the precision of a currency
    // value; the mask still writes the longer count.
    const base::Currency monto = suite::Utilidades().TextoAMoneda(importe).rounded(std::min(cantidad, 4));
    QString texto = base::Format(monto.toDouble(), mascara);
    // The mask keeps its decimal point even with no decimals, so "1234." loses its last character
    // here.
    if (cantidad == 0 && (texto.endsWith(QLatin1Char('.')) || texto.endsWith(QLatin1Char(',')))) { texto.chop(1); }
    return texto;
}

QString SeparadorDecimal()
{
    return base::Regional::current().decimalSeparator == QLatin1Char(',') ? QStringLiteral(",") : QStringLiteral(".");
}

QDateTime FechaServidor()
{
    // Three sources are tried in turn, each only while the result is still invalid. Errors in the
    // first two are swallowed so that the next gets its chance, and the computer's clock ends the
    // chain.
    suite::ConexionBaseDatos& conexion = suite::Conexion();
    ado::Recordset rs;
    QDateTime resultado;
    try {
        conexion.AbrirRecordset(QStringLiteral("select  getDate() as fecha"), rs, nullptr, ado::adOpenForwardOnly,
                                ado::adLockReadOnly, true, true);
        if (!rs.Bof()) {
            QDateTime fecha = rs.Fields(QStringLiteral("fecha")).toDateTime();
            if (fecha.isValid()) {
                // Rebuilding the time from hour, minute and second drops the milliseconds.
                fecha.setTime(QTime(fecha.time().hour(), fecha.time().minute(), fecha.time().second()));
                resultado = fecha;
            }
        }
    } catch (...) {
    }
    if (!resultado.isValid()) {
        try {
            if (sesion().UtilizarFechaDia) {
                if (const auto fecha = base::Regional::parseDateTime(base::Trim(Cfg(QStringLiteral("FECHAOPERHASTA"))))) {
                    resultado = *fecha;
                }
            }
        } catch (...) {
        }
    }
    if (!resultado.isValid()) { resultado = Ahora(); }
    base::runIgnoringErrors([&] { conexion.CerrarRecordset(rs); });
    return resultado;
}

void AbrirArchivo(const QString& ruta, bool mostrar)
{
    QString archivo = ruta;
    // A path with blanks is quoted to stay one argument; one that already holds a quote is left
    // alone, so it is not quoted twice.
    if (!archivo.contains(QLatin1Char('"')) && archivo.contains(QLatin1Char(' '))) {
        archivo = QLatin1Char('"') + archivo + QLatin1Char('"');
    }
    suite::Sistema().AbrirConPrograma(0, QString(), archivo, QString(), QString(), mostrar ? 6 : 0);
}

namespace {

// The path outlives the open file: closing empties archivo but keeps ruta, which showing and
// deleting need afterwards.
struct Temporal {
    QString ruta;
    std::unique_ptr<base::AnsiTextFile> archivo;

    // Puts the file in place; a write that failed is reported here.
    void cerrar()
    {
        // The file is moved out before it is closed, so after a failed close nothing counts as
        // open and a second cerrar() does nothing.
        std::unique_ptr<base::AnsiTextFile> abierto = std::move(archivo);
        if (abierto && !abierto->close()) {
            throw base::RuntimeError(base::ErrNumber::FileAccess, abierto->errorString(), QStringLiteral("ArchivoTemporal"));
        }
    }
};

Temporal& temporal()
{
    static Temporal t;
    return t;
}

// A name of the time of day in this run's own folder, never one already taken
// (two files in the same second get "hhmmss_2", "hhmmss_3"...).
QString nombreTemporal(const QString& extension)
{
    const QString carpeta = suite::Utilidades().RutaConBarra(suite::Sistema().CarpetaTemporal());
    const QString hora = Ahora().toString(QStringLiteral("HHmmss"));
    QString ruta = carpeta + hora + extension;
    // exists() follows links and is false for one whose target is gone, so isSymLink() is needed
    // to see such a name as taken.
    for (int n = 2; QFileInfo(ruta).exists() || QFileInfo(ruta).isSymLink(); ++n) {
        ruta = carpeta + hora + QLatin1Char('_') + QString::number(n) + extension;
    }
    return ruta;
}

void escribirLinea(const QString& texto)
{
    Temporal& t = temporal();
    if (!t.archivo) {
        throw base::RuntimeError(base::ErrNumber::BadFileNameOrNumber, QStringLiteral("Nombre o número de archivo incorrecto"), QStringLiteral("ArchivoTemporal"));
    }
    // The ending depends on the last three letters of the path: "101500.xls" gets CR LF, while
    // "101500.txt" gets CR CR LF.
    const QString fin = t.ruta.endsWith(QStringLiteral("xls"), Qt::CaseInsensitive) ? QStringLiteral("\r\n")
                                                                                      : QStringLiteral("\r\r\n");
    t.archivo->write(texto + fin);
    if (!t.archivo->ok()) {
        throw base::RuntimeError(base::ErrNumber::FileAccess, QStringLiteral("Error de acceso a la ruta o el archivo: ") + t.ruta,
                           QStringLiteral("ArchivoTemporal"));
    }
}

} // namespace

void ArchivoTemporal(int accion, const QString& texto, QString& extension, QString& archivo)
{
    Temporal& t = temporal();
    dialogs::ErrorSteps pasos(QStringLiteral("ArchivoTemporal"), [](const base::ErrObject& e) {
        if (e.Number == base::ErrNumber::BadFileNameOrNumber) { return int(dialogs::vbAbort); }   // no file open: leave quietly
        return InformarError(e);
    });
    switch (accion) {
    case ArchivoCrear:
        pasos([&] {
            t.cerrar();   // a file still open is closed first
            t.ruta.clear();
            // The caller's extension is changed too, "txt" coming back as ".txt". It is not added
            // to a path given in archivo.
            if (!extension.startsWith(QLatin1Char('.'))) { extension.prepend(QLatin1Char('.')); }
            t.ruta = !archivo.isEmpty() ? archivo : nombreTemporal(extension);
        });
        pasos([&] {
            // The new file is kept only once it proves usable. After a failed creation archivo
            // stays empty, and writing then raises the "no file open" error.
            auto f = std::make_unique<base::AnsiTextFile>(t.ruta);
            if (!f->ok()) {
                throw base::RuntimeError(base::ErrNumber::PathNotFound, QStringLiteral("No se puede crear el archivo: ") + t.ruta,
                                   QStringLiteral("ArchivoTemporal"));
            }
            t.archivo = std::move(f);
        });
        pasos([&] {
            if (!base::Trim(texto).isEmpty()) { escribirLinea(texto); }
        });
        break;
    case ArchivoEscribir:
        pasos([&] { escribirLinea(texto); });
        break;
    case ArchivoMostrar:
        pasos([&] { t.cerrar(); });
        pasos([&] { AbrirArchivo(t.ruta, true); });
        break;
    case ArchivoBorrar:
        pasos([&] { t.cerrar(); });
        pasos([&] {
            if (!QFile::remove(t.ruta)) {
                throw base::RuntimeError(base::ErrNumber::FileNotFound, QStringLiteral("No se puede borrar el archivo: ") + t.ruta,
                                   QStringLiteral("ArchivoTemporal"));
            }
        });
        break;
    default:
        break;
    }
    // The caller's path is updated only when the steps were not left early.
    if (!pasos.left()) { archivo = t.ruta; }
}

QString VariableEntorno(const QString& nombre)
{
    // For "Temp" the order is "Temp", "temp", "TEMP". A variable set to an empty value is passed
    // over like an unset one.
    for (const QString& n : {nombre, nombre.toLower(), nombre.toUpper()}) {
        const QString v = qEnvironmentVariable(n.toLocal8Bit().constData());
        if (!v.isEmpty()) { return v; }
    }
    return {};
}

} // namespace startup
