#include "startup/InformeErrores.h"

#include "platform/ado/Ado.h"
#include "platform/base/AnsiTextFile.h"
#include "platform/base/ArchivosPropios.h"
#include "platform/base/Bloqueo.h"
#include "platform/base/Vb.h"
#include "platform/base/VbError.h"
#include "platform/dialogs/MessageService.h"
#include "startup/AyudasComunes.h"
#include "startup/Sesion.h"
#include "suite/Instancias.h"

#include <QFileInfo>
#include <QRegularExpression>

#include <sys/stat.h>
#include <unistd.h>

namespace startup {

namespace {

QString nombreRespuesta(int respuesta)
{
    switch (respuesta) {
    case dialogs::vbRetry: return QStringLiteral("Reintentar");
    case dialogs::vbIgnore: return QStringLiteral("Ignorar");
    case dialogs::vbAbort: return QStringLiteral("Abortar");
    case dialogs::vbCancel: return QStringLiteral("Cancelar");
    case dialogs::vbYes: return QStringLiteral("Sí");
    case dialogs::vbNo: return QStringLiteral("No");
    default: return {};
    }
}

} // namespace

QString OcultarSecretos(const QString& texto)
{
    if (texto.isEmpty()) { return texto; }
    QString t = texto;
    const QString dsn = sesion().CadenaDSN;
    if (!dsn.isEmpty()) { t.replace(dsn, QStringLiteral("DSN=****")); }
    const QString linea = base::Trim(LineaComandos());
    if (linea.contains(QLatin1Char('@'))) { t.replace(linea, QStringLiteral("****")); }
    // The password itself first: masking the pairs would leave a literal that
    // holds ';', quotes or braces only partly in place.
    QString clave;
    base::runIgnoringErrors([&] { clave = suite::Conexion().Clave(); });
    // A password of a few characters would mask unrelated text; those only
    // appear inside the pairs below.
    if (clave.size() >= 4) { t.replace(clave, QStringLiteral("****")); }
    // A value in braces (ODBC, "}}" inside) or quotes (ADO, the quote doubled
    // inside) runs to its closing mark; one left open, to the end of the line.
    static const QRegularExpression pares(QStringLiteral(R"(\b(PWD|Password|UserPassWord)(\s*=\s*))"
                                                         R"((\{(?:[^}]|\}\})*\}|"(?:[^"]|"")*"|'(?:[^']|'')*'|[{"'][^\r\n]*|[^;\r\n]*))"),
                                          QRegularExpression::CaseInsensitiveOption);
    t.replace(pares, QStringLiteral("\\1\\2****"));
    return t;
}

QString CarpetaRegistroErrores()
{
    // The test is on "temp" and the value taken is that of "tmp", as the suite's
    // programs have always done; but only a folder of this user that no one else
    // can write to. The log outlives the run, so it is not in the run's own
    // folder: the user's copies append their lines to it.
    QString carpeta;
    if (!VariableEntorno(QStringLiteral("temp")).isEmpty()) { carpeta = base::Trim(VariableEntorno(QStringLiteral("tmp"))); }
    if (!carpeta.isEmpty()) {
        struct stat st {};
        const bool propia = ::lstat(QFile::encodeName(carpeta).constData(), &st) == 0 && S_ISDIR(st.st_mode) && !base::OtrosPuedenCambiar(st);
        if (!propia) { carpeta.clear(); }
    }
    if (carpeta.isEmpty()) { carpeta = suite::Sistema().CarpetaUsuario(); }
    carpeta = suite::Utilidades().RutaConBarra(carpeta);
    if (!carpeta.endsWith(QLatin1Char('/'))) { carpeta += QLatin1Char('/'); }
    return carpeta;
}

std::optional<QString> RevisarRegistroErrores()
{
    QString ruta;
    try {
        ruta = CarpetaRegistroErrores() + QStringLiteral("QMERR.LOG");
    } catch (const std::exception&) {
        return std::nullopt;   // no temporary folder: the start says so itself
    }
    struct stat st {};
    if (::lstat(QFile::encodeName(ruta).constData(), &st) != 0) { return std::nullopt; }
    const std::optional<QString> ajeno = base::NoEsArchivoPropio(ruta, st);
    if (!ajeno) { return std::nullopt; }
    QString error;
    if (const std::optional<QString> aparte = base::Apartar(ruta, &error)) {
        return QStringLiteral("El registro de errores %1 %2, no un archivo propio: el programa no lo lee ni escribe en él. "
                              "Quedó apartado como %3 y los errores se anotan en un registro nuevo.")
            .arg(ruta, *ajeno, *aparte);
    }
    return QStringLiteral("El registro de errores %1 %2, no un archivo propio: el programa no escribe en él (no se pudo apartar: %3), "
                          "y los errores no se anotan.")
        .arg(ruta, *ajeno, error);
}

