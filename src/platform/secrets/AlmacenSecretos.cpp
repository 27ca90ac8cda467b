/*
 * Keeps secrets under a service and a key, either in the desktop's keychain or in a hash in
 * memory. The keychain methods each build a job on the stack, and correr turns its asynchronous
 * run into a blocking call. Callers reach the installed store through almacen(), which creates the
 * keychain one when none is set.
 */
#include "platform/secrets/AlmacenSecretos.h"

#include <QEventLoop>

#include <qt6keychain/keychain.h>

namespace secrets {

namespace {

// Runs a job of the store to its end; true when it ended without error.
bool correr(QKeychain::Job& job)
{
    // The jobs live on their caller's stack, so the library must not delete them when they finish.
    job.setAutoDelete(false);
    job.setInsecureFallback(false);
    QEventLoop espera;
    QObject::connect(&job, &QKeychain::Job::finished, &espera, &QEventLoop::quit);
    job.start();
    // Clicks and keys wait until the loop ends, so the user cannot start another operation in the
    // middle of this one.
    espera.exec(QEventLoop::ExcludeUserInputEvents);
    return job.error() == QKeychain::NoError;
}

std::unique_ptr<AlmacenSecretos>& actual()
{
    static std::unique_ptr<AlmacenSecretos> a;
    return a;
}

// The line break keeps the pair apart: "ab" with "c" and "a" with "bc" would otherwise share an
// entry.
QString clavePlana(const QString& servicio, const QString& clave) { return servicio + QLatin1Char('\n') + clave; }

} // namespace

std::optional<QString> AlmacenLlavero::Leer(const QString& servicio, const QString& clave)
{
    QKeychain::ReadPasswordJob job(servicio);
    job.setKey(clave);
    if (!correr(job)) { return std::nullopt; }
    return job.textData();
}

bool AlmacenLlavero::Guardar(const QString& servicio, const QString& clave, const QString& valor)
{
    QKeychain::WritePasswordJob job(servicio);
    job.setKey(clave);
    job.setTextData(valor);
    return correr(job);
}

bool AlmacenLlavero::Borrar(const QString& servicio, const QString& clave)
{
    QKeychain::DeletePasswordJob job(servicio);
    job.setKey(clave);
    // An entry that was not there counts as deleted, so deleting twice succeeds.
    return correr(job) || job.error() == QKeychain::EntryNotFound;
}

std::optional<QString> AlmacenEnMemoria::Leer(const QString& servicio, const QString& clave)
{
    if (!m_disponible) { return std::nullopt; }
    const auto it = m_valores.constFind(clavePlana(servicio, clave));
    if (it == m_valores.constEnd()) { return std::nullopt; }
    return *it;
}

bool AlmacenEnMemoria::Guardar(const QString& servicio, const QString& clave, const QString& valor)
{
    if (!m_disponible) { return false; }
    m_valores.insert(clavePlana(servicio, clave), valor);
    return true;
}

bool AlmacenEnMemoria::Borrar(const QString& servicio, const QString& clave)
{
    if (!m_disponible) { return false; }
    m_valores.remove(clavePlana(servicio, clave));
    return true;
}

int AlmacenEnMemoria::Cantidad() const { return static_cast<int>(m_valores.size()); }

AlmacenSecretos& almacen()
{
    if (!actual()) { actual() = std::make_unique<AlmacenLlavero>(); }
    return *actual();
}

// Destroys the previous store, so references taken from almacen() before must not be used
// afterwards; a null pointer brings the keychain back at the next call.
void setAlmacen(std::unique_ptr<AlmacenSecretos> almacen) { actual() = std::move(almacen); }

} // namespace secrets
