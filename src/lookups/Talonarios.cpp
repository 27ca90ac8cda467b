/*
 * Chooses the booklet row of V_TA_CPTE that numbers a voucher, and checks a given number against a
 * booklet's range and expiry. The proposal narrows the rows by user, branch, letter and business
 * unit, then walks them by TALONARIO until one fits. Both operations build column names from the
 * voucher letter, so the letter is checked before it becomes part of a name. They also share
 * estado().TalonarioActual: both can set it, and the check reads its booklet by it, so a value
 * left by an earlier call counts when the check finds no matching range itself.
 */
#include "lookups/Talonarios.h"

#include "lookups/Comunes.h"
#include "lookups/EstadoConsultas.h"
#include "lookups/LookupsLog.h"
#include "platform/base/Regional.h"
#include "platform/base/Vb.h"
#include "platform/base/VbError.h"
#include "platform/dialogs/MessageService.h"
#include "startup/AyudasComunes.h"
#include "startup/Existencia.h"
#include "startup/Sesion.h"
#include "suite/Instancias.h"

#include <QDate>

namespace lookups {

using namespace comun;

namespace {

const QString kRutinaContable = QStringLiteral("Obtener_Nro_Comprobante_Contable");

// The letter as part of a column name: one of the voucher letters, in capitals.
QString letraColumna(const QString& letra)
{
    // A column name cannot be passed as a quoted literal, so only a known letter may be joined
    // into names such as A_NRO_HASTA; any other text raises.
    if (!EsLetraComprobante(letra)) {
        throw base::RuntimeError(base::ErrNumber::InvalidProcedureCall, MensajeLetraInvalida, QStringLiteral("Talonarios"));
    }
    return base::Trim(letra).toUpper();
}

// Drops the time of a date-time value; anything that is not a date type is parsed from its text,
// and nullopt means that the text is no date.
std::optional<QDate> comoFecha(const QVariant& valor)
{
    if (valor.metaType().id() == QMetaType::QDateTime) { return valor.toDateTime().date(); }
    if (valor.metaType().id() == QMetaType::QDate) { return valor.toDate(); }
    return base::Regional::parseDate(base::CStr(valor));
}

// For comparisons without a text fallback: where comoFecha gives nullopt, this raises a type
// mismatch.
QDate fechaObligatoria(const QVariant& valor)
{
    const auto f = comoFecha(valor);
    if (!f) {
        throw base::RuntimeError(base::ErrNumber::TypeMismatch,
                           QStringLiteral("\"%1\" no es una fecha").arg(base::CStr(valor)), QStringLiteral("Talonarios"));
    }
    return *f;
}

// Fecha on or before the expiry of the range. Dates are compared as dates; a
// text that is no date is compared as text, letter case ignored.
bool dentroDeVencimiento(const QString& fecha, const QVariant& vence)
{
    const auto f = base::Regional::parseDate(fecha);
    const auto v = comoFecha(vence);
    if (f && v) { return *f <= *v; }
    return fecha.compare(base::Trim(base::CStr(vence)), Qt::CaseInsensitive) <= 0;
}

bool verdadero(const QVariant& valor, bool predeterminado)
{
    return startup::TextoABooleano(base::CStr(valor), predeterminado);
}

} // namespace

// Outer blanks and letter case are ignored, so a text accepted here may still need the trimming
// and capitals that letraColumna applies before use in a column name.
bool EsLetraComprobante(const QString& letra)
{
    const QString l = base::Trim(letra);
    return l.size() == 1 && LetrasComprobante.split(QLatin1Char(',')).contains(l, Qt::CaseInsensitive);
}

// Sucursal and Letra come in as wishes and go out as the chosen booklet's values. A leading
// asterisk in either turns it into a filter on the booklets. The order of the steps matters: user
// defaults, blank letter, letter filter, branch filter, trial of the filter, query, choice.
// Leaving the error dialog midway keeps whatever the earlier steps already changed.
void Obtener_Nro_Comprobante_Contable(const QString& TC, QString& Sucursal, QString& Numero, QString& Letra,
                                      bool& ModificaNumeracion, const QString& Fecha, const QString& UNegocio,
                                      QString& Hasta)
{
    suite::ConexionBaseDatos& conexion = suite::Conexion();
    suite::FuncionesComunes& u = suite::Utilidades();
    dialogs::ErrorSteps paso(kRutinaContable, ReportarErrorDatos(kRutinaContable));
    bool agotado = false;
    QString restriccion;
    ado::Recordset rs;
    const QString tipo = Literal(u.RellenarCodigo(base::Trim(TC), 4));

    paso([&] {
        // The user's own branch and letter apply to these types only, and only when the caller
        // named no branch.
        if (!EnLista(TC, {"OT", "FC", "NC", "ND"}) || !base::Trim(Sucursal).isEmpty()) { return; }
        ado::Recordset usuario;
        if (!startup::ExisteRegistro(QStringLiteral("TA_Usuarios"), startup::sesion().UsuarioLogeado,
                                     QStringLiteral("Nombre"), &usuario, ado::adBSTR)) {
            return;
        }
        const QString sucursal = base::Trim(Texto(usuario, QStringLiteral("sucot")));
        if (!sucursal.isEmpty() && sucursal != QLatin1String("0000")) {
            // The asterisk makes the branch step below treat the user's branch as a filter: 0003
            // becomes *0003 here, and there 0003 again plus a condition on A_SUC_DEFAULT.
            Sucursal = QLatin1Char('*') + sucursal;
            const QString letra = Texto(usuario, QStringLiteral("letot"));
            if (!base::Trim(letra).isEmpty()) { Letra = letra; }
        }
        usuario.Close();
    });
    paso([&] {
        // Has to follow the user's defaults, which may supply a letter, and precede the use of the
        // letter in column names.
        if (base::Trim(Letra).isEmpty()) { Letra = QStringLiteral("X"); }
    });
    paso([&] {
        const QString letra = base::Trim(Letra);
        // The size test leaves a lone asterisk untouched. For *B the letter becomes B and only
        // booklets whose LETRAS contain B are wanted.
        if (letra.size() > 1 && letra.startsWith(QLatin1Char('*'))) {
            Letra = letra.mid(1);
            restriccion = QStringLiteral(" AND LETRAS LIKE ") + Literal(QLatin1Char('%') + Letra + QLatin1Char('%'));
        }
    });
    paso([&] {
        const QString sucursal = base::Trim(Sucursal);
        // Runs after the letter step and replaces its filter, so when both values carry an
        // asterisk only the branch restricts the rows.
        if (sucursal.size() > 1 && sucursal.startsWith(QLatin1Char('*'))) {
            Sucursal = sucursal.mid(1);
            // The branch of the letter A, whatever the letter: the booklet's main branch.
            restriccion = QStringLiteral(" AND A_SUC_DEFAULT = ") + Literal(Sucursal);
        }
    });
    // Tries the filter alone first and drops it when no booklet of the type meets it, so an
    // unmatched user branch or letter does not end in the 1, 1, X answer below.
    paso([&] {
        if (restriccion.isEmpty()) { return; }
        ado::Recordset prueba;
        conexion.AbrirRecordset(QStringLiteral("SELECT * FROM V_TA_CPTE WHERE CODIGO = ") + tipo + restriccion, prueba,
                                &conexion.ConexionAdo(), ado::adOpenForwardOnly, ado::adLockReadOnly, true, true);
        if (prueba.Bof()) { restriccion.clear(); }
        conexion.CerrarRecordset(prueba);
    });
    paso([&] {
        QString sql = QStringLiteral("SELECT * FROM V_TA_CPTE WHERE CODIGO = ") + tipo;
        // Booklets without a business unit serve every unit, so they stay in the selection beside
        // the unit's own.
        if (!base::Trim(UNegocio).isEmpty()) {
            sql += QStringLiteral(" AND (UNEGOCIO = ")
                + Literal(u.RellenarCodigo(UNegocio, 4, suite::FuncionesComunes::Relleno::Principio))
                + QStringLiteral(" OR UNEGOCIO = '' OR UNEGOCIO IS NULL)");
        }
        conexion.AbrirRecordset(sql + restriccion + QStringLiteral(" ORDER BY TALONARIO"), rs, &conexion.ConexionAdo(),
                                ado::adOpenForwardOnly, ado::adLockReadOnly, true, true);
    });
    // When the unit yields no rows, the type's booklets are read again without the unit and also
    // without the filter, which was tried above without regard to the unit.
    paso([&] {
        if (!rs.IsOpen() || !rs.Bof() || base::Trim(UNegocio).isEmpty()) { return; }
        conexion.AbrirRecordset(QStringLiteral("SELECT * FROM V_TA_CPTE WHERE CODIGO = ") + tipo
                                    + QStringLiteral(" ORDER BY TALONARIO"),
                                rs, &conexion.ConexionAdo(), ado::adOpenForwardOnly, ado::adLockReadOnly, true, true);
    });
    if (paso.left()) {
        conexion.CerrarRecordset(rs);
        return;
    }
    // A type without booklets gets branch 1, number 1 and letter X; Hasta and ModificaNumeracion
    // keep the caller's values.
    if (!rs.IsOpen() || rs.Bof()) {
        Sucursal = QStringLiteral("1");
        Numero = QStringLiteral("1");
        Letra = QStringLiteral("X");
        conexion.CerrarRecordset(rs);
        return;
    }

    // A return inside the step only passes over the current row; the loop ends at the first row
    // that sets elegido.
    while (!rs.Eof()) {
        bool elegido = false;
        paso([&] {
            const QString letras = Texto(rs, QStringLiteral("LETRAS"));
            // A letter the booklet does not carry gives way to its first one: B against LETRAS AC
            // becomes A. The new letter stays in force for the rows that follow. OT keeps its
            // letter.
            if (base::InStr(letras, Letra, 1, Qt::CaseInsensitive) == 0 && !EnLista(TC, {"OT"})) {
                Letra = base::Left(letras, 1);
            }
            if (base::Trim(Letra).isEmpty()) { Letra = QStringLiteral("X"); }
            const QString l = letraColumna(Letra);
            // A booklet whose last number has reached its upper limit is used up. The flag
            // survives later rows that are skipped for expiry or branch, and only a chosen row
            // clears it.
            if (!Menor(Valor(rs, l + QStringLiteral("_ULTIMO_NRO")), Valor(rs, l + QStringLiteral("_NRO_HASTA")))) {
                agotado = true;
                return;
            }
            const QVariant vence = Valor(rs, QStringLiteral("Vence") + l);
            if (!Fecha.isEmpty() && !base::Trim(base::CStr(vence)).isEmpty() && !dentroDeVencimiento(Fecha, vence)) { return; }
            const double sucursalTalonario = ValorNumerico(Valor(rs, l + QStringLiteral("_SUC_DEFAULT")));
            // For these types a given branch is binding and compared by value, so 3 matches 0003.
            // Other types accept any branch and receive the booklet's.
            if (EnLista(TC, {"FC", "OT", "PR"}) && !base::Trim(Sucursal).isEmpty()
                && sucursalTalonario != base::Val(Sucursal)) {
                return;
            }
            const double ultimo = ValorNumerico(Valor(rs, l + QStringLiteral("_ULTIMO_NRO")));
            Sucursal = base::Format(sucursalTalonario, QStringLiteral("0000"));
            // A stored 0 means that nothing has been numbered yet and proposes 00000001 rather
            // than zero.
            Numero = ultimo == 0 ? QStringLiteral("00000001") : Ocho(ultimo);
            Hasta = Ocho(ValorNumerico(Valor(rs, l + QStringLiteral("_NRO_HASTA"))));
            estado().TalonarioActual = Entero16(ValorNumerico(Valor(rs, QStringLiteral("TALONARIO"))));
            ModificaNumeracion = verdadero(Valor(rs, QStringLiteral("Modificanumeracion")), true);
            agotado = false;
            elegido = true;
        });
        if (paso.left() || elegido) { break; }
        // A failed move ends the loop even if the dialog was not left, since staying on the same
        // row would repeat it endlessly.
        if (!paso([&] { rs.MoveNext(); })) { break; }
    }
    if (!paso.left()) {
        Letra = base::Trim(Letra);
        if (agotado) {
            dialogs::MsgBox(QStringLiteral("Todos los talonarios del comprobante ") + TC
                           + QStringLiteral(" se encuentran utilizados, debe dar de alta un nuevo talonario para el comprobante ")
                           + TC,
                       dialogs::vbOKOnly);
        }
    }
    conexion.CerrarRecordset(rs);
}

// Finds the booklet of the branch whose range holds the number, then tests expiry, lower and upper
// limit in that order. Returns true with an empty Mensaje, or false with the reason. A blank Letra
// comes back as X.
bool ValidarNumeracionComprobante(const QString& TC, const QString& Sucursal, const QString& Numero, QString& Letra,
                                  QString& Mensaje, const QString& Fecha)
{
    suite::ConexionBaseDatos& conexion = suite::Conexion();
    suite::FuncionesComunes& u = suite::Utilidades();
    const base::Currency numero = u.TextoAMoneda(Numero);
    const bool positivo = numero > base::Currency{};

    // Answers with a message here, because letraColumna below would raise for the same letter.
    if (!base::Trim(Letra).isEmpty() && !EsLetraComprobante(Letra)) {
        Mensaje = MensajeLetraInvalida;
        return false;
    }
    if (base::Trim(Letra).isEmpty()) { Letra = QStringLiteral("X"); }
    const QString l = letraColumna(Letra);

    // An EXTERNO type passes with no check of number or date. The empty value is ruled out first
    // because verdadero is called with true as its default.
    const QVariant externoTipo = conexion.ValorCampo(QStringLiteral("V_TA_CPTE"), TC, QStringLiteral("EXTERNO"),
                                                     QStringLiteral("CODIGO"), ado::adBSTR, QString(), true, false);
    if (!base::CStr(externoTipo).isEmpty() && verdadero(externoTipo, true)) {
        Mensaje.clear();
        return true;
    }

    const QString tipo = Literal(u.RellenarCodigo(base::Trim(TC), 4));
    const QString sucursal = u.TextoAMoneda(Sucursal).rounded(0).toSqlText();
    const QString desde = l + QStringLiteral("_NRO_DESDE");
    const QString hasta = l + QStringLiteral("_NRO_HASTA");
    bool externo = false;
    ado::Recordset rs;
    conexion.AbrirRecordset(QStringLiteral("Select * from v_ta_cpte  with(nolock) WHERE codigo = ") + tipo
                                + QStringLiteral(" AND ") + l + QStringLiteral("_SUC_DEFAULT = ") + sucursal,
                            rs, nullptr, ado::adOpenForwardOnly, ado::adLockReadOnly, true, true);
    // An external row, or an editable one with both limits 0, ends the search without touching
    // TalonarioActual. Otherwise each range holding the number sets it and the search goes on, so
    // the last match wins: with 1 to 100 and 101 to 200, number 150 selects the second.
    while (!rs.Eof()) {
        const QVariant e = Valor(rs, QStringLiteral("EXTERNO"));
        externo = e.isValid() && verdadero(e, true);
        const bool sinRango = ValorNumerico(Valor(rs, desde)) == 0 && ValorNumerico(Valor(rs, hasta)) == 0
            && verdadero(Valor(rs, QStringLiteral("Modificanumeracion")), true);
        if (externo || sinRango) { break; }
        const double n = numero.toDouble();
        if (n >= ValorNumerico(Valor(rs, desde)) && n <= ValorNumerico(Valor(rs, hasta))) {
            estado().TalonarioActual = Entero16(ValorNumerico(Valor(rs, QStringLiteral("TALONARIO"))));
        }
        rs.MoveNext();
    }
    conexion.CerrarRecordset(rs);

    // The booklet is read again by its number because the loop may have moved past the matching
    // row.
    const QString talonario = QString::number(estado().TalonarioActual);
    conexion.AbrirRecordset(QStringLiteral("SELECT * FROM V_TA_CPTE  with(nolock) WHERE CODIGO = ") + tipo
                                + QStringLiteral(" AND Talonario = ") + talonario,
                            rs, nullptr, ado::adOpenForwardOnly, ado::adLockReadOnly, true, true);
    if (rs.Bof()) {
        conexion.CerrarRecordset(rs);
        Mensaje = QStringLiteral("Debe configurar la numeracióN de Comprobantes");
        return false;
    }
    const QVariant valorDesde = Valor(rs, desde);
    const QVariant valorHasta = Valor(rs, hasta);
    const QVariant vence = Valor(rs, QStringLiteral("Vence") + l);
    const bool libre = ValorNumerico(valorDesde) == 0 && ValorNumerico(valorHasta) == 0
        && verdadero(Valor(rs, QStringLiteral("Modificanumeracion")), true);
    conexion.CerrarRecordset(rs);
    if (externo || libre) {
        Mensaje.clear();
        return true;
    }

    // A number of zero or less fails from the start, which also skips both range tests, so no
    // range message is added for it.
    bool resultado = positivo;
    const QString cr = QStringLiteral("\r");
    if (!Fecha.isEmpty() && !base::CStr(vence).isEmpty() && fechaObligatoria(vence) < fechaObligatoria(Fecha)) {
        Mensaje = QStringLiteral("El rango de numeracion del comprobante ") + TC + QStringLiteral(" Control nro: ")
            + talonario + QStringLiteral(" se encuenta vencida...! Debe dar de alta un nuevo talonario para el comprobante ")
            + TC;
        resultado = false;
    }
    const QString numeroTexto = base::CStr(numero.toDouble());
    // Testing resultado first means that an expired booklet or an earlier failure suppresses the
    // range messages. Both limits are inclusive: with 1 to 500, number 500 passes and 501 does
    // not.
    if (resultado && numero.toDouble() < ValorNumerico(valorDesde)) {
        Mensaje += cr + QStringLiteral("El Número de comprobante (") + numeroTexto
            + QStringLiteral(") no respeta el parametro NRO DESDE del comprobante (") + base::CStr(valorDesde)
            + QStringLiteral(") , Nro de Control: ") + talonario;
        resultado = false;
    }
    if (resultado && numero.toDouble() > ValorNumerico(valorHasta)) {
        Mensaje += cr + QStringLiteral("El Número de comprobante (") + numeroTexto
            + QStringLiteral(") no respeta el parametro NRO HASTA del comprobante (") + base::CStr(valorHasta)
            + QStringLiteral(") , Nro de Control: ") + talonario;
        resultado = false;
    }
    // Appended in every case, so the clearing on success has to come after it.
    Mensaje += cr + cr + QStringLiteral("Verifique los datos desde la TABLA DE COMPROBANTES y vuelta a Intentarlo");
    if (resultado) { Mensaje.clear(); }
    return resultado;
}

} // namespace lookups
