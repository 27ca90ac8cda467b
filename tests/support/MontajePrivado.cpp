/*
 * Keeps a mount namespace open through a child process and runs mount commands in it with nsenter.
 * The first mount request starts that holder, and later ones reuse it. Ruta() and Entrar() build
 * their /proc paths from the holder's pid, so they are of use only after a mount has succeeded:
 * before that they name pid 0, which /proc does not have. Failures return false and leave their
 * text in m_error.
 */
#include "support/MontajePrivado.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>

#include <fcntl.h>
#include <sched.h>
#include <unistd.h>

#include <cerrno>
#include <climits>

namespace prueba {

MontajePrivado::MontajePrivado() = default;

MontajePrivado::~MontajePrivado()
{
    if (!m_titular) { return; }
    // The kernel drops the namespace once no process is left in it, so a program started with
    // Entrar() that is still running keeps the mounts alive past this point.
    m_titular->kill();
    m_titular->waitForFinished(10000);
}

QString MontajePrivado::NoDisponible()
{
    if (::geteuid() != 0) { return QStringLiteral("mounting a read-only folder or a small tmpfs needs root (CI runs as root)"); }
    // A container may deny even root a mount namespace of its own.
    static const QString negado = [] {
        // The probe runs once per test process and its answer is kept. "true" does nothing, so
        // exit code 0 means that unshare itself got its namespace.
        QProcess prueba;
        prueba.start(QStringLiteral("unshare"), {QStringLiteral("--mount"), QStringLiteral("true")});
        if (prueba.waitForFinished(20000) && prueba.exitStatus() == QProcess::NormalExit && prueba.exitCode() == 0) { return QString(); }
        // When unshare could not even be started there is no stderr to quote, and the reason comes
        // from QProcess.
        const QString motivo = prueba.error() == QProcess::FailedToStart ? prueba.errorString()
                                                                          : QString::fromLocal8Bit(prueba.readAllStandardError()).trimmed();
        return QStringLiteral("this machine gives no mount namespace: ") + motivo;
    }();
    return negado;
}

bool MontajePrivado::arrancar()
{
    // A holder that failed or died is not started again: its mounts are gone, and a new one would
    // silently lack them.
    if (m_titular) { return m_titular->state() == QProcess::Running; }
    m_titular = std::make_unique<QProcess>();
    // unshare runs the shell in its own process: the holder's pid is the shell's.
    m_titular->start(QStringLiteral("unshare"), {QStringLiteral("--mount"), QStringLiteral("--propagation"), QStringLiteral("private"),
                                                 QStringLiteral("sh"), QStringLiteral("-c"), QStringLiteral("echo listo; exec cat")});
    // The shell prints its line only once unshare has made the namespace. After that cat waits on
    // the stdin pipe that QProcess keeps open, which holds the namespace without further work.
    QByteArray salida;
    QDeadlineTimer plazo(20000);
    // Waits in slices of 200 ms, so an early end of the process or the 20 s limit is noticed; the
    // line may come in pieces.
    while (!salida.contains('\n') && !plazo.hasExpired() && m_titular->state() != QProcess::NotRunning) {
        m_titular->waitForReadyRead(200);
        salida += m_titular->readAllStandardOutput();
    }
    if (!salida.startsWith("listo")) {
        m_error = QStringLiteral("unshare: ") + QString::fromLocal8Bit(m_titular->readAllStandardError()) + m_titular->errorString();
        return false;
    }
    return true;
}

bool MontajePrivado::dentro(const QStringList& orden)
{
    if (!arrancar()) { return false; }
    QProcess p;
    // --root makes paths resolve from the holder's root, and "--" ends nsenter's own options, so
    // that the -o or -t of orden reaches mount.
    p.start(QStringLiteral("nsenter"), QStringList{QStringLiteral("--target"), QString::number(m_titular->processId()),
                                                   QStringLiteral("--mount"), QStringLiteral("--root"), QStringLiteral("--")}
                                           + orden);
    if (!p.waitForFinished(30000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        m_error = orden.join(QLatin1Char(' ')) + QStringLiteral(": ") + QString::fromLocal8Bit(p.readAllStandardError()) + p.errorString();
        return false;
    }
    return true;
}

bool MontajePrivado::SoloLectura(const QString& carpeta)
{
    // Two steps, because the read-only flag is set by remounting the bind. With "bind" in the
    // remount only this mount changes, not the file system under it.
    return dentro({QStringLiteral("mount"), QStringLiteral("--bind"), carpeta, carpeta})
           && dentro({QStringLiteral("mount"), QStringLiteral("-o"), QStringLiteral("remount,bind,ro"), carpeta});
}

bool MontajePrivado::Tmpfs(const QString& carpeta, int kib)
{
    // With kib = 64 the options read "size=64k,mode=0755".
    return dentro({QStringLiteral("mount"), QStringLiteral("-t"), QStringLiteral("tmpfs"), QStringLiteral("-o"),
                   QStringLiteral("size=%1k,mode=0755").arg(kib), QStringLiteral("tmpfs"), carpeta});
}

bool MontajePrivado::Llenar(const QString& carpeta)
{
    QFile relleno(Ruta(carpeta) + QStringLiteral("/relleno"));
    if (!relleno.open(QIODevice::WriteOnly | QIODevice::Append)) {
        m_error = relleno.errorString();
        return false;
    }
    // Written with the system call on the descriptor, not QFile::write, so no buffer hides the
    // moment the disk is full.
    const QByteArray bloque(4096, '\0');
    while (::write(relleno.handle(), bloque.constData(), size_t(bloque.size())) > 0) {}
    if (errno != ENOSPC) {
        m_error = QStringLiteral("filling %1 ended without a full disk").arg(carpeta);
        return false;
    }
    // What is left is less than a block: fill that too.
    while (::write(relleno.handle(), bloque.constData(), 1) > 0) {}
    return true;
}

// Llenar() has closed its file by the time it returns, so removing the name gives the blocks back.
bool MontajePrivado::Vaciar(const QString& carpeta) { return QFile::remove(Ruta(carpeta) + QStringLiteral("/relleno")); }

QString MontajePrivado::Ruta(const QString& ruta) const
{
    // The path must be absolute, as it is simply appended: with pid 412, "/tmp/a/../b" becomes
    // "/proc/412/root/tmp/b".
    return QStringLiteral("/proc/%1/root").arg(m_titular ? m_titular->processId() : 0) + QDir::cleanPath(ruta);
}

std::function<void()> MontajePrivado::Entrar() const
{
    // Both paths are turned into bytes here, in the parent, and captured by value: between fork
    // and exec the hook must not allocate memory.
    const QByteArray espacio = QStringLiteral("/proc/%1/ns/mnt").arg(m_titular ? m_titular->processId() : 0).toLocal8Bit();
    const QByteArray raiz = QStringLiteral("/proc/%1/root").arg(m_titular ? m_titular->processId() : 0).toLocal8Bit();
    // Runs in the new process before its program: system calls only. Entering
    // the namespace moves the root and the working folder to the namespace's
    // root (the machine's, even from inside a chroot); both are taken back.
    return [espacio, raiz] {
        char trabajo[PATH_MAX];
        const bool conTrabajo = ::getcwd(trabajo, sizeof trabajo) != nullptr;
        // Both descriptors are opened before setns, while the paths still resolve through the old
        // root.
        const int fd = ::open(espacio.constData(), O_RDONLY | O_CLOEXEC);
        const int fdRaiz = ::open(raiz.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        // _exit ends the child without running the exit handlers copied from the parent, and the
        // program never starts outside the namespace.
        if (fd < 0 || fdRaiz < 0 || ::setns(fd, CLONE_NEWNS) != 0) { ::_exit(126); }
        ::close(fd);
        if (::fchdir(fdRaiz) != 0 || ::chroot(".") != 0) { ::_exit(126); }
        ::close(fdRaiz);
        if (::chdir(conTrabajo ? trabajo : "/") != 0) { ::_exit(126); }
    };
}

} // namespace prueba
