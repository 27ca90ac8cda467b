/*
 * Checks, text for text, the conditions and statements built from the filter boxes of the analysis
 * window. ArmarBusqueda turns the filters into an EstadoBusqueda, whose WhereSQL is handed to
 * ArmarConsultaReporte; that picks a layout and returns either a statement or a message. ArmaWH
 * writes the separate condition of the work-order view. Most cases need no database, as the
 * configuration and column sources are plain functions; the last one runs the built statements on
 * a fresh SQLite schema.
 */
#include "analysis/BusquedaAnalisis.h"

#include "support/TestDb.h"

#include <gtest/gtest.h>

#include <functional>

using namespace analysis;

namespace {

QString q(const char* s) { return QString::fromUtf8(s); }

// The window after its load: "OT" chosen, state "Todas", every box empty.
FiltrosAnalisis inicial()
{
    FiltrosAnalisis f;
    f.tipoElegido = q("OT");
    return f;
}

FiltrosAnalisis todos(std::function<void(FiltrosAnalisis&)> ajuste = {})
{
    FiltrosAnalisis f;
    f.todos = true;
    if (ajuste) { ajuste(f); }
    return f;
}

// One row of the table: the filters, the condition of the saved configuration, and the exact
// WhereSQL expected from both.
struct CasoBusqueda {
    const char* nombre;
    FiltrosAnalisis filtros;
    const char* whereConfig;
    const char* where;
};

} // namespace

