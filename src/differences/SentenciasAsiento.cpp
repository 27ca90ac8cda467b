#include "differences/SentenciasAsiento.h"

#include "differences/LoteAsiento.h"
#include "differences/ServiciosAsiento.h"
#include "platform/base/Regional.h"
#include "platform/base/Vb.h"
#include "platform/base/VbError.h"
#include "platform/dialogs/MessageService.h"
#include "suite/Instancias.h"

#include <QVariant>

namespace differences {

namespace {

// A text literal of the quoting helper.
QString texto(const QString& valor) { return suite::Conexion().FormatoValor(QVariant(valor), QStringLiteral("'")); }
QString numero(const QVariant& valor) { return suite::Conexion().FormatoValor(valor, QStringLiteral("@")); }
// The date goes in as a date-time at midnight, so the column gets no time of day.
QString fecha(const QDate& valor)
{
    return suite::Conexion().FormatoValor(QVariant(QDateTime(valor, QTime(0, 0))), QStringLiteral("'"));
}

// An UPDATE of the state of the origin voucher's entry, every compared value a quoted literal.
QString actualizarEstado(int estado, const QList<QPair<QString, QString>>& condiciones)
{
    QStringList partes;
    for (const auto& [columna, valor] : condiciones) { partes << columna + QStringLiteral(" = ") + texto(valor); }
    // arg works on the fixed part before the conditions are joined on, so a %1 typed inside a
    // value is left alone. The conditions must not be empty, or the text would end at WHERE.
    return QStringLiteral("UPDATE MV_ASIENTOS SET ESTADO = %1 WHERE ").arg(estado) + partes.join(QStringLiteral(" AND "));
}

// One run of the building. It holds references to the caller's objects, so it must not outlive
// them, and what one step computes reaches the next through the fields.
class Armado {
public:
    Armado(const DatosGrabacion& d, ServiciosAsiento& s, dialogs::ErrorSteps& pasos, IdentidadGrabada& id, QStringList& sentencias)
        : d(d), s(s), pasos(pasos), id(id), sentencias(sentencias)
    {
    }

    ResultadoArmado correr();

private:
    bool armarAsiento();
    void armarRenglon(const QString& cuenta, const QString& lado, base::Currency importe, bool lineaIva);
    void armarAplicacion();
    QString actualizacionOrigenModificacion(int estado) const;

    const DatosGrabacion& d;
    ServiciosAsiento& s;
    dialogs::ErrorSteps& pasos;
    IdentidadGrabada& id;
    QStringList& sentencias;