namespace {

QString textoError(const base::ErrObject& ErrorOcurrido)
{
    return OcultarSecretos(QStringLiteral("Ha ocurrido el Siguiente Error (") + QString::number(ErrorOcurrido.Number)
                           + QStringLiteral(") ") + base::Trim(ErrorOcurrido.Description));
}

QString textoRutina(const QString& Rutina) { return Rutina.isEmpty() ? QString() : QStringLiteral(" - ") + Rutina; }

void abrirRegistro(base::AnsiTextFile& registro)
{
    // Only people read the log, on this system: in its text encoding, not the pages' code page.
    registro.setEncoding(base::AnsiTextFile::Encoding::Utf8);
    base::runIgnoringErrors([&] { registro.open(CarpetaRegistroErrores() + QStringLiteral("QMERR.LOG"), base::AnsiTextFile::Mode::Append); });
}

// One line of QMERR.LOG; the answer is left out when nothing was asked.
void escribirLinea(base::AnsiTextFile& registro, const QString& rutina, const QString& mensaje,
                   const std::optional<QString>& respuesta)
{
    base::runIgnoringErrors([&] {
        const QDateTime ahora = Ahora();
        registro.writeLine(ahora.toString(QStringLiteral("MM-dd-yyyy")) + QLatin1Char(' ')
                           + ahora.toString(QStringLiteral("HH:mm:ss")) + QStringLiteral(" Rutina: ") + base::Trim(rutina)
                           + QStringLiteral(" Mensaje ") + base::Trim(mensaje)
                           + (respuesta ? QStringLiteral(" Respondió : ") + *respuesta : QString()));
    });
}

} // namespace

int InformarError(const base::ErrObject& ErrorOcurrido, std::optional<int> Botones, const QString& Rutina)
{
    int respuesta = 0;
    base::AnsiTextFile registro;
    abrirRegistro(registro);
    const QString mensaje = textoError(ErrorOcurrido);
    const QString titulo = ErrorOcurrido.Source + textoRutina(Rutina) + QStringLiteral(" Aviso al operador!!! - 2 ");
    const int estilo = Botones.value_or(dialogs::vbAbortRetryIgnore | dialogs::vbCritical);

    if (ErrorOcurrido.Number != 0) {
        base::runIgnoringErrors([&] { respuesta = dialogs::MsgBox(mensaje, estilo, titulo); });
        escribirLinea(registro, textoRutina(Rutina), mensaje, nombreRespuesta(respuesta));
    }
    base::runIgnoringErrors([&] { registro.close(); });
    return respuesta;
}

void AnotarError(const base::ErrObject& ErrorOcurrido, const QString& Rutina)
{
    if (ErrorOcurrido.Number == 0) { return; }
    base::AnsiTextFile registro;
    abrirRegistro(registro);
    escribirLinea(registro, textoRutina(Rutina), textoError(ErrorOcurrido), std::nullopt);
    base::runIgnoringErrors([&] { registro.close(); });
}

void AvisarFallaArchivo(const QString& motivo, const QString& Rutina)
{
    const base::ErrObject error{base::ErrNumber::FileAccess, motivo, QStringLiteral("Lupario")};
    if (base::FinPedido()) {
        AnotarError(error, Rutina);
    } else {
        InformarError(error, dialogs::vbOKOnly | dialogs::vbExclamation, Rutina);
    }
}

int InformarError(const std::exception& ErrorOcurrido, std::optional<int> Botones, const QString& Rutina)
{
    return InformarError(base::errFromException(ErrorOcurrido), Botones, Rutina);
}

void RegistrarErrorSQL(const QString& SQL, const QString& Proceso, long NumeroError, const QString& Descripcion)
{
    const QString proceso = Proceso.isEmpty() ? NombreEjecutable() : Proceso;
    ado::Recordset rs;
    suite::ConexionBaseDatos& conexion = suite::Conexion();
    base::runIgnoringErrors([&] {
        conexion.AbrirRecordset(QStringLiteral("select  top 1 * from AUX_ERR  with(nolock) "), rs, nullptr,
                                ado::adOpenDynamic, ado::adLockOptimistic, true, true);
    });
    base::runIgnoringErrors([&] { rs.AddNew(); });
    base::runIgnoringErrors([&] { rs.Fields(QStringLiteral("Proceso")) = proceso; });
    base::runIgnoringErrors([&] {
        // The date and time to the minute, the precision of the suite's logs.
        QDateTime ahora = Ahora();
        ahora.setTime(QTime(ahora.time().hour(), ahora.time().minute()));
        rs.Fields(QStringLiteral("Fecha")) = ahora;
    });
    base::runIgnoringErrors([&] { rs.Fields(QStringLiteral("Error")) = qlonglong(NumeroError); });
    base::runIgnoringErrors([&] { rs.Fields(QStringLiteral("Descripcion")) = OcultarSecretos(Descripcion).left(250); });
    base::runIgnoringErrors([&] { rs.Fields(QStringLiteral("SQL")) = OcultarSecretos(SQL); });
    base::runIgnoringErrors([&] { rs.Fields(QStringLiteral("PC")) = suite::Sistema().NombreEquipo(); });
    base::runIgnoringErrors([&] { rs.Fields(QStringLiteral("Usuario")) = conexion.Usuario(); });
    base::runIgnoringErrors([&] { rs.Update(); });
    base::runIgnoringErrors([&] { conexion.CerrarRecordset(rs); });
}

} // namespace startup
