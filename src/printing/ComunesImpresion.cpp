/*
 * Holds the printing helpers for formula values, printer selection and messages. Messages take one
 * of two paths, depending on whether actual() points to a living ImpresionDesatendida: its list of
 * notices, or a dialog. Those objects form a chain through m_anterior, so they must be destroyed
 * in the reverse order of their creation.
 */
#include "printing/ComunesImpresion.h"

#include "printing/FormatosImpresion.h"

#include "platform/base/Vb.h"
#include "platform/report/ImpresorReportes.h"
#include "startup/InformeErrores.h"
#include "startup/Sesion.h"
#include "suite/Instancias.h"

#include <QRegularExpression>

namespace printing {

namespace {

// Returns a reference to the pointer so that the constructor and destructor can replace it.
ImpresionDesatendida*& actual()
{
    static ImpresionDesatendida* corrida = nullptr;
    return corrida;
}

} // namespace

QString ParEquipo() { return suite::Sistema().NombreEquipo() + QLatin1Char('|') + suite::Sistema().UsuarioSesion(); }

QString CarpetaPrograma() { return suite::Utilidades().RutaConBarra(startup::CarpetaDelPrograma()); }

QString LiteralFormula(const QString& valor) { return QLatin1Char('\'') + TextoFormula(valor) + QLatin1Char('\''); }

QString NumeroFormula(const QString& valor)
{
    // Only a point is accepted as decimal separator: "-12.5" stays bare, while "12,5" or an empty
    // text becomes a quoted literal.
    static const QRegularExpression numero(QStringLiteral("^\\s*-?\\d+(\\.\\d+)?\\s*$"));
    return numero.match(valor).hasMatch() ? valor : LiteralFormula(valor);
}

void SeleccionarImpresora(report::ImpresorReportes& motor, const QString& impresora)
{
    QString nombre;
    QString puerto;
    if (!base::Trim(impresora).isEmpty()) {
        const qsizetype barra = impresora.indexOf(QLatin1Char('|'));
        // Splits at the first bar and trims both parts: "Cocina | COM1" gives "Cocina" and "COM1".
        nombre = base::Trim(barra < 0 ? impresora : impresora.left(barra));
        puerto = barra < 0 ? QString() : base::Trim(impresora.mid(barra + 1));
    }
    motor.setImpresoraNombre(nombre);
    motor.setImpresoraDispositivo(nombre);
    motor.setImpresoraPuerto(puerto);
}

ImpresionDesatendida::ImpresionDesatendida() : m_anterior(actual()) { actual() = this; }

ImpresionDesatendida::~ImpresionDesatendida() { actual() = m_anterior; }

bool ImpresionDesatendida::activa() { return actual() != nullptr; }

int Avisar(const QString& texto, int estilo, const QString& titulo)
{
    if (ImpresionDesatendida* corrida = actual()) {
        corrida->m_avisos << (titulo.isEmpty() ? texto : titulo + QStringLiteral(": ") + texto);
        // The caller gets an answer at once, so its flow continues as if someone had pressed the
        // default button.
        return dialogs::MessageService::defaultAnswer(estilo);
    }
    return dialogs::MsgBox(texto, estilo, titulo);
}

int InformarFallo(const base::ErrObject& error, const QString& rutina)
{
    if (ImpresionDesatendida* corrida = actual()) {
        startup::AnotarError(error, rutina);
        corrida->m_avisos << rutina + QStringLiteral(": ") + startup::OcultarSecretos(error.Description);
        // Abort rather than Retry, since nobody is there to end a repeated failure.
        return dialogs::vbAbort;
    }
    return startup::InformarError(error, std::nullopt, rutina);
}

dialogs::ErrorSteps::Reporter Informador(const QString& rutina)
{
    // The name is captured by value because the reporter can outlive the caller's string.
    return [rutina](const base::ErrObject& error) { return InformarFallo(error, rutina); };
}

} // namespace printing