    QDate fechaAsiento;
    int mes = 0;
    QString tipoRegistro;
    double numeroAsiento = 0;
    base::Currency cabImporte;
    QString cabNombre;
    base::Currency importeLineaUno;
    // Number of the last row added; skipped lines do not use one up.
    int secuencia = 0;
    // Lets correr tell a setting that could not be written from the other reasons for which
    // armarAsiento returns false.
    bool noGrabado = false;
};

ResultadoArmado Armado::correr()
{
    // Replaces whatever the caller's list held.
    sentencias = QStringList{QString()};
    if (!armarAsiento()) {
        // The order of the tests identifies the cause: a failed setting first, then an abort, and
        // what remains is the empty register type.
        if (noGrabado) { return ResultadoArmado::NoGrabado; }
        return pasos.left() ? ResultadoArmado::Abandonado : ResultadoArmado::FaltaTipoRegistro;
    }
    int estado = 0;
    pasos([&] { estado = EstadoDelTexto(d.TextoEstado); });
    // State 4 adds no application. A modification still updates the origin entry below, to 1 when
    // the new state is 0 and to 0 for any other, so state 4 gives 0.
    if (estado != 4) { pasos([&] { armarAplicacion(); }); }
    if (d.EsModificacion) { pasos([&] { sentencias << actualizacionOrigenModificacion(estado == 0 ? 1 : 0); }); }
    return pasos.left() ? ResultadoArmado::Abandonado : ResultadoArmado::Armado;
}

bool Armado::armarAsiento()
{
    secuencia = 0;
    pasos([&] {
        const std::optional<QDate> leida = base::Regional::parseDate(d.Fecha);
        if (!leida) {
            // Thrown inside the step so that an unreadable date leads to the same Abort, Retry or
            // Ignore question as other failures.
            throw base::RuntimeError(base::ErrNumber::TypeMismatch, QStringLiteral("La fecha \"%1\" no es válida.").arg(d.Fecha));
        }
        fechaAsiento = *leida;
    });
    // Needs fechaAsiento from the step before, since the period is looked up by that date.
    pasos([&] { id.Periodo = QString::number(s.ObtenerPeriodo(base::Regional::shortDate(fechaAsiento))).trimmed(); });
    pasos([&] { id.Suc = base::Trim(d.Sucursal); });
    pasos([&] { id.Nro = base::Trim(d.Numero); });
    pasos([&] { id.letra = base::Trim(d.Letra); });
    pasos([&] {
        mes = fechaAsiento.month();
        // No leading zero: March gives "3".
        id.Mes = QString::number(mes);
    });
    pasos([&] { cabImporte = suite::Utilidades().TextoAMoneda(d.TotalDebe); });
    pasos([&] {
        cabNombre = base::CStr(suite::Conexion().ValorCampo(QStringLiteral("VT_PROVEEDORES"), d.CabCuenta,
                                                          QStringLiteral("RAZON_SOCIAL"), QStringLiteral("CODIGO"), 8,
                                                          QString(), true, false));
    });
    pasos([&] { tipoRegistro = s.ObtieneTipoRegCont(d.TC); });
    // Must precede the empty test, because an aborted step also leaves tipoRegistro empty and the
    // message below would then give the wrong reason.
    if (pasos.left()) { return false; }
    if (tipoRegistro.isEmpty()) {
        dialogs::MsgBox(MensajeAsiento::FaltaTipoRegistro, dialogs::vbCritical, MensajeAsiento::TituloTipoRegistro);
        return false;
    }
    // A filled AstNumero is kept; a blank one is worked out from the month, period and register
    // type found above. The number goes to id.Asiento in both modes, but only a modification
    // writes it into the rows.
    pasos([&] {
        if (base::Trim(d.AstNumero).isEmpty()) {
            numeroAsiento = double(s.ValidaTCRegistraciones(mes, id.Periodo, tipoRegistro)) + 2;
        } else {
            numeroAsiento = base::Val(d.AstNumero);
        }
        id.Asiento = TextoNumeroAsiento(numeroAsiento);
    });
    pasos([&] {
        const DatosGrabacion::Linea& uno = d.Lineas[0];
        const bool debe = d.LadoFijo.compare(QLatin1String("D"), Qt::CaseInsensitive) == 0;
        importeLineaUno = suite::Utilidades().TextoAMoneda(debe ? uno.debe : uno.haber);
        armarRenglon(uno.cuenta, d.LadoFijo, importeLineaUno, false);
    });
    for (int n = 2; n <= LineasAsiento; ++n) {
        const DatosGrabacion::Linea& linea = d.Lineas[n - 1];
        pasos([&] {
            QString motivo;
            if (!s.GrabaDfg(QStringLiteral("NCPE_%1").arg(n), linea.cuenta, QString(), false, QStringLiteral("DATOS"), true,
                            motivo)) {
                noGrabado = true;
                AvisarModificacionFallida(motivo.isEmpty() ? QStringLiteral("No se pudo grabar la configuración NCPE_%1.").arg(n)
                                                           : motivo);
            }
        });
        // Tested outside the step because a return inside the lambda would leave only the lambda.
        if (noGrabado) { return false; }
        pasos([&] {
            const base::Currency debe = suite::Utilidades().TextoAMoneda(linea.debe);
            // A debit takes precedence, and the credit is read only when the debit is zero. With
            // debit 0 and credit 121 the row becomes H for 121; with both zero armarRenglon drops
            // the line.
            if (!debe.isZero()) {
                armarRenglon(linea.cuenta, QStringLiteral("D"), debe, n == LineaIva);
            } else {
                armarRenglon(linea.cuenta, QStringLiteral("H"), suite::Utilidades().TextoAMoneda(linea.haber),
                             n == LineaIva);
            }
        });
    }
    return !pasos.left();
}

void Armado::armarRenglon(const QString& cuenta, const QString& lado, base::Currency importe, bool lineaIva)
{
    if (base::Trim(cuenta).isEmpty() || importe.isZero()) { return; }
    ++secuencia;
    suite::FuncionesComunes& u = suite::Utilidades();
    QList<CampoLiteral> c;
    c << CampoLiteral{QStringLiteral("Fecha"), fecha(fechaAsiento)};
    c << CampoLiteral{QStringLiteral("FechaSubDiario"), fecha(fechaAsiento)};
    c << CampoLiteral{QStringLiteral("UNegocio"),
                      texto(u.RellenarCodigo(d.UnegFac, 4, suite::FuncionesComunes::Relleno::Principio))};
    c << CampoLiteral{QStringLiteral("MES_OPERATIVO"), numero(mes)};
    // A modification carries the real number as a number, a new entry the placeholder as quoted
    // text.
    c << CampoLiteral{QStringLiteral("[numero asiento]"),
                      d.EsModificacion ? numero(numeroAsiento) : texto(QString(MarcadorAsiento))};
    c << CampoLiteral{QStringLiteral("Cuenta"), texto(cuenta)};
    c << CampoLiteral{QStringLiteral("Secuencia"), numero(secuencia)};
    // The debit total of the whole entry, the same in each row; Importe below is the amount of
    // this row.
    c << CampoLiteral{QStringLiteral("CabImporte"), numero(QVariant::fromValue(cabImporte))};
    c << CampoLiteral{QStringLiteral("[DEBE-HABER]"), texto(lado)};
    c << CampoLiteral{QStringLiteral("Importe"), numero(QVariant::fromValue(importe))};
    c << CampoLiteral{QStringLiteral("Periodo"), texto(id.Periodo)};
    c << CampoLiteral{QStringLiteral("TC"), texto(d.TC)};
    c << CampoLiteral{QStringLiteral("Sucursal"), texto(base::Trim(d.Sucursal))};
    c << CampoLiteral{QStringLiteral("Numero"), texto(base::Trim(d.Numero))};
    c << CampoLiteral{QStringLiteral("Letra"), texto(base::Trim(d.Letra))};
    c << CampoLiteral{QStringLiteral("Tipo_Reg"), texto(tipoRegistro)};
    c << CampoLiteral{QStringLiteral("Detalle"), texto(base::Trim(d.Concepto))};
    c << CampoLiteral{QStringLiteral("Moneda"), texto(u.RellenarCodigo(QStringLiteral("1"), 4))};
    c << CampoLiteral{QStringLiteral("Cotizacion"), numero(1)};
    c << CampoLiteral{QStringLiteral("IdCajas"), texto(u.RellenarCodigo(base::Trim(s.Caja()), 4))};
    if (lineaIva) { c << CampoLiteral{QStringLiteral("NroCAI"), texto(QStringLiteral("ESIVA"))}; }
    c << CampoLiteral{QStringLiteral("Tc_Origen"), texto(d.Tc_O)};
    c << CampoLiteral{QStringLiteral("Cpte_Origen"), texto(d.Cpte_O)};
    c << CampoLiteral{QStringLiteral("USUARIO_LOGEADO"), texto(s.UsuarioLogeado())};
    c << CampoLiteral{QStringLiteral("Fechahora_Grabacion"),
                      suite::Conexion().FormatoValor(QVariant(d.FechaHoraGrabacion), QStringLiteral("'"))};
    if (secuencia == 1) {
        c << CampoLiteral{QStringLiteral("CabCuenta"), texto(d.CabCuenta)};
        c << CampoLiteral{QStringLiteral("CabNombre"), texto(cabNombre)};
    }
    // This is the position of the chosen state in the form, not the value that correr gets from
    // EstadoDelTexto.
    if (d.EsModificacion) { c << CampoLiteral{QStringLiteral("Estado"), numero(d.PosicionEstado)}; }
    // No rate is a Null rate, never an empty number.
    c << CampoLiteral{QStringLiteral("LIVA_ALICIVA"), base::Trim(d.TasaIVA).isEmpty()
                                                         ? QStringLiteral("Null")
                                                         : numero(QVariant::fromValue(u.TextoAMoneda(d.TasaIVA)))};
    // With a blank reason the column is left out of the INSERT altogether.
    if (!base::Trim(d.Motivo).isEmpty()) {
        c << CampoLiteral{QStringLiteral("IdMotivo"), texto(u.RellenarCodigo(d.Motivo, 4))};
    }
    sentencias << s.ArmarInsert(QStringLiteral("MV_ASIENTOS"), c) << QString();
}

void Armado::armarAplicacion()
{
    // A fixed credit side records no application and leaves the origin entry untouched here.
    if (d.LadoFijo.compare(QLatin1String("H"), Qt::CaseInsensitive) == 0) { return; }
    // A modification skips this update because correr adds its own afterwards. Cpte_O is cut by
    // 1-based positions: "000100001234A" gives branch 0001, number 00001234 and letter A.
    if (!d.EsModificacion) {
        sentencias << actualizarEstado(1, {{QStringLiteral("TC"), d.Tc_O},
                                           {QStringLiteral("Sucursal"), base::Mid(d.Cpte_O, 1, 4)},
                                           {QStringLiteral("Numero"), base::Mid(d.Cpte_O, 5, 8)},
                                           {QStringLiteral("Letra"), base::Mid(d.Cpte_O, 13, 1).toUpper()},
                                           {QStringLiteral("CUENTA"), d.CabCuenta}});
    }
    sentencias << QString();
    QList<CampoLiteral> c;
    c << CampoLiteral{QStringLiteral("Cuenta"), texto(d.CabCuenta)};
    c << CampoLiteral{QStringLiteral("TC"), texto(d.TC)};
    // Rebuilt from its numeric value to four digits, so "3" becomes "0003".
    c << CampoLiteral{QStringLiteral("Sucursal"), texto(base::Format(base::Val(d.Sucursal), QStringLiteral("0000")))};
    c << CampoLiteral{QStringLiteral("Numero"), texto(d.Numero)};
    c << CampoLiteral{QStringLiteral("Letra"), texto(base::Trim(d.Letra).toUpper())};
    c << CampoLiteral{QStringLiteral("Tco_Origen"), texto(d.Tc_O)};
    c << CampoLiteral{QStringLiteral("Sucursal_Origen"), texto(base::Mid(d.Cpte_O, 1, 4))};
    c << CampoLiteral{QStringLiteral("numero_Origen"), texto(base::Mid(d.Cpte_O, 5, 8))};
    c << CampoLiteral{QStringLiteral("Letra_Origen"), texto(base::Mid(d.Cpte_O, 13, 1).toUpper())};
    c << CampoLiteral{QStringLiteral("Importe"), numero(QVariant::fromValue(importeLineaUno))};
    sentencias << s.ArmarInsert(QStringLiteral("MV_APLICACION"), c) << QString();
}

QString Armado::actualizacionOrigenModificacion(int estado) const
{
    // Matches on CabCuenta, which armarRenglon fills only in the first row of an entry, whereas
    // the update for a new entry compares CUENTA. With a 13-character id the last character is the
    // letter.
    return actualizarEstado(estado, {{QStringLiteral("tc"), d.Tc_O},
                                     {QStringLiteral("sucursal"), base::Mid(d.Cpte_O, 1, 4)},
                                     {QStringLiteral("numero"), base::Mid(d.Cpte_O, 5, 8)},
                                     {QStringLiteral("letra"), base::Right(d.Cpte_O, 1)},
                                     {QStringLiteral("CabCuenta"), d.CabCuenta}});
}

} // namespace

ResultadoArmado ArmarSentenciasAsiento(const DatosGrabacion& datos, ServiciosAsiento& servicios, dialogs::ErrorSteps& pasos,
                                       IdentidadGrabada& identidad, QStringList& sentencias)
{
    return Armado(datos, servicios, pasos, identidad, sentencias).correr();
}

QString TextoSentencias(const QStringList& sentencias)
{
    QString texto;
    // Empty elements also get their carriage return: "", "A", "" gives a return, a return with A,
    // and a last return. An empty list gives an empty text.
    for (const QString& s : sentencias) { texto += QLatin1Char('\r') + s; }
    return texto;
}

} // namespace differences
