/*
 * Starts another program of the suite and hands it this session's connection data. MenuExes builds
 * the parameter text, separarPrograma splits the menu entry into name and arguments,
 * ubicarPrograma finds the executable in the program folder, and lanzar starts it. The process
 * number travels back through IdTarea, where 0 means that nothing was started.
 */
#include "startup/MenuExes.h"

#include "platform/ado/Ado.h"
#include "platform/base/CarpetaPrograma.h"
#include "platform/base/VbError.h"
#include "platform/dialogs/MessageService.h"
#include "startup/AjustesPrograma.h"
#include "startup/InformeErrores.h"
#include "startup/ParametrosInicio.h"
#include "startup/Sesion.h"
#include "suite/Instancias.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>

namespace startup {

namespace {

// One shared holder, empty until setLanzadorProgramas fills it; while it is empty, lanzar uses
// QProcess.
LanzadorProgramas& lanzador()
{
    static LanzadorProgramas l;
    return l;
}

qint64 lanzar(const QString& programa, const QStringList& argumentos, const QString& carpeta)
{
    if (lanzador()) { return lanzador()(programa, argumentos, carpeta); }
    qint64 pid = 0;
    if (!QProcess::startDetached(programa, argumentos, carpeta, &pid)) { return 0; }
    return pid;
}

[[noreturn]] void noEncontrado(const QString& nombre)
{
    throw base::RuntimeError(base::ErrNumber::FileNotFound, QStringLiteral("Archivo no encontrado: ") + nombre, QStringLiteral("MenuExes"));
}

// The executable a name stands for inside the program folder: a bare name is
// matched without regard to letter case; a path must lie inside the folder.
QString ubicarPrograma(const QString& nombre, const QString& carpeta)
{
    const QDir dir(carpeta);
    QString ruta;
    if (nombre.contains(QLatin1Char('/'))) {
        const QFileInfo info(QFileInfo(nombre).isRelative() ? dir.filePath(nombre) : nombre);
        // The canonical path has links and ".." resolved, so the folder test sees where the file
        // really is; it is empty when the file does not exist.
        const QString canonica = info.canonicalFilePath();
        // The closing slash matters: without it, /opt/qm would also accept /opt/qm2/programa.
        const QString base = dir.canonicalPath() + QLatin1Char('/');
        if (canonica.isEmpty() || !canonica.startsWith(base)) { noEncontrado(nombre); }
        ruta = canonica;
    } else {
        for (const QFileInfo& f : dir.entryInfoList(QDir::Files | QDir::NoDotAndDotDot)) {
            if (f.fileName().compare(nombre, Qt::CaseInsensitive) == 0) {
                ruta = f.absoluteFilePath();
                break;
            }
        }
    }
    if (ruta.isEmpty() || !QFileInfo(ruta).isFile() || !QFileInfo(ruta).isExecutable()) { noEncontrado(nombre); }
    return ruta;
}

// Splits "program its arguments" after the program name (quotes allowed
// around it); the arguments are kept exactly, trailing blanks included.
std::pair<QString, QString> separarPrograma(const QString& texto)
{
    const qsizetype n = texto.size();
    qsizetype i = 0;
    while (i < n && texto[i] == QLatin1Char(' ')) { ++i; }
    QString nombre;
    qsizetype fin = n;
    if (i < n && texto[i] == QLatin1Char('"')) {
        const qsizetype cierre = texto.indexOf(QLatin1Char('"'), i + 1);
        // For the text "a b" x with its quotes, the name is a b and the rest is x. Without a
        // closing quote everything after the opening one is the name.
        nombre = cierre < 0 ? texto.mid(i + 1) : texto.mid(i + 1, cierre - i - 1);
        fin = cierre < 0 ? n : cierre + 1;
    } else {
        const qsizetype blanco = texto.indexOf(QLatin1Char(' '), i);
        fin = blanco < 0 ? n : blanco;
        nombre = texto.mid(i, fin - i);
    }
    // Only the one separating blank is dropped; further blanks belong to the arguments.
    if (fin < n && texto[fin] == QLatin1Char(' ')) { ++fin; }
    return {nombre, texto.mid(fin)};
}

} // namespace

void setLanzadorProgramas(LanzadorProgramas l) { lanzador() = std::move(l); }

void MenuExes(const QString& Programa, QString& ParametroExtra, long& IdTarea)
{
    dialogs::ErrorSteps pasos(QStringLiteral("MenuExes"), [](const base::ErrObject& e) {
        return InformarError(e, std::nullopt, QStringLiteral("MenuExes"));
    });
    Sesion& s = sesion();
    QString parametros;
    QString programa;
    QString argumentos;
    IdTarea = 0;

    pasos([&] {
        const qsizetype blanco = ParametroExtra.indexOf(QLatin1Char(' '));
        // Cuts through the first blank, in the caller's own string: "12 abc def" becomes "abc
        // def". A text without a blank stays whole.
        if (blanco >= 0) { ParametroExtra = ParametroExtra.mid(blanco + 1); }
    });
    pasos([&] {
        suite::ConexionBaseDatos& c = suite::Conexion();
        QString base = c.BaseDatos();
        // An embedded database given by a relative path must still be found by a
        // program that starts in another folder.
        if (c.Conectado() && c.ConexionAdo().engine() == ado::Engine::SQLite && QFileInfo(base).isRelative()) {
            base = QFileInfo(base).absoluteFilePath();
        }
        parametros = ArmarTextoParametros(c.Servidor(), base, c.Usuario(), c.Clave(), ParametroExtra,
                                          ajustesPrograma().FichaLanzamiento, s.UsuarioLogeado, s.Caja);
    });
    // Finding and starting the program is one step: Ignore after either failure
    // goes on to the message below.
    pasos([&] {
        QString resto = Programa;
        if (resto.startsWith(QStringLiteral("shell:"), Qt::CaseInsensitive)) { resto = resto.mid(6); }
        // Done before the split, so backslashes in the arguments change too: shell:Sub\Prog a\b
        // gives the name Sub/Prog and the argument a/b.
        resto.replace(QLatin1Char('\\'), QLatin1Char('/'));
        const auto [nombre, propios] = separarPrograma(resto);
        // The suite's programs live beside this one.
        programa = ubicarPrograma(nombre, base::CarpetaPrograma::Programas());
        argumentos = propios;
        // The list has a single element: the entry's arguments and the parameter text reach the
        // program as one argument. Nothing is put between them, so a blank needed there must
        // already end the menu entry, which is why separarPrograma keeps trailing blanks.
        IdTarea = static_cast<long>(lanzar(programa, {argumentos + parametros}, base::CarpetaPrograma::Programas()));
        // Thrown so that a failed start goes through InformarError like a missing file, where
        // Retry can run the whole step again.
        if (IdTarea == 0) {
            throw base::RuntimeError(base::ErrNumber::FileAccess, QStringLiteral("No se pudo iniciar el programa: ") + QFileInfo(programa).fileName(),
                               QStringLiteral("MenuExes"));
        }
    });
    // An abandoned sequence has already shown its error, so no second message follows.
    if (pasos.left()) { return; }
    if (IdTarea == 0) {
        dialogs::MsgBox(QStringLiteral("Opcion no Implementada!\rComuniquese con su proveedor de sistemas"), dialogs::vbOKOnly | dialogs::vbCritical,
                   QStringLiteral("Atención"));
    }
}

} // namespace startup
