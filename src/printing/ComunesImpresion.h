#pragma once

// What the voucher and entry printing routines share: the station's machine pair, values
// written into selection formulas, the station printer, and the messages of a print, which an
// unattended print (the automatic voucher mail) collects instead of showing.

#include "platform/base/VbError.h"
#include "platform/dialogs/MessageService.h"

#include <QString>
#include <QStringList>

#include <exception>

namespace report {
class ImpresorReportes;
}

namespace printing {

// This machine's name and the user logged on to it, joined by "|", as they come (neither
// capitalised nor shortened).
QString ParEquipo();

// The program folder with its trailing '/', where report forms named by bare name live.
QString CarpetaPrograma();

// A text value of a selection formula: between single quotes, a quote inside doubled, so no
// value can end the literal and add conditions of its own.
QString LiteralFormula(const QString& valor);
// A value the formulas write bare (a complement, a month, an entry number): as it comes when it
// is a number (blanks around it kept), else as a text literal, which matches no number.
QString NumeroFormula(const QString& valor);

// Selects the station printer of a printer text "name|port" on the report printer (name,
// device, port in that order); a blank text selects none, a text without "|" is the name alone.
void SeleccionarImpresora(report::ImpresorReportes& motor, const QString& impresora);

// A message box of the printing routines; while an unattended print runs it is not shown but
// kept (and answered with the box's default button).
int Avisar(const QString& texto, int estilo, const QString& titulo);
// The error dialog of a printing routine (Abort, Retry, Ignore, with the error log line); while
// an unattended print runs it is not shown, the error is logged and kept, and the answer is Abort.
int InformarFallo(const base::ErrObject& error, const QString& rutina);
dialogs::ErrorSteps::Reporter Informador(const QString& rutina);

// While one lives, printing shows no message box or error dialog: it keeps their texts.
class ImpresionDesatendida {
public:
    ImpresionDesatendida();
    ~ImpresionDesatendida();
    ImpresionDesatendida(const ImpresionDesatendida&) = delete;
    ImpresionDesatendida& operator=(const ImpresionDesatendida&) = delete;

    // What would have been shown, in order.
    const QStringList& avisos() const { return m_avisos; }
    static bool activa();

private:
    friend int Avisar(const QString&, int, const QString&);
    friend int InformarFallo(const base::ErrObject&, const QString&);
    ImpresionDesatendida* m_anterior;
    QStringList m_avisos;
};

} // namespace printing
