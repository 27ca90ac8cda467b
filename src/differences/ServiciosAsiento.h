#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

class QWidget;

namespace differences {

// One column of a statement being built and its value as a ready SQL literal.
using CampoLiteral = QPair<QString, QString>;

// What the pending-difference entry form uses of the program's start-up and
// common services and of its numbering and accounting rules. The form reaches
// them only through this interface, so it can be driven with scripted answers;
// the program's implementation calls those services.
class ServiciosAsiento {
public:
    virtual ~ServiciosAsiento() = default;

    // --- start-up and common services ---------------------------------------

    // The Valor of a setting; a single blank when the key has no row.
    virtual QString Cfg(const QString& clave) = 0;
    // Writes a setting at once, outside any transaction of the caller; false,
    // with the reason in motivo, when it could not be written.
    virtual bool GrabaDfg(const QString& clave, const QString& valor, const QString& valorAux, bool politicaNegocio,
                          const QString& grupo, bool recortarValor, QString& motivo) = 0;
    // The amount text rounded and written with the configured decimals (-1), no
    // thousands separators; raises RuntimeError for a text that is no amount.
    virtual QString FmtMoneda(const QString& importe, int decimales, bool miles) = 0;
    // The common set-up of a window at load (icon, toolbar style).
    virtual void ConfigurarFormulario(QWidget* formulario) = 0;
    // An INSERT of tabla with the columns and literals, in their order.
    virtual QString ArmarInsert(const QString& tabla, const QList<CampoLiteral>& campos) = 0;
    virtual QString UsuarioLogeado() = 0;
    virtual QString Caja() = 0;
    virtual QString UnidadNegocioUsuario() = 0;

    // --- numbering and accounting rules --------------------------------------

    // The next number of a voucher type through its booklet: branch, number and
    // letter, and whether the booklet lets the user change it.
    virtual void Obtener_Nro_Comprobante(const QString& tc, QString& sucursal, QString& numero, QString& letra,
                                         bool& puedeCambiar, bool verificar, const QString& texto,
                                         const QString& unidadNegocio, bool sinAlias) = 0;
    // Whether the voucher id may be used on the date; an empty letter becomes "X"
    // in letra; the reason goes into mensaje when it may not.
    virtual bool ValidarNumeracionComprobante(const QString& tc, const QString& sucursal, const QString& numero,
                                              QString& letra, QString& mensaje, const QString& fecha) = 0;
    // The purchase VAT account of a VAT condition.
    virtual QString CuentaIVACF(int condicionIva) = 0;
    // Whether the user's group may use the account.
    virtual bool CuentaHabilitadaUsuario(const QString& usuario, const QString& cuenta) = 0;
    // The fiscal period that holds the date (a short date text); 0 when none does.
    virtual int ObtenerPeriodo(const QString& fecha) = 0;
    // The register type of a voucher type: four blanks when it has none, the
    // empty text when it could not be read.
    virtual QString ObtieneTipoRegCont(const QString& tc) = 0;
    // The next free entry number of the month, period and register type.
    virtual long ValidaTCRegistraciones(int mes, const QString& periodo, const QString& tipoRegistro) = 0;
};

// The services the entry form uses: the ones installed through
// Servicio<ServiciosAsiento> (platform/base/Servicio.h; tests script them so),
// else the program's.
ServiciosAsiento& ServiciosDelAsiento();

} // namespace differences
