#include "startup/LoteSentencias.h"

#include "platform/ado/Ado.h"
#include "platform/base/Vb.h"
#include "platform/base/VbError.h"
#include "platform/dialogs/MessageService.h"
#include "startup/InformeErrores.h"
#include "startup/Sesion.h"
#include "suite/Instancias.h"

namespace startup {

void GActualizarDatoScript(const QStringList& Sentencias, bool& HayError, long& ErrorNativo, bool ToleraClaveDuplicada,
                           bool ToleraRestriccion, QString& Lote, QString& DetalleError, bool MostrarAviso)
{
    const QChar cr = QLatin1Char('\r');
    HayError = false;
    QString texto;
    for (const QString& s : Sentencias) {
        if (!vb::Trim(s).isEmpty()) { texto += cr + s; }
    }
    if (texto.isEmpty()) { return; }
    texto = QStringLiteral("BEGIN TRANSACTION ") + cr + cr + texto + cr;

    suite::ConexionBaseDatos& conexion = suite::Conexion();
    long nativo = 0;
    QString detalle;
    QString copiaLote;
    int nivelPrevio = 0;
    bool enviado = false;
    bool terminado = false;

    ui::ErrorSteps pasos(QStringLiteral("GActualizarDatoScript"), [](const ErrObject& e) {
        return InformarError(e, std::nullopt, QStringLiteral("GActualizarDatoScript"));
    });

    // Sending the batch: its own errors stay in the connection's Errors.
    pasos([&] {
        Lote = texto;
        copiaLote = texto;
        runIgnoringErrors([&] { nivelPrevio = conexion.ConexionAdo().TransactionLevel(); });
        enviado = true;
        runIgnoringErrors([&] { conexion.Ejecutar(texto); });
    });
    pasos([&] {
        ado::Errors& errores = conexion.ConexionAdo().errors();
        if (errores.Count() == 0) { return; }
        nativo = errores.Item(0).NativeError;
        HayError = true;
        detalle.clear();
        auto linea = [&](const ado::Error& e) {
            detalle += QString::number(e.NativeError) + QStringLiteral(" : ") + e.Description + QStringLiteral("\r\n");
            DetalleError = detalle;
        };
        if (errores.Count() == 1) { linea(errores.Item(0)); }
        else {
            for (int i = 0; i <= errores.Count() - 2; ++i) { linea(errores.Item(i)); }
        }
        if ((ToleraClaveDuplicada && nativo == ado::NativeError::DuplicateKey)
            || (ToleraRestriccion && nativo == ado::NativeError::Constraint)) {
            DetalleError = errores.Item(0).Description;
            detalle.clear();
        }
        errores.Clear();
    });
    pasos([&] {
        if (HayError) {
            runIgnoringErrors([&] { conexion.Ejecutar(QStringLiteral("ROLLBACK TRANSACTION")); });
            terminado = true;
            RegistrarErrorSQL(copiaLote, NombreEjecutable(), nativo, detalle);
            if (!vb::Trim(detalle).isEmpty() && MostrarAviso) {
                ui::MsgBox(OcultarSecretos(detalle), ui::vbOKOnly | ui::vbCritical, QStringLiteral("Aviso al Operador!"));
            }
        } else {
            conexion.Ejecutar(QStringLiteral("COMMIT TRANSACTION"));
            terminado = true;
            // A commit the engine refused leaves nothing written: say so instead
            // of reporting success.
            ado::Errors& errores = conexion.ConexionAdo().errors();
            if (errores.Count() > 0) {
                HayError = true;
                nativo = errores.Item(0).NativeError;
                detalle = QString::number(nativo) + QStringLiteral(" : ") + errores.Item(0).Description
                    + QStringLiteral("\r\n");
                DetalleError = detalle;
                errores.Clear();
                runIgnoringErrors([&] { conexion.Ejecutar(QStringLiteral("ROLLBACK TRANSACTION")); });
                RegistrarErrorSQL(copiaLote, NombreEjecutable(), nativo, detalle);
                if (MostrarAviso) {
                    ui::MsgBox(OcultarSecretos(detalle), ui::vbOKOnly | ui::vbCritical, QStringLiteral("Aviso al Operador!"));
                }
            }
        }
    });
    if (!pasos.left()) {
        ErrorNativo = nativo;
        return;
    }
    // Left early after the batch opened its transaction: never leave it open on
    // the shared connection.
    if (enviado && !terminado) {
        try {
            if (conexion.ConexionAdo().TransactionLevel() > nivelPrevio) {
                conexion.Ejecutar(QStringLiteral("ROLLBACK TRANSACTION"));
            }
        } catch (...) {
        }
    }
}

} // namespace startup