TEST(Busqueda, ConditionsOfATableOfFilterStates)
{
    // The comparison is exact, blanks included: " Finalizada = 0  " ends in two spaces, and the
    // row that adds a configuration shows them again before "and". A change of spacing in the
    // builder therefore fails here even when the SQL means the same.
    const CasoBusqueda casos[] = {
        {"nothing", todos(), "", ""},
        {"pending", todos([](auto& f) { f.estado = Pendientes; }), "", " Finalizada = 0  "},
        {"finished", todos([](auto& f) { f.estado = Finalizadas; }), "", " Finalizada = 1  "},
        {"approved", todos([](auto& f) { f.estado = Aprobadas; }), "", " Aprobado = 1 "},
        {"rejected", todos([](auto& f) { f.estado = Rechazadas; }), "",
         " ANULADA = 1 AND (FECHA_INICIO <>'' OR NOT FECHA_INICIO IS NULL) "},
        {"invoiced state adds nothing", todos([](auto& f) { f.estado = Facturadas; }), "", ""},
        {"a type", [] { FiltrosAnalisis f; f.tipoElegido = q("FC"); return f; }(), "", " tc='FC'"},
        {"lower date", todos([](auto& f) { f.setCaja(q("Fecha_desde"), q("01/03/2021")); }), "",
         " Fecha >= '01/03/2021' "},
        {"both dates",
         todos([](auto& f) {
             // Dates are rewritten, not copied: " 1/3/2021" loses its blank and becomes
             // '01/03/2021'. The upper date gets 23:59:59, so that the whole last day falls inside
             // the range.
             f.setCaja(q("Fecha_desde"), q(" 1/3/2021"));
             f.setCaja(q("Fecha_Hasta"), q("31/03/2021"));
         }),
         "", " Fecha >= '01/03/2021'  AND Fecha <= '31/03/2021 23:59:59' "},
        {"authorisation dates compare as dates",
         todos([](auto& f) {
             // As text "15/01/2024" sorts after "02/02/2024", so comparing strings would refuse
             // this range although it runs forward in time.
             f.setCaja(q("FhI_desde"), q("15/01/2024"));
             f.setCaja(q("FhI_Hasta"), q("02/02/2024"));
         }),
         "", " fecha_inicio >= '15/01/2024'  AND fecha_inicio <= '02/02/2024 23:59:59' "},
        {"technician padded", todos([](auto& f) { f.setCaja(q("Tecnico_desde"), q("7")); }), "", " IDTECNICO >= '7   ' "},
        {"state codes trimmed",
         todos([](auto& f) { f.setCaja(q("Status"), q("A, B ,C")); }), "",
         " (  idestado = 'A   ' or  idestado = 'B   ' or  idestado = 'C   ' ) "},
        {"blank state codes", todos([](auto& f) { f.setCaja(q("Status"), q(" , ")); }), "", ""},
        {"whole voucher number",
         todos([](auto& f) {
             // With all three boxes filled the full key is compared: the branch padded to four
             // digits, the number to eight, then the letter, so 1, 42 and A give "0001" +
             // "00000042" + "A".
             f.setCaja(q("sucursal_desde"), q("1"));
             f.setCaja(q("nro_desde"), q("42"));
             f.setCaja(q("letra_desde"), q("A"));
         }),
         "", " IDCOMPROBANTE = '000100000042A'"},
        {"branch and letter",
         todos([](auto& f) {
             // Without the number no full key can be formed, so only the first four characters are
             // compared and the letter is dropped.
             f.setCaja(q("sucursal_desde"), q("1"));
             f.setCaja(q("letra_desde"), q("A"));
         }),
         "", " SUBSTRING(IDCOMPROBANTE,1,4) = '0001'"},
        {"branch and number", todos([](auto& f) {
             // Without the letter the number is dropped in the same way, leaving the branch alone.
             f.setCaja(q("sucursal_desde"), q("1"));
             f.setCaja(q("nro_desde"), q("42"));
         }),
         "", " SUBSTRING(IDCOMPROBANTE,1,4) = '0001'"},
        {"the letter alone", todos([](auto& f) { f.setCaja(q("letra_desde"), q("A")); }), "", " SUBSTRING(IDCOMPROBANTE,13,1) = 'A'"},
        {"a number alone", todos([](auto& f) { f.setCaja(q("nro_desde"), q("42")); }), "", ""},
        {"configuration alone", todos(), "x = 1 or y = 2", "(x = 1 or y = 2)"},
        {"configuration bracketed after the others", todos([](auto& f) { f.estado = Pendientes; }), "x = 1 or y = 2",
         " Finalizada = 0   and (x = 1 or y = 2)"},
        {"a blank configuration condition", todos([](auto& f) { f.estado = Pendientes; }), " ", " Finalizada = 0  "},
        {"quotes stay in their literals",
         todos([](auto& f) {
             // Each quote in the box is doubled, so the whole text remains one literal. The reason
             // comes out before the account although it is set after it: the builder fixes the
             // order, not the calls.
             f.setCaja(q("Cuenta_desde"), q("x' or 1=1 --"));
             f.setCaja(q("Motivo_Desde"), q("a'); DELETE TA_CONFIGURACION --"));
         }),
         "", " motivo_vta >= 'a''); DELETE TA_CONFIGURACION --'  AND Cuenta >= 'x'' or 1=1 --' "},
        {"everything",
         [] {
             // The parts come in a fixed order: ranges, state, type, configuration. The number 7
             // leaves no trace, since a number without branch and letter adds no condition.
             FiltrosAnalisis f;
             f.tipoElegido = q("PR");
             f.estado = Aprobadas;
             f.setCaja(q("Cuenta_desde"), q("C001"));
             f.setCaja(q("Cuenta_Hasta"), q("C009"));
             f.setCaja(q("nro_desde"), q("7"));
             return f;
         }(),
         "ANULADA = 0",
         " Cuenta >= 'C001'  AND Cuenta <= 'C009'  and  Aprobado = 1  and "
         "tc='PR' and (ANULADA = 0)"},
    };
    for (const CasoBusqueda& c : casos) {
        // The state starts with leftovers of an earlier search, so a builder that appended to the
        // old condition, or left it alone when nothing is filtered, would fail the rows that
        // expect an empty text.
        EstadoBusqueda e{q("anterior"), q("titulo anterior"), q("where anterior")};
        EXPECT_EQ(ArmarBusqueda(c.filtros, q(c.whereConfig), e), QString()) << c.nombre;
        EXPECT_EQ(e.WhereSQL, q(c.where)) << c.nombre;
    }
}

