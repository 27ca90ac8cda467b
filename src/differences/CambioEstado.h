#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace suite {
class ConexionBaseDatos;
}

namespace differences {

// Codes and texts of the difference states. A NULL state counts as 0.
struct EstadoDiferencia {
    int codigo;
    const char* textoLista;     // the main window's state list
    const char* textoDialogo;   // the state dialog's list (state 4 is never offered there)
};
const EstadoDiferencia* EstadosDiferencia();   // five entries, codes 0 to 4

// One state change of a difference: the entry (TC, Suc, Numero, letra), its
// origin voucher (type and 13-character id) and header account, the new state
// (0 to 3) and, for state 3, the reason code already widened to four characters
// (empty: the stored reason stays).
struct DatosCambioEstado {
    QString TC;
    QString Suc;
    QString Numero;
    QString letra;
    QString Tc_Origen;
    QString Cpte_Origen;
    QString CabCuenta;
    int NuevoEstado = 0;
    QString Motivo;
};

// The statements of a state change, in order, in SQL Server's dialect with the
// values as quoted literals: the entry's state (and reason), the origin entry's
// state (0, or 1 when the new state is 0), and for state 3 the removal of the
// entry's application rows.
QStringList SentenciasCambioEstado(const DatosCambioEstado& datos);

// Runs the statements in one transaction of the connection (joining one the
// caller has open): all or nothing. Returns the description of the first error
// (nothing stays written), or nullopt when the change was committed.
std::optional<QString> GrabarCambioEstado(suite::ConexionBaseDatos& conexion, const DatosCambioEstado& datos);

} // namespace differences
