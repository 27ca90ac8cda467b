/*
 * Holds the session globals and, apart from them, the process facts that can be overridden:
 * command line, executable name and clock. Each getter prefers the override and otherwise asks Qt;
 * the program folder is delegated to CarpetaPrograma. Resetting the session leaves these overrides
 * in place.
 */
#include "startup/Sesion.h"

#include "platform/base/CarpetaPrograma.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QStringList>

namespace startup {

namespace {

Sesion& almacen()
{
    static Sesion s;
    return s;
}

struct Proceso {
    bool lineaFijada = false;
    QString linea;
    QString ejecutable;
    std::function<QDateTime()> reloj;
};

Proceso& proceso()
{
    static Proceso p;
    return p;
}

} // namespace

Sesion& sesion() { return almacen(); }

// Assigns over the same object, so references obtained from sesion() stay valid and see the
// cleared values.
void reiniciarSesion() { almacen() = Sesion{}; }

QString LineaComandos()
{
    // A separate flag is needed because an empty text is a legitimate override and must not fall
    // back to the real arguments.
    if (proceso().lineaFijada) { return proceso().linea; }
    // The suite hands the whole parameter text over as one argument; a text that a
    // shell split into several arguments is joined back with blanks.
    return QCoreApplication::arguments().mid(1).join(QLatin1Char(' '));
}

void setLineaComandos(const QString& texto)
{
    proceso().lineaFijada = true;
    proceso().linea = texto;
}

QString CarpetaDelPrograma() { return base::CarpetaPrograma::Usuario(); }

void setCarpetaDelPrograma(const QString& carpeta) { base::CarpetaPrograma::Fijar(carpeta); }

QString NombreEjecutable()
{
    if (!proceso().ejecutable.isEmpty()) { return proceso().ejecutable; }
    // applicationFilePath needs an application object, so without one the fixed name is used.
    const QString ruta = QCoreApplication::instance() ? QCoreApplication::applicationFilePath() : QString();
    return ruta.isEmpty() ? QStringLiteral("lupario") : QFileInfo(ruta).completeBaseName();
}

void setNombreEjecutable(const QString& nombre) { proceso().ejecutable = nombre; }

QDateTime Ahora()
{
    if (proceso().reloj) { return proceso().reloj(); }
    return QDateTime::currentDateTime();
}

void setReloj(std::function<QDateTime()> reloj) { proceso().reloj = std::move(reloj); }

} // namespace startup