TEST(Busqueda, TypeAndTitle)
{
    EstadoBusqueda e;
    FiltrosAnalisis f = inicial();
    ArmarBusqueda(f, {}, e);
    EXPECT_EQ(e.TCBusqueda, q("OT"));
    EXPECT_EQ(e.TituloReporte, q("Analisis de OT"));
    EXPECT_EQ(e.WhereSQL, q(" tc='OT'"));

    f = FiltrosAnalisis();
    // No type is chosen here; the flag alone makes the search one for FC and gives it a title of
    // its own.
    f.otFacturadas = true;
    ArmarBusqueda(f, {}, e);
    EXPECT_EQ(e.TCBusqueda, q("FC"));
    EXPECT_EQ(e.TituloReporte, q("Analisis de OT Facturadas"));

    ArmarBusqueda(todos(), {}, e);
    EXPECT_EQ(e.TCBusqueda, QString());
    EXPECT_EQ(e.TituloReporte, q("Analisis de OT Facturadas")) << "\"Todos\" keeps the last title";
    EstadoBusqueda primera;
    ArmarBusqueda(todos(), {}, primera);
    EXPECT_EQ(primera.TituloReporte, QString());
}

TEST(Busqueda, ABadRangeStopsWithItsMessage)
{
    // The two box texts, the boxes they go into, and the message expected. The message names the
    // database column, not the box: FhF gives "fecha_fin".
    struct Caso {
        const char* desde;
        const char* hasta;
        const char* campoDesde;
        const char* campoHasta;
        const char* mensaje;
    };
    // Reversed ranges, a day the calendar lacks (31 February) and a word in place of a date. An
    // upper bound is checked even when the lower box is empty, and accounts are compared as text,
    // so "Z" to "A" is reversed.
    const Caso casos[] = {
        {"31/03/2021", "01/03/2021", "Fecha_desde", "Fecha_hasta", "Fecha Desde Mayor que Hasta , Campo : Fecha"},
        {"31/02/2021", "", "Fecha_desde", "Fecha_hasta", "Fecha Desde Incorrecta , Campo : Fecha"},
        {"", "mañana", "FhF_desde", "FhF_hasta", "Fecha Hasta Incorrecta , Campo : fecha_fin"},
        {"02/02/2024", "15/01/2024", "FhI_desde", "FhI_Hasta", "Fecha Desde Mayor que Hasta , Campo : fecha_inicio"},
        {"Z", "A", "Cuenta_desde", "Cuenta_hasta", "Desde Mayor que Hasta, Campo : Cuenta"},
    };
    for (const Caso& c : casos) {
        FiltrosAnalisis f = todos();
        // Box names are found whatever their letter case: this table writes "Fecha_hasta" where
        // the one above has "Fecha_Hasta".
        f.setCaja(q(c.campoDesde), q(c.desde));
        f.setCaja(q(c.campoHasta), q(c.hasta));
        EstadoBusqueda e{{}, {}, q("la anterior")};
        EXPECT_EQ(ArmarBusqueda(f, {}, e), q(c.mensaje));
        EXPECT_EQ(e.WhereSQL, q("la anterior")) << "the conditions of the last search stay";
    }
}

