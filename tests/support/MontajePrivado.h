#pragma once

// Disk faults made real for a test, seen by nobody else: a process holds a mount
// namespace of its own (unshare), in which a folder is mounted read-only over
// itself or a small tmpfs is mounted on it. A program started with Entrar() as
// its child-process hook runs in there; the test reaches the same files through
// Ruta() (the holder's /proc/PID/root). Mounting needs root: NoDisponible()
// says why it cannot be done otherwise. The namespace and its mounts end with
// the object.
#include <QString>

#include <functional>
#include <memory>

class QProcess;

namespace prueba {

class MontajePrivado {
public:
    MontajePrivado();
    ~MontajePrivado();
    MontajePrivado(const MontajePrivado&) = delete;
    MontajePrivado& operator=(const MontajePrivado&) = delete;

    // Empty when mounts can be made here; else the reason to skip.
    static QString NoDisponible();

    // The folder, as it is, made read-only (a read-only bind mount on itself).
    bool SoloLectura(const QString& carpeta);
    // An empty tmpfs of kib KiB on the folder.
    bool Tmpfs(const QString& carpeta, int kib);
    // Fills the disk of the folder until nothing more fits (the file "relleno"
    // in it), or frees it again.
    bool Llenar(const QString& carpeta);
    bool Vaciar(const QString& carpeta);

    // The absolute path ruta as seen inside, for the test's own reads and writes.
    QString Ruta(const QString& ruta) const;
    // For QProcess::setChildProcessModifier: moves the new process in.
    std::function<void()> Entrar() const;
    QString Error() const { return m_error; }

private:
    bool arrancar();
    bool dentro(const QStringList& orden);

    std::unique_ptr<QProcess> m_titular;
    QString m_error;
};

} // namespace prueba
