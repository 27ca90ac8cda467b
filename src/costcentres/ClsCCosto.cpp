/*
 * Finds the lines of an accounting entry whose account is distributed over cost centres and builds
 * the statements that store their shares. Lines come from parsed INSERT statements, from a text
 * separated by "|" or from stored rows, and gather in Lineas, which each loading method clears
 * first. SCriptCCosto then gives each line a distribution object, shown in a dialog where
 * confirmation is due, while SCriptCCosto2 and LeeCCosto write straight from lines that already
 * carry a cost centre and a percentage. A line loaded before its entry number is known carries a
 * marker, which ActualizaHayCuentasCC2 replaces afterwards.
 */
#include "costcentres/ClsCCosto.h"

#include "costcentres/CatalogoCCosto.h"
#include "costcentres/DistribucionCCosto.h"
#include "costcentres/FrmConfirmaCCosto.h"
#include "costcentres/SentenciasCCosto.h"
#include "platform/ado/Ado.h"
#include "platform/base/Regional.h"
#include "platform/base/VbError.h"
#include "platform/sqldialect/Translator.h"
#include "startup/Sesion.h"
#include "suite/Instancias.h"

#include <QLabel>

#include <memory>

namespace costcentres {

namespace {

const QString kCrLf = QStringLiteral("\r\n");

// An account has a distribution: a stored one, or a distribution table named in the account.
bool cuentaDistribuida(CatalogoCCosto& catalogo, const QString& cuenta)
{
    // Both lookups run whatever the first one answers, so a failing query of either table surfaces
    // here.
    const bool propia = !catalogo.propias(cuenta).filas.isEmpty();
    const bool tabla = !catalogo.cuenta(cuenta).ccDist.trimmed().isEmpty();
    return propia || tabla;
}

[[noreturn]] void noEsValor(const QString& que, const QString& valor, const QString& cuenta, const char* rutina)
{
    throw base::RuntimeError(base::ErrNumber::TypeMismatch,
                       QStringLiteral("%1 \"%2\" de la línea de la cuenta %3 no es válido.").arg(que, valor, cuenta.trimmed()),
                       QLatin1String(rutina));
}

// The sequence is passed apart from the line because the callers number rows their own way:
// SCriptCCosto2 by position in Lineas, LeeCCosto by the sequence it was asked for.
RenglonCCosto renglonDe(const LineaCCosto& l, const QString& secuencia)
{
    RenglonCCosto r;
    r.Periodo = l.Periodo;
    r.NumeroAsiento = l.NumeroAsiento;
    r.DebeHaber = l.DebeHaber;
    r.TipoReg = l.TipoReg;
    r.Moneda = l.Moneda;
    r.Fecha = l.Fecha;
    r.Cuenta = l.Cuenta;
    r.Secuencia = secuencia;
    r.CCosto = l.CCosto;
    r.Porcentaje = l.Porcentaje;
    r.Importe = l.Importe;
    return r;
}

// The entry number written in the first statement of a distribution made earlier.
QString asientoDe(const QString& sentencias)
{
    // The first statement that parses as an INSERT decides, by its first row. Without one the
    // marker is returned, so the number can still be filled in later.
    for (const QString& s : sqldialect::splitBatch(sentencias)) {
        const auto insercion = LeerInsercion(s);
        if (!insercion) { continue; }
        const ValorSQL v = insercion->valor(0, QStringLiteral("NUMERO ASIENTO"));
        return v.texto.trimmed();
    }
    return MarcaAsiento;
}

} // namespace

ClsCCosto::ClsCCosto(QWidget* ventana) : m_ventana(ventana) {}

bool ClsCCosto::HayCuentasCC(const QStringList& ListaDeSentencias)
{
    Lineas.clear();
    // The catalogue keeps its answers for this call only: repeated accounts are read once here,
    // and the next call reads them again.
    CatalogoCCosto catalogo(true);
    for (const QString& elemento : ListaDeSentencias) {
        for (const QString& sentencia : sqldialect::splitBatch(elemento)) {
            // The whole table name must match, so statements into MV_ASIENTOSCCOSTO in the same
            // list are passed over, as are inserts that do not name the CUENTA column.
            const auto ins = LeerInsercion(sentencia);
            if (!ins || ins->tabla.compare(QLatin1String("MV_ASIENTOS"), Qt::CaseInsensitive) != 0 ||
                ins->columna(QStringLiteral("CUENTA")) < 0) {
                continue;
            }
            for (int f = 0; f < ins->filas.size(); ++f) {
                auto valor = [&](const char* columna) { return ins->valor(f, QLatin1String(columna)).texto; };
                const QString cuenta = valor("CUENTA");
                if (!cuentaDistribuida(catalogo, cuenta)) { continue; }

                LineaCCosto l;
                l.Cuenta = cuenta;
                const ValorSQL importe = ins->valor(f, QStringLiteral("IMPORTE"));
                // A null or blank amount leaves the line at 0. Text that is no number throws
                // instead, and the lines found before it stay in Lineas.
                if (!importe.nulo && !importe.texto.trimmed().isEmpty()) {
                    const auto n = NumeroSQL(importe.texto);
                    if (!n) { noEsValor(QStringLiteral("El importe"), importe.texto, cuenta, "HayCuentasCC"); }
                    l.Importe = *n;
                }
                l.DebeHaber = valor("Debe-Haber");
                const QString fecha = valor("Fecha");
                l.Fecha = FechaSQL(fecha);
                if (!l.Fecha.isValid()) { noEsValor(QStringLiteral("La fecha"), fecha, cuenta, "HayCuentasCC"); }
                l.Moneda = valor("Moneda");
                l.NumeroAsiento = valor("NUMERO ASIENTO");
                l.Periodo = valor("Periodo");
                l.TipoReg = valor("Tipo_Reg");
                l.TC = valor("TC");
                l.Sucursal = valor("Sucursal");
                l.Numero = valor("Numero");
                l.Letra = valor("Letra");
                l.Secuencia = valor("Secuencia");
                Lineas.append(l);
            }
        }
    }
    return !Lineas.isEmpty();
}

QString ClsCCosto::SCriptCCosto(bool NumerarSecuencia, const QString& CCostoActual)
{
    struct Contador {
        // 0 starts a count of the rows written; -1 tells DistribucionCCosto::SCriptCCosto not to
        // count. The destructor sets 0 again on each way out, including a cancelled dialog and an
        // exception, so a later distribution does not inherit the value.
        explicit Contador(bool numerar) { startup::sesion().SecuenciaCCosto = numerar ? 0 : -1; }
        ~Contador() { startup::sesion().SecuenciaCCosto = 0; }
    } contador(NumerarSecuencia);

    // The lines of one entry read each account, table and cost centre once.
    const auto catalogo = std::make_shared<CatalogoCCosto>(true);
    QString resultado;
    for (const LineaCCosto& l : Lineas) {
        auto distribucion = std::make_unique<DistribucionCCosto>(catalogo);
        // gHayCCostos decides, not the returned value: CargarCcostos also returns true for an
        // account that merely uses cost centres and has no rows, and such a line writes nothing.
        // CCostoActual is handed to each line alike.
        distribucion->CargarCcostos(l.Cuenta, l.Importe, {}, CCostoActual);
        if (!distribucion->gHayCCostos) { continue; }
        auto sentencias = [&](DistribucionCCosto& d) {
            return d.SCriptCCosto(l.Periodo, l.NumeroAsiento, l.DebeHaber, l.TipoReg, l.Moneda, l.Fecha, l.Secuencia);
        };
        if (distribucion->Pideconfirmacion()) {
            // The move empties the local pointer, so from here on the statements must be taken
            // from the dialog's distribution. The other branch still owns its object.
            FrmConfirmaCCosto dialogo(m_ventana, std::move(distribucion));
            dialogo.Cargar();
            dialogo.LblTitulo->setText(l.TC + QLatin1Char(' ') + l.Sucursal + QLatin1Char('-') + l.Numero +
                                       QLatin1Char(' ') + l.Letra);
            dialogo.exec();
            // Leaving here drops the text already built for earlier lines, so the host gets either
            // the statements of the whole entry or only the cancel answer.
            if (dialogo.gCancelar) { return Cancelado; }
            resultado += kCrLf + sentencias(dialogo.distribucion());
        } else {
            resultado += kCrLf + sentencias(*distribucion);
        }
    }
    return resultado;
}

QString ClsCCosto::SCriptCCosto2() const
{
    QString resultado;
    for (int i = 0; i < Lineas.size(); ++i) {
        const LineaCCosto& l = Lineas.at(i);
        // Lines from HayCuentasCC and HayCuentasCC2 have no cost centre and a percentage of 0, so
        // they give nothing here.
        if (l.CCosto.trimmed().isEmpty() || !(l.Porcentaje > base::Currency())) { continue; }
        resultado.prepend(SentenciaCCosto(renglonDe(l, QString::number(i + 1))) + kCrLf);
    }
    return resultado;
}

QString ClsCCosto::ActualizaHayCuentasCC2(QString& sTmp, const QString& Asiento)
{
    // The parsed number is what gets written, not the text received. When it does not parse, the
    // exception leaves sTmp and the line count as they were.
    const auto numero = EnteroSQL(Asiento);
    if (!numero) {
        throw base::RuntimeError(base::ErrNumber::TypeMismatch,
                           QStringLiteral("El número de asiento \"%1\" no es un número entero.").arg(Asiento),
                           QStringLiteral("ActualizaHayCuentasCC2"));
    }
    sTmp = ReemplazarMarca(sTmp, MarcaAsiento, QString::number(*numero));
    sTmp = ReemplazarMarca(sTmp, MarcaSecuencia, QString::number(startup::sesion().SecuenciaCCosto));
    // The next line given to HayCuentasCC2 is number 1 of a new entry.
    m_lineasEntrada = 0;
    return sTmp;
}

bool ClsCCosto::HayCuentasCC2(QString& LineaVariables, QObject* /*Frm*/, const QString& CCostoActual)
{
    Lineas.clear();
    if (LineaVariables.trimmed().isEmpty()) { return false; }
    // Cuts one field off the front of the caller's text: "4110|150|D|" gives "4110" and leaves
    // "150|D|". When a separator is missing, the fields already read stay removed.
    auto campo = [&LineaVariables]() {
        const qsizetype fin = LineaVariables.indexOf(QLatin1Char('|'));
        if (fin < 0) {
            throw base::RuntimeError(base::ErrNumber::InvalidProcedureCall,
                               QStringLiteral("Llamada a procedimiento o argumento no válido: falta el separador \"|\" en \"%1\".")
                                   .arg(LineaVariables),
                               QStringLiteral("HayCuentasCC2"));
        }
        const QString valor = LineaVariables.left(fin);
        LineaVariables = LineaVariables.mid(fin + 1);
        return valor;
    };
    const QString cuenta = campo();
    // Counted before the account is tested, so lines without a distribution use up a number too:
    // if only the first and third lines are distributed, they are kept as 1 and 3.
    const int secuencia = ++m_lineasEntrada;
    CatalogoCCosto catalogo;
    // On this return only the account field has been consumed; the other fields are still in
    // LineaVariables.
    if (!cuentaDistribuida(catalogo, cuenta)) { return false; }

    suite::FuncionesComunes& util = suite::Utilidades();
    LineaCCosto l;
    l.Cuenta = cuenta.trimmed();
    l.Importe = util.TextoAMoneda(campo());
    l.DebeHaber = campo();
    // The calls to campo must follow the order of the fields in the text. Currency and date are
    // only held here and converted once the letter has been read, so a bad date throws after the
    // whole line is consumed.
    const QString moneda = campo();
    const QString fecha = campo();
    l.TC = campo();
    l.Sucursal = campo();
    l.Numero = campo();
    l.Letra = campo();
    l.Fecha = base::Regional::parseDate(fecha).value_or(QDate());
    if (!l.Fecha.isValid()) { noEsValor(QStringLiteral("La fecha"), fecha, cuenta, "HayCuentasCC2"); }
    // An empty currency becomes the four-character code "   1"; a given one is filled to the same
    // width.
    l.Moneda = moneda.isEmpty() ? QStringLiteral("   1")
                                : util.RellenarCodigo(moneda, 4, suite::FuncionesComunes::Relleno::Principio);
    const QString subdiario = util.Nz(suite::Conexion().ValorCampo(QStringLiteral("MA_SUBDIARIOSCOMPROBANTES"), l.TC,
                                                                   QStringLiteral("SUBDIARIO"), QStringLiteral("TC")))
                                  .toString();
    // The voucher type selects the register type. One without a stored value gets four blanks, so
    // the field is not left empty.
    l.TipoReg = subdiario.trimmed().isEmpty() ? QStringLiteral("    ") : subdiario;
    l.Periodo = QString::number(startup::sesion().PeriodoActual);
    l.Secuencia = QString::number(secuencia);
    // Statements of an earlier distribution already tell the entry number, or its marker, and the
    // line takes it over so that the new statements carry the same one.
    l.NumeroAsiento = CCostoActual.isEmpty() ? MarcaAsiento : asientoDe(CCostoActual);
    Lineas.append(l);
    return true;
}

QString ClsCCosto::LeeCCosto(const QString& Periodo, const QString& Mes, const QString& Asiento, const QString& Cuenta,
                             const QString& Secuencia, const QString& TipoReg, const QString& TC, const QString& Suc,
                             const QString& Nro, const QString& letra, const QString& NewNroAsiento,
                             const QString& NewPeriodo, bool BuscaSinSecuencia)
{
    Lineas.clear();
    auto entero = [](const QString& texto, const char* que) {
        const auto n = EnteroSQL(texto);
        if (!n) {
            throw base::RuntimeError(base::ErrNumber::TypeMismatch,
                               QStringLiteral("%1 \"%2\" no es un número entero.").arg(QLatin1String(que), texto),
                               QStringLiteral("LeeCCosto"));
        }
        return *n;
    };
    // The values stand in the order of the question marks in consulta. The sequence is held apart
    // because only the first search uses it. A month, entry number or sequence that is no whole
    // number throws before the database is read.
    const QVariantList claves{Periodo, entero(Mes, "El mes"), entero(Asiento, "El número de asiento"), Cuenta, TipoReg};
    const qint64 secuencia = entero(Secuencia, "La secuencia");
    const QString consulta = QStringLiteral("SELECT * FROM MV_ASIENTOSCCOSTO  with(nolock)  WHERE PERIODO = ? AND "
                                            "MES_OPERATIVO = ? AND [NUMERO ASIENTO] = ? AND CUENTA = ? AND TIPO_REG = ?");
    suite::FuncionesComunes& util = suite::Utilidades();
    auto leer = [&](const QString& sql, const QVariantList& valores) {
        ado::Recordset rs = suite::Conexion().ConexionAdo().OpenRecordset(sql, valores);
        QList<LineaCCosto> filas;
        for (; !rs.Eof(); rs.MoveNext()) {
            auto texto = [&](const char* columna) { return util.Nz(rs.Fields(QLatin1String(columna))).toString(); };
            const ado::Field importe = rs.Fields(QStringLiteral("Importe"));
            const ado::Field fecha = rs.Fields(QStringLiteral("Fecha"));
            // Tested before either value is converted. One such row stops the whole copy, so a
            // distribution is not stored again with a row missing.
            if (importe.IsNull() || fecha.IsNull()) {
                throw base::RuntimeError(94, QStringLiteral("Uso no válido de Null: una fila guardada de la cuenta %1 no tiene "
                                                      "importe o fecha.").arg(Cuenta.trimmed()),
                                   QStringLiteral("LeeCCosto"));
            }
            LineaCCosto l;
            l.Cuenta = Cuenta.trimmed();
            // Made exactly four characters: "12" becomes "12  " and "12345" becomes "1234".
            l.CCosto = texto("CCosto").left(4).leftJustified(4, QLatin1Char(' '));
            l.Porcentaje = rs.Fields(QStringLiteral("Porcentaje")).toCurrency();
            l.Importe = importe.toCurrency();
            l.Periodo = NewPeriodo.isEmpty() ? texto("Periodo") : NewPeriodo;
            l.NumeroAsiento = NewNroAsiento.isEmpty() ? texto("numero asiento") : NewNroAsiento;
            l.DebeHaber = texto("Debe-Haber");
            l.TipoReg = texto("Tipo_Reg");
            l.Moneda = util.RellenarCodigo(texto("Moneda"), 4, suite::FuncionesComunes::Relleno::Principio);
            l.Fecha = fecha.toDate();
            l.TC = TC;
            l.Sucursal = Suc;
            l.Numero = Nro;
            l.Letra = letra;
            filas.append(l);
        }
        return filas;
    };
    QList<LineaCCosto> filas = leer(consulta + QStringLiteral(" AND Secuencia = ?"), QVariantList(claves) << secuencia);
    // The second search drops the sequence condition, so it can bring rows of several sequences of
    // the same account. It runs only when the first one found nothing.
    if (filas.isEmpty() && BuscaSinSecuencia) { filas = leer(consulta, claves); }
    QString resultado;
    for (const LineaCCosto& l : filas) {
        // Lineas is filled only after the reading is done, so an exception there leaves it empty.
        // The kept lines have no Secuencia of their own; the requested one goes into the
        // statements.
        Lineas.append(l);
        resultado += QLatin1Char('\r') + SentenciaCCosto(renglonDe(l, QString::number(secuencia))) + QLatin1Char('\r');
    }
    return resultado;
}

} // namespace costcentres