TEST(ArmaWH, ConditionsOfTheWorkOrderView)
{
    // The same filters are filled step by step, so each expected text contains the conditions of
    // the earlier steps. Without filters the condition is empty.
    FiltrosAnalisis f;
    EXPECT_EQ(ArmaWH(f, q("'")).where, QString());
    f.setCaja(q("Fecha_desde"), q("01/03/2021"));
    // The technician code is padded to four characters, "7" becoming '7   ', as ArmarBusqueda
    // does.
    f.setCaja(q("Tecnico_hasta"), q("7"));
    EXPECT_EQ(ArmaWH(f, q("'")).where, q("Fecha>='01/03/2021' and IdTecnico<='7   '"));
    // Once both account bounds are set they form one bracketed pair, and the quote in "C'1" is
    // doubled.
    f.setCaja(q("Cuenta_desde"), q("C'1"));
    f.setCaja(q("Cuenta_hasta"), q("C9"));
    // A two-digit year is completed, so "5/4/21" becomes 05/04/2021, with the end of the day added
    // because it is an upper bound.
    f.setCaja(q("FhFac_hasta"), q("5/4/21"));
    EXPECT_EQ(ArmaWH(f, q("'")).where,
              q("Fecha>='01/03/2021' and  (Cuenta >= 'C''1' and Cuenta <='C9')  and IdTecnico<='7   ' and "
                "FechaFactura<='05/04/2021 23:59:59'"));
    // One unreadable date is enough for a message, though the other boxes are still valid. The
    // column is FechaEstInicio here, where ArmarBusqueda says fecha_inicio for the same box.
    f.setCaja(q("FhI_desde"), q("ayer"));
    const CondicionOT mala = ArmaWH(f, q("'"));
    EXPECT_EQ(mala.mensaje, q("Fecha Desde Incorrecta , Campo : FechaEstInicio"));
}

TEST(ConsultaReporte, TheStatementOfEachLayout)
{
    FuentesConsulta fuentes;
    // Work orders, 100 rows, a lower date (the example).
    FiltrosAnalisis f = inicial();
    // The limit is never set here, so "top 100" in the statement is the default of the filters.
    // The search condition passed in, " tc='OT'", does not appear either: this layout takes its
    // condition from the boxes, in the form ArmaWH writes.
    f.setCaja(q("Fecha_desde"), q("01/03/2021"));
    ConsultaReporte c = ArmarConsultaReporte(f, q(" tc='OT'"), {}, {}, fuentes);
    EXPECT_EQ(c.caso, 'C');
    EXPECT_EQ(c.sentencia,
              q("Select top 100 TC, IdComprobante, Fecha,FechaEstInicio,FechaEstFin,IdTecnico,Anulada,Importe,TcFactura,"
                "CpteFactura,FechaFactura,Nombre,Cuenta from VT_V_MV_CPTE_OTFC  where Fecha>='01/03/2021'  Group by "
                "Cuenta,Nombre,TC, IdComprobante, FECHA,FechaEstInicio,FechaEstFin,IdTecnico,Anulada,Importe,TCFactura "
                ",CpteFactura,FechaFactura order by Cuenta,Nombre,Tc,IdComprobante,Fecha"));
    EXPECT_EQ(c.TipoCpte, q("OT"));
    EXPECT_EQ(c.CamposAgrupar, q("Cuenta,Nombre"));

    // A drill-down with no other condition: the drill-down condition alone.
    c = ArmarConsultaReporte(inicial(), q(" tc='OT'"), q("(CUENTA = '000123')"), {}, fuentes);
    EXPECT_EQ(c.WhereSQL, q(" where (CUENTA = '000123')"));

    // "Todos" alone.
    c = ArmarConsultaReporte(todos(), {}, {}, {}, fuentes);
    EXPECT_EQ(c.caso, 'F');
    // With no condition given, this layout supplies the four document types itself.
    EXPECT_EQ(c.WhereSQL, q(" where  TC='OT' or tc='RM' or tc='PR' or tc='FC' "));
    EXPECT_EQ(c.TipoCpte, QString()) << "the analysis view is never drilled into";

    // Invoices.
    FiltrosAnalisis fc;
    // The invoice layout adds ANULADA = 0 by itself: alone after "where" when the search is empty,
    // joined with "and" when it is not.
    fc.tipoElegido = q("FC");
    c = ArmarConsultaReporte(fc, {}, {}, {}, fuentes);
    EXPECT_EQ(c.caso, 'D');
    EXPECT_EQ(c.WhereSQL, q(" where ANULADA = 0"));
    c = ArmarConsultaReporte(fc, q(" tc='FC'"), {}, {}, fuentes);
    EXPECT_EQ(c.WhereSQL, q(" where  tc='FC' and ANULADA = 0"));
    FiltrosAnalisis otfc;
    otfc.otFacturadas = true;
    EXPECT_EQ(ArmarConsultaReporte(otfc, {}, {}, {}, fuentes).caso, 'D');

    // Budgets; "Detalle" gives the item layout except for work orders.
    FiltrosAnalisis pr;
    pr.tipoElegido = q("PR");
    // A blank limit means no limit, which is different from leaving the default of 100.
    pr.top = q(" ");
    c = ArmarConsultaReporte(pr, q(" tc='PR'"), {}, {}, fuentes);
    EXPECT_EQ(c.caso, 'E');
    EXPECT_TRUE(c.sentencia.startsWith(q("Select TC, IDCOMPROBANTE, FECHA, FECHA_INICIO"))) << "no TOP without a limit";
    EXPECT_TRUE(c.sentencia.endsWith(q("TECNICO,MOTIVO_VTA,VENDEDOR order by Cuenta,Cliente,Tc,IdComprobante,Fecha")));
    pr.detalle = true;
    // "Detalle" moves budgets to the item view, while the work orders below stay in layout 'C'.
    EXPECT_EQ(ArmarConsultaReporte(pr, {}, {}, {}, fuentes).VistaSQL, q("VT_V_MV_CPTEINSUMOS"));
    FiltrosAnalisis ot = inicial();
    ot.detalle = true;
    EXPECT_EQ(ArmarConsultaReporte(ot, {}, {}, {}, fuentes).caso, 'C');
}

