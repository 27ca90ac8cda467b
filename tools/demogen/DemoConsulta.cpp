/*
 * Adds a small linked set of vouchers to a database that already holds customers, suppliers and
 * tasks: a budget, its work order, a delivery, an invoice and its collection, then annulled
 * vouchers and two store requests. One object does the work, holding an inserter for each table
 * that several vouchers share, while small helpers turn a voucher into bound rows. Control runs
 * from the entry function through four write steps; the sales step also picks the customer that
 * the helpers read from members. Amounts travel as whole hundredths and dates as day numbers until
 * they are bound.
 */
#include "DemoConsulta.h"

#include "Calendar.h"
#include "SqliteDatabase.h"

#include <string>
#include <utility>
#include <vector>

namespace demogen {

namespace {

// With the eight-digit number and the letter added by id(), this makes a 13-character voucher
// number. application() and entry() cut it apart again at fixed positions, so the branch must stay
// four characters long.
constexpr const char* kBranch = "0011";
// The leading spaces are part of the value, which is four characters wide; the same text goes into
// each UNEGOCIO column written here.
constexpr const char* kUnit = "   1";

// The number must be given as eight digits with its zeros: id("00000001", 'A') gives
// "001100000001A". A shorter one would shift the letter away from position 12, where the helpers
// look for it.
std::string id(const char* number, char letter) { return std::string(kBranch) + number + letter; }

// One debit or credit line of an accounting entry. The constructor lets plain lines be written as
// three values in braces and leaves the card and bank details at their defaults.
struct EntryLine {
    EntryLine(std::string account_, char side_, std::int64_t amount_, int instalments_ = 0, std::string bankNumber_ = {})
        : account(std::move(account_)), side(side_), amount(amount_), instalments(instalments_), bankNumber(std::move(bankNumber_))
    {
    }
    std::string account;
    // 'D' for debit, 'H' for credit; entry() adds up just the 'D' lines for the header amount, and
    // the letter itself is stored in [DEBE-HABER].
    char side;
    std::int64_t amount;   // hundredths
    // Zero means the line has no instalments and is stored as null.
    int instalments;
    std::string bankNumber;
};

// Holds the database, the year and the shared inserters for one run. Values are bound by position,
// so the order of the chained calls in each helper must follow the column list given in the
// constructor; a column added to a list needs its value at the same place in the helper.
class ConsultationDemo {
public:
    ConsultationDemo(Database& db, const Options& options)
        : m_db(db),
          m_year(options.year),
          m_head(db, "V_MV_Cpte",
                 {"TC", "IDCOMPROBANTE", "IDCOMPLEMENTO", "FECHA", "CUENTA", "NOMBRE", "DOMICILIO", "LOCALIDAD", "CODIGOPOSTAL",
                  "TELEFONO", "UNEGOCIO", "ANULADA", "IDVENDEDOR", "IDCOND_CPRA_VTA", "MONEDA", "COTIZACION", "IMPORTE",
                  "IMPORTE_S_IVA", "USUARIO"}),
          m_item(db, "V_MV_CPTEInsumos",
                 {"TC", "IDCOMPROBANTE", "IDCOMPLEMENTO", "IDARTICULO", "DESCRIPCION", "IDUNIDAD", "CANTIDAD", "IMPORTE",
                  "IMPORTEDTO", "TOTAL", "IMPORTE_S_IVA", "ALICIVA", "COSTO"}),
          m_task(db, "V_MV_CPTETareas",
                 {"TC", "IDCOMPROBANTE", "IDCOMPLEMENTO", "IDTAREA", "DESCRIPCION", "HORAS", "VALORHORA", "TOTAL"}),
          m_remark(db, "V_MV_CPTE_Observ", {"TC", "IDCOMPROBANTE", "IDCOMPLEMENTO", "TIPO_OBS", "OBSERVACION", "IMPORTE"}),
          m_action(db, "V_MV_CPTEACCIONES",
                   {"TC", "IDCOMPROBANTE", "IDCOMPLEMENTO", "TIPO_ACCION", "FECHAHORA", "USUARIO", "PC", "SYSTEMUSER"}),
          m_application(db, "MV_APLICACION",
                        {"CUENTA", "TC", "SUCURSAL", "NUMERO", "LETRA", "TCO_ORIGEN", "SUCURSAL_ORIGEN", "NUMERO_ORIGEN",
                         "LETRA_ORIGEN", "IMPORTE", "TC_PRINT", "IDCOMPROBANTE_PRINT"}),
          m_entry(db, "MV_ASIENTOS",
                  {"TC", "SUCURSAL", "NUMERO", "LETRA", "SECUENCIA", "FECHA", "UNEGOCIO", "PERIODO", "MES_OPERATIVO",
                   "[NUMERO ASIENTO]", "TIPO_REG", "CUENTA", "[DEBE-HABER]", "IMPORTE", "CABIMPORTE", "DETALLE", "CABCUENTA",
                   "CABNOMBRE", "TJ_CUOTAS", "NROCOMPROBANTEBANCARIO"})
    {
    }

