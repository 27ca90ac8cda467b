#pragma once

#include <QString>
#include <QStringList>

namespace differences {

// The filters of the differences page, as the main window reads them from its
// boxes (trimmed) and its state list. An empty value sets no condition.
struct FiltrosDiferencias {
    QString Fecha_Desde;
    QString Fecha_Hasta;
    QString Cuenta_Desde;
    QString Cuenta_Hasta;    // alone it filters nothing; with Cuenta_Desde, empty means "999999999999999"
    QString NombreLike;      // "*" or "%" make it a LIKE pattern
    QString Tc_Origen;
    QString Suc_Origen;
    QString Numero_Origen;
    QString Letra_Origen;
    QStringList Estados;     // state codes; none: every state
};

// The SELECT of the differences page in SQL Server's dialect: first lines of the
// NCPE entries that are not reconciled, within the filters, newest first. Values
// enter as quoted text literals. An entry whose state is NULL counts as state 0.
// A state code that is not a whole number raises RuntimeError (type mismatch).
QString ConsultaDiferencias(const FiltrosDiferencias& filtros);

} // namespace differences
