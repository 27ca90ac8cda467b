#pragma once

#include <QHash>
#include <QString>

#include <memory>
#include <optional>

namespace secrets {

// Where the program keeps a secret a user asked it to remember. Nothing falls
// back to a plain file: without a secret store nothing is remembered.
class AlmacenSecretos {
public:
    virtual ~AlmacenSecretos() = default;
    // The stored secret; nullopt when there is none or no store answers.
    virtual std::optional<QString> Leer(const QString& servicio, const QString& clave) = 0;
    // False when the secret could not be stored (no store on this desktop).
    virtual bool Guardar(const QString& servicio, const QString& clave, const QString& valor) = 0;
    virtual bool Borrar(const QString& servicio, const QString& clave) = 0;
};

// The desktop's secret store (Secret Service or KWallet, through qtkeychain).
class AlmacenLlavero : public AlmacenSecretos {
public:
    std::optional<QString> Leer(const QString& servicio, const QString& clave) override;
    bool Guardar(const QString& servicio, const QString& clave, const QString& valor) override;
    bool Borrar(const QString& servicio, const QString& clave) override;
};

// A store in memory, for tests; "sin llavero" behaves as a desktop without one.
class AlmacenEnMemoria : public AlmacenSecretos {
public:
    explicit AlmacenEnMemoria(bool disponible = true)
        : m_disponible(disponible) {}
    std::optional<QString> Leer(const QString& servicio, const QString& clave) override;
    bool Guardar(const QString& servicio, const QString& clave, const QString& valor) override;
    bool Borrar(const QString& servicio, const QString& clave) override;
    int Cantidad() const;

private:
    bool m_disponible;
    QHash<QString, QString> m_valores;
};

// The program's store: the desktop's unless replaced (tests).
AlmacenSecretos& almacen();
void setAlmacen(std::unique_ptr<AlmacenSecretos> almacen);

} // namespace secrets