    std::int64_t run();

private:
    // Months and days count from 1, so day(2, 5) is 5 February of the generated year. The result
    // is a day number, which isoDateTime() turns into text.
    int day(int month, int dayOfMonth) const { return daysFromCivil(m_year, month, dayOfMonth); }
    // A sales voucher head of the customer; the caller binds the amounts' last columns.
    void head(const std::string& tc, const std::string& voucher, int d, bool annulled, const char* currency,
              std::int64_t total, std::int64_t net);
    void item(const std::string& tc, const std::string& voucher, const char* article, const char* description, double quantity,
              std::int64_t price, std::int64_t discount = 0);
    void task(const std::string& tc, const std::string& voucher, const std::string& task, const std::string& description,
              int minutes, std::int64_t hourValue);
    void action(const std::string& tc, const std::string& voucher, const char* kind, int d, int seconds, const char* user,
                const char* note);
    // The last two arguments name the voucher stored in the TC_PRINT and IDCOMPROBANTE_PRINT
    // columns; the invoice's applications leave them empty and the collection names itself.
    void application(const std::string& tc, const std::string& voucher, const std::string& tcOrigin, const std::string& origin,
                     std::int64_t amount, const std::string& tcPrint = {}, const std::string& printed = {});
    void entry(const std::string& tc, const std::string& voucher, int d, const std::string& register_, const std::string& detail,
               const std::vector<EntryLine>& lines);

    void writeColumns();
    void writeSales();
    void writePurchase();
    void writeRequests();

