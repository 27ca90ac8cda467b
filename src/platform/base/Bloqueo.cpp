/*
 * Polls for an exclusive flock until it is had, the wait runs out or the end flag is seen, and
 * words the refusal for the user. The flag is process-wide and stays set until OlvidarFin clears
 * it.
 */
#include "platform/base/Bloqueo.h"

#include <QDeadlineTimer>
#include <QFileInfo>

#include <sys/file.h>

#include <cerrno>
#include <csignal>
#include <ctime>

namespace base {

namespace {

volatile std::sig_atomic_t g_finPedido = 0;

} // namespace

void PedirFin() noexcept { g_finPedido = 1; }

bool FinPedido() noexcept { return g_finPedido != 0; }

void OlvidarFin() noexcept { g_finPedido = 0; }

Bloqueo TomarBloqueo(int fd, std::chrono::milliseconds espera)
{
    // Never a blocking flock: a signal handler installed with SA_RESTART would put
    // the call back to sleep, and the program could not end while another holds the lock.
    const QDeadlineTimer limite(espera);
    for (;;) {
        // Tried before the flag and the deadline are looked at, so a free lock is taken even with
        // espera 0 or after PedirFin.
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) { return Bloqueo::Tomado; }
        if (errno != EWOULDBLOCK && errno != EINTR) { return Bloqueo::SinBloqueos; }
        if (FinPedido()) { return Bloqueo::Fin; }
        if (limite.hasExpired()) { return Bloqueo::Ocupado; }
        // 20 ms; a signal handled meanwhile cuts the sleep short, and the flag is looked at again
        // soon.
        const timespec pausa{0, 20 * 1000 * 1000};
        ::nanosleep(&pausa, nullptr);
    }
}

QString TextoSinBloqueo(Bloqueo bloqueo, const QString& archivo, const QString& tomado, std::chrono::milliseconds espera)
{
    if (bloqueo == Bloqueo::Fin) { return QStringLiteral("No se escribió el archivo %1: el programa está terminando.").arg(archivo); }
    const bool carpeta = QFileInfo(tomado).isDir();
    // One arg() call fills %2 to %5 together, so a "%3" inside tomado stays as it is; 5000 ms
    // reads as 5, 900 as 0.
    return QStringLiteral("No se escribió el archivo %1: otro programa (quizás otra copia de este que no responde) tiene %2 %3 y se "
                          "esperó %4 segundos a que %5 soltara. El programa sigue sin guardar ese cambio.")
        .arg(archivo, carpeta ? QStringLiteral("tomada la carpeta") : QStringLiteral("tomado el archivo"), tomado,
             QString::number(espera.count() / 1000), carpeta ? QStringLiteral("la") : QStringLiteral("lo"));
}

} // namespace base
