#pragma once

#include <QString>

#include <chrono>

// Locks on files and folders that every copy of the program takes before it
// changes what they hold (flock), and the program's end asked for by a signal:
// a lock is waited on a few seconds at most, and not at all once the program
// is ending.
namespace base {

// Marks that the program is to end (a signal asked for it): a lock another
// program holds is not waited on from then on. Safe inside a signal handler.
void PedirFin() noexcept;
bool FinPedido() noexcept;
// Back to a program that goes on (tests).
void OlvidarFin() noexcept;

// How long a lock held by another program is waited on.
inline constexpr std::chrono::milliseconds kEsperaBloqueo{5000};

enum class Bloqueo {
    Tomado,       // held by this process until the descriptor is closed or unlocked
    SinBloqueos,  // the disk keeps no locks (a share without them): go on without one
    Ocupado,      // another program held it all the time waited
    Fin,          // the program is ending: nothing more is written
};
// Takes the exclusive lock (flock) on the open descriptor, trying again every few
// milliseconds while another holds it, until espera is up or the program is asked
// to end.
Bloqueo TomarBloqueo(int fd, std::chrono::milliseconds espera = kEsperaBloqueo);

// Why a write did not happen when the lock was not taken (Ocupado or Fin):
// naming the file, and what was waited on (the folder, or the file itself).
QString TextoSinBloqueo(Bloqueo bloqueo, const QString& archivo, const QString& tomado, std::chrono::milliseconds espera = kEsperaBloqueo);

} // namespace base
