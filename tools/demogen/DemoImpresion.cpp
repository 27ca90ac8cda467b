/*
 * Adds a customer's and a supplier's vouchers to a demo database, along with the code tables,
 * settings and balances that go with them. One PrintDemo object holds an inserter for each main
 * table; its methods chain values in column order and end each row with insert(). The invoices
 * come first, because they choose the customer and set the totals that the delivery note and the
 * receipt reuse. The payment instead picks its supplier from purchase invoices already in the
 * database. Balances come last, since they sum the applications the receipt and the payment write.
 * Amounts are whole hundredths throughout.
 */
#include "DemoImpresion.h"

#include "Calendar.h"
#include "SqliteDatabase.h"

#include <string>
#include <vector>

namespace demogen {

namespace {

using Row = std::vector<std::string>;

// Turns a decimal text read from the database into hundredths. The added half makes the cast round
// instead of truncate: "0.29" times 100 is slightly under 29 in floating point and would otherwise
// give 28. This rounding holds for amounts of zero or more, and text that is not a number makes
// std::stod throw.
std::int64_t cents(const std::string& amount) { return static_cast<std::int64_t>(std::stod(amount) * 100 + 0.5); }

constexpr const char* kBranch = "0009";

// Builds the 13-character voucher key: branch, eight digits, letter. id("00000001", 'A') gives
// "000900000001A". writeEntry and writeApplication cut it at fixed positions, so the number must
// have exactly eight digits.
std::string id(const char* number, char letter) { return std::string(kBranch) + number + letter; }

// One line of an accounting entry. The side is 'D' for debit or 'H' for credit, and the amount is
// in hundredths. Fields left at their defaults mean the line has no bank, card or due date data.
struct Line {
    Line(std::string account_, char side_, std::int64_t amount_) : account(std::move(account_)), side(side_), amount(amount_) {}
    // A cheque or a transfer: the bank, its number and, for a cheque, the drawer's remarks and the due date.
    Line& cheque(std::string bank_, std::string number_, std::string remarks_ = {}, int dueDay_ = -1)
    {
        bank = std::move(bank_);
        number = std::move(number_);
        remarks = std::move(remarks_);
        dueDay = dueDay_;
        return *this;
    }

    std::string account;
    char side;
    std::int64_t amount;
    std::string bank;
    std::string number;
    std::string remarks;
    // A day number as day() gives it; a negative value means no due date, and writeEntry then
    // stores null.
    int dueDay = -1;
    bool own = false;
    std::string coupon;
    std::string member;
    // Zero means the line is not a card payment in instalments; writeEntry then stores null.
    int instalments = 0;
};

// One article line of a voucher. The lot and serial may be null pointers, which writeItems turns
// into empty text, while the other texts must be real strings. The article is empty on a line that
// only has a description.
struct Item {
    const char* article;
    const char* description;
    const char* unit;
    double quantity;
    std::int64_t price;   // hundredths
    const char* lot;
    const char* serial;
};

class PrintDemo {
public:
    // The column lists fix the order in which every row below must supply its values. Adding,
    // removing or moving a column here means changing each chain that feeds that inserter,
    // including the part of the m_head row that head() fills.
    PrintDemo(Database& db, const Options& options)
        : m_db(db),
          m_year(options.year),
          m_head(db, "V_MV_Cpte",
                 {"TC", "IDCOMPROBANTE", "IDCOMPLEMENTO", "FECHA", "CUENTA", "NOMBRE", "DOMICILIO", "LOCALIDAD", "CODIGOPOSTAL",
                  "UNEGOCIO", "ANULADA", "IDCOND_CPRA_VTA",
                  "MONEDA", "COTIZACION", "IMPORTE", "IMPORTE_S_IVA", "IMPDESCUENTO1", "IMPDESCUENTO2", "ALICIVA", "IMPORTEIVA",
                  "RETIVA_IMPORTE", "RETGAN_IMPORTE", "RETIBR_IMPORTE", "RETSUSS_IMPORTE", "CODCPTEAFIP", "DOCUMENTOTIPO",
                  "DOCUMENTONUMERO", "CONDICIONIVA", "TCORIGEN", "COMPROBANTEORIGEN"}),
          m_purchase(db, "C_MV_Cpte",
                     {"TC", "IDCOMPROBANTE", "CUENTA", "FECHA", "NOMBRE", "UNEGOCIO", "ANULADA", "MONEDA", "COTIZACION",
                      "IMPORTE", "IMPORTE_S_IVA", "IMPDESCUENTO1", "ALICIVA", "IMPORTEIVA", "RETIVA_IMPORTE", "RETGAN_IMPORTE",
                      "RETIBR_IMPORTE"}),
          m_item(db, "V_MV_CPTEInsumos",
                 {"TC", "IDCOMPROBANTE", "IDCOMPLEMENTO", "IDARTICULO", "DESCRIPCION", "IDUNIDAD", "CANTIDAD", "IMPORTE",
                  "IMPORTEDTO", "TOTAL", "IMPORTE_S_IVA", "ALICIVA", "NRO_LOTE", "NRO_SERIE", "PORCDTO", "IMPUESTOS",
                  "CONTROLADOPOR", "CANTIDADUD", "IDUNIDADBASE", "EQUIV_UDBASE", "CANTIDAD_ORIGEN"}),
          m_entry(db, "MV_ASIENTOS",
                  {"TC", "SUCURSAL", "NUMERO", "LETRA", "SECUENCIA", "FECHA", "FECHASUBDIARIO", "UNEGOCIO", "PERIODO",
                   "MES_OPERATIVO", "[NUMERO ASIENTO]", "TIPO_REG", "CUENTA", "[DEBE-HABER]", "IMPORTE", "CABIMPORTE",
                   "DETALLE", "MONEDA", "COTIZACION", "USUARIO_LOGEADO", "FECHAHORA_GRABACION", "CABCUENTA", "CABNOMBRE",
                   "NROCOMPROBANTEBANCARIO", "IDBANCO", "TJ_CUOTAS", "VENCIMIENTO", "CHPROPIO", "TJ_OBSERVACIONES",
                   "TJ_NROCUPON", "TJ_NROSOCIO"}),
          m_application(db, "MV_APLICACION",
                        {"CUENTA", "TC", "SUCURSAL", "NUMERO", "LETRA", "TCO_ORIGEN", "SUCURSAL_ORIGEN", "NUMERO_ORIGEN",
                         "LETRA_ORIGEN", "IMPORTE", "TC_PRINT", "IDCOMPROBANTE_PRINT"})
    {
    }

