#pragma once

#include "platform/base/Currency.h"

#include <QHash>
#include <QList>
#include <QString>

#include <optional>

namespace costcentres {

// The master data a distribution reads: accounts, distribution tables, stored
// distributions and cost centres, on the program's connection with the values bound.
// One that keeps what it read (guardar) serves the distribution of a whole entry,
// so that lines of the same account or table read them once; one that keeps
// nothing reads afresh every time. UI thread only.
class CatalogoCCosto {
public:
    explicit CatalogoCCosto(bool guardar = false) : m_guardar(guardar) {}

    struct Cuenta {
        bool existe = false;
        QString descripcion;
        QString ccDist;          // as stored
        bool usaCCostos = false; // USACCOSTOS = 1
    };
    struct Fila {
        QString ccosto;          // trimmed
        base::Currency porcentaje;
    };
    struct Filas {
        QList<Fila> filas;
        QString codigo;                     // CODIGO of the first row
        bool porUnidad = false;             // VARIABLEPORUD of the first row (stored distributions)
        std::optional<bool> noPreguntar;    // PIDECONFIRMACION of the first row; none when not stored
    };
    struct Centro {
        bool existe = false;
        QString descripcion;
        bool titulo = false;
    };

    // Each throws RuntimeError when its query fails.
    Cuenta cuenta(const QString& codigo);
    // The rows of a distribution table (MA_CUENTAS_CCDIST).
    Filas tabla(const QString& codigo);
    // The stored distribution of an account (MA_CUENTASCCOSTO).
    Filas propias(const QString& cuenta);
    // The stored distribution of an account for a business unit (MA_CUENTASCCOSTO_UNEG).
    Filas deUnidad(const QString& cuenta, const QString& unidad);
    Centro centro(const QString& codigo);

private:
    template <class T, class F>
    T leer(QHash<QString, T>& guardados, const QString& clave, F&& consulta);

    bool m_guardar;
    QHash<QString, Cuenta> m_cuentas;
    QHash<QString, Filas> m_tablas;
    QHash<QString, Filas> m_propias;
    QHash<QString, Filas> m_unidades;
    QHash<QString, Centro> m_centros;
};

} // namespace costcentres
