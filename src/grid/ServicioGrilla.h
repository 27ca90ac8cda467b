#pragma once

// What the grid reads and writes in the database besides its pages: the count
// of the query's rows (with the sample of keys that finds any page fast) and the
// column choice a user saved for a program in TA_CONFIG_FORM. No widgets: the
// grid window calls it and shows what it answers. Errors are thrown
// (RuntimeError) for the caller to report.

#include "grid/SentenciasGrilla.h"

#include <QString>
#include <QStringList>

#include <functional>

namespace ado {
class Connection;
}

namespace grid {

class PaginacionGrilla;

class ServicioGrilla {
public:
    explicit ServicioGrilla(ado::Connection& conexion) : m_conexion(conexion) {}

    struct Conteo {
        long filas = 0;
        bool cancelado = false;   // cancelar answered true while it ran
    };
    // The rows of sentencia. With claves (the keys of the same rows in the key's
    // order) it reads those and leaves in paginas a key every so many rows, with
    // firma; a query that cannot be counted that way is counted whole, and one
    // that is a procedure call by reading its rows. cancelar is asked every so
    // often while the engine counts; when it answers true the count stops.
    Conteo Contar(const Sql& sentencia, const Sql& claves, PaginacionGrilla& paginas, const QString& firma,
                  const std::function<bool()>& cancelar);

    // The column choice saved for the program (formulario) and the user: the
    // names of its columns in order, brackets removed; empty when none is saved.
    // Items that are not a bracketed name are left out.
    QStringList LeerEleccion(const QString& formulario, const QString& usuario);
    // Saves the choice (the select items, the key last) in place of the one
    // saved, both in one transaction: on a failure the old one stays.
    void GrabarEleccion(const QString& formulario, const QString& usuario, const QStringList& items);

private:
    ado::Connection& m_conexion;
};

} // namespace grid