    std::int64_t run();

private:
    void writeCodesAndSettings();
    void writeInvoices();
    void writeDeliveryNote();
    void writeCollection();
    void writePayment();
    void writeLinks();

    // Puts every voucher in the year chosen in the options, as a day number that isoDateTime and
    // civilFromDays accept.
    int day(int month, int dayOfMonth) const { return daysFromCivil(m_year, month, dayOfMonth); }
    void writeEntry(const std::string& tc, const std::string& voucher, int day, const std::string& register_,
                    const std::string& detail, const std::string& headAccount, const std::string& headName,
                    const std::vector<Line>& lines);
    void writeItems(const std::string& tc, const std::string& voucher, const std::vector<Item>& items);
    void writeApplication(const std::string& account, const std::string& tc, const std::string& voucher,
                          const std::string& tcOrigin, const std::string& origin, std::int64_t amount,
                          const std::string& tcPrint, const std::string& printed);
    Inserter& head(const std::string& tc, const std::string& voucher, int day, const std::string& account,
                   const std::string& name, const std::string& currency, std::int64_t total, std::int64_t net);

    Database& m_db;
    int m_year;
    Inserter m_head, m_purchase, m_item, m_entry, m_application;
    // Counts rows of tables without an inserter member, such as the code tables, the pending
    // articles and the balances; run() adds it to the members' own counts.
    std::int64_t m_other = 0;
    // Set by writeInvoices and read by writeDeliveryNote and writeCollection, so that all these
    // vouchers belong to one customer.
    std::string m_customer, m_customerName, m_customerCuit;
    // Totals with VAT of the first and third invoices, in hundredths. They are zero until
    // writeInvoices runs, and writeCollection derives the receipt from them.
    std::int64_t m_fc1 = 0, m_fc3 = 0;
};

// Starts a V_MV_Cpte row and leaves it open: it fills the first 16 of the 30 columns, up to the
// net amount. The caller must supply the other 14, from IMPDESCUENTO1 to COMPROBANTEORIGEN, and
// then call insert(). Since the returned reference is m_head itself, callers may go on through
// either one.
Inserter& PrintDemo::head(const std::string& tc, const std::string& voucher, int d, const std::string& account,
                          const std::string& name, const std::string& currency, std::int64_t total, std::int64_t net)
{
    // The address the account's other vouchers carry.
    const std::vector<Row> address =
        m_db.rows("SELECT DOMICILIO, LOCALIDAD, CODIGOPOSTAL FROM V_MV_Cpte WHERE CUENTA = '" + account +
                  "' AND DOMICILIO <> '' UNION ALL SELECT DOMICILIO, LOCALIDAD, CODIGOPOSTAL FROM C_MV_Cpte WHERE CUENTA = '" +
                  account + "' AND DOMICILIO <> '' LIMIT 1");
    m_head.text(tc).text(voucher).integer(1).text(isoDateTime(d)).text(account).text(name);
    // With no known address, three empty texts are still passed, because skipping them would shift
    // every later value into the wrong column.
    for (int i = 0; i < 3; ++i) { m_head.textOrNull(address.empty() ? std::string() : address[0][i]); }
    m_head.text("   1").integer(0).text("1");
    // The rate is written as 1 whatever the currency, the dollar invoice included; dated rates are
    // kept in TA_COTIZACION.
    m_head.text(currency).decimal(1.0).money(total).money(net);
    return m_head;
}

// Writes one MV_ASIENTOS row per line, numbered from 1 in the order given. It does not check that
// debits equal credits, so the caller must pass a balanced set.
void PrintDemo::writeEntry(const std::string& tc, const std::string& voucher, int d, const std::string& register_,
                           const std::string& detail, const std::string& headAccount, const std::string& headName,
                           const std::vector<Line>& lines)
{
    const CivilDate c = civilFromDays(d);
    // Entries are numbered separately for each year, month and register. The maximum is null when
    // none exists yet, and ifnull then makes the first number 1. It is read once, before the loop,
    // so that all lines of the entry share it.
    const std::string next = m_db.rows("SELECT ifnull(max([NUMERO ASIENTO]), 0) + 1 FROM MV_ASIENTOS WHERE PERIODO = " +
                                             std::to_string(c.year) + " AND MES_OPERATIVO = " + std::to_string(c.month) +
                                             " AND TIPO_REG = '" + register_ + "'")[0][0];
    // The sum of the debit lines serves as the amount of the whole entry and is repeated on each
    // row as CABIMPORTE, so it has to be complete before the first row is written.
    std::int64_t debit = 0;
    for (const Line& l : lines) {
        if (l.side == 'D') { debit += l.amount; }
    }
    int seq = 0;
    for (const Line& l : lines) {
        ++seq;
        Inserter& a = m_entry;
        // Splits the key into branch, number and letter: "000900000001A" becomes "0009",
        // "00000001" and "A".
        a.text(tc).text(voucher.substr(0, 4)).text(voucher.substr(4, 8)).text(voucher.substr(12, 1)).integer(seq);
        a.text(isoDateTime(d)).text(isoDateTime(d)).text("   1").integer(c.year).integer(c.month).integer(std::stoll(next));
        a.text(register_).text(l.account).text(std::string(1, l.side)).money(l.amount).money(debit).text(detail).text("1");
        a.decimal(1.0).text("demo").text(isoDateTime(d, 11 * 3600));
        // Only the first line names the entry's head account; the others store nulls to keep the
        // column count.
        if (seq == 1) { a.text(headAccount).text(headName); } else { a.null().null(); }
        // The bank document number comes before the bank, following the column list and not the
        // order of the arguments of Line::cheque.
        a.textOrNull(l.number).textOrNull(l.bank);
        if (l.instalments > 0) { a.integer(l.instalments); } else { a.null(); }
        if (l.dueDay >= 0) { a.text(isoDateTime(l.dueDay)); } else { a.null(); }
        a.integer(l.own ? 1 : 0).textOrNull(l.remarks).textOrNull(l.coupon).textOrNull(l.member).insert();
    }
}

void PrintDemo::writeItems(const std::string& tc, const std::string& voucher, const std::vector<Item>& items)
{
    for (const Item& it : items) {
        // The half rounds to the nearest hundredth when a quantity is fractional. Ten bags at
        // 985000 give 9850000, that is 98,500.00.
        const auto total = static_cast<std::int64_t>(it.quantity * static_cast<double>(it.price) + 0.5);
        m_item.text(tc).text(voucher).integer(1).textOrNull(it.article).text(it.description).text(it.unit);
        // The price goes in both as IMPORTE and as IMPORTE_S_IVA, and the total is built from it,
        // so item prices are without VAT; the tax appears only in the voucher's head.
        m_item.decimal(it.quantity).money(it.price).money(0).money(total).money(it.price).decimal(21);
        m_item.textOrNull(it.lot ? it.lot : "").textOrNull(it.serial ? it.serial : "");
        // The unit serves as its own base unit with an equivalence of 1, which is why the quantity
        // is repeated unchanged.
        m_item.decimal(0).money(0).decimal(0).decimal(it.quantity).text(it.unit).decimal(1).null().insert();
    }
}

// Records that one voucher settles an amount of another, the origin. The last two arguments name
// the voucher on which the application is printed, which can differ from the one that settles: a
// credit note applied to an invoice is printed on the receipt.
void PrintDemo::writeApplication(const std::string& account, const std::string& tc, const std::string& voucher,
                                 const std::string& tcOrigin, const std::string& origin, std::int64_t amount,
                                 const std::string& tcPrint, const std::string& printed)
{
    m_application.text(account).text(tc).text(voucher.substr(0, 4)).text(voucher.substr(4, 8)).text(voucher.substr(12, 1));
    m_application.text(tcOrigin).text(origin.substr(0, 4)).text(origin.substr(4, 8)).text(origin.substr(12, 1));
    m_application.money(amount).text(tcPrint).text(printed).insert();
}

void PrintDemo::writeCodesAndSettings()
{
    Inserter settings(m_db, "TA_CONFIGURACION", {"GRUPO", "CLAVE", "VALOR", "VALORAUX", "POLITICANEGOCIO"});
    // The key CTA_RET_OTRA_1150200004 ends in the account to which writeCollection posts the suss
    // amount, so the two must change together.
    const std::pair<const char*, const char*> values[] = {
        {"CUIT", "30-71234567-9"},
        {"RUTAIMAGENES", "imagenes\\"},
        {"PRINTLOGO_FC_NC_ND", "SI"},
        {"PRINTLOGO_PROFORMA", "NO"},
        {"PRINTLOGO_OTROS", "NO"},
        {"FORMULARIOS_LOGO_IZQUIERDA", "SI"},
        {"RETAIL", "SI"},
        {"IGNORAIMPORTESCEROENOC", "NO"},
        {"ROBAIVAPROFORMA", "NO"},
        {"NOMOSTRARIMPORTESENOT", "NO"},
        {"SEPARADORHORA", ":"},
        {"INCLUIRCUITLIBRADOR", "SI"},
        {"COBRANZASCOPIASPORPAGINA", "2"},
        {"COBRANZASITEMS", "12"},
        {"CTA_RET_OTRA_1150200004", "SU"},
    };
    for (const auto& [key, value] : values) { settings.text("IMPRESION").text(key).text(value).null().integer(0).insert(); }
    // The company's address and registrations, printed on its vouchers.
    const std::pair<const char*, const char*> company[] = {
        {"CALLE", "Av. San Martín"}, {"NUMERO", "1450"},          {"LOCALIDAD", "Mendoza"},
        {"CPOSTAL", "5500"},         {"PROVINCIA", "Mendoza"},    {"TELEFONO", "0261 429-1100"},
        {"NROINGRESOSBRUTOS", "0-912345-6"}, {"INICIOACTIVIDADES", "01/04/2009"},
    };
    for (const auto& [key, value] : company) { settings.text("DATOS").text(key).text(value).null().integer(0).insert(); }
    Inserter conditions(m_db, "TA_CONDIVA", {"CODIGO", "DESCRIPCION"});
    for (const auto& [code, description] : {std::pair{"1", "Responsable Inscripto"}, std::pair{"4", "Exento"},
                                            std::pair{"5", "Consumidor Final"}, std::pair{"6", "Responsable Monotributo"}}) {
        conditions.text(code).text(description).insert();
    }

    Inserter currencies(m_db, "ta_monedas", {"CODIGO", "DESCRIPCION"});
    Inserter afipCurrencies(m_db, "TA_AFIP_MONEDAS", {"MONEDA", "CODIGOAFIP"});
    // The first code is the one head() stores as MONEDA. It also ties to the rate columns below:
    // MONEDA2 holds dollars and MONEDA3 euros, while pesos need no rate.
    const char* const kCurrencies[][3] = {{"1", "Pesos", "PES"}, {"2", "Dólares", "DOL"}, {"3", "Euros", "060"}};
    for (const auto& c : kCurrencies) {
        currencies.text(c[0]).text(c[1]).insert();
        afipCurrencies.text(c[0]).text(c[2]).insert();
    }
    Inserter rates(m_db, "TA_COTIZACION", {"FECHA_HORA", "MONEDA2", "MONEDA3"});
    // The day before the dollar invoice has one rate and the invoice's own day has two, at 9:00
    // and 16:00, so a lookup by date alone finds more than one row for 10 March.
    rates.text(isoDateTime(day(3, 9), 9 * 3600)).decimal(1048.25).decimal(1139.5).insert();
    rates.text(isoDateTime(day(3, 10), 9 * 3600)).decimal(1050.5).decimal(1141.75).insert();
    rates.text(isoDateTime(day(3, 10), 16 * 3600)).decimal(1052.75).decimal(1143.0).insert();

    Inserter types(m_db, "TA_AFIP_COMPROBANTES", {"TC", "LETRA", "CREDITO", "CODIGOAFIP"});
    struct TypeCode {
        const char* tc;
        const char* letter;
        int credit;
        int code;
    };
    // The same type and letter appear with and without the credit flag, the flagged code being 200
    // higher: FC A is 1 or 201. The heads written below carry the plain codes, 1 for invoices A
    // and 3 for the credit note A.
    const TypeCode kTypes[] = {
        {"FC", "A", 0, 1},    {"ND", "A", 0, 2},    {"NC", "A", 0, 3},    {"FC", "B", 0, 6},    {"ND", "B", 0, 7},
        {"NC", "B", 0, 8},    {"FC", "C", 0, 11},   {"ND", "C", 0, 12},   {"NC", "C", 0, 13},   {"FC", "A", 1, 201},
        {"ND", "A", 1, 202},  {"NC", "A", 1, 203},  {"FC", "B", 1, 206},  {"ND", "B", 1, 207},  {"NC", "B", 1, 208},
        {"FC", "C", 1, 211},  {"ND", "C", 1, 212},  {"NC", "C", 1, 213},  {"FCE", "A", 1, 201}, {"TKFC", "A", 0, 81},
        {"TKFC", "B", 0, 82},
    };
    for (const TypeCode& t : kTypes) { types.text(t.tc).text(t.letter).integer(t.credit).integer(t.code).insert(); }
    Inserter documents(m_db, "TA_AFIP_DOCUMENTOS", {"DOCUMENTOTIPO", "CODIGOAFIP"});
    for (const auto& [type, code] : {std::pair{"CUIT", 80}, std::pair{"CUIL", 86}, std::pair{"DNI", 96}, std::pair{"CF", 99}}) {
        documents.text(type).integer(code).insert();
    }
    Inserter dispatches(m_db, "stk_despachos", {"NROLOTE", "CONTROLADOPOR", "DESCRIPCION"});
    dispatches.text("L-2024-01").text("DA-4512").text("BRASIL").insert();
    // The lot is stored with blanks around it while the invoice items carry plain "IMP-0042", so
    // the two match only when the blanks are trimmed.
    dispatches.text("  IMP-0042  ").text("DA-7788").text("CHINA").insert();
    dispatches.text("IMP-0050").null().null().insert();
    m_other += settings.rows() + conditions.rows() + currencies.rows() + afipCurrencies.rows() + rates.rows() + types.rows() + documents.rows() +
               dispatches.rows();

    // The books of the voucher types, the suppliers' article codes, and the withholding media of
    // the accounts a payment withholds to.
    m_db.exec("UPDATE V_TA_CPTE SET SISTEMA = CASE WHEN CODIGO IN ('FCC','FPC','NCC','NDC','NCCP','RMC','OC') THEN 'COMPRAS' "
              "WHEN CODIGO IN ('CB','CBCT','CBFP','PG','OPG','PGFP','DBC') THEN 'CAJA' ELSE 'VENTAS' END");
    m_db.exec("UPDATE V_MA_ARTICULOS SET CODIGOARTPROVEEDOR = 'PRV-' || IDARTICULO WHERE IDARTICULO NOT LIKE 'T%'");
    // The WHERE clause repeats the three accounts because the ELSE branch would otherwise mark
    // every other account as RB.
    m_db.exec("UPDATE MA_CUENTAS SET MEDIODEPAGO = CASE CODIGO WHEN '2130200001' THEN 'RI' WHEN '2130200002' THEN 'RG' "
              "ELSE 'RB' END WHERE CODIGO IN ('2130200001', '2130200002', '2130200003')");
}

// Writes three invoices and a credit note for one customer, each with its head, items and balanced
// entry. It must run before the delivery note and the receipt, which use the customer and totals
// it stores.
void PrintDemo::writeInvoices()
{
    // Takes the first active customer by code that has VAT condition 1 and a document number.
    // at(0) throws when there is none, so the demo customers must already be loaded.
    const Row customer = m_db.rows("SELECT CODIGO, RAZON_SOCIAL, NUMERO_DOCUMENTO FROM VT_CLIENTES WHERE CONDIVA = '1' "
                                     "AND DADA_DE_BAJA = 0 AND NUMERO_DOCUMENTO <> '' ORDER BY CODIGO LIMIT 1")
                             .at(0);
    m_customer = customer[0];
    m_customerName = customer[1];
    m_customerCuit = customer[2];
    // Three tasks are needed, two charged and one for the diary; with fewer, the at() calls below
    // throw.
    const std::vector<Row> tasks = m_db.rows("SELECT IDTAREA, DESCRIPCION FROM V_TA_Tareas ORDER BY IDTAREA LIMIT 3");

    // FC 0009-00000001 A: electronic, with tasks, items with lots and dispatches, and remarks.
    const std::string fc1 = id("00000001", 'A');
    const std::vector<Item> items = {
        {"CEM-PORT-50", "Cemento Portland x 50 kg", "BL", 10, 985000, "L-2024-01", "10"},
        {"HIE-08-12", "Hierro nervado 8 mm x 12 m", "UN", 5, 680000, "IMP-0042", nullptr},
        {"HIE-10-12", "Hierro nervado 10 mm x 12 m", "UN", 3, 1050000, "IMP-0042", nullptr},
        {"MAL-SIMA-15", "Malla sima 15x15 de 4,2 mm", "UN", 2, 3100000, "M1|M2", "2|0"},
    };
    // Sums the lines with the same rounding as writeItems, so head and items agree: 9850000 +
    // 3400000 + 3150000 + 6200000 = 22600000.
    std::int64_t goods = 0;
    for (const Item& it : items) { goods += static_cast<std::int64_t>(it.quantity * static_cast<double>(it.price) + 0.5); }
    // These are the totals of the two task rows written below; a change to either must be made in
    // both places.
    const std::int64_t services = 3600000 + 900000;
    const std::int64_t net = goods + services;
    // The net is 22600000 + 4500000 = 27100000, its 21 percent is 5691000 and the invoice comes to
    // 32791000, or 327,910.00. Integer division would drop a fraction of a hundredth, but here
    // there is none.
    const std::int64_t iva = net * 21 / 100;
    m_fc1 = net + iva;
    head("FC", fc1, day(3, 10), m_customer, m_customerName, "1", m_fc1, net).money(0).money(0).decimal(21).money(iva);
    m_head.money(0).money(0).money(0).money(0).integer(1).text("CUIT").text(m_customerCuit).text("1").null().null().insert();
    writeItems("FC", fc1, items);
    Inserter taskRows(m_db, "V_MV_CPTETareas",
                      {"TC", "IDCOMPROBANTE", "IDCOMPLEMENTO", "IDTAREA", "DESCRIPCION", "HORAS", "VALORHORA", "TOTAL",
                       "DESCRIPCIONADICIONAL", "VALORHORA_S_IVA"});
    // The value put in HORAS is in minutes: 120 at 18,000.00 an hour gives 36,000.00, and the 30
    // of the next task give 9,000.00.
    taskRows.text("FC").text(fc1).integer(1).text(tasks.at(0)[0]).text(tasks.at(0)[1] + "  ").integer(120).money(1800000);
    taskRows.money(3600000).text("  Revisión {modelo 2019} con llave 3/4\\ de D'Angelo").money(1800000).insert();
    taskRows.text("FC").text(fc1).integer(1).text(tasks.at(1)[0]).text(tasks.at(1)[1]).integer(30).money(1800000);
    taskRows.money(900000).null().money(1800000).insert();
    Inserter diaries(m_db, "V_MV_DIARIOS",
                     {"TC", "IDCOMPROBANTE", "IDCOMPLEMENTO", "IDTAREA", "DESCRIPCION", "OBSERVACIONES", "MINUTOS"});
    // Two visits for the same task, 45 and 75 minutes, add up to 120; the second has no remark.
    diaries.text("FC").text(fc1).integer(1).text(tasks.at(2)[0]).text(tasks.at(2)[1]).text("Primera visita").integer(45).insert();
    diaries.text("FC").text(fc1).integer(1).text(tasks.at(2)[0]).text(tasks.at(2)[1]).null().integer(75).insert();
    Inserter remarks(m_db, "V_MV_CPTE_Observ",
                     {"TC", "IDCOMPROBANTE", "IDCOMPLEMENTO", "TIPO_OBS", "OBSERVACION", "IMPORTE", "IMPORTE_S_IVA", "FECHAVJ",
                      "NROVIAJE"});
    remarks.text("FC").text(fc1).integer(1).text("EN").text("Obra: Barrio Jardín, lote 14 - entrega de D'Angelo").money(0);
    remarks.money(0).null().null().insert();
    // The 12,100.00 is 10,000.00 plus 21 percent. It stays on the remark and is not part of the
    // invoice total in m_fc1.
    remarks.text("FC").text(fc1).integer(1).text("OC").text("Flete a obra").money(1210000).money(1000000);
    remarks.text(isoDateTime(day(3, 11))).text(id("00000007", 'X')).insert();
    // Amounts, date and trip are null here, unlike the remarks that store zero amounts, so readers
    // of this table meet both forms.
    remarks.text("FC").text(fc1).integer(1).text("OC").text(" Descuento {especial} de D'Angelo ").null().null().null().null().insert();
    remarks.text("FC").text(fc1).integer(1).text("PP").text("Gracias por su compra. Cheques a la orden de Distribuidora Andina S.A.");
    remarks.money(0).money(0).null().null().insert();
    Inserter electronic(m_db, "V_MV_CPTE_ELECTRONICOS", {"TC", "IDCOMPROBANTE", "CAE", "VENCIMIENTOCAE"});
    electronic.text("FC").text(fc1).text("74123456789012").text(isoDateTime(day(3, 20))).insert();
    writeEntry("FC", fc1, day(3, 10), "VTAS", "Factura 0009-00000001 A", m_customer, m_customerName,
               {{m_customer, 'D', m_fc1}, {"4110100001", 'H', goods}, {"4110100002", 'H', services}, {"2130100001", 'H', iva}});

    // FC 0009-00000002 A in dollars, electronic: the QR carries the day's rate.
    const std::string fc2 = id("00000002", 'A');
    head("FC", fc2, day(3, 10), m_customer, m_customerName, "2", 121000, 100000).money(0).money(0).decimal(21).money(21000);
    m_head.money(0).money(0).money(0).money(0).integer(1).text("CUIT").text(m_customerCuit).text("1").null().null().insert();
    writeItems("FC", fc2, {{"ARE-FINA", "Arena fina", "M3", 1, 100000, nullptr, nullptr}});
    electronic.text("FC").text(fc2).text("74123456789013").text(isoDateTime(day(3, 20))).insert();
    writeEntry("FC", fc2, day(3, 10), "VTAS", "Factura 0009-00000002 A", m_customer, m_customerName,
               {{m_customer, 'D', 121000}, {"4110100001", 'H', 100000}, {"2130100001", 'H', 21000}});

    // FC 0009-00000003 A, and the credit note NC 0009-00000001 A of the first invoice.
    const std::string fc3 = id("00000003", 'A');
    // One hundred bricks at 185.00 make 18,500.00, and 3,885.00 of VAT brings the total to
    // 22,385.00. This invoice gets no row in V_MV_CPTE_ELECTRONICOS.
    m_fc3 = 2238500;
    head("FC", fc3, day(3, 12), m_customer, m_customerName, "1", m_fc3, 1850000).money(0).money(0).decimal(21).money(388500);
    m_head.money(0).money(0).money(0).money(0).integer(1).text("CUIT").text(m_customerCuit).text("1").null().null().insert();
    writeItems("FC", fc3, {{"LAD-COMUN", "Ladrillo común", "UN", 100, 18500, nullptr, nullptr}});
    writeEntry("FC", fc3, day(3, 12), "VTAS", "Factura 0009-00000003 A", m_customer, m_customerName,
               {{m_customer, 'D', m_fc3}, {"4110100001", 'H', 1850000}, {"2130100001", 'H', 388500}});
    // The key is the same text as that of the first invoice; only the voucher type tells them
    // apart, so lookups need both.
    const std::string nc1 = id("00000001", 'A');
    head("NC", nc1, day(3, 18), m_customer, m_customerName, "1", 1210000, 1000000).money(0).money(0).decimal(21).money(210000);
    // The last two values name the invoice being credited, as voucher type and key.
    m_head.money(0).money(0).money(0).money(0).integer(3).text("CUIT").text(m_customerCuit).text("1").text("FC").text(fc1).insert();
    writeItems("NC", nc1, {{"", "Bonificación comercial s/ FC 0009-00000001 A", "UN", 1, 1000000, nullptr, nullptr}});
    // The sides are the reverse of an invoice: the customer is credited, sales and VAT are
    // debited.
    writeEntry("NC", nc1, day(3, 18), "VTAS", "Nota de Crédito 0009-00000001 A", m_customer, m_customerName,
               {{m_customer, 'H', 1210000}, {"4110100001", 'D', 1000000}, {"2130100001", 'D', 210000}});
}

void PrintDemo::writeDeliveryNote()
{
    // NP 0009-00000001 X, an order note with two articles still pending, delivered in part by
    // RM 0009-00000001 R.
    const std::string np = id("00000001", 'X');
    const std::string rm = id("00000001", 'R');
    // Order and delivery notes have zero totals in the head although their items carry prices, and
    // no accounting entry is written for them.
    head("NP", np, day(3, 5), m_customer, m_customerName, "1", 0, 0).money(0).money(0).decimal(21).money(0);
    m_head.money(0).money(0).money(0).money(0).null().text("CUIT").text(m_customerCuit).text("1").null().null().insert();
    writeItems("NP", np, {{"CEM-PORT-50", "Cemento Portland x 50 kg", "BL", 10, 985000, nullptr, nullptr},
                          {"LAD-COMUN", "Ladrillo común", "UN", 500, 18500, nullptr, nullptr},
                          {"CAL-HID-25", "Cal hidráulica x 25 kg", "BL", 20, 420000, "LC-77", nullptr}});
    // Cement and lime remain pending; the 500 bricks are absent because the delivery note below
    // hands over all of them.
    Inserter pending(m_db, "VT_V_MV_Insumos_NPPendiente", {"TC", "IDCOMPROBANTE", "IDARTICULO"});
    pending.text("NP").text(np).text("CEM-PORT-50").insert();
    pending.text("NP").text(np).text("CAL-HID-25").insert();
    m_other += pending.rows();
    head("RM", rm, day(3, 6), m_customer, m_customerName, "1", 0, 0).money(0).money(0).decimal(21).money(0);
    m_head.money(0).money(0).money(0).money(0).null().text("CUIT").text(m_customerCuit).text("1").text("NP").text(np).insert();
    writeItems("RM", rm, {{"LAD-COMUN", "Ladrillo común", "UN", 500, 18500, nullptr, nullptr}});
}

void PrintDemo::writeCollection()
{
    // CB 0009-00000001 X pays both invoices with every medium, withholdings and a discount; the
    // credit note goes with it as payment.
    const std::string cb = id("00000001", 'X');
    const std::string fc1 = id("00000001", 'A');
    const std::string fc3 = id("00000003", 'A');
    // Must equal the total of the credit note written by writeInvoices, or the applications below
    // no longer settle the first invoice exactly.
    const std::int64_t credit = 1210000;
    // 32791000 - 1210000 + 2238500 = 33819500, what the customer still owes once the credit note
    // is taken off.
    const std::int64_t total = m_fc1 - credit + m_fc3;
    const std::int64_t retIva = 300000, retGan = 250000, retIb = 400000, suss = 150000;
    const std::int64_t cash = 13000000, cheque = 8000000, transfer = 6000000, card = 4000000;
    // The discount is whatever the fixed media and withholdings leave: 33819500 - 31000000 -
    // 1100000 = 1719500. It keeps the entry balanced when an invoice changes, but the total must
    // stay above 32100000 for it to be positive.
    const std::int64_t discount = total - cash - cheque - transfer - card - retIva - retGan - retIb - suss;
    head("CB", cb, day(3, 20), m_customer, m_customerName, "1", total, total).money(discount).money(0).decimal(0).money(0);
    m_head.money(retIva).money(retGan).money(retIb).money(suss).null().text("CUIT").text(m_customerCuit).text("1");
    m_head.null().null().insert();
    const std::string detail = "Cobranza 0009-00000001 X - entregó D'Angelo";
    Line chequeLine = Line("1110100003", 'D', cheque).cheque("011", "ch-0012345", "30-71234567/9", day(4, 20));
    Line transferLine = Line("1110200001", 'D', transfer).cheque("011", "TRF00001234");
    Line cardLine("1110300001", 'D', card);
    cardLine.coupon = "cup-778";
    cardLine.member = "VISA-5521";
    cardLine.instalments = 3;
    writeEntry("CB", cb, day(3, 20), "CAJA", detail, m_customer, m_customerName,
               {{m_customer, 'H', total}, {"1110100001", 'D', cash}, chequeLine, transferLine, cardLine,
                {"1150200001", 'D', retIva}, {"1150200002", 'D', retGan}, {"1150200003", 'D', retIb},
                {"1150200004", 'D', suss}, {"5120100001", 'D', discount}});
    // The receipt's own two applications add up to its total, 31581000 + 2238500. With the 1210000
    // of the credit note, the first invoice is fully settled.
    writeApplication(m_customer, "CB", cb, "FC", fc1, m_fc1 - credit, "CB", cb);
    writeApplication(m_customer, "CB", cb, "FC", fc3, m_fc3, "CB", cb);
    // The credit note is the voucher that settles, yet the row is printed with the receipt, hence
    // the different last arguments.
    writeApplication(m_customer, "NC", id("00000001", 'A'), "FC", fc1, credit, "CB", cb);
}

void PrintDemo::writePayment()
{
    // OPG 0009-00000001 X pays two purchase invoices of one supplier, less a credit note of its
    // own that goes with the payment, with an own cheque, a transfer and a withholding.
    const std::vector<Row> invoices =
        m_db.rows("SELECT c.CUENTA, c.IDCOMPROBANTE, c.IMPORTE, c.NOMBRE FROM C_MV_Cpte c WHERE c.TC = 'FCC' AND c.ANULADA = 0 "
                    "AND NOT EXISTS (SELECT 1 FROM MV_APLICACION a WHERE a.TCO_ORIGEN = 'FCC' AND a.CUENTA = c.CUENTA AND "
                    "a.IDCOMPROBANTE_ORIGEN = c.IDCOMPROBANTE) AND c.CUENTA = (SELECT x.CUENTA FROM C_MV_Cpte x WHERE "
                    "x.TC = 'FCC' AND x.ANULADA = 0 GROUP BY x.CUENTA HAVING count(*) >= 2 ORDER BY x.CUENTA LIMIT 1) "
                    "ORDER BY c.IDCOMPROBANTE LIMIT 2");
    // Without two open invoices the whole payment is left out, with its credit note, and run()
    // goes on.
    if (invoices.size() < 2) { return; }
    const std::string supplier = invoices[0][0];
    const std::string name = invoices[0][3];
    const std::int64_t f1 = cents(invoices[0][2]);
    const std::int64_t f2 = cents(invoices[1][2]);
    const std::string opg = id("00000001", 'X');
    const std::string ncc = id("00000001", 'A');
    // The credit note is a tenth of the first invoice, VAT included. For an invoice of 1210000 it
    // is 121000, with a net of 100000; the tax is taken as the difference, so net and tax always
    // add up despite the truncated division.
    const std::int64_t credit = f1 / 10;
    const std::int64_t creditNet = credit * 100 / 121;
    const std::int64_t total = f1 - credit + f2;
    // With a second invoice of 605000 the total is 1694000 and the 2 percent withheld is 33880.
    // Cheque and transfer are then 830060 each; the transfer is the remainder, so it takes the odd
    // hundredth.
    const std::int64_t withheld = total * 2 / 100;
    const std::int64_t cheque = (total - withheld) / 2;
    const std::int64_t transfer = total - withheld - cheque;

    m_purchase.text("NCC").text(ncc).text(supplier).text(isoDateTime(day(3, 24))).text(name).text("   1").integer(0).text("1");
    m_purchase.decimal(1.0).money(credit).money(creditNet).money(0).decimal(21).money(credit - creditNet).money(0).money(0);
    m_purchase.money(0).insert();
    writeEntry("NCC", ncc, day(3, 24), "CPRA", "Nota de crédito del proveedor 0009-00000001 A", supplier, name,
               {{supplier, 'D', credit}, {"5110100003", 'H', creditNet}, {"1150100001", 'H', credit - creditNet}});

    m_purchase.text("OPG").text(opg).text(supplier).text(isoDateTime(day(3, 25))).text(name).text("   1").integer(0).text("1");
    m_purchase.decimal(1.0).money(total).money(total).money(0).decimal(0).money(0).money(0).money(withheld).money(0).insert();
    // The payment order is also entered in V_MV_Cpte, while the supplier's credit note is only in
    // C_MV_Cpte.
    head("OPG", opg, day(3, 25), supplier, name, "1", total, total).money(0).money(0).decimal(0).money(0);
    m_head.money(0).money(withheld).money(0).money(0).null().null().null().text("1").null().null().insert();
    Line own = Line("2120100001", 'H', cheque).cheque("011", "00456789", "", day(5, 25));
    own.own = true;
    // The withheld amount goes to account 2130200002, which writeCodesAndSettings marks with the
    // RG medium.
    writeEntry("OPG", opg, day(3, 25), "CAJA", "Pago a " + name, supplier, name,
               {{supplier, 'D', total}, own, Line("1110200002", 'H', transfer).cheque("007", "TRF00009876"),
                {"2130200002", 'H', withheld}});
    // The first invoice is settled by the payment and the credit note together, the second by the
    // payment alone, so neither keeps a balance.
    writeApplication(supplier, "OPG", opg, "FCC", invoices[0][1], f1 - credit, "OPG", opg);
    writeApplication(supplier, "OPG", opg, "FCC", invoices[1][1], f2, "OPG", opg);
    writeApplication(supplier, "NCC", ncc, "FCC", invoices[0][1], credit, "OPG", opg);
}

// Runs after all applications exist. The update reaches only rows without a print voucher, so
// those written above, which already name theirs, keep it.
void PrintDemo::writeLinks()
{
    // Receipts and payments are printed with their own applications.
    m_db.exec("UPDATE MV_APLICACION SET TC_PRINT = TC, IDCOMPROBANTE_PRINT = IDCOMPROBANTE WHERE TC_PRINT IS NULL AND "
              "TC IN ('CB', 'CBCT', 'CBFP', 'PG', 'OPG', 'PGFP')");
    // What each applied voucher still owes, per account.
    m_db.exec("INSERT INTO VE_SALDOAPLICACION (TCO_ORIGEN, SUCURSAL_ORIGEN, NUMERO_ORIGEN, LETRA_ORIGEN, CUENTA, SALDO) "
              "SELECT a.TCO_ORIGEN, a.SUCURSAL_ORIGEN, a.NUMERO_ORIGEN, a.LETRA_ORIGEN, a.CUENTA, "
              "coalesce((SELECT sum(v.IMPORTE) FROM V_MV_Cpte v WHERE v.TC = a.TCO_ORIGEN AND v.IDCOMPROBANTE = "
              "a.IDCOMPROBANTE_ORIGEN), (SELECT c.IMPORTE FROM C_MV_Cpte c WHERE c.TC = a.TCO_ORIGEN AND c.IDCOMPROBANTE = "
              "a.IDCOMPROBANTE_ORIGEN AND c.CUENTA = a.CUENTA), 0) - sum(a.IMPORTE) "
              "FROM MV_APLICACION a WHERE a.TCO_ORIGEN <> '' GROUP BY a.TCO_ORIGEN, a.SUCURSAL_ORIGEN, a.NUMERO_ORIGEN, "
              "a.LETRA_ORIGEN, a.CUENTA");
    m_other += std::stoll(m_db.rows("SELECT count(*) FROM VE_SALDOAPLICACION")[0][0]);
}

// The order matters: the invoices must precede the delivery note and the receipt, and the links
// must follow the receipt and the payment.
std::int64_t PrintDemo::run()
{
    writeCodesAndSettings();
    writeInvoices();
    writeDeliveryNote();
    writeCollection();
    writePayment();
    writeLinks();
    return m_other + m_head.rows() + m_purchase.rows() + m_item.rows() + m_entry.rows() + m_application.rows();
}

} // namespace

std::int64_t writeDemoImpresion(Database& db, const Options& options)
{
    PrintDemo demo(db, options);
    return demo.run();
}

} // namespace demogen
