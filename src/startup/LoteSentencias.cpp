/*
 * Writes a list of statements as one transaction and reports how it ended. GActualizarDatoScript
 * joins the statements into a batch, EjecutarLote runs and closes it, and the returned CierreLote
 * drives the logging, the outputs and the message. Success is judged by the connection's Errors
 * collection.
 */
#include "startup/LoteSentencias.h"

#include "platform/base/Vb.h"
#include "platform/base/VbError.h"
#include "platform/dialogs/MessageService.h"
#include "startup/InformeErrores.h"
#include "startup/Sesion.h"
#include "suite/Instancias.h"

namespace startup {

CierreLote EjecutarLote(suite::ConexionBaseDatos& conexion, const QString& lote)
{
    CierreLote cierre;
    // A reference to the connection's own collection, not a copy: it is looked at again after the
    // COMMIT, and its entries must be copied out before Clear and the ROLLBACK.
    ado::Errors& errores = conexion.ConexionAdo().errors();
    conexion.Ejecutar(lote);
    if (errores.isEmpty()) {
        conexion.Ejecutar(QStringLiteral("COMMIT TRANSACTION"));
        if (errores.isEmpty()) { return cierre; }
        cierre.confirmacionRechazada = true;
    }
    cierre.errores = QList<ado::Error>(errores.begin(), errores.end());
    errores.Clear();
    conexion.Ejecutar(QStringLiteral("ROLLBACK TRANSACTION"));
    return cierre;
}

void GActualizarDatoScript(const QStringList& Sentencias, bool& HayError, long& ErrorNativo, bool ToleraClaveDuplicada,
                           bool ToleraRestriccion, QString& Lote, QString& DetalleError, bool MostrarAviso)
{
    const QChar cr = QLatin1Char('\r');
    HayError = false;
    QString texto;
    for (const QString& s : Sentencias) {
        // The statements A and B give CR A CR B; blank ones leave no empty line.
        if (!base::Trim(s).isEmpty()) { texto += cr + s; }
    }
    if (texto.isEmpty()) { return; }
    texto = QStringLiteral("BEGIN TRANSACTION ") + cr + cr + texto + cr;

    suite::ConexionBaseDatos& conexion = suite::Conexion();
    long nativo = 0;
    QString detalle;
    CierreLote cierre;

    dialogs::ErrorSteps pasos(QStringLiteral("GActualizarDatoScript"), [](const base::ErrObject& e) {
        return InformarError(e, std::nullopt, QStringLiteral("GActualizarDatoScript"));
    });

    // Sending the batch and closing its transaction.
    pasos([&] {
        Lote = texto;
        cierre = EjecutarLote(conexion, texto);
    });
    pasos([&] {
        if (cierre.Confirmado()) { return; }
        const QList<ado::Error>& errores = cierre.errores;
        // first() is valid here because an unconfirmed batch has at least one error.
        nativo = errores.first().NativeError;
        HayError = true;
        detalle.clear();
        auto linea = [&](const ado::Error& e) {
            detalle += QString::number(e.NativeError) + QStringLiteral(" : ") + e.Description + QStringLiteral("\r\n");
            DetalleError = detalle;
        };
        if (cierre.confirmacionRechazada) {
            // A commit the engine refused leaves nothing written: say so instead of reporting success.
            linea(errores.first());
        } else {
            if (errores.size() == 1) {
                linea(errores.first());
            } else {
                // With several errors the last one is not listed: of three, the first two are.
                for (qsizetype i = 0; i <= errores.size() - 2; ++i) { linea(errores.at(i)); }
            }
            if ((ToleraClaveDuplicada && nativo == ado::NativeError::DuplicateKey)
                || (ToleraRestriccion && nativo == ado::NativeError::Constraint)) {
                // A tolerated error still sets HayError and is logged, but emptying detalle keeps
                // the message from showing. A refused COMMIT never gets this treatment.
                DetalleError = errores.first().Description;
                detalle.clear();
            }
        }
        RegistrarErrorSQL(texto, NombreEjecutable(), nativo, detalle);
        if (!base::Trim(detalle).isEmpty() && MostrarAviso) {
            dialogs::MsgBox(OcultarSecretos(detalle), dialogs::vbOKOnly | dialogs::vbCritical, QStringLiteral("Aviso al Operador!"));
        }
    });
    // Left as the caller passed it when the steps were abandoned.
    if (!pasos.left()) { ErrorNativo = nativo; }
}

} // namespace startup
