/*
 * Both public exports run the same three steps on a private report printer: create it, set its
 * destination and options, print. They differ in the answer a failing step gets, so exportar
 * itself holds no error policy. The style sheet writer stands apart: it turns the classification
 * colours of the database into CSS rows and hands them to the page writer.
 */
#include "sending/ExportacionReportes.h"

#include "pages/MarcoPagina.h"
#include "platform/base/Vb.h"
#include "platform/dialogs/MessageService.h"
#include "platform/report/ImpresorReportes.h"
#include "sending/AyudasCorreo.h"
#include "startup/AyudasComunes.h"
#include "startup/MotorImpresion.h"
#include "startup/Sesion.h"
#include "suite/Instancias.h"

#include <QFileInfo>

#include <memory>

namespace sending {

namespace {

// The steps of one export; dialogs::ErrorSteps decides what a failing one does.
bool exportar(const QString& reporte, const QString& destino, int formato, dialogs::ErrorSteps& pasos)
{
    if (!startup::ExisteArchivo(reporte)) {
        dialogs::MsgBox(QStringLiteral("No se encontró el Reporte: \r\n") + reporte, dialogs::vbInformation,
                   QStringLiteral("Aviso al Operador!!!"));
        return false;
    }
    // A printer of its own: the program's report printer keeps its destination and options.
    std::unique_ptr<report::ImpresorReportes> motor;
    // Set as the last act of the print step, so a print that throws and is then ignored leaves it
    // false.
    bool escrito = false;
    pasos([&] {
        motor = std::make_unique<report::ImpresorReportes>();
        motor->setOrigenDatos(startup::MotorImpresion().OrigenDatos());
        motor->setCarpetaReportes(startup::MotorImpresion().CarpetaReportes());
    });
    pasos([&] {
        // An ignored failure in creating the printer leaves motor null. Throwing here turns that
        // into a numbered error for ErrorSteps, where the calls below would go through a null
        // pointer.
        if (!motor) { throw base::RuntimeError(base::ErrNumber::ObjectVariableNotSet, QStringLiteral("No hay un motor de reportes")); }
        motor->setDestino(motor->DestinoArchivo());
        motor->OpcionExportacion(QStringLiteral("PrintFileType"), formato);
        motor->OpcionExportacion(QStringLiteral("PrintFileName"), destino);
    });
    pasos([&] {
        if (!motor) { throw base::RuntimeError(base::ErrNumber::ObjectVariableNotSet, QStringLiteral("No hay un motor de reportes")); }
        motor->Imprimir(reporte, {}, {}, startup::sesion().CadenaDSN);
        escrito = true;
    });
    // Both halves are needed: the flag alone would accept a print that left no file, and the file
    // alone could be left over from an earlier export.
    return escrito && QFileInfo::exists(destino);
}

} // namespace

bool ExportarReporte(const QString& Reporte, const QString& Destino, int Formato)
{
    // Every failing step is passed over: the answer Ignore, without asking.
    dialogs::ErrorSteps pasos(QStringLiteral("ExportarReporte"), [](const base::ErrObject&) { return static_cast<int>(dialogs::vbIgnore); });
    return exportar(Reporte, Destino, Formato, pasos);
}

bool ExportarArchivo(const QString& Reporte, const QString& Destino, int Formato)
{
    // The button pressed in the box is returned as the answer for the failing step, so the user
    // decides again at each failure.
    dialogs::ErrorSteps pasos(QStringLiteral("ExportarArchivo"), [](const base::ErrObject& e) {
        return dialogs::MsgBox(QStringLiteral("Ha ocurrido el siguiente error al intentar exportar el Archivo ") + QString::number(e.Number)
                              + QLatin1Char(' ') + e.Description,
                          dialogs::vbAbortRetryIgnore | dialogs::vbQuestion, QStringLiteral("ExportarArchivo"));
    });
    return exportar(Reporte, Destino, Formato, pasos);
}

void EscribirEstiloCSS(const QString& Carpeta)
{
    suite::ConexionBaseDatos& cn = suite::Conexion();
    ado::Recordset rs;
    cn.AbrirRecordset(QStringLiteral("select * from ta_clasificaciones"), rs);
    QStringList filas;
    for (; !rs.Eof(); rs.MoveNext()) {
        // A null colour drops the classification before its code is read, so the sheet gets no row
        // class for it.
        if (rs.Fields(QStringLiteral("Color")).IsNull()) { continue; }
        const QString codigo = base::Trim(suite::Utilidades().Nz(rs.Fields(QStringLiteral("Codigo"))).toString());
        const QString color = ColorAHtml(base::Trim(rs.Fields(QStringLiteral("Color")).toString()));
        filas << QStringLiteral(".TableRowClasificacion") + codigo + QStringLiteral("{ background: ") + color
                     + QStringLiteral("; font-size: 10; FONT-FAMILY: Verdana; font-color: black;}");
    }
    cn.CerrarRecordset(rs);
    pages::MarcoPagina(pages::HojaEstilo::Correo).writeStyleCSS(Carpeta, filas);
}

} // namespace sending
