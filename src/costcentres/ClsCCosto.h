#pragma once

#include "platform/base/Currency.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

class QObject;
class QWidget;

namespace costcentres {

// One entry line kept for its distribution.
struct LineaCCosto {
    QString Cuenta;
    QString CCosto;           // empty in lines found in statements
    base::Currency Porcentaje;      // 0 in lines found in statements
    base::Currency Importe;
    QString Periodo;
    QString NumeroAsiento;    // the entry number, or MarcaAsiento
    QString DebeHaber;
    QString TipoReg;
    QString Moneda;
    QDate Fecha;
    QString TC;
    QString Sucursal;
    QString Numero;
    QString Letra;
    QString Secuencia;        // the line's sequence within its entry
};

// The cost-centre distribution of an accounting entry a host is about to save:
// finds the entry lines whose account is distributed over cost centres, asks
// each line's distribution (the dialog FrmConfirmaCCosto is shown only when the
// account asks for confirmation or its distribution does not add up), and
// returns the INSERT statements of MV_ASIENTOSCCOSTO, which the host runs in the
// transaction of the entry, or exactly Cancelado when the user cancelled a line.
// Stores nothing itself. Calling order: one loading operation (HayCuentasCC,
// HayCuentasCC2 or LeeCCosto), then SCriptCCosto or SCriptCCosto2 on the lines it
// kept. UI thread only; one distribution at a time (SecuenciaCCosto is shared).
class ClsCCosto {
public:
    // The answer of SCriptCCosto when the user cancelled.
    static inline const QString Cancelado = QStringLiteral("CANCELADO");

    // ventana: parent of the dialogs shown (none: no parent).
    explicit ClsCCosto(QWidget* ventana = nullptr);

    // The lines kept by the last loading operation, in the order found (line 1 first).
    QList<LineaCCosto> Lineas;

    // Keeps the rows of the INSERT statements into MV_ASIENTOS of the list (an
    // element may hold several statements) whose account has a distribution: a
    // stored one in MA_CUENTASCCOSTO or a distribution table in MA_CUENTAS.CC_DIST.
    // The list is not changed. Throws RuntimeError when a lookup fails, or when a
    // kept line's amount is no number or its date no date.
    bool HayCuentasCC(const QStringList& ListaDeSentencias);

    // Asks each kept line's distribution in turn and returns, for each line with a
    // distribution, CR LF followed by its statements; exactly Cancelado (nothing of
    // any line) when the user cancels or closes the dialog of a line. CCostoActual,
    // when not empty, holds statements of a distribution made earlier, shown again.
    // NumerarSecuencia: the dialog counts the rows written in SecuenciaCCosto
    // (false: -1, no count); it is 0 again when this returns.
    QString SCriptCCosto(bool NumerarSecuencia, const QString& CCostoActual = {});

    // The statements of the kept lines that carry a cost centre and a percentage
    // (lines copied by LeeCCosto), SECUENCIA their position, the last line's first,
    // each followed by CR LF.
    QString SCriptCCosto2() const;

    // The statements with the stand-in of the entry number replaced by Asiento (a
    // whole number; RuntimeError otherwise) and any stand-in of the sequence by
    // SecuenciaCCosto; left in sTmp and returned. Ends the entry whose lines
    // HayCuentasCC2 was counting.
    QString ActualizaHayCuentasCC2(QString& sTmp, const QString& Asiento);

    // One entry line as "account|amount|debit or credit|currency|date|voucher
    // type|branch|number|letter|", consumed from LineaVariables as it is read (the
    // rest stays). Keeps it when its account has a distribution. A blank text
    // keeps nothing and reads nothing. The lines handed in since the class was made
    // or ActualizaHayCuentasCC2 last ran are the entry's lines 1, 2, ... in order:
    // that position is the kept line's sequence. Frm is accepted and not used.
    // Throws RuntimeError (invalid argument) for a field not ended by "|", and for
    // a kept line whose date is no date.
    bool HayCuentasCC2(QString& LineaVariables, QObject* Frm = nullptr, const QString& CCostoActual = {});

    // The statements that store again the distribution rows of one stored entry
    // line (MV_ASIENTOSCCOSTO, found by period, month, entry number, account,
    // sequence and register type), under NewNroAsiento and NewPeriodo when given,
    // each between CRs; the rows are also kept in Lineas. With BuscaSinSecuencia,
    // when the line's own rows are not found, the account's rows of that entry.
    // Every copied row carries the line's sequence. Empty when nothing is stored.
    QString LeeCCosto(const QString& Periodo, const QString& Mes, const QString& Asiento, const QString& Cuenta,
                      const QString& Secuencia, const QString& TipoReg, const QString& TC, const QString& Suc,
                      const QString& Nro, const QString& letra, const QString& NewNroAsiento,
                      const QString& NewPeriodo, bool BuscaSinSecuencia);

private:
    QWidget* m_ventana;
    int m_lineasEntrada = 0;
};

} // namespace costcentres