    Database& m_db;
    int m_year;
    Inserter m_head, m_item, m_task, m_remark, m_action, m_application, m_entry;
    // Row counts handed over by inserters that are local to a write step, taken before they go out
    // of scope; run() adds the counts of the member inserters.
    std::int64_t m_other = 0;
    // Set by writeSales() before its first voucher. head(), application() and entry() read them,
    // so calling one of those earlier would write an empty customer.
    std::string m_customer, m_customerName;
};

// Writes the columns common to all these sales vouchers; the columns that a single voucher needs
// are set afterwards by an UPDATE in the caller.
void ConsultationDemo::head(const std::string& tc, const std::string& voucher, int d, bool annulled, const char* currency,
                            std::int64_t total, std::int64_t net)
{
    m_head.text(tc).text(voucher).integer(1).text(isoDateTime(d)).text(m_customer).text(m_customerName);
    m_head.text("Av. San Martín 1450").text("Mendoza").text("5500").text("261 4201133").text(kUnit).integer(annulled ? 1 : 0);
    // The currency code also picks the rate: "2" gets 1050.5 and others get 1. The code must not
    // be empty, since its first character decides.
    m_head.text("1").text("1").text(currency).decimal(currency[0] == '2' ? 1050.5 : 1.0).money(total).money(net).text("demo");
    m_head.insert();
}

// The price is per unit and in hundredths, and the discount is an amount for the whole line, not a
// percentage.
void ConsultationDemo::item(const std::string& tc, const std::string& voucher, const char* article, const char* description,
                            double quantity, std::int64_t price, std::int64_t discount)
{
    // Adding 0.5 before the cast rounds to the nearest hundredth, which holds for amounts that are
    // not negative. Two units at 2450000 less a discount of 214000 give 4686000.
    const auto total = static_cast<std::int64_t>(quantity * static_cast<double>(price) + 0.5) - discount;
    m_item.text(tc).text(voucher).integer(1).text(article).text(description).text("UN").decimal(quantity).money(price);
    // The cost is 62 percent of the unit price, the same share writeColumns() uses for older
    // lines: 1500000 gives 930000. The discount does not lower it.
    m_item.money(discount).money(total).money(price).decimal(21).money(price * 62 / 100).insert();
}

void ConsultationDemo::task(const std::string& tc, const std::string& voucher, const std::string& task,
                            const std::string& description, int minutes, std::int64_t hourValue)
{
    // HORAS receives minutes, not hours, so 240 stands for four hours.
    m_task.text(tc).text(voucher).integer(1).text(task).text(description).integer(minutes).money(hourValue);
    // Multiplying before dividing keeps the part hours in integer arithmetic: 3375000 * 45 / 60
    // gives 2531250, while dividing 45 by 60 first would give 0.
    m_task.money(hourValue * minutes / 60).insert();
}

// The time is given in seconds after midnight, so 17 * 3600 + 30 * 60 is half past five in the
// afternoon. The note is bound to the last column, SYSTEMUSER.
void ConsultationDemo::action(const std::string& tc, const std::string& voucher, const char* kind, int d, int seconds,
                              const char* user, const char* note)
{
    m_action.text(tc).text(voucher).integer(1).text(kind).text(isoDateTime(d, seconds)).text(user).text("PC-VENTAS-01");
    m_action.text(note).insert();
}

// The first voucher is the one that applies and the origin is the one applied to it: the invoice
// names the budget as origin, and the collection names the invoice.
void ConsultationDemo::application(const std::string& tc, const std::string& voucher, const std::string& tcOrigin,
                                   const std::string& origin, std::int64_t amount, const std::string& tcPrint,
                                   const std::string& printed)
{
    // Splits the number into branch, number and letter: "001100000001A" becomes "0011", "00000001"
    // and "A". substr throws when the start lies beyond the end of the text, so a number under 12
    // characters fails here.
    m_application.text(m_customer).text(tc).text(voucher.substr(0, 4)).text(voucher.substr(4, 8)).text(voucher.substr(12, 1));
    m_application.text(tcOrigin).text(origin.substr(0, 4)).text(origin.substr(4, 8)).text(origin.substr(12, 1)).money(amount);
    m_application.textOrNull(tcPrint).textOrNull(printed).insert();
}

// Writes one balanced entry as a row per line. The helper does not check that debits equal
// credits, so the caller must pass lines that balance.
void ConsultationDemo::entry(const std::string& tc, const std::string& voucher, int d, const std::string& register_,
                             const std::string& detail, const std::vector<EntryLine>& lines)
{
    const CivilDate c = civilFromDays(d);
    // Entries are numbered from 1 within each year, month and register; ifnull covers the first
    // one, where max() finds no rows. The number is read once before the lines are written,
    // because reading it inside the loop would give each line a number of its own.
    const std::string next = m_db.rows("SELECT ifnull(max([NUMERO ASIENTO]), 0) + 1 FROM MV_ASIENTOS WHERE PERIODO = " +
                                       std::to_string(c.year) + " AND MES_OPERATIVO = " + std::to_string(c.month) +
                                       " AND TIPO_REG = '" + register_ + "'")[0][0];
    // The debit total is needed before the first row is written, since every line repeats it in
    // CABIMPORTE.
    std::int64_t debit = 0;
    for (const EntryLine& l : lines) {
        if (l.side == 'D') { debit += l.amount; }
    }
    int seq = 0;
    for (const EntryLine& l : lines) {
        ++seq;
        m_entry.text(tc).text(voucher.substr(0, 4)).text(voucher.substr(4, 8)).text(voucher.substr(12, 1)).integer(seq);
        m_entry.text(isoDateTime(d)).text(kUnit).integer(c.year).integer(c.month).integer(std::stoll(next)).text(register_);
        m_entry.text(l.account).text(std::string(1, l.side)).money(l.amount).money(debit).text(detail);
        // The customer goes on the first line alone; the other lines leave the header account and
        // name null.
        if (seq == 1) { m_entry.text(m_customer).text(m_customerName); } else { m_entry.null().null(); }
        if (l.instalments > 0) { m_entry.integer(l.instalments); } else { m_entry.null(); }
        m_entry.textOrNull(l.bankNumber).insert();
    }
}

// Fills gaps in rows that are already in the tables. The IS NULL conditions leave values that are
// present untouched, so running it again changes nothing more.
void ConsultationDemo::writeColumns()
{
    // Who recorded each sales voucher, and the cost of the item lines that have none.
    m_db.exec("UPDATE V_MV_Cpte SET USUARIO = CASE rowid % 3 WHEN 0 THEN 'demo' WHEN 1 THEN 'mgomez' ELSE 'lperez' END "
              "WHERE USUARIO IS NULL");
    // IMPORTE is stored in currency units here, not in the hundredths used by the C++ code, hence
    // the rounding to two decimals.
    m_db.exec("UPDATE V_MV_CPTEInsumos SET COSTO = round(IMPORTE * 0.62, 2) WHERE COSTO IS NULL");
}

void ConsultationDemo::writeSales()
{
    // Takes the active customer with the lowest code. at(0) throws when there is none, which stops
    // the run before any sales voucher is written.
    const std::vector<std::string> customer =
        m_db.rows("SELECT CODIGO, RAZON_SOCIAL FROM VT_CLIENTES WHERE DADA_DE_BAJA = 0 ORDER BY CODIGO LIMIT 1").at(0);
    m_customer = customer[0];
    m_customerName = customer[1];
    // Both tasks are used below through at(0) and at(1), so V_TA_Tareas must hold at least two
    // rows or the run ends with an exception.
    const std::vector<std::vector<std::string>> tasks = m_db.rows("SELECT IDTAREA, DESCRIPCION FROM V_TA_Tareas ORDER BY IDTAREA LIMIT 2");

    // The budgets and work orders of the branch have booklets of their own, like every other type.
    Inserter booklets(m_db, "V_TA_CPTE",
                      {"CODIGO", "TALONARIO", "DESCRIPCION", "EXTERNO", "UNEGOCIO", "LETRAS", "MODIFICANUMERACION", "X_SUC_DEFAULT",
                       "X_NRO_DESDE", "X_NRO_HASTA", "X_ULTIMO_NRO", "SISTEMA"});
    for (const auto& [tc, description] : {std::pair{"PR", "Presupuesto"}, std::pair{"OT", "Orden de Trabajo"}}) {
        // The default branch 11 matches kBranch. The last number used is 1 because one budget and
        // one work order are written below; adding a second would mean raising it.
        booklets.text(tc).integer(1).text(description).text("NO").text(kUnit).text("X").text("NO").integer(11).integer(1);
        booklets.integer(99999999).integer(1).text("VENTAS").insert();
    }
    m_other += booklets.rows();

    // PR 0011-00000001 X, a budget for a repair, made into the work order OT 0011-00000001 X.
    const std::string pr = id("00000001", 'X');
    // The budget and the work order carry the same number and letter, as does the collection
    // further down. Only TC tells them apart, so each UPDATE on a voucher must filter by TC as
    // well.
    const std::string ot = id("00000001", 'X');
    // The net of 15000000 is the item of 1500000 plus four hours at 3375000, which is 13500000;
    // with 21 percent VAT it comes to 18150000.
    head("PR", pr, day(2, 5), false, "1", 18150000, 15000000);
    // These columns are not in the head inserter's list, so they are set once the row exists;
    // placed before head(), the UPDATE would match nothing.
    m_db.exec("UPDATE V_MV_Cpte SET NROORDENDETRABAJO = '" + ot + "', MATRICULA = 'AD 512 KQ', MODELO = 'Hilux 2019', "
              "SERIE = '8AJFA22G', FECHAESTINICIO = '" + isoDateTime(day(2, 6), 8 * 3600) + "', FECHAESTFIN = '" +
              isoDateTime(day(2, 9)) + "' WHERE TC = 'PR' AND IDCOMPROBANTE = '" + pr + "'");
    item("PR", pr, "FIL-ACE-01", "Filtro de aceite", 1, 1500000);
    task("PR", pr, tasks.at(0)[0], tasks.at(0)[1], 240, 3375000);
    action("PR", pr, "A", day(2, 5), 10 * 3600, "mgomez", "Presupuesto inicial");
    head("OT", ot, day(2, 6), false, "1", 18150000, 15000000);
    task("OT", ot, tasks.at(0)[0], tasks.at(0)[1], 240, 3375000);
    task("OT", ot, tasks.at(1)[0], tasks.at(1)[1], 45, 3375000);
    action("OT", ot, "A", day(2, 6), 8 * 3600, "mgomez", "Orden abierta");
    action("OT", ot, "M", day(2, 9), 17 * 3600 + 30 * 60, "lperez", "Orden cerrada");

    // RM 0011-00000001 R delivers the parts; its reception report IR 0011-00000001 R.
    const std::string rm = id("00000001", 'R');
    // One filter at 1500000 and two units of oil at 2450000 make 6400000; total and net are equal,
    // so no VAT is added here.
    head("RM", rm, day(2, 7), false, "1", 6400000, 6400000);
    item("RM", rm, "FIL-ACE-01", "Filtro de aceite", 1, 1500000);
    item("RM", rm, "ACE-10W40", "Aceite 10W40 x 4 l", 2, 2450000);
    action("RM", rm, "A", day(2, 7), 9 * 3600, "demo", "Entrega en taller");
    Inserter stock(m_db, "V_MV_STOCK",
                   {"TC", "IDCOMPROBANTE", "SECUENCIA", "FECHA", "UNEGOCIO", "IDDEPOSITO", "IDARTICULO", "DESCRIPCION", "IDUNIDAD",
                    "CANTIDAD", "TC_ORIGEN", "IDCOMPROBANTE_ORIGEN", "IDCOMPLEMENTO"});
    const std::string ir = id("00000001", 'R');
    const std::vector<std::vector<std::string>> deposit = m_db.rows("SELECT IDDEPOSITO FROM V_TA_DEPOSITO ORDER BY IDDEPOSITO LIMIT 1");
    for (int seq = 1; seq <= 2; ++seq) {
        stock.text("IR").text(ir).integer(seq).text(isoDateTime(day(2, 8), 14 * 3600 + 30 * 60)).text(kUnit);
        // Without a deposit in the table the rows are still written, with an empty deposit code,
        // unlike the customer and task lookups, which throw.
        stock.text(deposit.empty() ? "" : deposit[0][0]).text(seq == 1 ? "FIL-ACE-01" : "ACE-10W40");
        // The sequence doubles as the quantity: 1 filter and 2 units of oil, the same as on the
        // delivery note. A third line or another quantity would need a value of its own.
        stock.text(seq == 1 ? "Filtro de aceite" : "Aceite 10W40 x 4 l").text("UN").decimal(seq).text("RM").text(rm).integer(1);
        stock.insert();
    }

    // FC 0011-00000001 A in dollars: the work order invoiced, with withholdings, two VAT rates,
    // a discount and remarks; it applies the budget and the delivery note.
    const std::string fc = id("00000001", 'A');
    // The budget's net plus the delivery note's amount, 21400000 in all.
    const std::int64_t net = 15000000 + 6400000;
    // VAT at 21 percent on 15000000 and at 10.5 percent on 6400000.
    const std::int64_t iva = 3150000 + 672000;
    // The discount of 214000 is 1 percent of the net, so the total is 21400000 + 3822000 - 214000
    // = 25008000.
    const std::int64_t total = net + iva - 214000;
    head("FC", fc, day(2, 10), false, "2", total, net);
    // Amounts inside the SQL text are in currency units, not hundredths: 2140 is the discount of
    // 214000, and 31500 and 6720 are the two parts of iva. Changing the constants above means
    // changing these literals too.
    m_db.exec("UPDATE V_MV_Cpte SET OBSERVACIONES = 'Entrega con remito 0011-00000001 R', COMENTARIOS = 'Cliente de cuenta "
              "corriente', MATRICULA = 'AD 512 KQ', MODELO = 'Hilux 2019', SERIE = '8AJFA22G', FECHAESTINICIO = '" +
              isoDateTime(day(2, 6), 8 * 3600) + "', FECHAESTFIN = '" + isoDateTime(day(3, 11)) +
              "', PORCDESCUENTO1 = 1, IMPDESCUENTO1 = 2140, PORCDESCUENTO2 = 0, IMPDESCUENTO2 = 0, PORCDESCUENTO3 = 0, "
              "IMPDESCUENTO3 = 0, PORCDESCUENTO4 = 0, IMPDESCUENTO4 = 0, IMPORTEIMPUESTOSINTERNOS = 0, ALICIVA = 21, "
              "IMPORTEIVA = 31500, ALICIVA2 = 10.5, IMPORTEIVA2 = 6720, ALICIVAREC = 0, IMPORTEIVAREC = 0, RETIVA_IMPORTE = 125, "
              "RETGAN_IMPORTE = 0, RETIBR_IMPORTE = 90 WHERE TC = 'FC' AND IDCOMPROBANTE = '" + fc + "'");
    item("FC", fc, "FIL-ACE-01", "Filtro de aceite", 1, 1500000);
    // The whole invoice discount is placed on this line, so its total is 4686000.
    item("FC", fc, "ACE-10W40", "Aceite 10W40 x 4 l", 2, 2450000, 214000);
    task("FC", fc, tasks.at(0)[0], tasks.at(0)[1], 240, 3375000);
    task("FC", fc, tasks.at(1)[0], tasks.at(1)[1], 90, 0);
    m_remark.text("FC").text(fc).integer(1).text("EN").text("Trabajo según presupuesto 0011-00000001 X").money(0).insert();
    m_remark.text("FC").text(fc).integer(1).text("OC").text("Traslado del vehículo").money(1200000).insert();
    action("FC", fc, "A", day(2, 10), 11 * 3600, "demo", "Factura de la orden 0011-00000001 X");
    action("FC", fc, "M", day(2, 12), 16 * 3600 + 5 * 60, "mgomez", "Corrección de domicilio");
    application("FC", fc, "PR", pr, 18150000);
    application("FC", fc, "RM", rm, 6400000);
    // The customer is debited 25008000; the credits are 21186000, the net less the discount, and
    // 3822000 of VAT, so both sides agree.
    entry("FC", fc, day(2, 10), "VTAS", "Factura 0011-00000001 A",
          {{m_customer, 'D', total}, {"4110100001", 'H', net - 214000}, {"2130100001", 'H', iva}});

    // CB 0011-00000001 X pays it in cash, with a card in six instalments and a transfer.
    const std::string cb = id("00000001", 'X');
    // Collects the full invoice total, so the application below leaves nothing of the invoice
    // open.
    head("CB", cb, day(2, 20), false, "1", total, total);
    m_db.exec("UPDATE V_MV_Cpte SET PORCDESCUENTO2 = 0, IMPDESCUENTO2 = 0 WHERE TC = 'CB' AND IDCOMPROBANTE = '" + cb + "'");
    const std::int64_t card = 1200000, transfer = 1500000;
    // The first cash line takes what card and transfer leave over, 25008000 - 1200000 - 1500000 =
    // 22308000, so the debits add up to the customer's credit whatever the two parts are. The
    // customer must stay on a line of its own with the full total.
    entry("CB", cb, day(2, 20), "CAJA", "Cobranza 0011-00000001 X",
          {{m_customer, 'H', total}, {"1110100001", 'D', total - card - transfer}, {"1110300001", 'D', card, 6},
           {"1110200001", 'D', transfer, 0, "TRF-0011-778"}});
    application("CB", cb, "FC", fc, total, "CB", cb);
    action("CB", cb, "A", day(2, 20), 12 * 3600, "lperez", "Cobranza en caja");

    // FC 0011-00000002 A, annulled, with two item lines alike.
    const std::string annulled = id("00000002", 'A');
    // Two lines of 1250000 give the net of 2500000, and 21 percent VAT brings it to 3025000. Being
    // annulled, it gets neither an accounting entry nor an application.
    head("FC", annulled, day(2, 11), true, "1", 3025000, 2500000);
    item("FC", annulled, "ACE-10W40", "Aceite 10W40 x 4 l", 1, 1250000);
    item("FC", annulled, "ACE-10W40", "Aceite 10W40 x 4 l", 1, 1250000);
    action("FC", annulled, "A", day(2, 11), 10 * 3600, "demo", "Alta");
    action("FC", annulled, "B", day(2, 11), 10 * 3600 + 20 * 60, "demo", "Anulada por error de cliente");
}

// Purchases live in tables of their own whose rows also carry the supplier's account, so the
// inserters are local and the sales helpers, which bind the customer, are not used.
void ConsultationDemo::writePurchase()
{
    // FCC 0011-00000001 A of the first supplier, annulled, with both remark texts and lines of each kind.
    const std::vector<std::string> supplier =
        m_db.rows("SELECT CODIGO, RAZON_SOCIAL FROM VT_PROVEEDORES ORDER BY CODIGO LIMIT 1").at(0);
    const std::string fcc = id("00000001", 'A');
    Inserter purchase(m_db, "C_MV_Cpte",
                      {"TC", "IDCOMPROBANTE", "CUENTA", "FECHA", "NOMBRE", "DOMICILIO", "LOCALIDAD", "COMENTARIOS", "OBSERVACIONES",
                       "UNEGOCIO", "ANULADA", "MONEDA", "COTIZACION", "IMPORTE", "IMPORTE_S_IVA", "PORCDESCUENTO1",
                       "IMPDESCUENTO1", "IMPORTEIMPUESTOSINTERNOS", "ALICIVA", "IMPORTEIVA", "ALICIVA2", "IMPORTEIVA2"});
    purchase.text("FCC").text(fcc).text(supplier[0]).text(isoDateTime(day(2, 14))).text(supplier[1]).text("Ruta 7 km 1020");
    purchase.text("Luján de Cuyo").text("Repuestos para la orden 0011-00000001 X").text("Anulada: factura duplicada").text(kUnit);
    // Flagged as annulled, with 1600000 net and 336000 of VAT at 21 percent making 1936000;
    // discount and second rate are zero.
    purchase.integer(1).text("1").decimal(1.0).money(1936000).money(1600000).decimal(0).money(0).money(0).decimal(21);
    purchase.money(336000).decimal(0).money(0).insert();
    Inserter items(m_db, "C_mv_CPTEInsumos",
                   {"TC", "IDCOMPROBANTE", "CUENTA", "IDARTICULO", "DESCRIPCION", "IDUNIDAD", "CANTIDAD", "IMPORTE", "TOTAL"});
    items.text("FCC").text(fcc).text(supplier[0]).text("ACE-10W40").text("Aceite 10W40 x 4 l").text("UN").decimal(1);
    items.money(1600000).money(1600000).insert();
    Inserter tasks(m_db, "C_mv_CPTETareas",
                   {"TC", "IDCOMPROBANTE", "CUENTA", "IDTAREA", "DESCRIPCION", "HORAS", "VALORHORA", "TOTAL"});
    tasks.text("FCC").text(fcc).text(supplier[0]).text("FLETE").text("Flete a taller").integer(30).money(0).money(0).insert();
    Inserter remarks(m_db, "C_mv_CPTE_Observ", {"TC", "IDCOMPROBANTE", "CUENTA", "TIPO_OBS", "OBSERVACION", "IMPORTE"});
    remarks.text("FCC").text(fcc).text(supplier[0]).text("EN").text("Remito del proveedor 0003-00004512").money(0).insert();
    // Shares the history table with the sales vouchers but is bound by hand, because action()
    // would write 1 as the complement and the sales PC, where this row has null and another PC.
    m_action.text("FCC").text(fcc).null().text("A").text(isoDateTime(day(2, 14), 15 * 3600)).text("demo").text("PC-COMPRAS-01");
    m_action.text("Carga de la factura").insert();
    m_other += purchase.rows() + items.rows() + tasks.rows() + remarks.rows();
}

void ConsultationDemo::writeRequests()
{
    // Request documents of the store: one finished with its lines, one open still without any.
    Inserter requests(m_db, "SOLICITUDPNL",
                      {"NROSOLICITUD", "FECHACARGA", "FECHACOMPROMETIDO", "USUARIO", "COMENTARIO", "FECHAORDENCPRA",
                       "PROVEEDORSUG", "UNEGOCIO", "TRANSMISION", "FINALIZADA", "MODO"});
    requests.text(id("00000001", 'X')).text(isoDateTime(day(2, 2))).text(isoDateTime(day(2, 12))).text("mgomez");
    requests.text("Repuestos para la orden 0011-00000001 X").text(isoDateTime(day(2, 3))).text("Lubricentro Andino");
    requests.text(kUnit).integer(1).integer(1).text("N").insert();
    // The open request has no promised date, purchase order date or suggested supplier yet, so
    // these are null, and its last two flags are 0.
    requests.text(id("00000002", 'X')).text(isoDateTime(day(3, 1))).null().text("lperez").text("Stock mínimo de filtros").null();
    requests.null().text(kUnit).integer(0).integer(0).text("N").insert();
    Inserter lines(m_db, "SOLICITUDPNLDET", {"NROSOLICITUD", "IDARTICULO", "DESCRIPCION", "UNIMED", "CANTIDAD", "PRECIO"});
    // The lines are tied to the finished request by its number alone, so both must be built from
    // the same id() arguments.
    lines.text(id("00000001", 'X')).text("FIL-ACE-01").text("Filtro de aceite").text("UN").decimal(4).money(1450000).insert();
    lines.text(id("00000001", 'X')).text("ACE-10W40").text("Aceite 10W40 x 4 l").text("UN").decimal(6).money(2300000).insert();
    m_other += requests.rows() + lines.rows();
}

// writeSales() throws on missing master data, so the steps after it run just when a customer and
// two tasks were found. The result is a row count for the caller's statistics; rows changed by
// UPDATE are not part of it.
std::int64_t ConsultationDemo::run()
{
    writeColumns();
    writeSales();
    writePurchase();
    writeRequests();
    return m_other + m_head.rows() + m_item.rows() + m_task.rows() + m_remark.rows() + m_action.rows() + m_application.rows() +
           m_entry.rows();
}

} // namespace

// options.year must be set, since every date written here is built from it.
std::int64_t writeDemoConsulta(Database& db, const Options& options)
{
    ConsultationDemo demo(db, options);
    return demo.run();
}

} // namespace demogen