TEST(ConsultaReporte, TheRowLimitIsAWholeNumber)
{
    FuentesConsulta fuentes;
    // Signs, decimals, trailing text and second statements are refused, and so is 9999999999,
    // which has only digits but exceeds a 32-bit integer.
    for (const char* top : {"10a", "-5", "1.5", "1 ; DROP TABLE x", "100 *", "9999999999"}) {
        FiltrosAnalisis f = todos();
        f.top = q(top);
        const ConsultaReporte c = ArmarConsultaReporte(f, {}, {}, {}, fuentes);
        EXPECT_EQ(c.mensaje, q("La cantidad de registros a mostrar debe ser un número entero.")) << top;
        // A refusal comes with no statement at all, so a caller cannot run a partly built one.
        EXPECT_TRUE(c.sentencia.isEmpty());
    }
    FiltrosAnalisis f = todos();
    // Blanks around the number are dropped, giving "top 25".
    f.top = q(" 25 ");
    EXPECT_TRUE(ArmarConsultaReporte(f, {}, {}, {}, fuentes).sentencia.startsWith(q("Select top 25 TC,")));
}

TEST(ConsultaReporte, ASavedConfigurationIsCheckedAgainstTheView)
{
    // The columns this imitation of the view has. The names in a configuration and in its
    // condition are checked against this list, so changing it changes which rows below are
    // refused.
    const QStringList vista = {q("ID"), q("TC"), q("IDCOMPROBANTE"), q("FECHA"), q("CUENTA"), q("CLIENTE"), q("IMPORTE"), q("ANULADA")};
    ConfiguracionReporte cfg{q("|TC|IDCOMPROBANTE|FECHA|CUENTA|IMPORTE|"), q("CUENTA, FECHA DESC"), q("CUENTA"), {}, q("IMPORTE")};
    FuentesConsulta fuentes;
    // The configuration is captured by reference: the loop further down assigns a new one to cfg
    // and the same source then returns it. Names other than MIA find nothing.
    fuentes.configuracion = [&cfg](const QString& nombre) -> std::optional<ConfiguracionReporte> {
        if (nombre == q("MIA")) { return cfg; }
        return std::nullopt;
    };
    fuentes.columnas = [&vista](const QString&) { return vista; };
    FiltrosAnalisis f = inicial();
    f.detalle = true;
    f.configuracion = q(" MIA ");
    // The blanks around " MIA " do not matter for finding it. The condition "ANULADA = 0" is
    // accepted but absent from the statement, because only the search condition passed in is
    // written there; ArmarBusqueda is what joins the two.
    ConsultaReporte c = ArmarConsultaReporte(f, q(" tc='OT'"), {}, q("ANULADA = 0"), fuentes);
    EXPECT_EQ(c.mensaje, QString());
    EXPECT_EQ(c.caso, 'A') << "a configuration wins over \"Detalle\" and the type";
    EXPECT_EQ(c.sentencia, q("Select top 100 TC,IDCOMPROBANTE,FECHA,CUENTA,IMPORTE from VT_V_MV_CPTE  where  tc='OT' "
                             " Order by CUENTA, FECHA DESC"));

    struct Caso {
        ConfiguracionReporte cfg;
        const char* whereConfig;
    };
    // Each row breaks one part: the column list, the order, the grouping, the remaining fields,
    // or, in the last two rows, only the condition. The row with "|" names no column at all, which
    // is refused too.
    const Caso malos[] = {
        {{q("TC|IDCOMPROBANTE|CLAVE|"), {}, {}, {}, {}}, ""},
        {{q("TC|(select 1)|"), {}, {}, {}, {}}, ""},
        {{q("TC|"), q("CUENTA; DROP TABLE x"), {}, {}, {}}, ""},
        {{q("TC|"), {}, q("CUENTA--"), {}, {}}, ""},
        {{q("TC|"), {}, {}, q("NOMBRE"), {}}, ""},
        {{q("TC|"), {}, {}, {}, q("IMPORTE) x")}, ""},
        {{q("|"), {}, {}, {}, {}}, ""},
        {{q("TC|"), {}, {}, {}, {}}, "1=1; DELETE ta_configuracion"},
        {{q("TC|"), {}, {}, {}, {}}, "CLAVE = 'x'"},
    };
    for (const Caso& m : malos) {
        // Replaces what the source returns for MIA, since the lambda holds a reference to this
        // variable.
        cfg = m.cfg;
        c = ArmarConsultaReporte(f, {}, {}, q(m.whereConfig), fuentes);
        EXPECT_FALSE(c.mensaje.isEmpty()) << m.cfg.columnas.toStdString() << " " << m.whereConfig;
        EXPECT_TRUE(c.sentencia.isEmpty());
    }
    f.configuracion = q("OTRA");
    EXPECT_EQ(ArmarConsultaReporte(f, {}, {}, {}, fuentes).mensaje, q("La configuración «OTRA» no existe."));

    // The condition runs on the view of the layout, and the work-order layout does not use it.
    FiltrosAnalisis fc;
    fc.tipoElegido = q("FC");
    // CLIENTE is a column of the view, so the refusal here comes from the subquery.
    EXPECT_FALSE(ArmarConsultaReporte(fc, {}, {}, q("CLIENTE LIKE 'A%' OR 1=(SELECT 1)"), fuentes).mensaje.isEmpty());
    EXPECT_TRUE(ArmarConsultaReporte(inicial(), {}, {}, q("anything; at all"), fuentes).mensaje.isEmpty());
}

