#pragma once

#include "analysis/BusquedaAnalisis.h"

#include <QString>
#include <QStringList>

namespace ado {
class Connection;
}

// The saved report configurations of the voucher analysis: six rows of the
// settings table per name, shared by every user of the database. The keys are
// stored trimmed and in capitals, so a name comes back in capitals. UI thread.
namespace analysis::configuraciones {

// Key prefixes, in the letter case the program passes them (the settings table
// compares keys without regard to case).
inline constexpr char PrefijoColumnas[] = "VEVACfg_";   // Valor "AUX", ValorAux the columns
inline constexpr char PrefijoCondicion[] = "WHERE_";
inline constexpr char PrefijoTotalizar[] = "CfgTOTALIZAR_";
inline constexpr char PrefijoAgrupar[] = "CfgAgrupar_";
inline constexpr char PrefijoAgrupar2[] = "CfgAgrupar2_";
inline constexpr char PrefijoOrdenar[] = "CfgOrdenar_";

// What a configuration holds besides its columns.
struct Textos {
    QString condicion;   // an SQL condition without WHERE
    QString totalizar;
    QString agrupar;
    QString agrupar2;
    QString ordenar;
};

// The saved names in key order: every settings row whose key begins with
// "VEVACfg_", the key without it. Throws RuntimeError when the table cannot be read.
QStringList Nombres(ado::Connection& conexion);

// The column list as stored: each item trimmed and followed by "|".
QString ListaColumnas(const QStringList& columnas);
// The items of a stored list, in order; blank items left out.
QStringList ItemsColumnas(const QString& lista);

// Writes the six rows of the name (trimmed) in one transaction on the main
// connection: all of them or none. An empty column list leaves a stored one as
// it was. Throws RuntimeError with the reason when nothing could be written.
void Guardar(const QString& nombre, const QStringList& columnas, const Textos& textos);

// The stored rows of a name: the column list (empty when the configuration does
// not exist or has none) and the texts, each trimmed; a missing row reads empty.
struct Leida {
    bool existe = false;
    QString columnas;
    Textos textos;
};
Leida Leer(const QString& nombre);

// The configuration as the report reads it; nullopt when it does not exist.
std::optional<ConfiguracionReporte> ParaReporte(const QString& nombre);

// Deletes every row of the name in one transaction. Throws RuntimeError with the
// database's reason when the rows could not be deleted (none is then).
void Borrar(const QString& nombre);

} // namespace analysis::configuraciones
