#pragma once

#include "differences/AsientoNCPE.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <array>

namespace dialogs {
class ErrorSteps;
}

namespace differences {

class ServiciosAsiento;

// What the entry form holds when it saves: its variables and the texts of its
// boxes as they stand.
struct DatosGrabacion {
    struct Linea {
        QString cuenta;
        QString debe;
        QString haber;
    };

    bool EsModificacion = false;
    QString TC;
    QString Tc_O;
    QString Cpte_O;        // 13 characters: branch 4, number 8, letter 1
    QString AstNumero;     // blank: a new entry number
    QString TasaIVA;
    QString UnegFac;
    QString CabCuenta;
    QString LadoFijo;      // side of line 1, "D" or "H"
    QString Fecha;
    QString Sucursal;
    QString Numero;
    QString Letra;
    QString Concepto;
    QString Motivo;
    std::array<Linea, LineasAsiento> Lineas;   // [0] is line 1
    int PosicionEstado = -1;                   // position of the chosen new state
    QString TextoEstado;                       // its text
    QString TotalDebe;                         // caption of the debit total
    QDateTime FechaHoraGrabacion;
};

// The identity of the saved voucher and entry, as the form hands it back.
struct IdentidadGrabada {
    QString Suc;
    QString Nro;
    QString letra;
    QString Asiento;
    QString Mes;
    QString Periodo;
};

enum class ResultadoArmado {
    Armado,              // the statements are in the list
    FaltaTipoRegistro,   // the voucher type has no register type (already told)
    Abandonado,          // a failure was answered with Abort
    NoGrabado,           // a setting could not be written: the save stopped there (already told)
};

// Builds the statements that save a pending-difference entry: its MV_ASIENTOS
// rows, the application of the difference to its origin voucher and the state
// of the origin voucher's entry, in that order. The accounts of lines 2 to 12
// are written to the settings on the way, at once; the first that cannot be
// written (another station holding the database) stops the save, which is told
// as a failed modification with the reason. Every value enters as a
// literal of the connection's quoting helper: texts as typed, the date read by
// the regional rule and written as a date, amounts as numbers. In new-entry mode
// the voucher number and the entry number are the placeholders.
//
// sentencias receives the list as the form appends it to SqlTemp (starting with
// an empty element, each statement of a row followed by one); identidad receives
// the period, branch, number, letter and month before the register-type check
// and the entry number after it. Each step runs under pasos, so a failure asks
// Abort, Retry or Ignore; the statements are only complete when the result is
// Armado. A new state of 3 applies the difference once, as any other state but 4.
ResultadoArmado ArmarSentenciasAsiento(const DatosGrabacion& datos, ServiciosAsiento& servicios, dialogs::ErrorSteps& pasos,
                                       IdentidadGrabada& identidad, QStringList& sentencias);

// The list as SqlTemp carries it: each element after a carriage return.
QString TextoSentencias(const QStringList& sentencias);

} // namespace differences