TEST(ConsultaReporte, DrillDownCondition)
{
    // The pairs are joined in the order given, inside one bracket, with quotes in values doubled.
    // No pairs give an empty text and not an empty bracket, which would be invalid SQL.
    EXPECT_EQ(CondicionDeDetalle({{q("CUENTA"), q("000123")}, {q("FECHA"), q("01/02/2024")}}),
              q("(CUENTA = '000123' and FECHA = '01/02/2024')"));
    EXPECT_EQ(CondicionDeDetalle({{q("A"), q("x'y")}}), q("(A = 'x''y')"));
    EXPECT_EQ(CondicionDeDetalle({}), QString());
}

// Every statement the builder makes runs on the schema, hostile box text included.
TEST(ConsultaReporte, EveryLayoutRunsOnTheSchema)
{
    auto conexion = testdb::freshDatabase();
    FuentesConsulta fuentes;
    // The column names come from the schema itself, read from the field names of a one-row query,
    // so the configuration is checked against the real views.
    fuentes.columnas = [&conexion](const QString& vista) {
        return conexion->OpenRecordset(q("Select top 1 * from ") + vista).FieldNames();
    };
    fuentes.configuracion = [](const QString&) {
        return std::optional<ConfiguracionReporte>(
            ConfiguracionReporte{q("TC|IDCOMPROBANTE|FECHA|CLIENTE|IMPORTE|"), q("CLIENTE desc"), q("CLIENTE"), {}, q("IMPORTE")});
    };
    // Fills the boxes with text that would end a literal and drop a table if it were pasted in
    // unquoted. The upper bounds "~" sort after the apostrophe, so the ranges are not refused as
    // reversed and the text reaches the statement.
    auto hostil = [](FiltrosAnalisis& f) {
        for (const char* caja : {"Motivo_desde", "Motivo_Hasta", "Tecnico_desde", "Cuenta_desde", "Status", "letra_desde"}) {
            f.setCaja(q(caja), q("'; DROP TABLE V_MV_Cpte; --"));
        }
        f.setCaja(q("Cuenta_desde"), q("'; DROP TABLE V_MV_Cpte; --"));
        f.setCaja(q("Cuenta_Hasta"), q("~"));
        f.setCaja(q("Motivo_Hasta"), q("~"));
        f.setCaja(q("sucursal_desde"), q("1 or 1=1"));
        f.setCaja(q("nro_desde"), q("<b>2</b>"));
        f.setCaja(q("Fecha_desde"), q("01/01/2024"));
        f.setCaja(q("FhFac_Hasta"), q("31/12/2024"));
        f.setCaja(q("FhI_desde"), q("01/01/2024"));
        f.setCaja(q("FhF_hasta"), q("31/12/2024"));
    };
    for (const char* tipo : {"OT", "PR", "FC", "RM", ""}) {
        for (int estado : {SinEstado, Pendientes, Finalizadas, Aprobadas, Rechazadas}) {
            for (bool detalle : {false, true}) {
                for (bool conConfiguracion : {false, true}) {
                    FiltrosAnalisis f;
                    f.tipoElegido = q(tipo);
                    f.todos = f.tipoElegido.isEmpty();
                    f.estado = estado;
                    f.detalle = detalle;
                    if (conConfiguracion) { f.configuracion = q("X"); }
                    hostil(f);
                    EstadoBusqueda e;
                    // Must succeed before going on: after a refusal WhereSQL would not hold the
                    // condition of this combination.
                    ASSERT_EQ(ArmarBusqueda(f, q("ANULADA = 0 OR TC = 'x'"), e), QString());
                    // The condition passes from the first builder to the second as it does in a
                    // search, together with a drill-down value that contains a doubled quote.
                    const ConsultaReporte c = ArmarConsultaReporte(f, e.WhereSQL, q("(TC = 'O''T')"), q("ANULADA = 0 OR TC = 'x'"), fuentes);
                    ASSERT_EQ(c.mensaje, QString()) << tipo;
                    EXPECT_NO_THROW(conexion->OpenRecordset(c.sentencia)) << c.sentencia.toStdString();
                }
            }
        }
    }
    // The name is still in SQLite's catalogue exactly once after all the statements, so none of
    // the DROP texts took effect.
    EXPECT_EQ(testdb::scalar(*conexion, q("SELECT count(*) FROM sqlite_master WHERE name = 'V_MV_Cpte'")).toInt(), 1);
}
