/*
 * Turns the filter boxes of the analysis window into SQL text, without running any of it.
 * ArmarBusqueda builds a condition without the word "where" and leaves it in EstadoBusqueda, the
 * form in which ArmarConsultaReporte takes one. ArmarConsultaReporte picks a view and its column
 * lists by configuration, detail box and voucher type, checks what came from a configuration, and
 * joins the parts into one statement. For work orders it drops the condition it was given and uses
 * the one from ArmaWH, while CondicionDeDetalle writes an optional extra condition for a chosen
 * row. Refusals travel as message text, and an empty message means success.
 */
#include "analysis/BusquedaAnalisis.h"

#include "analysis/CondicionLibre.h"
#include "platform/ado/Ado.h"
#include "platform/base/Regional.h"
#include "platform/base/Vb.h"
#include "startup/FiltroRangos.h"
#include "suite/Instancias.h"

#include <QRegularExpression>

namespace analysis {

namespace {

// Trimming here makes a box that holds only blanks count as empty in the checks that follow.
QString recortada(const FiltrosAnalisis& f, const char* campo) { return base::Trim(f.caja(QString::fromLatin1(campo))); }

// The trimmed text of a box brought to a code's width.
QString rellenada(const FiltrosAnalisis& f, const char* campo, int ancho)
{
    return suite::Utilidades().RellenarCodigo(recortada(f, campo), ancho);
}

// An empty limit stays empty, so a missing date does not turn into a bare time that would look
// like a value.
QString conSufijo(const QString& valor, const char* sufijo)
{
    return valor.isEmpty() ? valor : valor + QLatin1String(sufijo);
}

// Ignores case but does not trim, so a code with blanks around it does not match.
bool igual(const QString& a, const char* b) { return a.compare(QLatin1String(b), Qt::CaseInsensitive) == 0; }

// The number read from the start of a text, with the zeros of the mask; blank stays blank.
QString numeroConCeros(const QString& texto, const char* mascara)
{
    if (base::Trim(texto).isEmpty()) { return texto; }
    // With the mask 0000 a typed 12 becomes 0012, the width the branch has inside a voucher id.
    return base::Format(base::Val(texto), QString::fromLatin1(mascara));
}

} // namespace

// Returns an empty text when the search is built, otherwise the message for the user. After a
// message WhereSQL keeps its former value, but the voucher type and the title may already have
// changed.
QString ArmarBusqueda(const FiltrosAnalisis& f, const QString& whereConfig, EstadoBusqueda& estado)
{
    // Voucher type and title.
    if (f.otFacturadas) {
        // Invoiced work orders are searched as invoices, and this choice wins over both the "all"
        // option and the chosen type.
        estado.TCBusqueda = QStringLiteral("FC");
        estado.TituloReporte = QStringLiteral("Analisis de OT Facturadas");
    } else if (f.todos) {
        estado.TCBusqueda.clear();
    } else {
        // With no type chosen, the code that estado already holds stays in force and goes into the
        // title.
        if (!f.tipoElegido.isEmpty()) { estado.TCBusqueda = base::Trim(f.tipoElegido); }
        estado.TituloReporte = QStringLiteral("Analisis de ") + estado.TCBusqueda;
    }

    // Voucher number.
    const QString sucursal = numeroConCeros(f.caja(QStringLiteral("sucursal_desde")), "0000");
    const QString numero = numeroConCeros(f.caja(QStringLiteral("nro_desde")), "00000000");
    QString letra = f.caja(QStringLiteral("letra_desde"));
    // A blank letter becomes one space, which the trimmed test further down still counts as
    // absent.
    if (base::Trim(letra).isEmpty()) { letra = QStringLiteral(" "); }

    // Ranges.
    QList<startup::FiltroCampo> filtros;
    // Collects one column's range. Pairs with empty limits are added too, and the list goes to
    // ArmarWhereRangos in the order of these calls.
    auto rango = [&filtros](const char* campo, std::int16_t tipo, const QString& desde, const QString& hasta) {
        startup::FiltroCampo c;
        c.Campo = QString::fromLatin1(campo);
        c.Tipo = tipo;
        c.Desde = desde;
        c.Hasta = hasta;
        filtros.append(c);
    };
    // A from-day starts at midnight: vouchers stored without a time are dated at 00:00:00.
    rango("Fecha", ado::adDate, conSufijo(rellenada(f, "Fecha_desde", 15), " 00:00:00"),
          conSufijo(rellenada(f, "Fecha_hasta", 15), " 23:59:59 "));
    rango("FECHA_ORIGEN", ado::adDate, conSufijo(recortada(f, "FhFac_desde"), " 00:00:00"),
          conSufijo(recortada(f, "FhFac_Hasta"), " 23:59:59"));
    // A date column: its range is checked and compared as dates, like the others.
    rango("fecha_inicio", ado::adDate, conSufijo(recortada(f, "FhI_Desde"), " 00:00:00"),
          conSufijo(recortada(f, "FhI_Hasta"), " 23:59:59"));
    rango("fecha_fin", ado::adDate, conSufijo(rellenada(f, "FhF_desde", 15), " 00:00:00"),
          conSufijo(rellenada(f, "FhF_hasta", 15), " 23:59:59"));
    rango("motivo_vta", ado::adChar, recortada(f, "Motivo_Desde"), recortada(f, "Motivo_Hasta"));
    // Both ends are brought to four characters, as ArmaWH does with the same boxes, while reason
    // and account are compared as typed.
    rango("IDTECNICO", ado::adChar, rellenada(f, "Tecnico_desde", 4), rellenada(f, "Tecnico_Hasta", 4));
    rango("Cuenta", ado::adChar, recortada(f, "Cuenta_desde"), recortada(f, "Cuenta_Hasta"));

    QString where, mensaje;
    startup::ArmarWhereRangos(filtros, where, mensaje, false, false);
    // A range that was refused ends the search before WhereSQL is touched.
    if (!mensaje.isEmpty()) { return mensaje; }

    // Adds a clause to whatever the ranges left. The opening word must stay six characters long,
    // because the cut further down removes exactly six.
    auto unir = [&where](const QString& clausula) {
        where += where.isEmpty() ? QStringLiteral("where ") : QStringLiteral(" and ");
        where += clausula;
    };

    // State codes, each trimmed so that a list typed or chosen as "A, B" finds B too.
    const QString estados = recortada(f, "Status");
    if (!estados.isEmpty()) {
        QString lista;
        for (const QString& parte : estados.split(QLatin1Char(','))) {
            const QString codigo = suite::Utilidades().RellenarCodigo(base::Trim(parte), 4);
            // An item that yields no code, such as one between two commas, would otherwise add a
            // comparison with an empty state.
            if (codigo.isEmpty()) { continue; }
            lista += QStringLiteral(" idestado = ") + ado::QuoteText(codigo) + QStringLiteral(" or ");
        }
        // Each term ends in " or ", and cutting three characters removes the last "or " but leaves
        // its blank. The brackets keep the alternatives together, since "and" binds tighter than
        // "or". If no item gave a code, lista is empty and no clause is added.
        if (lista.size() > 2) { unir(QStringLiteral(" ( ") + lista.left(lista.size() - 3) + QStringLiteral(") ")); }
    }

    // Voucher number: the whole id, else the branch, else the letter; a number
    // without both branch and letter names no voucher and filters nothing.
    const bool haySucursal = !base::Trim(sucursal).isEmpty();
    const bool hayNumero = !base::Trim(numero).isEmpty();
    const bool hayLetra = !base::Trim(letra).isEmpty();
    if (haySucursal && hayNumero && hayLetra) {
        // The id is branch, number and letter run together, 4 + 8 + 1 characters: branch 1, number
        // 25 and letter A give 000100000025A.
        unir(QStringLiteral(" IDCOMPROBANTE = ") + ado::QuoteText(sucursal + numero + letra));
    } else if (haySucursal) {
        // Also taken when the branch comes with only a number or only a letter; that other box is
        // then not used.
        unir(QStringLiteral(" SUBSTRING(IDCOMPROBANTE,1,4) = ") + ado::QuoteText(sucursal));
    } else if (hayLetra) {
        // Position 13 is the letter, right after the four digits of the branch and the eight of
        // the number.
        unir(QStringLiteral(" SUBSTRING(IDCOMPROBANTE,13,1) = ") + ado::QuoteText(letra));
    }

    // A state outside these four adds no clause. The brackets in the last one keep its "or" from
    // undoing the clauses before it.
    switch (f.estado) {
    case Pendientes: unir(QStringLiteral(" Finalizada = 0  ")); break;
    case Finalizadas: unir(QStringLiteral(" Finalizada = 1  ")); break;
    case Aprobadas: unir(QStringLiteral(" Aprobado = 1 ")); break;
    case Rechazadas: unir(QStringLiteral(" ANULADA = 1 AND (FECHA_INICIO <>'' OR NOT FECHA_INICIO IS NULL) ")); break;
    default: break;
    }

    // Without "where " or " Where" (the blank after the latter stays).
    QString condiciones = where.mid(6);
    if (!estado.TCBusqueda.isEmpty()) {
        const QString tipo = QStringLiteral(" tc=") + ado::QuoteText(estado.TCBusqueda);
        condiciones = condiciones.isEmpty() ? tipo : condiciones + QStringLiteral(" and") + tipo;
    }
    // The configuration's condition in brackets, so that an "or" in it cannot undo the others.
    if (!base::Trim(whereConfig).isEmpty()) {
        const QString entre = QStringLiteral("(") + whereConfig + QStringLiteral(")");
        condiciones = condiciones.isEmpty() ? entre : condiciones + QStringLiteral(" and ") + entre;
    }
    // Stored only here, once nothing can be refused any more.
    estado.WhereSQL = condiciones;
    return {};
}

// Builds the condition for the work-order view from seven pairs of boxes, with Sep written on both
// sides of each value. The result holds either a condition without "where", empty when no box is
// filled, or a message about the first date that could not be read.
CondicionOT ArmaWH(const FiltrosAnalisis& f, const QString& Sep)
{
    // Ties a column to its lower and upper box. The loop below treats all rows alike, so a new
    // range needs only a new row.
    struct Fila {
        const char* columna;
        const char* desde;
        const char* hasta;
        bool fecha;
        int ancho;   // a code's width, 0: as typed
    };
    static const Fila kFilas[] = {
        {"Fecha", "Fecha_desde", "Fecha_hasta", true, 0},
        {"FechaEstInicio", "FhI_desde", "FhI_Hasta", true, 0},
        {"FechaEstFin", "FhF_desde", "FhF_hasta", true, 0},
        {"IdMotivoCPRAVTA", "Motivo_desde", "Motivo_hasta", false, 0},
        {"Cuenta", "Cuenta_desde", "Cuenta_hasta", false, 0},
        {"IdTecnico", "Tecnico_desde", "Tecnico_hasta", false, 4},
        {"FechaFactura", "FhFac_desde", "FhFac_hasta", true, 0},
    };
    CondicionOT r;
    // Gives the quoted value of one box, or nothing after putting the message in r, in which case
    // the caller must return at once. An upper limit read as 5 March 2026 becomes 05/03/2026
    // 23:59:59 between separators.
    auto valor = [&](const Fila& fila, const char* caja, const char* rotulo, bool hasta) -> std::optional<QString> {
        QString v = fila.ancho ? rellenada(f, caja, fila.ancho) : recortada(f, caja);
        if (fila.fecha && !v.isEmpty()) {
            const auto d = base::Regional::parseDate(v);
            if (!d) {
                r.mensaje = QLatin1String(rotulo) + QLatin1String(fila.columna);
                return std::nullopt;
            }
            v = d->toString(QStringLiteral("dd/MM/yyyy"));
            // An upper date keeps its whole day, as in the search: orders are stored with their time.
            if (hasta) { v += QLatin1String(" 23:59:59"); }
        }
        // Doubling the quotes keeps a quote in the box inside the literal: with ' as Sep, A'1
        // becomes 'A''1'. The replacement works on a copy of v.
        return Sep + QString(v).replace(QLatin1Char('\''), QLatin1String("''")) + Sep;
    };
    QStringList condiciones;
    for (const Fila& fila : kFilas) {
        const QString F = QLatin1String(fila.columna);
        const bool hayD = !recortada(f, fila.desde).isEmpty();
        const bool hayH = !recortada(f, fila.hasta).isEmpty();
        // An empty box gives a present but empty text, so that a missing result means only a date
        // that could not be read.
        const auto D = hayD ? valor(fila, fila.desde, "Fecha Desde Incorrecta , Campo : ", false) : std::optional<QString>(QString());
        if (!D) { return r; }
        const auto H = hayH ? valor(fila, fila.hasta, "Fecha Hasta Incorrecta , Campo : ", true) : std::optional<QString>(QString());
        if (!H) { return r; }
        if (hayD && hayH) {
            // A pair is bracketed as one range; with a single limit only that side is compared.
            condiciones << QStringLiteral(" (") + F + QStringLiteral(" >= ") + *D + QStringLiteral(" and ") + F +
                               QStringLiteral(" <=") + *H + QStringLiteral(") ");
        } else if (hayD) {
            condiciones << F + QStringLiteral(">=") + *D;
        } else if (hayH) {
            condiciones << F + QStringLiteral("<=") + *H;
        }
    }
    r.where = condiciones.join(QStringLiteral(" and "));
    return r;
}

// Joins column and value pairs with "and" inside one pair of brackets. Only the value is quoted:
// campo goes into the SQL as it stands, so it must already be a column name. An empty list gives
// an empty text, which ArmarConsultaReporte takes as no detail condition.
QString CondicionDeDetalle(const QList<std::pair<QString, QString>>& pares)
{
    QString c;
    for (const auto& [campo, valor] : pares) {
        if (!c.isEmpty()) { c += QStringLiteral(" and "); }
        c += campo + QStringLiteral(" = ") + ado::QuoteText(valor);
    }
    return c.isEmpty() ? c : QStringLiteral("(") + c + QStringLiteral(")");
}

// Chooses one of six layouts, noted in caso as A to F, and completes the statement. The order of
// the tests matters: a named configuration comes first, then the detail box, then the voucher
// type. A refusal returns early with mensaje set and the other fields only partly filled, so a
// caller must look at mensaje before using sentencia.
ConsultaReporte ArmarConsultaReporte(const FiltrosAnalisis& f, const QString& whereSQL, const QString& condicionDetalle,
                                     const QString& whereConfig, const FuentesConsulta& fuentes)
{
    ConsultaReporte c;
    c.TipoCpte = f.tipoElegido;
    if (f.otFacturadas) { c.TipoCpte = QStringLiteral("FC"); }
    c.WhereSQL = whereSQL;

    const QString nombre = base::Trim(f.configuracion);
    // Without a source of columns the checks get an empty list instead of calling an empty
    // function.
    auto columnas = [&fuentes](const QString& vista) { return fuentes.columnas ? fuentes.columnas(vista) : QStringList(); };
    auto rechazar = [&c](const QString& mensaje) {
        c.mensaje = mensaje;
        return c;
    };

    // A named configuration decides view, columns and order by itself, whatever the type or the
    // detail box say.
    if (!nombre.isEmpty()) {
        c.caso = 'A';
        const std::optional<ConfiguracionReporte> cfg = fuentes.configuracion ? fuentes.configuracion(nombre) : std::nullopt;
        if (!cfg) { return rechazar(QStringLiteral("La configuración «%1» no existe.").arg(nombre)); }
        QString lista = cfg->columnas;
        // The stored list may have a bar at either end; |Cuenta|Fecha| loses both and becomes
        // Cuenta,Fecha. Left in, they would turn into stray commas in the select.
        if (lista.startsWith(QLatin1Char('|'))) { lista.remove(0, 1); }
        if (lista.endsWith(QLatin1Char('|'))) { lista.chop(1); }
        c.CamposSelect = lista.replace(QLatin1Char('|'), QLatin1Char(','));
        c.VistaSQL = QStringLiteral("VT_V_MV_CPTE");
        c.OrderBySQL = cfg->orden.isEmpty() ? QString() : QStringLiteral(" Order by ") + cfg->orden;
        c.CamposAgrupar = cfg->agrupar;
        c.CamposAgrupar2 = cfg->agrupar2;
        c.CamposTotalizar = cfg->totalizar;
        // Tested before the column check, so an empty choice gets a message of its own.
        if (base::Trim(c.CamposSelect).isEmpty()) {
            return rechazar(QStringLiteral("La configuración «%1» no tiene columnas elegidas.").arg(nombre));
        }
        const QStringList cols = columnas(c.VistaSQL);
        // These lists are pasted into the statement or name columns of the report, so each is
        // checked against the view's columns. The order is checked as stored, because OrderBySQL
        // already carries its keywords.
        const struct {
            const QString& texto;
            FormaLista forma;
        } listas[] = {{c.CamposSelect, FormaLista::Columnas}, {cfg->orden, FormaLista::Orden},
                      {c.CamposAgrupar, FormaLista::Columnas}, {c.CamposAgrupar2, FormaLista::Columnas},
                      {c.CamposTotalizar, FormaLista::Columnas}};
        for (const auto& l : listas) {
            const QString problema = ProblemaListaColumnas(l.texto, cols, l.forma);
            if (!problema.isEmpty()) {
                return rechazar(QStringLiteral("La configuración «%1» no se puede usar: %2.").arg(nombre, problema));
            }
        }
    } else if (f.detalle && !igual(c.TipoCpte, "OT")) {
        // The detail box counts for every type but OT, which goes on to its own view even when the
        // box is set.
        c.caso = 'B';
        c.VistaSQL = QStringLiteral("VT_V_MV_CPTEINSUMOS");
        c.CamposSelect = QStringLiteral(
            "Cuenta,Cliente,Fecha,Tc,IdComprobante, IdArticulo, Descripcion, Cantidad, CantidadUd,Costo,Importe,Nro_Lote");
        c.OrderBySQL = QStringLiteral(" order by Cuenta,Cliente,Fecha,Tc,IdComprobante");
        c.CamposAgrupar = QStringLiteral("Cuenta,Cliente");
        c.CamposAgrupar2 = QStringLiteral("Tc,IdComprobante");
        c.CamposTotalizar = QStringLiteral("Cantidad,CantidadUd,Costo,Importe");
    } else if (igual(c.TipoCpte, "OT")) {
        c.caso = 'C';
        c.VistaSQL = QStringLiteral("VT_V_MV_CPTE_OTFC");
        c.CamposSelect = QStringLiteral(
            "TC, IdComprobante, Fecha,FechaEstInicio,FechaEstFin,IdTecnico,Anulada,Importe,TcFactura,CpteFactura,FechaFactura,"
            "Nombre,Cuenta");
        // Groups by the same thirteen columns that are selected. With no sums in the select this
        // merges identical rows, and SQL Server refuses a selected column missing from the group,
        // so a column added to one list must go into the other.
        c.GroupBySQL = QStringLiteral(
            " Group by Cuenta,Nombre,TC, IdComprobante, FECHA,FechaEstInicio,FechaEstFin,IdTecnico,Anulada,Importe,TCFactura "
            ",CpteFactura,FechaFactura");
        c.OrderBySQL = QStringLiteral(" order by Cuenta,Nombre,Tc,IdComprobante,Fecha");
        c.CamposAgrupar = QStringLiteral("Cuenta,Nombre");
        c.CamposAgrupar2 = QStringLiteral("Tc,Idcomprobante");
        c.CamposTotalizar = QStringLiteral("Importe");
        // The work-order view has columns of its own: the search's conditions give way to the boxes'.
        const CondicionOT ot = ArmaWH(f, QStringLiteral("'"));
        if (!ot.mensaje.isEmpty()) { return rechazar(ot.mensaje); }
        // The whole condition received is replaced, so the voucher number and state clauses of the
        // search have no effect on this view.
        c.WhereSQL = ot.where;
    } else if (igual(c.TipoCpte, "FC")) {
        c.caso = 'D';
        c.VistaSQL = QStringLiteral("V_MV_CPTE");
        c.CamposSelect = QStringLiteral(
            "Cuenta,Nombre,TC, IDCOMPROBANTE, FECHA, IMPORTE AS TOTAL, IMPORTE_S_IVA,IMPORTEINSUMOS AS INSUMOS,IMPORTESERVICIOS "
            "AS SERVICIOS,IMPORTEOTROSCONCEPTOS AS OTROS");
        c.GroupBySQL = QStringLiteral("  ");
        c.OrderBySQL = QStringLiteral(" order by Fecha,Tc,IdComprobante,Cuenta,Nombre");
        c.CamposTotalizar = QStringLiteral("IMPORTE, IMPORTE_S_IVA,IMPORTEINSUMOS,IMPORTESERVICIOS,IMPORTEOTROSCONCEPTOS");
    } else {
        // Quotes (PR) and the remaining types share one view and differ only in three extra
        // columns.
        const bool presupuesto = igual(c.TipoCpte, "PR");
        c.caso = presupuesto ? 'E' : 'F';
        c.VistaSQL = QStringLiteral("VT_V_MV_CPTE");
        const QString base = QStringLiteral(
            "TC, IDCOMPROBANTE, FECHA, FECHA_INICIO, FECHA_FIN, CUENTA, CLIENTE,IMPORTEINSUMOS,IMPORTESERVICIOS,"
            "IMPORTEOTROSCONCEPTOS,TC_ORIGEN,CPTE_ORIGEN,FECHA_ORIGEN");
        const QString grupo = QStringLiteral(
            " Group by Cuenta,Cliente,Tc,IdComprobante, FECHA, FECHA_INICIO, FECHA_FIN, CUENTA, CLIENTE,IMPORTEINSUMOS,"
            "IMPORTESERVICIOS,IMPORTEOTROSCONCEPTOS,TC_ORIGEN,CPTE_ORIGEN,FECHA_ORIGEN");
        // Appended to both the select and the group, so that the two lists stay in step.
        const QString extra = QStringLiteral(",TECNICO,MOTIVO_VTA,VENDEDOR");
        c.CamposSelect = presupuesto ? base + extra : base;
        c.GroupBySQL = presupuesto ? grupo + extra : grupo;
        c.OrderBySQL = QStringLiteral(" order by Cuenta,Cliente,Tc,IdComprobante,Fecha");
        c.CamposAgrupar = QStringLiteral("Cuenta,Cliente");
        c.CamposTotalizar = QStringLiteral("IMPORTEINSUMOS,IMPORTESERVICIOS,IMPORTEOTROSCONCEPTOS");
    }

    // The configuration's condition runs on this view only if it is made of its columns.
    if (c.caso != 'C' && !base::Trim(whereConfig).isEmpty()) {
        // The condition is only checked here, not added. Case C is left out because its WhereSQL
        // was replaced and no longer holds it.
        const QString problema = ProblemaCondicion(whereConfig, columnas(c.VistaSQL));
        if (!problema.isEmpty()) {
            return rechazar(QStringLiteral("La condición de la configuración no se puede aplicar: %1.").arg(problema));
        }
    }

    // The row limit: a whole number or nothing.
    const QString top = base::Trim(f.top);
    // One to nine digits, at most 999999999, which still fits a 32-bit integer. The text is pasted
    // after "top" as typed, so nothing but digits may pass.
    static const QRegularExpression entero(QStringLiteral("^[0-9]{1,9}$"));
    if (!top.isEmpty() && !entero.match(top).hasMatch()) {
        return rechazar(QStringLiteral("La cantidad de registros a mostrar debe ser un número entero."));
    }

    // From here WhereSQL carries the word "where". The detail condition can stand alone or follow
    // the search, and it brings its own brackets.
    if (!c.WhereSQL.isEmpty()) {
        c.WhereSQL = QStringLiteral(" where ") + c.WhereSQL;
        if (!condicionDetalle.isEmpty()) { c.WhereSQL += QStringLiteral(" and ") + condicionDetalle; }
    } else if (!condicionDetalle.isEmpty()) {
        c.WhereSQL = QStringLiteral(" where ") + condicionDetalle;
    }
    if (c.TipoCpte.isEmpty()) {
        // No type means the four known ones. TipoCpte holds the condition itself for a moment, and
        // after another clause it needs brackets, or the "or" would let rows past the search.
        c.TipoCpte = QStringLiteral(" TC='OT' or tc='RM' or tc='PR' or tc='FC' ");
        c.WhereSQL = c.WhereSQL.isEmpty() ? QStringLiteral(" where ") + c.TipoCpte
                                          : c.WhereSQL + QStringLiteral(" and (") + c.TipoCpte + QStringLiteral(")");
    }
    // Only case D uses this view; its annulled vouchers are left out whatever was searched.
    if (igual(c.VistaSQL, "V_MV_CPTE")) {
        c.WhereSQL = c.WhereSQL.isEmpty() ? QStringLiteral(" where ANULADA = 0") : c.WhereSQL + QStringLiteral(" and ANULADA = 0");
    }
    // Cleared only after the type has been used above; this covers cases A, E and F, which read
    // this view.
    if (igual(c.VistaSQL, "VT_V_MV_CPTE")) { c.TipoCpte.clear(); }

    // The group and order parts bring their own leading blank, and empty ones add nothing. A limit
    // of 50 gives "Select top 50 " before the columns.
    c.sentencia = (top.isEmpty() ? QStringLiteral("Select ") : QStringLiteral("Select top ") + top + QLatin1Char(' ')) +
                  c.CamposSelect + QStringLiteral(" from ") + c.VistaSQL + QLatin1Char(' ') + c.WhereSQL + QLatin1Char(' ') +
                  c.GroupBySQL + c.OrderBySQL;
    return c;
}

} // namespace analysis
