#pragma once

#include <QList>
#include <QString>
#include <QVariant>

namespace dialogs {
class ErrorSteps;
}

namespace differences {

// A row of a loaded entry, on the form's line it goes to.
struct RenglonCargado {
    int linea = 0;        // 1 to 12
    QString cuenta;
    QString importe;      // the stored amount as text
    QString lado;         // "D" or "H" as stored

    bool operator==(const RenglonCargado&) const = default;
};

// An existing pending-difference entry as the entry form shows it: the texts of
// its boxes and the values its saving reads back.
struct AsientoCargado {
    bool encontrado = false;   // the voucher has entry rows
    QString FechaFac;          // the entry's date as stored, as text
    QString UnegFac;
    QString AstNumero;
    QString LadoFijo;          // side of line 1
    QString CabCuenta;
    QString TasaIVA;           // the stored VAT rate in per cent; empty when none
    QString Sucursal;          // of the voucher id
    QString Numero;
    QString Letra;
    QString Concepto;
    QString Motivo;
    QVariant Estado;           // the stored state
    QList<RenglonCargado> renglones;

    // The position of the stored state in the state list (a Null state is 0);
    // throws when the value is out of any range.
    int PosicionEstado() const;
};

enum class ResultadoCarga {
    Cargado,      // in asiento (encontrado false: the voucher has no entry rows)
    Rechazado,    // rows the form cannot show whole; motivo says why
    Abandonado,   // a failure was answered with Abort
};

// Reads the entry of a voucher (its type and 13-character id: branch 4, number
// 8, letter 1) for modification, without any window. Each step runs under
// pasos, so a failure asks Abort, Retry or Ignore; a value whose step was
// ignored stays empty. A header without an entry number or header account is a
// failure (invalid use of Null). The VAT rate is the first one stored on its
// rows, so saving the entry again keeps it.
ResultadoCarga CargarAsiento(const QString& TComp, const QString& IdCpte, dialogs::ErrorSteps& pasos, AsientoCargado& asiento,
                             QString* motivo = nullptr);

} // namespace differences
