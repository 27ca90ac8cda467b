/*
 * Fills a database with two calendar years of bookkeeping for an invented distributor: master data
 * first, then a day-by-day timeline of purchases, sales, receipts, payments, returns and stock
 * movements. Company holds the shared state: numbering counters, random streams, row inserters and
 * bounded queues of open vouchers that later receipts, payments and credit notes draw from. An
 * emitter typically builds a Voucher, totals it, writes head and lines, posts a balanced Entry and
 * records applications and history. Parties are recomputed from their index instead of being
 * stored. Order matters in run(): the booklets come last because they report the numbers issued
 * before them. Amounts are integer cents, quantities are hundredths and dates are day counts.
 */
#include "DemoCompany.h"

#include "Calendar.h"
#include "DemoCatalogues.h"
#include "Rng.h"
#include "SqliteDatabase.h"

#include <algorithm>
#include <deque>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace demogen {

namespace {

using catalog::Article;
using catalog::CodeName;

constexpr const char* kCompanyName = "Distribuidora Andina S.A.";

// Accounts the vouchers post to (see the chart in DemoCatalogues.cpp).
constexpr const char* kCajaCentral = "1110100001";
constexpr const char* kCajaNorte = "1110100002";
constexpr const char* kValoresADepositar = "1110100003";
// Three accounts, addressed by an index from below(3) in receivedMedium and paidMedium. Adding an
// account means changing those draws as well.
constexpr const char* kBankAccounts[] = {"1110200001", "1110200002", "1110200003"};
// Runs parallel to kBankAccounts: entry b is the bank code written beside account b, so both
// arrays need the same order and length.
constexpr const char* kBankOfAccount[] = {"011", "007", "072"};
constexpr const char* kCardAccounts[] = {"1110300001", "1110300002"};
constexpr const char* kIvaCf21 = "1150100001";
constexpr const char* kIvaCf105 = "1150100002";
constexpr const char* kRetIvaSufrida = "1150200001";
constexpr const char* kRetGanSufrida = "1150200002";
constexpr const char* kRetIbSufrida = "1150200003";
constexpr const char* kChequesDiferidos = "2120100001";
constexpr const char* kIvaDf21 = "2130100001";
constexpr const char* kRetGanADepositar = "2130200002";
constexpr const char* kVentas = "4110100001";
constexpr const char* kVentasServicios = "4110100002";
constexpr const char* kDescuentosObtenidos = "4110100003";
constexpr const char* kCompras = "5110100003";
constexpr const char* kDifMercaderia = "5110100004";
constexpr const char* kImpuestosInternos = "5120100002";

// Reasons that the differences accept (their HABILITADOPARA occurs within "NCPE").
constexpr const char* kDifferenceReasons[] = {"1", "2", "3", "4", "12"};

// Other code refers to a user by position in kUsers, and writeAction copies the name, PC and
// system user from there. Reordering the array therefore changes who signs the history rows: 0 is
// demo, 1 is ana, 2 is supervisor.
struct User {
    const char* name;
    const char* pc;
    const char* systemUser;
};
constexpr User kUsers[] = {
    {"demo", "PC-ADM01", "ANDINA\\demo"},
    {"ana", "PC-VENTAS01", "ANDINA\\ana"},
    {"supervisor", "PC-GERENCIA", "ANDINA\\supervisor"},
};

// Pads but never cuts: zeroPad(42, 4) gives "0042", while zeroPad(12345, 4) stays "12345". Voucher
// ids are split by fixed positions, so a number that outgrows its width would shift the parts
// behind it.
std::string zeroPad(std::int64_t value, std::size_t width)
{
    std::string s = std::to_string(value);
    return s.size() >= width ? s : std::string(width - s.size(), '0') + s;
}

// Four digits, because Voucher::sucursal() and writeApplication read the branch back as the first
// four characters of an id.
std::string branchCode(int branch) { return zeroPad(branch, 4); }

// The suite keeps business units as four characters, padded with leading blanks.
std::string businessUnit(int branch) { return "   " + std::to_string(branch); }

// Takes a rate in tenths of a percent and rounds to the nearest cent in integers; the 500 is half
// of the divisor. For 21% of 123.45: 12345 * 210 = 2592450, plus 500 is 2592950, divided by 1000
// gives 2592 cents. The rounding is meant for amounts of zero or more, since integer division
// truncates towards zero.
std::int64_t tenthsOfPercent(std::int64_t cents, std::int64_t tenths) { return (cents * tenths + 500) / 1000; }

// Looks the code up by linear search. An unknown type gives an empty string and not an error, so
// the entry detail would merely lack its leading words.
const char* typeDescription(const std::string& tc)
{
    for (int i = 0; i < catalog::kVoucherTypeCount; ++i) {
        if (tc == catalog::kVoucherTypes[i].code) { return catalog::kVoucherTypes[i].name; }
    }
    return "";
}

// Lower-case ASCII letters and digits of a name, accents dropped: the local part of a mail.
std::string slug(const std::string& text)
{
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        // Single-byte characters: letters are lowered, digits kept, and blanks, dots and
        // apostrophes fall through both tests and vanish.
        if (c < 0x80) {
            if (c >= 'A' && c <= 'Z') { out += static_cast<char>(c + 32); }
            else if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) { out += static_cast<char>(c); }
        } else if (c == 0xC3 && i + 1 < text.size()) {
            // In UTF-8 the accented Latin letters handled here are two bytes starting with 0xC3.
            // The increment consumes the second byte, so the loop does not meet it again:
            // "Córdoba" becomes "cordoba". Bytes of other multi-byte characters match no branch
            // and are dropped.
            const unsigned char d = static_cast<unsigned char>(text[++i]);
            switch (d) {
            case 0xA1: case 0x81: out += 'a'; break;
            case 0xA9: case 0x89: out += 'e'; break;
            case 0xAD: case 0x8D: out += 'i'; break;
            case 0xB3: case 0x93: out += 'o'; break;
            case 0xBA: case 0x9A: case 0xBC: case 0x9C: out += 'u'; break;
            case 0xB1: case 0x91: out += 'n'; break;
            default: break;
            }
        }
    }
    return out;
}

// Customer or supplier as built by customerAt or supplierAt. Vouchers carry a full copy, while the
// open-voucher queues keep only the index and rebuild the party from it.
struct Party {
    int index = 0;
    std::string code, name, cuit, address, city, postcode, phone, contact, mail, condIva, seller;
    char letter = 'A';   // letter of the vouchers the party issues or receives
    int pos = 1;         // a supplier's point of sale: the branch part of its vouchers
};

// With quantity in hundredths and price in cents, a line total is quantity * price / 100: 250
// (2.50 units) at 1399 gives 3497 cents, the fraction being cut.
struct Item {
    std::string code;          // empty: a line without article
    std::string description;
    std::string unit;
    std::int64_t quantity = 0; // hundredths
    std::int64_t price = 0;    // cents per unit
    std::int64_t total = 0;    // cents
};

// The time is stored in minutes and the rate per hour, so a total is rate * minutes / 60. The task
// pointer must be set before the writers run, because they dereference it.
struct TaskLine {
    const CodeName* task = nullptr;
    int minutes = 0;
    std::int64_t rate = 0;     // cents per hour
    std::int64_t total = 0;
};

// One structure for sales, purchases, receipts and payments. Which table it lands in depends on
// the writer that is called. Copies are used on purpose to derive a purchase order from an invoice
// and a second complement from a sale.
struct Voucher {
    std::string tc, id;        // id: branch (4) + number (8) + letter (1)
    int day = 0;
    int branch = 1;
    int complemento = 1;
    Party party;
    std::vector<Item> items;
    std::vector<TaskLine> tasks;
    std::string observationType, observation;
    std::int64_t gross = 0;    // items and tasks, before the discount
    int discountPercent = 0;
    std::int64_t discount = 0;
    std::int64_t net = 0;
    // VAT rate in tenths of a percent: 210 is 21%, 105 is 10.5%. Zero means no VAT, and the
    // writers divide by 10.0 to store the percentage.
    int ivaTenths = 210;
    std::int64_t iva = 0;
    std::int64_t total = 0;
    // Amounts withheld. They do not reduce total: receipts and payments subtract them from the
    // money that changes hands and post them on lines of their own.
    std::int64_t retIva = 0, retGan = 0, retIb = 0;
    bool annulled = false;
    // Makes writeSalesHead store Null instead of zero as the second discount amount.
    bool discount2Null = false;
    std::string condition, comments, remarks, matricula, modelo, serie;
    // Day counts, with -1 meaning not set, which writeSalesHead stores as Null.
    int workStart = -1, workEnd = -1;

    // The accessors slice the id by position, so it must be complete first: "000100000012A" gives
    // "0001", "00000012" and "A". On an empty id, numero() and letra() throw std::out_of_range.
    std::string sucursal() const { return id.substr(0, 4); }
    std::string numero() const { return id.substr(4, 8); }
    std::string letra() const { return id.substr(12, 1); }
    std::string shown() const { return tc + " " + sucursal() + "-" + numero() + " " + letra(); }
};

// A voucher that a later voucher settles or credits.
struct OpenVoucher {
    // Just enough to settle or credit a voucher later. The party is an index into the customers or
    // the suppliers, depending on the queue the record sits in; nothing in the record tells the
    // two apart.
    std::string tc, id;
    int party = 0;
    int branch = 1;
    std::int64_t net = 0;
    std::int64_t total = 0;
};

struct EntryLine {
    // Declared because the constructor below would otherwise suppress it, and the medium builders
    // start from an empty line. The second constructor lets callers push {account, side, cents}
    // directly.
    EntryLine() = default;
    EntryLine(std::string acc, char dh, std::int64_t cents) : account(std::move(acc)), side(dh), amount(cents) {}

    std::string account;
    char side = 'D';
    std::int64_t amount = 0;
    std::string nroCai, idBanco, nroComprobante;
    // Day count of a cheque's due date; -1 is stored as Null.
    int dueDay = -1;
    // Written only when above zero, so media other than cards get Null.
    int instalments = 0;
};

// An accounting entry for one register. The header fields repeat on the rows of its lines when
// writeEntry stores them; the lines must balance or nothing is written.
struct Entry {
    std::string tc, sucursal, numero, letra;
    int day = 0;
    int branch = 1;
    std::string tipoReg, detalle;
    // Optional strings because the data needs three distinct cases: a Null origin, an origin of
    // empty text, and a real one.
    std::optional<std::string> tcOrigen, cpteOrigen;
    std::string cabCuenta, cabNombre;
    // State of a difference, or the payment hold of its origin purchase. Empty becomes Null, which
    // is not the same as state 0.
    std::optional<int> estado;
    std::string idMotivo;
    int conciliado = 0;
    int user = 0;
    // Second of the day, nine in the morning by default; combined with day it gives the recording
    // time.
    int seconds = 9 * 3600;
    std::optional<int> ivaTenths;
    std::vector<EntryLine> lines;
};

// Appends and drops the oldest element once the size exceeds the capacity. With a capacity of 64,
// the 65th push removes the first. One element leaves per push, so the bound holds only if each
// push to that queue goes through here with the same capacity.
template <typename T>
void pushBounded(std::deque<T>& ring, T value, std::size_t capacity)
{
    ring.push_back(std::move(value));
    if (ring.size() > capacity) { ring.pop_front(); }
}

// Owns the whole generation run. The emitters share the counters, queues and inserters below, so
// an instance is good for a single call of run(): a second one would continue the numbering and
// repeat the master data.
class Company {
public:
    Company(Database& db, const Options& options);
    GenerationStats run();

private:
    void writeSettings();
    void writeUsersAndSession();
    void writePeriodsAndTypes();
    void writeAccountPlan();
    void writeParties();
    void writeCatalogues();
    void writeRules();
    void writeTrips();
    void writeBooklets();

    void emitDifference(std::int64_t k, int day);
    void emitSale(std::int64_t i, int day);
    bool emitReceipt(std::int64_t j, int day);
    bool emitPayment(int day);
    void emitPurchaseExtra(std::int64_t i, int day);
    void emitStockVoucher(std::int64_t j, int day);

    // The index fully determines the result, so the two functions may be called whenever a party
    // is needed without keeping a table in memory.
    Party supplierAt(int index) const;
    Party customerAt(int index) const;
    std::string nextNumber(const std::string& tc, int branch, char letter);
    std::string nextSupplierNumber(const std::string& tc, int pos);
    static std::string numberingType(const std::string& tc);

    void fillItems(Rng& r, Voucher& v, bool purchase, int minItems, int maxItems) const;
    static void computeTotals(Voucher& v);
    EntryLine receivedMedium(Rng& r, int day, int branch, std::int64_t amount) const;
    EntryLine paidMedium(Rng& r, int day, std::int64_t amount) const;
    Entry entryFor(const Voucher& v, const std::string& tipoReg, int user, int seconds) const;

    int writeEntry(const Entry& e);
    void writeSalesHead(const Voucher& v);
    void writeSalesLines(const Voucher& v);
    void writePurchaseHead(const Voucher& v);
    void writePurchaseLines(const Voucher& v);
    void writeApplication(const std::string& account, const std::string& tc, const std::string& id,
                          const std::string& tcOrigen, const std::string& idOrigen, std::int64_t amount);
    void writeAction(const std::string& tc, const std::string& id, std::optional<int> complemento, const char* action,
                     int day, int seconds, int user, const Entry* entry = nullptr, int entryNumber = 0);
    void writeStockLine(const std::string& tc, const std::string& id, int seq, int day, const std::string& supplier,
                        int branch, const std::string& deposit, const Item& item, std::int64_t cost, bool annulled,
                        const std::string& tcOrigen, const std::string& idOrigen, int user);

    Database& m_db;
    Options m_options;
    int m_firstDay;   // 1 January of the year before
    int m_lastDay;    // 31 December of the current year
    int m_suppliers;
    int m_customers;
    // Planned number of differences. emitDifference also uses it to recognise the last ones, which
    // become the fixtures.
    std::int64_t m_differenceTotal;

    // A separate generator for each emitter, so an extra draw in sales, for instance, does not
    // advance the receipts' generator. Changes still travel through the shared queues and
    // counters.
    Rng m_rDif, m_rSale, m_rRec, m_rPay, m_rExtra, m_rStock;

    // The key layout is a contract: writeBooklets takes it apart again at its first and last bar
    // to report the numbers issued.
    std::map<std::string, std::int64_t> m_numbers;          // "TC|branch|letter" -> last number issued
    std::map<std::string, std::int64_t> m_supplierNumbers;  // "TC|pos" -> last number
    std::map<std::string, int> m_entryNumbers;              // "year|month|register" -> last entry number

    // Vouchers waiting for a receipt, payment or credit note. Bounded, so memory stays flat.
    std::deque<OpenVoucher> m_openSales, m_openFp, m_recentFc, m_recentFp, m_openInvoices, m_recentFcc;

    // Kept as members and reused for the whole timeline. Each column list is fixed in the
    // constructor, and the writers supply values by position, so a column added there needs its
    // value at the same place in the chain.
    Inserter m_asiento, m_aplicacion, m_vHead, m_vInsumo, m_vTarea, m_vObserv, m_cHead, m_cInsumo, m_cTarea,
        m_cObserv, m_accion, m_stock;
    GenerationStats m_stats;
    // Rows written through the short-lived inserters of the master data; run() adds them to the
    // counts of the member inserters.
    std::int64_t m_otherRows = 0;
};

// Derives the sizes from the scale: at scale 1 there are 50 suppliers, 80 customers and 1000
// differences. The period runs from 1 January of the previous year to 31 December of options.year.
// The members are initialised in the order the class declares them, whatever the order of this
// list.
Company::Company(Database& db, const Options& options)
    : m_db(db),
      m_options(options),
      m_firstDay(daysFromCivil(options.year - 1, 1, 1)),
      m_lastDay(daysFromCivil(options.year, 12, 31)),
      m_suppliers(40 + 10 * options.scale),
      m_customers(60 + 20 * options.scale),
      m_differenceTotal(1000LL * options.scale),
      m_rDif(options.seed, 1),
      m_rSale(options.seed, 2),
      m_rRec(options.seed, 3),
      m_rPay(options.seed, 4),
      m_rExtra(options.seed, 5),
      m_rStock(options.seed, 6),
      m_asiento(db, "MV_ASIENTOS",
                {"TC", "SUCURSAL", "NUMERO", "LETRA", "SECUENCIA", "FECHA", "FECHASUBDIARIO", "UNEGOCIO", "PERIODO",
                 "MES_OPERATIVO", "[NUMERO ASIENTO]", "TIPO_REG", "CUENTA", "[DEBE-HABER]", "IMPORTE", "CABIMPORTE",
                 "DETALLE", "MONEDA", "COTIZACION", "IDCAJAS", "NROCAI", "TC_ORIGEN", "CPTE_ORIGEN", "USUARIO_LOGEADO",
                 "FECHAHORA_GRABACION", "CABCUENTA", "CABNOMBRE", "ESTADO", "IDMOTIVO", "LIVA_ALICIVA",
                 "NROCOMPROBANTEBANCARIO", "IDBANCO", "TJ_CUOTAS", "VENCIMIENTO", "CONCILIADO"}),
      m_aplicacion(db, "MV_APLICACION",
                   {"CUENTA", "TC", "SUCURSAL", "NUMERO", "LETRA", "TCO_ORIGEN", "SUCURSAL_ORIGEN", "NUMERO_ORIGEN",
                    "LETRA_ORIGEN", "IMPORTE"}),
      m_vHead(db, "V_MV_Cpte",
              {"TC", "IDCOMPROBANTE", "IDCOMPLEMENTO", "FECHA", "CUENTA", "NOMBRE", "DOMICILIO", "LOCALIDAD",
               "CODIGOPOSTAL", "TELEFONO", "OBSERVACIONES", "COMENTARIOS", "MATRICULA", "MODELO", "SERIE",
               "FECHAESTINICIO", "FECHAESTFIN", "UNEGOCIO", "ANULADA", "IDVENDEDOR", "IDCOND_CPRA_VTA", "MONEDA",
               "COTIZACION", "IMPORTE", "IMPORTE_S_IVA", "PORCDESCUENTO1", "IMPDESCUENTO1", "PORCDESCUENTO2",
               "IMPDESCUENTO2", "PORCDESCUENTO3", "IMPDESCUENTO3", "PORCDESCUENTO4", "IMPDESCUENTO4",
               "IMPORTEIMPUESTOSINTERNOS", "ALICIVA", "IMPORTEIVA", "ALICIVA2", "IMPORTEIVA2", "ALICIVA3", "IMPIVA3",
               "ALICIVA4", "IMPIVA4", "ALICIVAREC", "IMPORTEIVAREC", "RETIVA_IMPORTE", "RETGAN_IMPORTE",
               "RETIBR_IMPORTE"}),
      m_vInsumo(db, "V_MV_CPTEInsumos",
                {"TC", "IDCOMPROBANTE", "IDCOMPLEMENTO", "IDARTICULO", "DESCRIPCION", "IDUNIDAD", "CANTIDAD", "IMPORTE",
                 "IMPORTEDTO", "TOTAL"}),
      m_vTarea(db, "V_MV_CPTETareas",
               {"TC", "IDCOMPROBANTE", "IDCOMPLEMENTO", "IDTAREA", "DESCRIPCION", "HORAS", "VALORHORA", "TOTAL"}),
      m_vObserv(db, "V_MV_CPTE_Observ", {"TC", "IDCOMPROBANTE", "IDCOMPLEMENTO", "TIPO_OBS", "OBSERVACION", "IMPORTE"}),
      m_cHead(db, "C_MV_Cpte",
              {"TC", "IDCOMPROBANTE", "CUENTA", "FECHA", "NOMBRE", "DOMICILIO", "LOCALIDAD", "CODIGOPOSTAL",
               "TELEFONO", "COMENTARIOS", "UNEGOCIO", "ANULADA", "MONEDA", "COTIZACION", "IMPORTE", "IMPORTE_S_IVA",
               "PORCDESCUENTO1", "IMPDESCUENTO1", "PORCDESCUENTO2", "IMPDESCUENTO2", "PORCDESCUENTO3", "IMPDESCUENTO3",
               "PORCDESCUENTO4", "IMPDESCUENTO4", "IMPORTEIMPUESTOSINTERNOS", "ALICIVA", "IMPORTEIVA", "ALICIVA2",
               "IMPORTEIVA2", "ALICIVAREC", "IMPORTEIVAREC", "RETIVA_IMPORTE", "RETGAN_IMPORTE", "RETIBR_IMPORTE"}),
      m_cInsumo(db, "C_mv_CPTEInsumos",
                {"TC", "IDCOMPROBANTE", "CUENTA", "IDARTICULO", "DESCRIPCION", "IDUNIDAD", "CANTIDAD", "IMPORTE", "TOTAL"}),
      m_cTarea(db, "C_mv_CPTETareas",
               {"TC", "IDCOMPROBANTE", "CUENTA", "IDTAREA", "DESCRIPCION", "HORAS", "VALORHORA", "TOTAL"}),
      m_cObserv(db, "C_mv_CPTE_Observ", {"TC", "IDCOMPROBANTE", "CUENTA", "TIPO_OBS", "OBSERVACION", "IMPORTE"}),
      m_accion(db, "V_MV_CPTEACCIONES",
               {"TC", "IDCOMPROBANTE", "IDCOMPLEMENTO", "TIPO_ACCION", "FECHAHORA", "USUARIO", "PC", "SYSTEMUSER",
                "TIPO_REG", "MES_OPERATIVO", "NUMEROASIENTO"}),
      m_stock(db, "V_MV_STOCK",
              {"TC", "IDCOMPROBANTE", "SECUENCIA", "FECHA", "CUENTAPROVEEDOR", "IDCOMPLEMENTO", "CONTROLADOPOR",
               "UNEGOCIO", "IDDEPOSITO", "IDARTICULO", "DESCRIPCION", "IDUNIDAD", "CANTIDAD", "COSTO", "PRECIOVENTA",
               "ANULADO", "TC_ORIGEN", "IDCOMPROBANTE_ORIGEN"})
{
}

// ----------------------------------------------------------------------------------------------
// Parties and numbering
// ----------------------------------------------------------------------------------------------

Party Company::supplierAt(int i) const
{
    // A fresh generator per call, keyed by seed and index, makes supplier i come out the same each
    // time without touching the timeline's streams. Customers start 0x1000000 higher, so the two
    // key ranges stay apart for fewer than about 16.7 million suppliers.
    Rng r(m_options.seed, 0x5000000ull + static_cast<std::uint64_t>(i));
    Party p;
    p.index = i;
    // Ten digits: a five-digit prefix, a two-digit group and a sub-account from 001 to 999. Index
    // 0 gives 2110100001, 998 gives 2110100999 and 999 opens the next group with 2110101001, whose
    // heading writeAccountPlan adds.
    p.code = "21101" + zeroPad(i / 999, 2) + zeroPad(i % 999 + 1, 3);
    const int trades = catalog::kSupplierTradeCount;
    const int places = catalog::kPlaceNameCount;
    const int combos = trades * places * catalog::kCompanyFormCount;
    // Reads c as a mixed-radix number: the trade changes fastest, then the place, then the company
    // form. Each combination therefore comes up once before a name repeats.
    const int c = i % combos;
    const std::string trade = catalog::kSupplierTrades[c % trades];
    const std::string place = catalog::kPlaceNames[(c / trades) % places];
    p.name = trade + " " + place + " " + catalog::kCompanyForms[c / (trades * places)];
    // After the combinations run out the names start again with a counter: index combos gets the
    // suffix " 2".
    if (i >= combos) { p.name += " " + std::to_string(i / combos + 1); }
    if (i == 2) { p.name = "O'Brien Herrajes S.R.L."; }   // an apostrophe in a name the pages and links carry
    p.condIva = i % 7 == 6 ? "6" : "1";                   // a few small suppliers issue C vouchers
    // The letter steers later steps: with 'C' emitDifference charges no VAT and turns the origin
    // into an FCC, and emitPurchaseExtra credits without VAT.
    p.letter = p.condIva == "6" ? 'C' : 'A';
    // Runs from 1 to 9, so suppliers nine places apart share a point of sale. They also share the
    // counter in nextSupplierNumber, which keeps their voucher ids from colliding.
    p.pos = 1 + i % 9;
    p.cuit = (p.condIva == "6" ? "20-" : "30-") + zeroPad(r.between(10000000, 79999999), 8) + "-" + std::to_string(r.below(10));
    const catalog::City& city = catalog::kCities[r.below(catalog::kCityCount)];
    p.address = std::string(catalog::kStreets[r.below(catalog::kStreetCount)]) + " " + std::to_string(r.between(100, 4999));
    p.city = city.name;
    p.postcode = city.postcode;
    p.phone = std::string(city.areaCode) + " " + std::to_string(r.between(400, 499)) + "-" + zeroPad(r.below(10000), 4);
    p.contact = std::string(catalog::kFirstNames[r.below(catalog::kFirstNameCount)]) + " " +
                catalog::kLastNames[r.below(catalog::kLastNameCount)];
    // Index 2 gets a literal here because its name was replaced above; the trade and place would
    // no longer match it.
    p.mail = "ventas@" + slug(i == 2 ? std::string("obrienherrajes") : trade + place) + ".com.ar";
    return p;
}

Party Company::customerAt(int i) const
{
    Rng r(m_options.seed, 0x6000000ull + static_cast<std::uint64_t>(i));
    Party p;
    p.index = i;
    p.code = "11201" + zeroPad(i / 999, 2) + zeroPad(i % 999 + 1, 3);
    // Sellers are dealt out in turn by index, without a draw.
    p.seller = catalog::kSellers[i % catalog::kSellerCount].code;
    // The anonymous customer returns before anything is drawn. Address, phone, tax number, contact
    // and mail stay empty, which the writers must cope with; writeParties, for one, skips the
    // contact row when there is no mail.
    if (i == 0) {
        p.name = "Consumidor Final";
        p.condIva = "5";
        p.letter = 'B';
        p.city = "Córdoba";
        p.postcode = "5000";
        return p;
    }
    const std::string first = catalog::kFirstNames[r.below(catalog::kFirstNameCount)];
    const std::string last = catalog::kLastNames[r.below(catalog::kLastNameCount)];
    // Indexes divisible by three are companies, the others are people. writeCatalogues relies on
    // this when it picks customers 3, 6, 9, 12 and 15 as building-site recipients.
    if (i % 3 == 0) {
        static const char* const kKinds[] = {"Constructora", "Desarrollos", "Inmobiliaria", "Estudio"};
        const std::string place = catalog::kPlaceNames[(i / 3) % catalog::kPlaceNameCount];
        // The place advances with i / 3 and the kind changes only after a full round of places, so
        // neighbouring companies differ by place.
        p.name = std::string(kKinds[(i / 3 / catalog::kPlaceNameCount) % 4]) + " " + place + " " +
                 catalog::kCompanyForms[i % catalog::kCompanyFormCount];
        p.condIva = "1";
        p.cuit = "30-" + zeroPad(r.between(50000000, 71999999), 8) + "-" + std::to_string(r.below(10));
        p.contact = first + " " + last;
        // The index in the mail keeps addresses apart when two customers share a place; the
        // personal addresses below do the same for equal names.
        p.mail = "administracion@" + slug(place) + std::to_string(i) + ".com.ar";
    } else {
        p.name = last + " " + first;
        p.condIva = r.percent(50) ? "1" : "5";
        p.cuit = (r.percent(50) ? "20-" : "27-") + zeroPad(r.between(10000000, 45000000), 8) + "-" + std::to_string(r.below(10));
        p.contact = p.name;
        p.mail = slug(first) + "." + slug(last) + std::to_string(i) + "@correo.com.ar";
    }
    // Condition "1" receives A vouchers and "5" receives B vouchers. emitSale uses the letter to
    // decide who may get a TK, and emitReceipt to decide who may withhold.
    p.letter = p.condIva == "1" ? 'A' : 'B';
    const catalog::City& city = catalog::kCities[r.below(catalog::kCityCount)];
    p.address = std::string(catalog::kStreets[r.below(catalog::kStreetCount)]) + " " + std::to_string(r.between(100, 4999));
    p.city = city.name;
    p.postcode = city.postcode;
    p.phone = std::string(city.areaCode) + " " + std::to_string(r.between(400, 499)) + "-" + zeroPad(r.below(10000), 4);
    return p;
}

// Types that number with another type's booklets (settings NUM_<type>).
std::string Company::numberingType(const std::string& tc)
{
    // CBCT draws from the CB counter and PGFP from the PG counter, so the two types of a pair
    // interleave in one sequence without repeated numbers. writeSettings stores the same mapping
    // as NUM_CBCT and NUM_PGFP; keep both in step.
    if (tc == "CBCT") { return "CB"; }
    if (tc == "PGFP") { return "PG"; }
    return tc;
}

// Consumes a number at each call, so it must be called once per voucher. A missing key starts at
// zero, which makes the first number 00000001. Callers with a shared booklet pass the type through
// numberingType first.
std::string Company::nextNumber(const std::string& tc, int branch, char letter)
{
    return zeroPad(++m_numbers[tc + "|" + std::to_string(branch) + "|" + letter], 8);
}

std::string Company::nextSupplierNumber(const std::string& tc, int pos)
{
    // The counter belongs to the type and the point of sale, not to a supplier. For point of sale
    // 3 it starts at 1000 + 37 * 3 = 1111, so the first number handed out is 00001112. These
    // counters are kept out of m_numbers, hence writeBooklets does not list them as own numbering.
    auto it = m_supplierNumbers.find(tc + "|" + std::to_string(pos));
    if (it == m_supplierNumbers.end()) {
        // A supplier's numbering started long before our first voucher.
        it = m_supplierNumbers.emplace(tc + "|" + std::to_string(pos), 1000 + 37 * pos).first;
    }
    return zeroPad(++it->second, 8);
}

// ----------------------------------------------------------------------------------------------
// Voucher contents
// ----------------------------------------------------------------------------------------------

void Company::fillItems(Rng& r, Voucher& v, bool purchase, int minItems, int maxItems) const
{
    // Appends to the voucher without clearing it; the caller passes one with no items and calls
    // computeTotals afterwards. The same article may be drawn for two lines.
    const int n = static_cast<int>(r.between(minItems, maxItems));
    for (int i = 0; i < n; ++i) {
        const Article& a = catalog::kArticles[r.below(catalog::kArticleCount)];
        Item it;
        it.code = a.code;
        it.description = a.description;
        it.unit = a.unit;
        const std::string unit = a.unit;
        // Measured goods may have fractions, from 1.00 to 30.00. Other goods get multiples of 100,
        // which are whole units.
        if (unit == "M2" || unit == "M3" || unit == "KG") {
            it.quantity = r.between(100, 3000);
        } else if (a.priceCents > 5000000) {
            // Articles above 50,000.00 are sold in ones to threes, which keeps the voucher totals
            // within a plausible size.
            it.quantity = 100 * r.between(1, 3);
        } else {
            it.quantity = 100 * r.between(1, 40);
        }
        // Purchases cost 70% of the list price, cut to the cent: 1999 * 70 / 100 is 1399. The
        // reception rows in emitDifference rely on this being a cost and fetch the list price
        // again.
        it.price = purchase ? a.priceCents * 70 / 100 : a.priceCents;
        it.total = it.quantity * it.price / 100;
        v.items.push_back(it);
    }
}

void Company::computeTotals(Voucher& v)
{
    // Recomputes everything from the lines, so it may be called again after lines change, but it
    // overwrites amounts set by hand. With 1000.00 gross, 5% discount and 21% VAT: the discount is
    // 5000 cents, net 95000, VAT 19950 and total 114950. Since the total is the sum of net and
    // VAT, entries built from the three balance to the cent.
    v.gross = 0;
    for (const Item& it : v.items) { v.gross += it.total; }
    for (const TaskLine& t : v.tasks) { v.gross += t.total; }
    v.discount = tenthsOfPercent(v.gross, v.discountPercent * 10);
    v.net = v.gross - v.discount;
    v.iva = tenthsOfPercent(v.net, v.ivaTenths);
    v.total = v.net + v.iva;
}

// A payment medium received: cash, a cheque, a transfer or a card coupon.
EntryLine Company::receivedMedium(Rng& r, int day, int branch, std::int64_t amount) const
{
    EntryLine l;
    l.side = 'D';
    l.amount = amount;
    const int kind = static_cast<int>(r.below(100));
    // Shares of the roll: 35% cash, 30% cheque, 25% bank transfer and 10% card.
    if (kind < 35) {
        // Cash goes to the register of the branch that collects; anything other than branch 1 uses
        // the northern one.
        l.account = branch == 1 ? kCajaCentral : kCajaNorte;
    } else if (kind < 65) {
        l.account = kValoresADepositar;
        l.idBanco = catalog::kBanks[r.below(catalog::kBankCount)].code;
        l.nroComprobante = zeroPad(r.between(1000000, 99999999), 8);
        // A cheque falls due between the day it is received and 60 days later; other media keep -1
        // and get no due date.
        l.dueDay = day + static_cast<int>(r.between(0, 60));
    } else if (kind < 90) {
        // A single draw picks both account and bank, so the two cannot disagree.
        const int b = static_cast<int>(r.below(3));
        l.account = kBankAccounts[b];
        l.idBanco = kBankOfAccount[b];
        l.nroComprobante = "TRF" + zeroPad(r.between(1, 99999999), 8);
    } else {
        static const int kInstalments[] = {1, 3, 6, 12};
        l.account = kCardAccounts[r.below(2)];
        l.nroComprobante = "CUP" + zeroPad(r.between(1, 999999), 6);
        l.instalments = r.pick(kInstalments);
    }
    return l;
}

// A payment medium given: a transfer, one of our deferred cheques or cash.
EntryLine Company::paidMedium(Rng& r, int day, std::int64_t amount) const
{
    // Counterpart of receivedMedium on the credit side: 50% transfers, 35% deferred cheques and
    // 15% cash.
    EntryLine l;
    l.side = 'H';
    l.amount = amount;
    const int kind = static_cast<int>(r.below(100));
    if (kind < 50) {
        const int b = static_cast<int>(r.below(3));
        l.account = kBankAccounts[b];
        l.idBanco = kBankOfAccount[b];
        l.nroComprobante = "TRF" + zeroPad(r.between(1, 99999999), 8);
    } else if (kind < 85) {
        // A deferred cheque is posted to a liability account and not to the bank account, with its
        // due date 30 to 90 days ahead.
        l.account = kChequesDiferidos;
        l.idBanco = "011";
        l.nroComprobante = zeroPad(r.between(1000000, 99999999), 8);
        l.dueDay = day + static_cast<int>(r.between(30, 90));
    } else {
        l.account = kCajaCentral;
    }
    return l;
}

Entry Company::entryFor(const Voucher& v, const std::string& tipoReg, int user, int seconds) const
{
    // Fills the header only. The caller must add the lines, since writeEntry refuses an entry
    // without them, and may replace the detail or the register afterwards.
    Entry e;
    e.tc = v.tc;
    e.sucursal = v.sucursal();
    e.numero = v.numero();
    e.letra = v.letra();
    e.day = v.day;
    e.branch = v.branch;
    e.tipoReg = tipoReg;
    e.detalle = std::string(typeDescription(v.tc)) + " " + v.sucursal() + "-" + v.numero() + " " + v.letra();
    e.cabCuenta = v.party.code;
    e.cabNombre = v.party.name;
    e.user = user;
    e.seconds = seconds;
    // Without VAT the rate stays empty and is stored as Null, not as 0.
    if (v.iva > 0) { e.ivaTenths = v.ivaTenths; }
    return e;
}

// ----------------------------------------------------------------------------------------------
// Row writers
// ----------------------------------------------------------------------------------------------

int Company::writeEntry(const Entry& e)
{
    // Checks the balance before it issues a number or inserts a row, so a rejected entry leaves no
    // trace in the table or in the counters. The total also serves as the header amount on each
    // row.
    std::int64_t debit = 0;
    std::int64_t credit = 0;
    for (const EntryLine& l : e.lines) { (l.side == 'D' ? debit : credit) += l.amount; }
    if (e.lines.empty() || debit != credit) {
        throw DbError("interno: el asiento no balancea: " + e.tc + " " + e.sucursal + e.numero + e.letra);
    }
    const CivilDate c = civilFromDays(e.day);
    // Numbers restart at 1 for each year, month and register. VTAS and CAJA thus both have an
    // entry 1 in the same month, and the register is needed to tell them apart.
    const int number = ++m_entryNumbers[std::to_string(c.year) + "|" + std::to_string(c.month) + "|" + e.tipoReg];
    const std::string fecha = isoDateTime(e.day);
    const std::string grabacion = isoDateTime(e.day, e.seconds);
    int seq = 0;
    for (const EntryLine& l : e.lines) {
        ++seq;
        Inserter& a = m_asiento;
        // The values follow the column list of m_asiento in the constructor. The date appears
        // twice because the voucher date and the register date are the same here.
        a.text(e.tc).text(e.sucursal).text(e.numero).text(e.letra).integer(seq).text(fecha).text(fecha);
        a.text(businessUnit(e.branch)).integer(c.year).integer(c.month).integer(number).text(e.tipoReg);
        // The first amount is this line's, the second the debit total of the whole entry, repeated
        // on each line.
        a.text(l.account).text(std::string(1, l.side)).money(l.amount).money(debit).text(e.detalle);
        a.text("1").decimal(1.0).text(std::to_string(e.branch)).textOrNull(l.nroCai);
        if (e.tcOrigen) { a.text(*e.tcOrigen); } else { a.null(); }
        if (e.cpteOrigen) { a.text(*e.cpteOrigen); } else { a.null(); }
        a.text(kUsers[e.user].name).text(grabacion);
        // Only the first line carries the party's account and name; on the others both are Null.
        if (seq == 1) { a.text(e.cabCuenta).text(e.cabNombre); } else { a.null().null(); }
        if (e.estado) { a.integer(*e.estado); } else { a.null(); }
        a.textOrNull(e.idMotivo);
        // Tenths to percent: 210 is stored as 21.0 and 105 as 10.5.
        if (e.ivaTenths) { a.decimal(*e.ivaTenths / 10.0); } else { a.null(); }
        a.textOrNull(l.nroComprobante).textOrNull(l.idBanco);
        if (l.instalments > 0) { a.integer(l.instalments); } else { a.null(); }
        if (l.dueDay >= 0) { a.text(isoDateTime(l.dueDay)); } else { a.null(); }
        a.integer(e.conciliado).insert();
    }
    m_stats.entryLines += seq;
    // The number lets the caller point its history row at this entry through writeAction.
    return number;
}

void Company::writeSalesHead(const Voucher& v)
{
    // Values go in by position, so the chain has to match the columns of m_vHead one for one.
    // Receipts and payments are written through here too, without lines.
    Inserter& h = m_vHead;
    h.text(v.tc).text(v.id).integer(v.complemento).text(isoDateTime(v.day)).text(v.party.code).text(v.party.name);
    h.textOrNull(v.party.address).textOrNull(v.party.city).textOrNull(v.party.postcode).textOrNull(v.party.phone);
    h.textOrNull(v.remarks).textOrNull(v.comments).textOrNull(v.matricula).textOrNull(v.modelo).textOrNull(v.serie);
    if (v.workStart >= 0) { h.text(isoDateTime(v.workStart)); } else { h.null(); }
    if (v.workEnd >= 0) { h.text(isoDateTime(v.workEnd)); } else { h.null(); }
    h.text(businessUnit(v.branch)).integer(v.annulled ? 1 : 0).textOrNull(v.party.seller).textOrNull(v.condition);
    // The amount without VAT is the gross before the discount, not the net; the discount goes into
    // its own columns next.
    h.text("1").decimal(1.0).money(v.total).money(v.gross);
    h.decimal(v.discountPercent).money(v.discount);
    h.decimal(0);
    // Percentage and amount of the second discount are separate values: the percentage stays 0
    // even when the amount is Null.
    if (v.discount2Null) { h.null(); } else { h.money(0); }
    h.decimal(0).money(0).decimal(0).money(0);
    h.money(0);                                   // internal taxes
    h.decimal(v.ivaTenths / 10.0).money(v.iva);
    h.decimal(0).money(0).decimal(0).money(0).decimal(0).money(0);
    h.decimal(0).money(0);                        // VAT surcharge
    h.money(v.retIva).money(v.retGan).money(v.retIb).insert();
    // Further complements belong to the same voucher, so only the first one is counted.
    if (v.complemento == 1) { ++m_stats.vouchers; }
}

void Company::writeSalesLines(const Voucher& v)
{
    for (const Item& it : v.items) {
        m_vInsumo.text(v.tc).text(v.id).integer(v.complemento).textOrNull(it.code).text(it.description).textOrNull(it.unit);
        // A quantity of 250 is stored as 2.5. The money(0) is the discount per line, which stays
        // zero because discounts apply to the voucher as a whole.
        m_vInsumo.decimal(it.quantity / 100.0).money(it.price).money(0).money(it.total).insert();
    }
    for (const TaskLine& t : v.tasks) {
        m_vTarea.text(v.tc).text(v.id).integer(v.complemento).text(t.task->code).text(t.task->name);
        // The hours column receives minutes: 90 stands for an hour and a half.
        m_vTarea.integer(t.minutes).money(t.rate).money(t.total).insert();
    }
    // At most one observation per voucher; no text means no row.
    if (!v.observation.empty()) {
        m_vObserv.text(v.tc).text(v.id).integer(v.complemento).text(v.observationType).text(v.observation).money(0).insert();
    }
}

void Company::writePurchaseHead(const Voucher& v)
{
    // Purchases are identified by supplier as well as type and id, since two suppliers may use the
    // same number. There is no complement, so each call counts one voucher, which emitPayment has
    // to correct.
    Inserter& h = m_cHead;
    h.text(v.tc).text(v.id).text(v.party.code).text(isoDateTime(v.day)).text(v.party.name);
    h.textOrNull(v.party.address).textOrNull(v.party.city).textOrNull(v.party.postcode).textOrNull(v.party.phone);
    h.textOrNull(v.comments).text(businessUnit(v.branch)).integer(v.annulled ? 1 : 0).text("1").decimal(1.0);
    h.money(v.total).money(v.gross).decimal(v.discountPercent).money(v.discount);
    h.decimal(0).money(0).decimal(0).money(0).decimal(0).money(0);
    h.money(0);                                   // internal taxes
    h.decimal(v.ivaTenths / 10.0).money(v.iva).decimal(0).money(0).decimal(0).money(0);
    h.money(v.retIva).money(v.retGan).money(v.retIb).insert();
    ++m_stats.vouchers;
}

void Company::writePurchaseLines(const Voucher& v)
{
    for (const Item& it : v.items) {
        // The supplier's account is repeated on items, tasks and observations; without it the
        // lines of two suppliers with equal voucher ids would mix.
        m_cInsumo.text(v.tc).text(v.id).text(v.party.code).textOrNull(it.code).text(it.description).textOrNull(it.unit);
        m_cInsumo.decimal(it.quantity / 100.0).money(it.price).money(it.total).insert();
    }
    for (const TaskLine& t : v.tasks) {
        m_cTarea.text(v.tc).text(v.id).text(v.party.code).text(t.task->code).text(t.task->name);
        m_cTarea.integer(t.minutes).money(t.rate).money(t.total).insert();
    }
    if (!v.observation.empty()) {
        m_cObserv.text(v.tc).text(v.id).text(v.party.code).text(v.observationType).text(v.observation).money(0).insert();
    }
}

void Company::writeApplication(const std::string& account, const std::string& tc, const std::string& id,
                               const std::string& tcOrigen, const std::string& idOrigen, std::int64_t amount)
{
    // A full id has 4 + 8 + 1 = 13 characters. Any other length, such as the empty origin of
    // fixture 1, is stored as three empty texts. The first id is cut without a check and must be
    // complete.
    const bool whole = idOrigen.size() == 13;
    m_aplicacion.text(account).text(tc).text(id.substr(0, 4)).text(id.substr(4, 8)).text(id.substr(12, 1));
    m_aplicacion.text(tcOrigen).text(whole ? idOrigen.substr(0, 4) : "").text(whole ? idOrigen.substr(4, 8) : "");
    m_aplicacion.text(whole ? idOrigen.substr(12, 1) : "").money(amount).insert();
    ++m_stats.applications;
}

void Company::writeAction(const std::string& tc, const std::string& id, std::optional<int> complemento,
                          const char* action, int day, int seconds, int user, const Entry* entry, int entryNumber)
{
    Inserter& h = m_accion;
    h.text(tc).text(id);
    // Differences pass no complement and get Null; the other vouchers pass 1.
    if (complemento) { h.integer(*complemento); } else { h.null(); }
    // A null pointer is accepted on purpose: some history rows have no kind of action.
    if (action) { h.text(action); } else { h.null(); }
    h.text(isoDateTime(day, seconds)).text(kUsers[user].name).text(kUsers[user].pc).text(kUsers[user].systemUser);
    // Register, month and number together identify the entry; the year is not stored here.
    // Vouchers without an entry, such as RM or RMC, get three Nulls.
    if (entry) {
        h.text(entry->tipoReg).integer(civilFromDays(entry->day).month).integer(entryNumber);
    } else {
        h.null().null().null();
    }
    h.insert();
}

void Company::writeStockLine(const std::string& tc, const std::string& id, int seq, int day, const std::string& supplier,
                             int branch, const std::string& deposit, const Item& item, std::int64_t cost, bool annulled,
                             const std::string& tcOrigen, const std::string& idOrigen, int user)
{
    Inserter& s = m_stock;
    // The voucher's complement is fixed at 1 and the user's name goes into the column for who
    // checked the movement.
    s.text(tc).text(id).integer(seq).text(isoDateTime(day)).textOrNull(supplier).integer(1).text(kUsers[user].name);
    s.text(businessUnit(branch)).text(deposit).text(item.code).text(item.description).text(item.unit);
    // Cost and sales price are separate: the cost comes from the caller, the price from the item.
    // Callers holding a purchase item must put the sales price into it first.
    s.decimal(item.quantity / 100.0).money(cost).money(item.price).integer(annulled ? 1 : 0);
    s.textOrNull(tcOrigen).textOrNull(idOrigen).insert();
}

// ----------------------------------------------------------------------------------------------
// The timeline: pending differences with their origin purchase, sales, receipts, payments ...
// ----------------------------------------------------------------------------------------------

void Company::emitDifference(std::int64_t k, int day)
{
    // Writes a difference with everything behind it: optionally the purchase invoice, the order it
    // exceeds and the goods reception, then the NCPE entry, its history and its application. The
    // draws come first, the fixture overrides next, and only then are rows written.
    Rng& r = m_rDif;
    // The last kFixtureDifferences calls are numbered from 0 and get fixed traits; earlier ones
    // get -1. As run() spreads the calls over time, the fixtures fall at the end of the period.
    const int fixture = k >= m_differenceTotal - kFixtureDifferences
                            ? static_cast<int>(k - (m_differenceTotal - kFixtureDifferences))
                            : -1;

    // Every draw happens in this order whatever the outcome; the fixtures override values only.
    int branch = r.percent(85) ? 1 : 2;
    int supplierIndex = static_cast<int>(r.skewed(m_suppliers));
    // One difference in twenty has no origin purchase.
    bool hasOrigin = !r.percent(5);
    const int typeRoll = static_cast<int>(r.below(100));
    char side = r.percent(85) ? 'D' : 'H';
    const int stateRoll = static_cast<int>(r.below(100));
    std::optional<int> estado;
    // Out of 100 rolls, 8 leave the state empty, 30 give 0, 22 give 1, 12 give 2, 10 give 3 and 18
    // give 4. The ranges must stay ascending, because the first match wins.
    if (stateRoll >= 8) { estado = stateRoll < 38 ? 0 : stateRoll < 60 ? 1 : stateRoll < 72 ? 2 : stateRoll < 82 ? 3 : 4; }
    // State 4 is reconciled half of the time, the others 2%. An empty state compares unequal to 4
    // and takes the low chance.
    int conciliado = r.percent(estado == 4 ? 50 : 2) ? 1 : 0;
    bool withOrder = r.percent(25);
    bool withReception = r.percent(50);
    const int difPercent = static_cast<int>(r.between(1, 9));
    std::string reason = r.pick(kDifferenceReasons);
    // Draws demo or ana; the supervisor appears only in the history rows added for fixture 0.
    const int user = static_cast<int>(r.below(2));
    const int seconds = static_cast<int>(r.between(8 * 3600, 19 * 3600));
    const int originLag = static_cast<int>(r.between(1, 12));
    const int detailKind = static_cast<int>(r.below(3));
    const bool withFreight = r.percent(8);
    const bool withRemark = r.percent(8);
    std::string originType = typeRoll < 90 ? "FCC" : typeRoll < 95 ? "FPC" : "NDC";
    bool nullOrigin = false;
    bool emptyOriginApplication = false;
    bool lowercaseVat = false;
    bool sharedOriginId = false;

    // Overrides what the draws decided; traits a case does not name keep their random value, such
    // as the side in fixture 4. The cases cover each state including none, both sides, both shapes
    // of a missing origin, a shared voucher number and the two unusual pairings of state and
    // reconciliation.
    switch (fixture) {
    case 0: estado = 0; side = 'D'; hasOrigin = true; originType = "FCC"; supplierIndex = 3; conciliado = 0;
            lowercaseVat = true; withOrder = true; withReception = true; break;
    case 1: estado.reset(); side = 'D'; hasOrigin = false; conciliado = 0; emptyOriginApplication = true; break;
    case 2: estado = 1; side = 'D'; hasOrigin = true; originType = "FCC"; supplierIndex = 0; conciliado = 0;
            sharedOriginId = true; break;
    case 3: estado = 2; side = 'D'; hasOrigin = true; originType = "FCC"; supplierIndex = 1; conciliado = 0;
            sharedOriginId = true; break;
    case 4: estado = 3; reason = "12"; hasOrigin = true; originType = "FCC"; supplierIndex = 2; conciliado = 0; break;
    case 5: estado = 4; conciliado = 1; hasOrigin = true; originType = "FCC"; break;
    case 6: estado = 0; side = 'H'; hasOrigin = true; originType = "FCC"; conciliado = 0; break;
    case 7: estado.reset(); side = 'D'; hasOrigin = true; originType = "FCC"; conciliado = 0; break;
    case 8: estado = 1; hasOrigin = false; nullOrigin = true; conciliado = 0; break;
    case 9: estado = 4; conciliado = 0; hasOrigin = true; break;
    case 10: estado = 0; conciliado = 1; hasOrigin = true; break;
    case 11: estado = 2; hasOrigin = true; originType = "FPC"; supplierIndex = 4; conciliado = 0; withOrder = false; break;
    default: break;
    }

    // Built after the switch, since a fixture may have replaced the index.
    const Party sup = supplierAt(supplierIndex);
    // Suppliers with C vouchers issue only FCC here. Fixture 11 needs an FPC and therefore uses
    // supplier 4, whose letter is A.
    if (sup.letter == 'C') { originType = "FCC"; }

    Voucher inv;
    std::int64_t dif = 0;
    if (hasOrigin) {
        inv.tc = originType;
        inv.party = sup;
        inv.branch = branch;
        // The purchase comes 1 to 12 days before the difference but not before the first day of
        // the period.
        inv.day = std::max(m_firstDay, day - originLag);
        fillItems(r, inv, true, 1, 3);
        if (withFreight) {
            // The supplier charges the delivery by the hour.
            inv.tasks.push_back(TaskLine{&catalog::kTasks[1], 90, 1200000, 1800000});
        }
        if (withRemark) {
            inv.observationType = "RECEPCION";
            inv.observation = "Recibido con faltantes, se reclama al proveedor";
        }
        // Has to be set before computeTotals, which takes the VAT from it.
        inv.ivaTenths = sup.letter == 'C' ? 0 : 210;
        computeTotals(inv);
        // Two suppliers that happen to use the same voucher number (fixtures 2 and 3).
        inv.id = sharedOriginId ? std::string("000590000001A")
                                : branchCode(sup.pos) + nextSupplierNumber(inv.tc, sup.pos) + sup.letter;
        // The shared number above bypasses nextSupplierNumber, so the regular sequence does not
        // move for those two fixtures.
        inv.condition = "2";
        inv.comments = "Mercadería recibida en depósito";
        // From 1% to 9% of the net, and at least 1.00. For a net of 2500.00 and 4% the difference
        // is 10000 cents. The floor also keeps the entry from having lines of zero.
        dif = std::max<std::int64_t>(100, inv.net * difPercent / 100);

        writePurchaseHead(inv);
        writePurchaseLines(inv);
        // The purchase is recorded two hours before the time drawn for the difference, so its
        // history reads earlier even on the same day.
        Entry e = entryFor(inv, "CPRA", user, std::max(0, seconds - 7200));
        e.lines.push_back({sup.code, 'H', inv.total});
        e.lines.push_back({kCompras, 'D', inv.net});
        if (inv.iva > 0) { e.lines.push_back({kIvaCf21, 'D', inv.iva}); }
        // The state change of a difference holds (1) or releases (0) the payment of its origin.
        e.estado = (!estado || *estado == 0) ? 1 : 0;
        const int n = writeEntry(e);
        writeAction(inv.tc, inv.id, 1, "A", inv.day, e.seconds, user, &e, n);

        // Only FCC origins get an order. The order starts as a copy of the invoice, so supplier,
        // articles, quantities and VAT rate carry over.
        if (withOrder && inv.tc == "FCC") {
            // The purchase order the invoice exceeds by the difference.
            Voucher oc = inv;
            oc.tc = "OC";
            oc.branch = 1;
            // Ordered 3 to 20 days before the invoice, again held inside the period.
            oc.day = std::max(m_firstDay, inv.day - static_cast<int>(r.between(3, 20)));
            oc.id = "0001" + nextNumber("OC", 1, 'X') + "X";
            oc.comments = "Orden de compra a " + sup.name;
            const std::int64_t orderGross = inv.gross - dif;
            std::int64_t assigned = 0;
            for (std::size_t i = 0; i < oc.items.size(); ++i) {
                Item& it = oc.items[i];
                // Spreads orderGross over the items in proportion and gives the last one the
                // remainder, so no cent is lost. Items of 3334, 3333 and 3334 against an
                // orderGross of 9501 become 3167, 3166 and 3168, which add up exactly.
                it.total = i + 1 == oc.items.size() ? orderGross - assigned : inv.items[i].total * orderGross / inv.gross;
                assigned += it.total;
                // Recovers the unit price from the new total. The division cuts, so quantity times
                // price can fall slightly below the stored total.
                it.price = it.quantity > 0 ? it.total * 100 / it.quantity : it.total;
            }
            computeTotals(oc);
            writePurchaseHead(oc);
            writePurchaseLines(oc);
            writeAction("OC", oc.id, 1, "A", oc.day, 10 * 3600, 0);
            // Applies the invoice to the order; the reception below is applied to the same order,
            // so both can be traced from it.
            writeApplication(sup.code, inv.tc, inv.id, "OC", oc.id, oc.total);
            if (withReception) {
                const std::string id = "0001" + nextNumber("IR", 1, 'R') + "R";
                // Halfway between order and invoice, cut to whole days: ordered on day 10 and
                // invoiced on day 17 means received on day 13.
                const int receptionDay = oc.day + (inv.day - oc.day) / 2;
                int seq = 0;
                for (const Item& it : inv.items) {
                    // Purchase items carry only the cost, so the list price is looked up by
                    // article code. If the code is not found, the cost serves as price.
                    const Article* a = nullptr;
                    for (int x = 0; x < catalog::kArticleCount; ++x) {
                        if (it.code == catalog::kArticles[x].code) { a = &catalog::kArticles[x]; }
                    }
                    Item line = it;
                    line.price = a ? a->priceCents : it.price;
                    writeStockLine("IR", id, ++seq, receptionDay, sup.code, 1, "1", line, it.price, false, "OC", oc.id, 0);
                }
                // A reception has stock lines but no head row, so it is counted here by hand.
                ++m_stats.vouchers;
                writeApplication(sup.code, "IR", id, "OC", oc.id, oc.total);
                writeAction("IR", id, 1, "A", receptionDay, 11 * 3600, 0);
            }
        }
        // Fixtures stay out of the queues; otherwise a later payment or credit note could settle
        // their origins and alter the prepared cases.
        if (fixture < 0) {
            pushBounded(m_openInvoices, OpenVoucher{inv.tc, inv.id, supplierIndex, branch, inv.net, inv.total}, 400);
            if (inv.tc == "FCC") {
                // Kept apart from the open invoices because credit notes pick from here without
                // removing, while payments remove what they pick.
                pushBounded(m_recentFcc, OpenVoucher{inv.tc, inv.id, supplierIndex, branch, inv.net, inv.total}, 64);
            }
        }
    } else {
        // With no purchase to measure against, the amount is drawn between 10.00 and 9,000.00.
        dif = r.between(1000, 900000);
    }

    static const char* const kDetails[] = {"DIFERENCIA DE PRECIO", "DIFERENCIA DE CANTIDAD", "BONIFICACION NO APLICADA"};
    Entry e;
    e.tc = "NCPE";
    e.sucursal = branchCode(branch);
    e.numero = nextNumber("NCPE", branch, 'X');
    e.letra = "X";
    e.day = day;
    e.branch = branch;
    e.tipoReg = "CPRA";
    e.detalle = hasOrigin ? std::string(kDetails[detailKind]) + " " + inv.shown()
                          : std::string("DIFERENCIA PENDIENTE SIN COMPROBANTE DE ORIGEN");
    // Three outcomes: fixture 8 leaves both fields Null, other differences without origin store
    // empty text, and the rest store type and id of the purchase.
    if (!nullOrigin) {
        e.tcOrigen = hasOrigin ? inv.tc : "";
        e.cpteOrigen = hasOrigin ? inv.id : "";
    }
    e.cabCuenta = sup.code;
    e.cabNombre = sup.name;
    e.estado = estado;
    // Only state 3 keeps a reason; an empty state compares unequal and gets none.
    e.idMotivo = estado == 3 ? reason : "";
    e.conciliado = conciliado;
    e.user = user;
    e.seconds = seconds;
    std::int64_t lineOne = dif;
    if (side == 'D') {
        // The supplier owes the difference plus its VAT: a credit note is pending.
        const int vat = hasOrigin ? inv.ivaTenths : (sup.letter == 'C' ? 0 : 210);
        // A difference of 100.00 at 21% owes 21.00 of VAT: the supplier is debited 12100, and
        // 10000 and 2100 are credited. The supplier line is the sum of the other two, so the entry
        // balances.
        const std::int64_t difVat = tenthsOfPercent(dif, vat);
        lineOne = dif + difVat;
        e.lines.push_back({sup.code, 'D', lineOne});
        e.lines.push_back({kDifMercaderia, 'H', dif});
        // Suppliers without VAT get a two-line entry and no rate.
        if (difVat > 0) {
            EntryLine vatLine{vat == 105 ? kIvaCf105 : kIvaCf21, 'H', difVat};
            // Marks the VAT line. Fixture 0 writes the mark in lower case, so readers of this data
            // meet both spellings.
            vatLine.nroCai = lowercaseVat ? "esiva" : "ESIVA";
            e.lines.push_back(vatLine);
            e.ivaTenths = vat;
        }
    } else {
        // We owe the supplier the difference: a debit note is pending.
        e.lines.push_back({sup.code, 'H', dif});
        // Credit-side differences carry no VAT, so two lines are enough.
        e.lines.push_back({kDifMercaderia, 'D', dif});
    }
    const int n = writeEntry(e);
    const std::string id = e.sucursal + e.numero + e.letra;
    writeAction("NCPE", id, std::nullopt, "A", day, seconds, user, &e, n);
    // Differences past state 0 have been changed after entry, so a second history row 90 minutes
    // later records it. The cap of 86399 keeps the time within the day.
    if (estado && *estado > 0) { writeAction("NCPE", id, std::nullopt, "M", day, std::min(seconds + 5400, 86399), 0, &e, n); }
    if (fixture == 0) {
        writeAction("NCPE", id, std::nullopt, "X", day, std::min(seconds + 60, 86399), 2, &e, n);
        writeAction("NCPE", id, std::nullopt, nullptr, day, std::min(seconds + 120, 86399), 2, &e, n);
    }
    // The entry form applies a debit-side difference to its origin; states 3 and 4 drop it.
    if (side == 'D' && hasOrigin && estado != 3 && estado != 4) {
        // Applies the amount including VAT, the same figure as the supplier line of the entry.
        writeApplication(sup.code, "NCPE", id, inv.tc, inv.id, lineOne);
    }
    // Fixture 1 has no origin, yet still gets an application row with empty origin fields.
    if (emptyOriginApplication) { writeApplication(sup.code, "NCPE", id, "", "", lineOne); }
    ++m_stats.differences;
}

void Company::emitSale(std::int64_t i, int day)
{
    Rng& r = m_rSale;
    // The first ten sales take these types in order, so each occurs even at the smallest scale. FC
    // and FP come before NC and NCFP because a credit note needs an earlier invoice to refer to.
    static const char* const kFirstTypes[] = {"FC", "FP", "NC", "NCFP", "ND", "DBC", "TK", "TKFC", "RM", "NP"};
    const int roll = static_cast<int>(r.below(100));
    // Later sales follow the roll: 55% FC, 6% NC, 3% ND, 2% DBC, 6% FP, 2% NCFP, 12% TK, 8% TKFC,
    // 4% RM and 2% NP.
    std::string tc = i < 10 ? kFirstTypes[i]
                   : roll < 55 ? "FC" : roll < 61 ? "NC" : roll < 64 ? "ND" : roll < 66 ? "DBC" : roll < 72 ? "FP"
                   : roll < 74 ? "NCFP" : roll < 86 ? "TK" : roll < 94 ? "TKFC" : roll < 98 ? "RM" : "NP";
    // Without an invoice to credit, the credit note turns into an invoice of the same family;
    // picking from the empty queue below would not work.
    if (tc == "NC" && m_recentFc.empty()) { tc = "FC"; }
    if (tc == "NCFP" && m_recentFp.empty()) { tc = "FP"; }
    int branch = r.percent(75) ? 1 : 2;
    // Customer 0 is the anonymous final consumer of counter sales.
    int customer = 1 + static_cast<int>(r.skewed(m_customers - 1));
    if (tc == "TK" && r.percent(60)) { customer = 0; }
    const int user = r.percent(70) ? 1 : 0;
    const int seconds = static_cast<int>(r.between(8 * 3600, 20 * 3600));
    const bool credit = tc == "NC" || tc == "NCFP";
    OpenVoucher credited;
    if (credit) {
        auto& ring = tc == "NC" ? m_recentFc : m_recentFp;
        // Picks any recent invoice and leaves it in the queue, so one invoice may be credited more
        // than once. Customer and branch then follow the invoice, replacing those drawn above.
        credited = ring[static_cast<std::size_t>(r.below(static_cast<std::int64_t>(ring.size())))];
        customer = credited.party;
        branch = credited.branch;
    }
    Party cust = customerAt(customer);
    // TK is issued only with letter B. A customer who receives A vouchers is replaced by the final
    // consumer.
    if (tc == "TK" && cust.letter != 'B') { cust = customerAt(0); }
    // RM and NP have letters of their own whatever the customer's; the others take the customer's
    // letter.
    const char letter = tc == "RM" ? 'R' : tc == "NP" ? 'X' : cust.letter;

    Voucher v;
    v.tc = tc;
    v.day = day;
    v.branch = branch;
    v.party = cust;
    v.id = branchCode(branch) + nextNumber(numberingType(tc), branch, letter) + letter;
    v.condition = tc == "TK" || tc == "TKFC" ? "1" : catalog::kConditions[r.below(catalog::kConditionCount)].code;
    if (tc == "DBC") {
        // A cheque of the customer that the bank returned: an amount without lines or VAT.
        v.ivaTenths = 0;
        v.comments = "Cheque rechazado N° " + zeroPad(r.between(1000000, 99999999), 8) + " del " +
                     catalog::kBanks[r.below(catalog::kBankCount)].name;
        v.condition = "1";
    } else if (credit) {
        Item bonus;
        bonus.description = "Bonificación comercial s/ " + credited.tc + " " + credited.id.substr(0, 4) + "-" +
                            credited.id.substr(4, 8) + " " + credited.id.substr(12, 1);
        bonus.unit = "UN";
        bonus.quantity = 100;
        // A credit of 5% to 30% of the invoice's net, at least 1.00. It is taken from the net
        // because computeTotals adds the VAT again.
        bonus.price = std::max<std::int64_t>(100, credited.net * r.between(5, 30) / 100);
        bonus.total = bonus.price;
        v.items.push_back(bonus);
    } else {
        fillItems(r, v, false, 1, 4);
    }
    const bool withTasks = (tc == "FC" && r.percent(15)) || i == 0;
    if (withTasks) {
        static const int kMinutes[] = {30, 45, 60, 90, 120, 180};
        // The first sale has exactly three tasks so that each of its prepared durations occurs.
        const int n = i == 0 ? 3 : static_cast<int>(r.between(1, 3));
        for (int t = 0; t < n; ++t) {
            TaskLine line;
            line.task = &catalog::kTasks[r.below(catalog::kTaskCount)];
            // The first sale carries 90, 45 and 0 minutes (1.50, 0.75 and 0.00 hours).
            line.minutes = i == 0 ? (t == 0 ? 90 : t == 1 ? 45 : 0) : r.pick(kMinutes);
            line.rate = 1800000;
            // At 18,000.00 an hour, 45 minutes cost 1800000 * 45 / 60 = 1350000 cents, and the
            // line of 0 minutes costs nothing.
            line.total = line.rate * line.minutes / 60;
            v.tasks.push_back(line);
        }
        v.modelo = "Hormigonera 150 l";
        v.serie = "HG-" + zeroPad(r.between(1, 99999), 5);
        v.matricula = "AB" + zeroPad(r.between(100, 999), 3) + "CD";
        v.workStart = day;
        v.workEnd = day + static_cast<int>(r.between(0, 3));
    }
    if ((tc == "FC" || tc == "TKFC") && r.percent(15)) { v.discountPercent = r.percent(50) ? 5 : 10; }
    if ((r.percent(10) || i == 0) && tc != "DBC") {
        v.observationType = "ENTREGA";
        v.observation = "Entregar en obra de " + std::string(catalog::kStreets[r.below(catalog::kStreetCount)]) + " " +
                        std::to_string(r.between(100, 4999));
    }
    // About one FC in a hundred is annulled. The first sale is exempt because it carries the
    // special cases and is the invoice later credit notes can fall back on.
    v.annulled = tc == "FC" && i > 0 && r.percent(1);
    v.remarks = v.annulled ? "Anulada por error de facturación" : "";
    v.comments = credit ? "Nota de crédito por bonificación acordada" : "";
    if (i == 0 && !v.items.empty()) {
        v.items.front().code = "  " + v.items.front().code + "  ";   // a code stored with blanks around it
    }
    computeTotals(v);
    // A returned cheque has no lines, so computeTotals has just left zeros. The amount has to be
    // set after that call or it would be wiped.
    if (tc == "DBC") { v.gross = v.net = v.total = r.between(5000000, 60000000); }
    writeSalesHead(v);
    writeSalesLines(v);

    // Entry amounts are kept apart from the voucher's, because the first sale adds its second
    // complement to them.
    std::int64_t entryTotal = v.total;
    std::int64_t entryNet = v.net;
    std::int64_t entryIva = v.iva;
    if (i == 0) {
        // A voucher with two complements, each with its own lines.
        Voucher second = v;
        // Same id, another complement: the head and line rows stay distinct, while entry,
        // application queue and voucher count treat both as one voucher.
        second.complemento = 2;
        second.items.clear();
        second.tasks.clear();
        second.observation.clear();
        fillItems(r, second, false, 1, 2);
        // Cleared along with the lines because the copy would otherwise inherit the first
        // complement's discount.
        second.discountPercent = 0;
        computeTotals(second);
        writeSalesHead(second);
        writeSalesLines(second);
        entryTotal += second.total;
        entryNet += second.net;
        entryIva += second.iva;
    }

    // Delivery notes, orders and annulled invoices do not reach the books; they only get a history
    // row.
    const bool hasEntry = tc != "RM" && tc != "NP" && !v.annulled;
    if (hasEntry) {
        Entry e = entryFor(v, "VTAS", user, seconds);
        // A credit note posts the same accounts as an invoice with the sides swapped.
        const char customerSide = credit ? 'H' : 'D';
        const char otherSide = credit ? 'D' : 'H';
        std::int64_t tasks = 0;
        for (const TaskLine& t : v.tasks) { tasks += t.total; }
        // Gives the tasks their share of the discount. Tasks of 2000 in a gross of 10000 with a
        // net of 9500 become 1900; goods take the other 7600 by subtraction, so cut fractions do
        // not unbalance the entry. The test for a positive gross avoids a division by zero.
        const std::int64_t services = v.gross > 0 ? tasks * v.net / v.gross : 0;
        e.lines.push_back({cust.code, customerSide, entryTotal});
        // The returned cheque charges the customer again and takes the money out of the bank, so
        // it belongs to the cash register and not to sales.
        if (tc == "DBC") {
            e.tipoReg = "CAJA";
            e.lines.push_back({kBankAccounts[0], otherSide, entryTotal});
        } else if (entryNet - services > 0) { e.lines.push_back({kVentas, otherSide, entryNet - services}); }
        if (services > 0) { e.lines.push_back({kVentasServicios, otherSide, services}); }
        if (entryIva > 0) { e.lines.push_back({kIvaDf21, otherSide, entryIva}); }
        const int n = writeEntry(e);
        // The history row points to the sales entry; the cash entry of a counter sale further down
        // gets no history row.
        writeAction(tc, v.id, 1, "A", day, seconds, user, &e, n);
        if (tc == "TK" || tc == "TKFC") {
            // Counter sales are paid at once: a second entry of the same voucher in the cash register.
            Entry cash = entryFor(v, "CAJA", user, seconds + 60);
            // Debits the branch's cash and credits the customer for the full amount, which cancels
            // the customer line of the sales entry. That is why TK and TKFC are not queued for a
            // receipt.
            cash.lines.push_back({branch == 1 ? kCajaCentral : kCajaNorte, 'D', entryTotal});
            cash.lines.push_back({cust.code, 'H', entryTotal});
            writeEntry(cash);
        }
    } else {
        writeAction(tc, v.id, 1, "A", day, seconds, user);
    }
    if (i == 0) {
        // Every kind of history row: modified, cancelled, an unknown action and none.
        writeAction(tc, v.id, 1, "M", day, seconds + 600, 0);
        writeAction(tc, v.id, 1, "X", day, seconds + 900, 2);
        writeAction(tc, v.id, 1, nullptr, day, seconds + 1200, 2);
        writeAction(tc, v.id, 1, "B", day + 1, 9 * 3600, 2);
    }
    if (credit) { writeApplication(cust.code, tc, v.id, credited.tc, credited.id, v.total); }

    if (!v.annulled) {
        // Uses the amounts of the entry, so a receipt for the first sale covers both complements.
        const OpenVoucher open{tc, v.id, customer, branch, entryNet, entryTotal};
        // Vouchers to be collected by CB or CBCT. Beyond 400 the oldest leaves the queue and
        // simply stays unpaid.
        if (tc == "FC" || tc == "ND" || tc == "DBC") { pushBounded(m_openSales, open, 400); }
        if (tc == "FP") { pushBounded(m_openFp, open, 100); }
        // The recent queues serve credit notes only. An invoice sits in both kinds, so it can be
        // credited even after it has been collected.
        if (tc == "FC") { pushBounded(m_recentFc, open, 64); }
        if (tc == "FP") { pushBounded(m_recentFp, open, 64); }
    }
}

bool Company::emitReceipt(std::int64_t j, int day)
{
    Rng& r = m_rRec;
    // FP invoices are collected from their own queue with their own receipt type. The queue is
    // tested first, so no draw is spent while it is empty.
    const bool mipyme = !m_openFp.empty() && r.percent(15);
    auto& ring = mipyme ? m_openFp : m_openSales;
    // Tells run() that nothing can be settled yet; no number has been issued and no row written at
    // this point.
    if (ring.empty()) { return false; }
    // Chooses among the twelve oldest open vouchers, so collections follow the age of the debt
    // without being strictly in order.
    const auto at = static_cast<std::size_t>(r.below(std::min<std::int64_t>(static_cast<std::int64_t>(ring.size()), 12)));
    // Copied, not referenced, since the next statement removes it from the queue. Removing it
    // means a voucher is collected at most once.
    const OpenVoucher target = ring[at];
    ring.erase(ring.begin() + static_cast<std::ptrdiff_t>(at));
    const std::string tc = mipyme ? "CBFP" : (r.percent(18) ? "CBCT" : "CB");
    const int user = r.percent(60) ? 1 : 0;
    const int seconds = static_cast<int>(r.between(8 * 3600, 19 * 3600));

    Voucher v;
    v.tc = tc;
    v.day = day;
    v.branch = target.branch;
    v.party = customerAt(target.party);
    v.id = branchCode(v.branch) + nextNumber(numberingType(tc), v.branch, 'X') + "X";
    // One receipt in five pays only 60%. The rest stays open for good, because the voucher has
    // already left the queue.
    const std::int64_t amount = r.percent(20) ? target.total * 60 / 100 : target.total;
    if (v.party.letter == 'A' && r.percent(30)) {
        // Withholdings are 2.5%, 1% and 1% of the amount. If all three apply to 10,000.00, they
        // take 25000, 10000 and 10000 cents and 955000 remain to be received.
        v.retIb = tenthsOfPercent(amount, 25);
        v.retGan = r.percent(50) ? tenthsOfPercent(amount, 10) : 0;
        v.retIva = r.percent(20) ? tenthsOfPercent(amount, 10) : 0;
    }
    v.ivaTenths = 0;
    // Set directly, since a receipt has no lines for computeTotals to add up.
    v.gross = v.net = v.total = amount;
    v.discount2Null = j == 0;   // a receipt whose discounts include a Null
    v.condition = "1";
    v.comments = "Cobranza de " + target.tc + " " + target.id.substr(0, 4) + "-" + target.id.substr(4, 8) + " " +
                 target.id.substr(12, 1);
    writeSalesHead(v);

    Entry e = entryFor(v, "CAJA", user, seconds);
    e.detalle = "COBRANZA " + v.party.name;
    // The customer is credited with the full amount; the media received and the withholdings
    // debited below add up to the same figure.
    e.lines.push_back({v.party.code, 'H', amount});
    const std::int64_t received = amount - v.retIb - v.retGan - v.retIva;
    if (r.percent(20) && received > 1000) {
        // The second medium takes the remainder, so an odd cent is kept: 10001 splits into 5000
        // and 5001.
        const std::int64_t part = received / 2;
        e.lines.push_back(receivedMedium(r, day, v.branch, part));
        e.lines.push_back(receivedMedium(r, day, v.branch, received - part));
    } else {
        e.lines.push_back(receivedMedium(r, day, v.branch, received));
    }
    if (v.retIva > 0) { e.lines.push_back({kRetIvaSufrida, 'D', v.retIva}); }
    if (v.retGan > 0) { e.lines.push_back({kRetGanSufrida, 'D', v.retGan}); }
    if (v.retIb > 0) { e.lines.push_back({kRetIbSufrida, 'D', v.retIb}); }
    const int n = writeEntry(e);
    writeApplication(v.party.code, tc, v.id, target.tc, target.id, amount);
    writeAction(tc, v.id, 1, "A", day, seconds, user, &e, n);
    return true;
}

bool Company::emitPayment(int day)
{
    Rng& r = m_rPay;
    // Same agreement with run() as emitReceipt: false means wait for an invoice, and nothing has
    // changed.
    if (m_openInvoices.empty()) { return false; }
    // Again one of the twelve oldest, removed before the payment is written so that it cannot be
    // paid twice.
    const auto at = static_cast<std::size_t>(r.below(std::min<std::int64_t>(static_cast<std::int64_t>(m_openInvoices.size()), 12)));
    const OpenVoucher target = m_openInvoices[at];
    m_openInvoices.erase(m_openInvoices.begin() + static_cast<std::ptrdiff_t>(at));
    // FPC invoices are paid with PGFP, which numbers from the PG sequence; the others are split
    // 65% to 35% between OPG and PG.
    const std::string tc = target.tc == "FPC" ? "PGFP" : (r.percent(65) ? "OPG" : "PG");
    const int seconds = static_cast<int>(r.between(9 * 3600, 17 * 3600));

    Voucher v;
    v.tc = tc;
    v.day = day;
    v.branch = target.branch;
    v.party = supplierAt(target.party);
    v.id = branchCode(v.branch) + nextNumber(numberingType(tc), v.branch, 'X') + "X";
    const std::int64_t amount = target.total;
    // Payments to A suppliers withhold 2% in 30% of the cases. The invoice still counts as paid in
    // full, as the withheld part is owed to another account.
    if (v.party.letter == 'A' && r.percent(30)) { v.retGan = tenthsOfPercent(amount, 20); }
    v.ivaTenths = 0;
    v.gross = v.net = v.total = amount;
    v.condition = "1";
    v.comments = "Pago de " + target.tc + " " + target.id.substr(0, 4) + "-" + target.id.substr(4, 8) + " " +
                 target.id.substr(12, 1);
    // The detail windows read a payment's head from the sales side as well as the purchase side.
    writePurchaseHead(v);
    writeSalesHead(v);
    // Both head writers have counted this payment, so one is taken back.
    --m_stats.vouchers;   // one voucher, two head rows

    Entry e = entryFor(v, "CAJA", 0, seconds);
    e.detalle = "PAGO A " + v.party.name;
    e.lines.push_back({v.party.code, 'D', amount});
    const std::int64_t paid = amount - v.retGan;
    e.lines.push_back(paidMedium(r, day, paid));
    // What the supplier does not receive is credited to the account of withholdings still to be
    // paid over, which closes the balance with the line of the medium.
    if (v.retGan > 0) { e.lines.push_back({kRetGanADepositar, 'H', v.retGan}); }
    const int n = writeEntry(e);
    writeApplication(v.party.code, tc, v.id, target.tc, target.id, amount);
    writeAction(tc, v.id, 1, "A", day, seconds, 0, &e, n);
    return true;
}

void Company::emitPurchaseExtra(std::int64_t i, int day)
{
    Rng& r = m_rExtra;
    // One of each type at the start. RMC leads because it is the only one that refers to no
    // invoice.
    static const char* const kFirstTypes[] = {"RMC", "NCC", "NCCP"};
    const int roll = static_cast<int>(r.below(100));
    std::string tc = i < 3 ? kFirstTypes[i] : roll < 50 ? "NCC" : roll < 70 ? "NCCP" : "RMC";
    // Credits need a recent FCC; without one the call becomes a delivery note. The call therefore
    // always produces a voucher, and run() need not repeat it.
    if (tc != "RMC" && m_recentFcc.empty()) { tc = "RMC"; }
    OpenVoucher target;
    // Drawn even when a credit replaces it with the supplier of the invoice it refers to.
    int supplier = static_cast<int>(r.skewed(m_suppliers));
    if (tc != "RMC") {
        target = m_recentFcc[static_cast<std::size_t>(r.below(static_cast<std::int64_t>(m_recentFcc.size())))];
        supplier = target.party;
    }
    Voucher v;
    v.tc = tc;
    v.day = day;
    v.branch = 1;
    v.party = supplierAt(supplier);
    const char letter = tc == "RMC" ? 'R' : v.party.letter;
    // The supplier issues these vouchers, so the id takes its point of sale and its own sequence
    // instead of our branch.
    v.id = branchCode(v.party.pos) + nextSupplierNumber(tc, v.party.pos) + letter;
    if (tc == "RMC") {
        fillItems(r, v, true, 1, 3);
        v.ivaTenths = 0;
        v.comments = "Remito de mercadería en consignación";
    } else {
        Item bonus;
        bonus.description = (tc == "NCCP" ? "Diferencia de precio s/ " : "Devolución de mercadería s/ ") + target.tc +
                            " " + target.id.substr(0, 4) + "-" + target.id.substr(4, 8) + " " + target.id.substr(12, 1);
        bonus.unit = "UN";
        bonus.quantity = 100;
        // Between 3% and 20% of the invoice's net and at least 1.00, before VAT.
        bonus.price = std::max<std::int64_t>(100, target.net * r.between(3, 20) / 100);
        bonus.total = bonus.price;
        v.items.push_back(bonus);
        v.ivaTenths = v.party.letter == 'C' ? 0 : 210;
    }
    computeTotals(v);
    writePurchaseHead(v);
    writePurchaseLines(v);
    const int seconds = static_cast<int>(r.between(9 * 3600, 17 * 3600));
    // Goods on consignment are not yet a purchase: no entry and no application follow, only the
    // history row.
    if (tc == "RMC") {
        writeAction(tc, v.id, 1, "A", day, seconds, 0);
        return;
    }
    Entry e = entryFor(v, "CPRA", 0, seconds);
    // Mirror image of the invoice entry: the supplier is debited, purchases and VAT are credited.
    e.lines.push_back({v.party.code, 'D', v.total});
    e.lines.push_back({kCompras, 'H', v.net});
    if (v.iva > 0) { e.lines.push_back({kIvaCf21, 'H', v.iva}); }
    const int n = writeEntry(e);
    writeAction(tc, v.id, 1, "A", day, seconds, 0, &e, n);
    writeApplication(v.party.code, tc, v.id, target.tc, target.id, v.total);
}

void Company::emitStockVoucher(std::int64_t j, int day)
{
    Rng& r = m_rStock;
    static const char* const kFirstTypes[] = {"AJN", "AJP", "VS"};
    const int roll = static_cast<int>(r.below(100));
    // After the first three, 40% are AJP, 40% AJN and 20% VS.
    const std::string tc = j < 3 ? kFirstTypes[j] : roll < 40 ? "AJP" : roll < 80 ? "AJN" : "VS";
    const int branch = r.percent(75) ? 1 : 2;
    const std::string id = branchCode(branch) + nextNumber(tc, branch, 'X') + "X";
    Voucher v;
    fillItems(r, v, false, j < 2 ? 2 : 1, 3);
    // From the third voucher on, 3% are annulled as a whole. The first two are exempt because they
    // show partial annulment.
    const bool wholeAnnulled = j >= 2 && r.percent(3);
    const int user = static_cast<int>(r.below(3));
    int seq = 0;
    for (const Item& it : v.items) {
        ++seq;
        // The first adjustment has its first line annulled, the second a later line only.
        const bool annulled = wholeAnnulled || (j == 0 && seq == 1) || (j == 1 && seq == 2);
        // The deposit has the same number as the branch. Items hold the list price here, so the
        // cost is derived as the same 70% that purchases use.
        writeStockLine(tc, id, seq, day, "", branch, std::to_string(branch), it, it.price * 70 / 100, annulled, "", "", user);
    }
    // There is no head row to count, so the voucher is added here.
    ++m_stats.vouchers;
    writeAction(tc, id, 1, "A", day, static_cast<int>(r.between(8 * 3600, 18 * 3600)), user);
}

// ----------------------------------------------------------------------------------------------
// Master data
// ----------------------------------------------------------------------------------------------

void Company::writeSettings()
{
    struct Setting {
        std::string group;
        std::string key;
        std::string value;
    };
    const int year = m_options.year;
    std::vector<Setting> settings = {
        {"GENERAL", "NOMBRE", kCompanyName},
        {"GENERAL", "PERIODO", std::to_string(year)},
        {"GENERAL", "CANTIDADDECIMALES", "2"},
        {"GENERAL", "CANTIDADDECIMALESVENTAS", "2"},
        {"GENERAL", "CONDIVAEMPRESA", "1"},
        {"GENERAL", "CONDIVA", "1"},
        {"GENERAL", "TOP_DEFAULT", "1000"},
        {"GENERAL", "THEME", "1"},
        {"DATOS", "EMAIL_DE", "avisos@distribuidoraandina.com.ar"},
        {"DATOS", "EMAIL_RESPALDO_USUARIO", "avisos@distribuidoraandina.com.ar"},
        {"DATOS", "EMAIL_RESPALDO_SERVER", "localhost"},
        {"DATOS", "EMAIL_FORMATOADJUNTO", "PDF"},
        {"GENERAL", "CFONDO", "16776960"},
        {"GENERAL", "CLETRA", "0"},
        {"GENERAL", "UTILIZARFECHADIA", "NO"},
        {"GENERAL", "FECHAOPERHASTA", dayMonthYear(m_lastDay)},
        {"GENERAL", "RAZONSOCIALPORUNEG", "NO"},
        {"GENERAL", "USAMULTILESMONEDAS", "NO"},
        {"GENERAL", "MODULOORDENDETRABAJO", "SI"},
        {"CONSULTAS", "MOSTRARSTOCKENCONSULTAS", "SI"},
        {"CONSULTAS", "TITULOCLIENTES", "Clientes"},
        {"CONSULTAS", "TITULOPROVEEDORES", "Proveedores"},
        {"CONSULTAS", "EXIGECLAVECONSULTALIKEARTICULOS", "NO"},
        {"CONSULTAS", "USACONSULTALIKE", "SI"},
        {"CONSULTAS", "TOPCONSART", "1000"},
        {"CONSULTAS", "CONSULTAARTICULOCONIMAGEN", "NO"},
        {"SEGURIDAD", "SS_CONFIDENCIALIDAD", "NO"},
        {"SEGURIDAD", "SS_BLOQUEOACTIVO", "SI"},
        {"SEGURIDAD", "PIDECLAVE_STOCKNEG", "NO"},
        {"SEGURIDAD", "PIDECLAVE_MARKUPBASE", "NO"},
        {"SEGURIDAD", "PIDECLAVE_LIMITECREDITO", "NO"},
        {"VENTAS", "USAFACTURAPROFORMA", "NO"},
        {"VENTAS", "V_MODIFICACPRECIO", "SI"},
        {"VENTAS", "MAXDTO", "10"},
        {"VENTAS", "MAXDTOPROFORMA", "15"},
        {"VENTAS", "VALIDACODIGOBARRA", "NO"},
        {"COMPRAS", "C_MODIFICACPRECIO", "SI"},
        {"STOCK", "USA_STK_STOCK_UDKG", "NO"},
        {"STOCK", "UNIDADDEMEDIDA_M3", "M3"},
        {"STOCK", "UNIDADDEMEDIDA_BL", "BL"},
        {"STOCK", "UNIDADDEMEDIDA_KG", "KG"},
        {"STOCK", "ASIGNACIONAUTOMATICADELOTEING", "NO"},
        {"STOCK", "ASIGNACIONAUTOMATICADELOTEINGOP", "NO"},
        {"STOCK", "MADERERA", "NO"},
        {"STOCK", "MAD_TIRAS", ""},
        {"STOCK", "MAD_P2", ""},
        {"STOCK", "MAD_ML", ""},
        {"STOCK", "MAD_M2", ""},
        {"STOCK", "MAD_HOJAS", ""},
        {"STOCK", "MAD_ML_P2", ""},
        {"STOCK", "MAD_M2_P2", ""},
        {"STOCK", "MAD_ML_M2", ""},
        {"CONTABILIDAD", "USACCOSTO", "NO"},
        {"CONTABILIDAD", "CUENTACTRODIST", ""},
        {"CONTABILIDAD", "DIGITOS_CAPITULO", "1"},
        {"CONTABILIDAD", "DIGITOS_SUBCAPITULO", "1"},
        {"CONTABILIDAD", "DIGITOS_RUBRO", "1"},
        {"CONTABILIDAD", "DIGITOS_SUBRUBRO", "2"},
        {"CONTABILIDAD", "DIGITOS_CUENTA", "2"},
        {"CONTABILIDAD", "DIGITOS_SUBCUENTA", "3"},
        {"CONTABILIDAD", "CUENTAIMPUESTOINTERNO", kImpuestosInternos},
        {"CONTABILIDAD", "CUENTADESCUENTOSRECIBIDOS", kDescuentosObtenidos},
        {"CONTABILIDAD", "CUENTADESCUENTOSOBTENIDOS", kDescuentosObtenidos},
        {"DIFERENCIAS", "CUENTADIFMERCADERIA", kDifMercaderia},
        {"DIFERENCIAS", "CUENTADIFMERCADERIAIVA", kIvaCf21},
        {"NUMERACION", "NUM_CBCT", "CB"},
        {"NUMERACION", "NUM_PGFP", "PG"},
        {"NUMERACION", "NUM_NCPE", ""},
        {"BaseDeDatos", "TIMEOUT", "360"},
    };
    // Default accounts of the lines of the difference entry form, as the form itself stores them:
    // NCPE_2 .. NCPE_12 for a debit-side entry, NCPE_H1 .. NCPE_H12 for a credit-side one.
    auto lineAccount = [](int n) -> std::string { return n == 2 ? kDifMercaderia : n == 12 ? kIvaCf21 : ""; };
    for (int n = 2; n <= 12; ++n) { settings.push_back({"DATOS", "NCPE_" + std::to_string(n), lineAccount(n)}); }
    for (int n = 1; n <= 12; ++n) { settings.push_back({"DATOS", "NCPE_H" + std::to_string(n), lineAccount(n)}); }
    Inserter ins(m_db, "TA_CONFIGURACION", {"GRUPO", "CLAVE", "VALOR", "VALORAUX", "POLITICANEGOCIO"});
    // The auxiliary value is Null throughout and the policy flag 0.
    for (const Setting& s : settings) { ins.text(s.group).text(s.key).text(s.value).null().integer(0).insert(); }
    m_otherRows += ins.rows();
}

void Company::writeUsersAndSession()
{
    {
        // Sending accounts: the demo user mails through the company's own server, Ana through
        // Gmail; the supervisor has none and mails through the fallback account of the settings.
        Inserter ins(m_db, "ta_usuarios",
                     {"NOMBRE", "DESCRIPCION", "GRUPO", "UNEGOCIO", "SUCOT", "LETOT", "VERPROFORMA", "EMAIL_USUARIO",
                      "EMAIL_SERVER", "EMAIL_PASSWORD", "EMAIL_SERVEROTRO", "EMAIL_DE"});
        ins.text("demo").text("Usuario de demostración").text("CONTABLE").text(businessUnit(1)).text("0001").text("A");
        ins.integer(0).text("demo@distribuidoraandina.com.ar");
        ins.text("Otro").null().text("localhost").text("demo@distribuidoraandina.com.ar").insert();
        ins.text("ana").text("Ana Gómez - Ventas").text("VENTAS").text(businessUnit(2)).text("0002").text("B");
        ins.integer(1).text("ana.gomez@distribuidoraandina.com.ar");
        ins.text("Gmail").text("clave-de-demostracion").null().text("ana.gomez@distribuidoraandina.com.ar").insert();
        ins.text("supervisor").text("Supervisor general").text("GERENCIA").text(businessUnit(1)).null().null();
        ins.integer(1).text("gerencia@distribuidoraandina.com.ar").null().null().null().null().insert();
        m_otherRows += ins.rows();
    }
    {
        Inserter menu(m_db, "TA_MENU", {"CLAVE", "PROCESO", "NOMBRE"});
        menu.text("0310").text("lupario").text("Control de Diferencias de Proveedores").insert();
        menu.text("0320").text("tarvelo").text("Ficha de Artículos").insert();
        menu.text("0100").text("tq812vb").text("Menu Principal").insert();
        Inserter tasks(m_db, "TA_TAREAS", {"USUARIO", "TAREA"});
        // Grants refer to the menu by its key, so a key changed above must change here too.
        for (const char* user : {"demo", "supervisor"}) {
            for (const char* task : {"0100", "0310", "0320"}) { tasks.text(user).text(task).insert(); }
        }
        // Ana gets the main menu and the article sheet but not the supplier differences, which
        // gives the data a user without that permission.
        tasks.text("ana").text("0100").insert();
        tasks.text("ana").text("0320").insert();
        m_otherRows += menu.rows() + tasks.rows();
    }
    {
        Inserter cajas(m_db, "V_TA_Cajas", {"IDCAJAS", "DESCRIPCION"});
        cajas.text("1").text("Caja Central").insert();
        cajas.text("2").text("Caja Sucursal Norte").insert();
        Inserter access(m_db, "Control_Acceso",
                        {"MAQUINA", "USUARIO", "FORMULARIO", "TAREA", "INGRESO", "NOMBREUSUARIO", "EGRESO"});
        // Forty days before the end of the year, 21 November; the supervisor's session is on the
        // following day.
        const int day = m_lastDay - 40;
        access.text("PC-ADM01").text("DEMO").text("LUPARIO").text("CONTROL DE DIFERENCIAS DE PROVEEDORES");
        access.text(isoDateTime(day, 9 * 3600 + 5 * 60)).text("demo").text(isoDateTime(day, 12 * 3600 + 30 * 60)).insert();
        access.text("PC-GERENCIA").text("SUPERVISOR").text("LUPARIO").text("CONTROL DE DIFERENCIAS DE PROVEEDORES");
        access.text(isoDateTime(day + 1, 15 * 3600)).text("supervisor").text(isoDateTime(day + 1, 16 * 3600 + 10 * 60)).insert();
        Inserter forms(m_db, "TA_CONFIG_FORM", {"FORMULARIO", "CONFIGURACION"});
        forms.text("@frmAnalisisComprobantes@General").null().insert();
        forms.text("@frmAnalisisComprobantes@Ventas del mes").null().insert();
        m_otherRows += cajas.rows() + access.rows() + forms.rows();
    }
}

void Company::writePeriodsAndTypes()
{
    Inserter periods(m_db, "MV_EJERCICIOS", {"PERIODO", "DESCRIPCION", "[FECHA DESDE]", "[FECHA HASTA]"});
    // Three fiscal years: the two the timeline fills and the next, which stays empty of entries.
    for (int year = m_options.year - 1; year <= m_options.year + 1; ++year) {
        periods.integer(year).text("Ejercicio " + std::to_string(year));
        periods.text(isoDateTime(daysFromCivil(year, 1, 1))).text(isoDateTime(daysFromCivil(year, 12, 31))).insert();
    }
    Inserter types(m_db, "TA_COMPROBANTES", {"CODIGO", "DESCRIPCION"});
    for (int i = 0; i < catalog::kVoucherTypeCount; ++i) {
        types.text(catalog::kVoucherTypes[i].code).text(catalog::kVoucherTypes[i].name).insert();
    }
    // VTAS, CPRA and CAJA are the registers the emitters post to; DIAR is offered but receives no
    // entry here.
    Inserter registers(m_db, "MA_SUBDIARIOS", {"CODIGO", "DESCRIPCION"});
    registers.text("VTAS").text("Subdiario de Ventas").insert();
    registers.text("CPRA").text("Subdiario de Compras").insert();
    registers.text("CAJA").text("Subdiario de Caja y Bancos").insert();
    registers.text("DIAR").text("Libro Diario").insert();
    Inserter byType(m_db, "MA_SUBDIARIOSCOMPROBANTES", {"TC", "SUBDIARIO"});
    // These lists have to agree with the register each emitter passes to entryFor. DBC is issued
    // by emitSale but belongs to CAJA, as its entry does. Types without an entry, such as RM, NP
    // and RMC, are left out.
    for (const char* tc : {"FC", "NC", "ND", "FP", "NCFP", "TK", "TKFC"}) { byType.text(tc).text("VTAS").insert(); }
    for (const char* tc : {"FCC", "FPC", "NCC", "NDC", "NCCP", "NCPE"}) { byType.text(tc).text("CPRA").insert(); }
    for (const char* tc : {"DBC", "CB", "CBCT", "CBFP", "PG", "OPG", "PGFP"}) { byType.text(tc).text("CAJA").insert(); }
    m_otherRows += periods.rows() + types.rows() + registers.rows() + byType.rows();
}

void Company::writeAccountPlan()
{
    Inserter ins(m_db, "MA_CUENTAS", {"CODIGO", "DESCRIPCION", "TITULO", "CODIGOOPCIONAL", "MEDIODEPAGO", "TIPOVISTA"});
    for (int i = 0; i < catalog::kAccountCount; ++i) {
        const catalog::Account& a = catalog::kAccounts[i];
        // A code shorter than ten digits is a heading; accounts that take postings have the full
        // ten.
        ins.text(a.code).text(a.description).integer(std::string(a.code).size() < 10 ? 1 : 0);
        ins.textOrNull(a.optionalCode).textOrNull(a.paymentMedium).textOrNull(a.viewType).insert();
    }
    // Headings of the further customer and supplier groups (999 sub-accounts each).
    for (int g = 1; g <= (m_customers - 1) / 999; ++g) {
        ins.text("11201" + zeroPad(g, 2)).text("DEUDORES POR VENTAS - GRUPO " + std::to_string(g + 1)).integer(1);
        ins.null().null().null().insert();
    }
    for (int g = 1; g <= (m_suppliers - 1) / 999; ++g) {
        ins.text("21101" + zeroPad(g, 2)).text("PROVEEDORES - GRUPO " + std::to_string(g + 1)).integer(1);
        ins.null().null().null().insert();
    }
    m_otherRows += ins.rows();
    // An account may be listed for more than one user group, as the last one is.
    Inserter locks(m_db, "MA_CUENTAS_USUARIOS", {"CUENTA", "GRUPOUSER"});
    locks.text("3110100001").text("GERENCIA").insert();
    locks.text("3110100002").text("GERENCIA").insert();
    locks.text("5120100003").text("GERENCIA").insert();
    locks.text("5120100003").text("CONTABLE").insert();
    m_otherRows += locks.rows();
}

void Company::writeParties()
{
    // Party accounts go into the same table as the chart of accounts; the codes have ten digits
    // and are not headings.
    Inserter account(m_db, "MA_CUENTAS", {"CODIGO", "DESCRIPCION", "TITULO", "CODIGOOPCIONAL", "MEDIODEPAGO", "TIPOVISTA"});
    Inserter extra(m_db, "MA_CUENTASADIC", {"CODIGO", "CONTACTO", "MAIL"});
    Inserter suppliers(m_db, "VT_PROVEEDORES", {"CODIGO", "RAZON_SOCIAL", "NUMERO_DOCUMENTO", "CONDIVA", "DADA_DE_BAJA"});
    Inserter customers(m_db, "VT_CLIENTES",
                       {"CODIGO", "RAZON_SOCIAL", "CONTACTO", "NUMERO_DOCUMENTO", "CONDIVA", "IDVENDEDOR", "DADA_DE_BAJA", "FAX"});
    for (int i = 0; i < m_suppliers; ++i) {
        const Party p = supplierAt(i);
        account.text(p.code).text(p.name).integer(0).null().null().null().insert();
        extra.text(p.code).text(p.contact).text(p.mail).insert();
        // The last suppliers of the list stopped working with the company.
        suppliers.text(p.code).text(p.name).text(p.cuit).text(p.condIva).integer(i >= m_suppliers - 2 ? 1 : 0).insert();
    }
    for (int i = 0; i < m_customers; ++i) {
        const Party p = customerAt(i);
        account.text(p.code).text(p.name).integer(0).null().null().null().insert();
        // Only the final consumer lacks a mail, and with it a contact row.
        if (!p.mail.empty()) { extra.text(p.code).text(p.contact).text(p.mail).insert(); }
        customers.text(p.code).text(p.name).textOrNull(p.contact).textOrNull(p.cuit).text(p.condIva).text(p.seller);
        // Flags the last three customers of the list as no longer active.
        customers.integer(i >= m_customers - 3 ? 1 : 0).textOrNull(p.phone).insert();
    }
    m_otherRows += account.rows() + extra.rows() + suppliers.rows() + customers.rows();
}

void Company::writeCatalogues()
{
    // Writes a table of two columns from an array of codes and names, and adds its rows to the
    // total itself, so the calls below need no counting.
    auto codeNames = [this](const char* table, const char* codeColumn, const char* nameColumn, const CodeName* items,
                            int count) {
        Inserter ins(m_db, table, {codeColumn, nameColumn});
        for (int i = 0; i < count; ++i) { ins.text(items[i].code).text(items[i].name).insert(); }
        m_otherRows += ins.rows();
    };
    codeNames("V_TA_BANCOS", "IDBANCO", "DESCRIPCION", catalog::kBanks, catalog::kBankCount);
    codeNames("v_ta_vendedores", "IDVENDEDOR", "NOMBRE", catalog::kSellers, catalog::kSellerCount);
    codeNames("v_ta_cpra_vta", "IDCOND_CPRA_VTA", "DESCRIPCION", catalog::kConditions, catalog::kConditionCount);
    codeNames("V_TA_Tareas", "IDTAREA", "DESCRIPCION", catalog::kTasks, catalog::kTaskCount);
    // The codes must equal what businessUnit returns, leading blanks included, or the vouchers'
    // units would find no name.
    static const CodeName kUnits[] = {{"   1", "Casa Central"}, {"   2", "Sucursal Norte"}};
    codeNames("V_TA_UnidadNegocio", "CODIGO", "DESCRIPCION", kUnits, 2);
    // Receptions use deposit 1 and stock vouchers the number of their branch; the third only
    // appears in this list.
    static const CodeName kDeposits[] = {{"1", "Depósito Central"}, {"2", "Depósito Sucursal Norte"}, {"3", "Mercadería en tránsito"}};
    codeNames("V_TA_DEPOSITO", "IDDEPOSITO", "DESCRIPCION", kDeposits, 3);
    static const CodeName kTechnicians[] = {{"1", "Ramón Quiroga"}, {"2", "Sergio Luna"}};
    codeNames("V_TA_Tecnicos", "IDTECNICO", "NOMBRE", kTechnicians, 2);
    static const CodeName kMaintenance[] = {{"M01", "Mantenimiento de hormigoneras"}, {"M02", "Service de herramientas eléctricas"}};
    codeNames("V_MA_MANTENIMIENTOS", "CODIGO", "DESCRIPCION", kMaintenance, 2);
    {
        // Mail events per voucher type: invoices and receipts shown before they go, payment orders
        // sent at once, the claim for a credit note no longer in use.
        struct MailEvent {
            const char *event, *description, *codes, *subject, *text;
            int off, direct;
        };
        static const MailEvent kMailEvents[] = {
            {"FACTURA", "Envío de factura al cliente", "FC;NC;ND", "Factura", "Adjuntamos el comprobante. Muchas gracias.", 0, 0},
            {"RECIBO", "Envío de recibo de cobranza", "CB", "Recibo de cobranza", "Adjuntamos el recibo de su pago.", 0, 0},
            {"ORDENPAGO", "Aviso de orden de pago al proveedor", "OPG", "Orden de pago", "Le informamos el pago adjunto.", 0, 1},
            {"DIFERENCIAS", "Reclamo de nota de crédito al proveedor", "NCP", "Reclamo de nota de crédito",
             "Solicitamos la nota de crédito por las diferencias.", 1, 0},
        };
        Inserter ins(m_db, "V_MA_EMAIL",
                     {"EVENTO", "DESCRIPCION", "CODIGOACTIVADOR", "BAJA", "SINCONFIRMACION", "DE", "PARA", "ASUNTO", "MENSAJE"});
        for (const MailEvent& e : kMailEvents) {
            ins.text(e.event).text(e.description).text(e.codes).integer(e.off).integer(e.direct);
            ins.text("avisos@distribuidoraandina.com.ar").text("administracion@distribuidoraandina.com.ar");
            ins.text(e.subject).text(e.text).insert();
        }
        m_otherRows += ins.rows();
    }
    {
        Inserter ins(m_db, "TA_CLASIFICACIONES", {"CODIGO", "DESCRIPCION", "COLOR"});
        ins.text("1").text("Cliente preferencial").integer(65280).insert();
        ins.text("2").text("Cliente moroso").integer(255).insert();
        ins.text("3").text("Cliente nuevo").integer(16711680).insert();
        m_otherRows += ins.rows();
    }

    Inserter articles(m_db, "V_MA_ARTICULOS", {"IDARTICULO", "DESCRIPCION", "IDUNIDAD", "PRECIO", "SUSPENDIDO", "RUTAIMAGEN"});
    Inserter stock(m_db, "STK_MA_ARTICULOS",
                   {"IDARTICULO", "DESCRIPCION", "IDUNIDAD", "PRECIO", "SUSPENDIDO", "RUTAIMAGEN", "DEPOSITO", "STOCK", "PUNTOPEDIDO"});
    Inserter prices(m_db, "V_MA_Precios", {"IDARTICULO", "IDLISTA", "PRECIO"});
    // A generator of its own, so the stock levels neither depend on the timeline's draws nor shift
    // them.
    Rng r(m_options.seed, 7);
    for (int i = 0; i < catalog::kArticleCount; ++i) {
        const Article& a = catalog::kArticles[i];
        // The last article is marked as suspended, so the data holds one such case.
        const bool suspended = i == catalog::kArticleCount - 1;
        articles.text(a.code).text(a.description).text(a.unit).money(a.priceCents).integer(suspended ? 1 : 0).null().insert();
        // A row for each deposit, repeating the article's data, with 0 to 500 units in stock and a
        // reorder point of 20.
        for (const char* deposit : {"1", "2"}) {
            stock.text(a.code).text(a.description).text(a.unit).money(a.priceCents).integer(suspended ? 1 : 0).null();
            stock.text(deposit).decimal(static_cast<double>(r.between(0, 500))).decimal(20).insert();
        }
        prices.text(a.code).text("1").money(a.priceCents).insert();
        // Price list 2 is 10% below list 1, cut to the cent.
        prices.text(a.code).text("2").money(a.priceCents * 90 / 100).insert();
    }
    m_otherRows += articles.rows() + stock.rows() + prices.rows();

    // Contacts of the first customers, with the mail they receive (payments and collections for
    // every other one, work orders for the first).
    Inserter contacts(m_db, "MA_CONTACTOS", {"IDCONTACTO", "NOMBRE_Y_APELLIDO", "DOMICILIO", "LOCALIDAD", "TELEFONO",
                                             "CUENTAREL", "EMAIL", "MAILPGCB", "MAILOT", "MAILOC"});
    // Walks the catalogues by fixed steps, so they must hold at least 22 first names, 15 last
    // names, 8 streets and 8 cities.
    for (int i = 0; i < 8; ++i) {
        const catalog::City& city = catalog::kCities[i];
        const std::string first = catalog::kFirstNames[i * 3];
        const std::string last = catalog::kLastNames[i * 2];
        contacts.text(std::to_string(i + 1)).text(first + " " + last);
        contacts.text(std::string(catalog::kStreets[i]) + " " + std::to_string(300 + 111 * i)).text(city.name);
        contacts.text(std::string(city.areaCode) + " 45" + std::to_string(i) + "-" + zeroPad(1200 + 37 * i, 4));
        // Two contacts per customer: contacts 1 and 2 belong to customer 1, contacts 7 and 8 to
        // customer 4.
        contacts.text(customerAt(1 + i / 2).code).text(slug(first) + "." + slug(last) + "@contactos.com.ar");
        contacts.integer(i % 2 == 0 ? 1 : 0).integer(i == 0 ? 1 : 0).integer(0).insert();
    }
    // Recipients keep the suite's fixed-width fill (4, 16 and 6 characters).
    Inserter recipients(m_db, "MA_DESTINATARIOS", {"CLIENTE", "CODIGO", "SUCURSAL", "NOMBRE", "DOMICILIO"});
    for (int i = 0; i < 5; ++i) {
        // Multiples of three are the companies of customerAt, which suits a building site as
        // recipient.
        const Party c = customerAt(3 * (i + 1));
        std::string client = std::to_string(i + 1);
        std::string code = "OBRA" + std::to_string(i + 1);
        std::string branch = "1";
        // Fills with blanks on the right up to the column width; resize would also cut a longer
        // value, which these short ones do not reach.
        client.resize(4, ' ');
        code.resize(16, ' ');
        branch.resize(6, ' ');
        recipients.text(client).text(code).text(branch).text(c.name + " - Obra " + std::to_string(i + 1)).text(c.address).insert();
    }
    Inserter streets(m_db, "VT_MAPINFO_CALLES", {"STREET"});
    for (int i = 0; i < catalog::kStreetCount; ++i) { streets.text(catalog::kStreets[i]).insert(); }
    Inserter places(m_db, "MAPINFO_LOCALIDADES", {"LOCALIDAD", "PARTIDO", "COD_POSTAL"});
    for (int i = 0; i < catalog::kCityCount; ++i) {
        places.text(catalog::kCities[i].name).text(catalog::kCities[i].district).text(catalog::kCities[i].postcode).insert();
    }
    Inserter lots(m_db, "V_MV_TROPA", {"IDTROPA", "FECHADTE", "DTE", "PATENTE", "CHOFER", "NROGUIA", "CUITVENDEDOR"});
    lots.text("T0001").text(isoDateTime(m_lastDay - 60)).text("DTE-4410021").text("AB123CD").text("Juan Benítez");
    lots.text("G-88120").text("20-23456789-4").insert();
    lots.text("T0002").text(isoDateTime(m_lastDay - 30)).text("DTE-4410977").text("AC456EF").text("Mario Rojas");
    lots.text("G-88544").text("20-30111222-7").insert();
    Inserter lotStock(m_db, "V_MV_TROPA_STOCK",
                      {"ID", "IDTROPA", "CATEGORIA", "SECUENCIA", "LADO", "KG", "COMPRADOR", "FECHA", "IDPLANILLA"});
    // Two rows for each lot, numbered 1 and 2 within it, with one category and side each.
    for (int i = 0; i < 4; ++i) {
        lotStock.integer(i + 1).text(i < 2 ? "T0001" : "T0002").text(i % 2 ? "Vaquillona" : "Novillo").integer(i % 2 + 1);
        lotStock.text(i % 2 ? "D" : "I").decimal(118.5 + 7 * i).text("Frigorífico del Centro S.A.");
        // Five days after the date of the lot: day -55 for the first, whose date is -60, and -25
        // for the second at -30.
        lotStock.text(isoDateTime(m_lastDay - 55 + 30 * (i / 2))).text("P" + zeroPad(i / 2 + 1, 4)).insert();
    }
    m_otherRows += contacts.rows() + recipients.rows() + streets.rows() + places.rows() + lots.rows() + lotStock.rows();
}

void Company::writeRules()
{
    Inserter reasons(m_db, "V_TA_MOTIVOCPRA", {"IDMOTIVOCPRA", "DESCRIPCION", "HABILITADOPARA"});
    reasons.text("1").text("Diferencia de precio").text("NCPE").insert();
    reasons.text("2").text("Diferencia de cantidad").text("NCPE").insert();
    reasons.text("3").text("Mercadería dañada").text("NC").insert();   // "NC" occurs within "NCPE"
    reasons.text("4").text("Bonificación no aplicada").text("NCPE").insert();
    reasons.text("5").text("Devolución de mercadería").text("FCC").insert();
    // Reasons 6 and 7 differ only in this: one has an empty list of uses, the other Null. Neither
    // is among the reasons the differences draw.
    reasons.text("6").text("Compra de insumos de oficina").text("").insert();
    reasons.text("7").text("Gastos de importación").null().insert();
    reasons.text("12").text("Acuerdo comercial con el proveedor").text("NCPE").insert();

    Inserter inputs(m_db, "V_TA_INPUT_COMPRAS",
                    {"IDMOTIVOCPRA", "CONDIVA", "CFI_IVARI", "CFI_IVARNI", "C_CFI_PERCIVA", "C_CFI_PERCIB", "C_CFI_PERCGAN",
                     "C_CFI_IMPINT", "C_CFI_IMPITC", "C_CFI_DESCUENTO"});
    // Six rows: three of the reasons for each of the two tax conditions that supplierAt assigns.
    for (const char* reason : {"1", "2", "4"}) {
        for (const char* cond : {"1", "6"}) {
            inputs.text(reason).text(cond).text(kIvaCf21).text(kIvaCf105).text("1150100004").text("1150100005");
            inputs.text("1150100006").text(kImpuestosInternos).null().text(kDescuentosObtenidos).insert();
        }
    }
    Inserter vat(m_db, "TA_CUENTASIVA",
                 {"CFI_IVARI", "CFI_IVARI1", "CFI_IVARI2", "CFI_IVARI3", "C_CFI_PERCIVA", "C_CFI_PERCIB", "C_CFI_PERCGAN",
                  "C_CFI_IMPINT", "C_CFI_DESCUENTO", "CB_RETIVA", "CB_RETGAN", "CB_RETIB", "CB_DESCUENTO", "PG_RETIVA",
                  "PG_RETGAN", "PG_RETIB", "PG_DESCUENTO", "CFI_RETPERC", "CFI_RETIGAN", "CFI_RETIBTOS"});
    // A single row of 20 values spread over four chains; they have to stay in the order of the
    // column list above.
    vat.text(kIvaCf21).text(kIvaCf105).text("1150100003").null().text("1150100004").text("1150100005").text("1150100006");
    vat.text(kImpuestosInternos).text(kDescuentosObtenidos).text(kRetIvaSufrida).text(kRetGanSufrida).text(kRetIbSufrida);
    vat.text("5120100001").text("2130200001").text(kRetGanADepositar).text("2130200003").text(kDescuentosObtenidos);
    vat.text(kRetIvaSufrida).text(kRetGanSufrida).text(kRetIbSufrida).insert();
    m_otherRows += reasons.rows() + inputs.rows() + vat.rows();
}

void Company::writeTrips()
{
    Inserter trips(m_db, "MV_VIAJES", {"TC", "IDCOMPROBANTE", "FECHA", "DESCRIPCION"});
    static const char* const kTrips[] = {"Reparto zona centro", "Reparto zona norte", "Entrega en obra Villa María"};
    for (int i = 0; i < 3; ++i) {
        // Takes its numbers from the common counters, which is how the VJ booklet gets its last
        // number. The trips must therefore be written before the booklets.
        trips.text("VJ").text("0001" + nextNumber("VJ", 1, 'X') + "X").text(isoDateTime(m_lastDay - 90 + 30 * i));
        trips.text(kTrips[i]).insert();
    }
    m_otherRows += trips.rows();
}

void Company::writeBooklets()
{
    std::vector<std::string> columns = {"CODIGO", "TALONARIO", "DESCRIPCION", "EXTERNO", "UNEGOCIO", "LETRAS", "MODIFICANUMERACION"};
    // This order fixes the columns as well as the values below. Seven letters with five columns
    // each follow the seven general ones, 42 in total. A letter missing from the list would be
    // left out of its booklet without notice.
    static const char kLetters[] = {'A', 'B', 'C', 'E', 'R', 'X', 'M'};
    for (const char l : kLetters) {
        const std::string p(1, l);
        for (const char* suffix : {"_SUC_DEFAULT", "_NRO_DESDE", "_NRO_HASTA", "_ULTIMO_NRO"}) { columns.push_back(p + suffix); }
        columns.push_back("VENCE" + p);
    }
    Inserter ins(m_db, "V_TA_CPTE", columns);
    struct Range {
        int branch = 0;
        std::int64_t first = 0, last = 0, used = 0;
    };
    // One booklet row: the letters it serves, each with its branch and range.
    auto booklet = [&](const std::string& tc, int number, const std::string& unit, bool external, bool mayChange,
                       const std::map<char, Range>& ranges) {
        std::string letters;
        for (const char l : kLetters) {
            // Built in the order of kLetters, so the text lists the letters as the columns do.
            if (ranges.count(l)) { letters += l; }
        }
        ins.text(tc).integer(number).text(typeDescription(tc)).text(external ? "SI" : "NO").textOrNull(unit);
        ins.text(letters).text(mayChange ? "SI" : "NO");
        for (const char l : kLetters) {
            const auto it = ranges.find(l);
            if (it == ranges.end()) {
                // Five Nulls, one for each column of the letter, keep the later letters aligned.
                ins.null().null().null().null().null();
            } else {
                ins.integer(it->second.branch).integer(it->second.first).integer(it->second.last).integer(it->second.used);
                ins.null();
            }
        }
        ins.insert();
    };
    // Own numbering: one booklet per type and branch, with the numbers issued.
    std::map<std::string, std::map<int, std::map<char, std::int64_t>>> used;   // type -> branch -> letter -> last
    // Undoes the key of nextNumber: "FC|1|A" has its bars at 2 and 4, which gives type FC, branch
    // 1 and letter A. Being sorted maps, the result comes out by type, branch and letter.
    for (const auto& [key, last] : m_numbers) {
        const auto a = key.find('|');
        const auto b = key.rfind('|');
        used[key.substr(0, a)][std::stoi(key.substr(a + 1, b - a - 1))][key[b + 1]] = last;
    }
    for (const auto& [tc, branches] : used) {
        // Booklet numbers count on across the branches of one type and start again with the next
        // type.
        int number = 0;
        for (const auto& [branch, letters] : branches) {
            // The trips' booklet is tied to no business unit.
            const std::string unit = tc == "VJ" ? std::string() : businessUnit(branch);
            const bool ncpe = tc == "NCPE";
            std::map<char, Range> ranges;
            // Splits only once more than 100 numbers are used. With 850 issued, the first booklet
            // covers 1 to 100 and is full, and the second runs from 101 with 850 as its last
            // number. At 100 or fewer there is one ordinary booklet.
            if (ncpe && branch == 1 && letters.count('X') && letters.at('X') > 100) {
                // The first NCPE booklet of the main branch is used up; the second one goes on.
                ranges['X'] = Range{branch, 1, 100, 100};
                booklet(tc, ++number, unit, false, true, ranges);
                ranges['X'] = Range{branch, 101, 99999999, letters.at('X')};
                booklet(tc, ++number, unit, false, true, ranges);
                continue;
            }
            // The last number used is the counter itself, so the next voucher a user enters
            // continues the sequence.
            for (const auto& [letter, last] : letters) { ranges[letter] = Range{branch, 1, 99999999, last}; }
            booklet(tc, ++number, unit, false, ncpe, ranges);
        }
    }
    // Supplier vouchers carry the supplier's numbers: external booklets, for every business unit.
    for (const char* tc : {"FCC", "FPC", "NCC", "NDC", "NCCP", "RMC"}) {
        std::map<char, Range> ranges;
        // RMC needs only the letter R; the others serve A, B and C. The used number stays 0
        // because the supplier assigns the numbers.
        for (const char l : std::string(std::string(tc) == "RMC" ? "R" : "ABC")) { ranges[l] = Range{1, 1, 99999999, 0}; }
        booklet(tc, 1, "", true, true, ranges);
    }
    m_otherRows += ins.rows();

    // A number of the next difference held by an entry in progress.
    Inserter control(m_db, "V_MV_CTROL_CPTE", {"TC", "SUCURSAL", "NUMERO", "LETRA", "USUARIO", "FECHAHORA"});
    // Looks the counter up with find, so a missing key is not created. After 850 differences the
    // number held is 00000851; with none it would be 00000001.
    const auto it = m_numbers.find("NCPE|1|X");
    const std::int64_t next = (it == m_numbers.end() ? 0 : it->second) + 1;
    control.text("NCPE").text("0001").text(zeroPad(next, 8)).text("X").text("demo").text(isoDateTime(m_lastDay, 18 * 3600)).insert();
    m_otherRows += control.rows();
}

GenerationStats Company::run()
{
    writeSettings();
    writeUsersAndSession();
    writePeriodsAndTypes();
    writeAccountPlan();
    writeParties();
    writeCatalogues();
    writeRules();

    // Progress of one kind of voucher: how many in total, the day of the period it starts on, and
    // how many are done.
    struct Plan {
        std::int64_t total;
        int firstDay;
        std::int64_t done = 0;
    };
    const int scale = m_options.scale;
    // The offsets let causes come before effects: sales start at once, receipts on day 10,
    // differences on day 20, payments on day 30 and supplier credits on day 40.
    Plan differences{m_differenceTotal, 20};
    Plan sales{250LL * scale, 0};
    Plan extras{20LL * scale, 40};
    Plan stock{10LL * scale, 5};
    Plan receipts{100LL * scale, 10};
    Plan payments{80LL * scale, 30};
    const int days = m_lastDay - m_firstDay + 1;
    auto due = [days](const Plan& p, int d) -> std::int64_t {
        // Cumulative target that grows evenly from the first day and reaches the total on the last
        // one. For 1000 vouchers from day 20 of 730: 1000 * 1 / 710 = 1 on day 20, 15 on day 30
        // and 1000 on day 729. Comparing with done carries the fractions over, so none are lost.
        return d < p.firstDay ? 0 : p.total * (d - p.firstDay + 1) / (days - p.firstDay);
    };
    for (int d = 0; d < days; ++d) {
        const int day = m_firstDay + d;
        // Purchases and sales precede receipts and payments within the day, so a voucher can be
        // settled on the day it is issued.
        for (; differences.done < due(differences, d); ++differences.done) { emitDifference(differences.done, day); }
        for (; sales.done < due(sales, d); ++sales.done) { emitSale(sales.done, day); }
        for (; extras.done < due(extras, d); ++extras.done) { emitPurchaseExtra(extras.done, day); }
        for (; stock.done < due(stock, d); ++stock.done) { emitStockVoucher(stock.done, day); }
        // Receipts and payments wait for something to settle; they catch up on later days.
        for (; receipts.done < due(receipts, d); ++receipts.done) {
            // Leaving the loop keeps done unchanged, so the shortfall is still due on the next
            // day. What cannot be settled by the last day is not written.
            if (!emitReceipt(receipts.done, day)) { break; }
        }
        for (; payments.done < due(payments, d); ++payments.done) {
            if (!emitPayment(day)) { break; }
        }
    }
    writeTrips();
    // Needs the final state of the counters, so it has to follow the whole timeline and the trips.
    writeBooklets();

    m_stats.rows = m_otherRows;
    // Adds the rows of the member inserters to those of the master data. A new member inserter
    // must be listed here or its rows go uncounted.
    for (const Inserter* i : {&m_asiento, &m_aplicacion, &m_vHead, &m_vInsumo, &m_vTarea, &m_vObserv, &m_cHead, &m_cInsumo,
                              &m_cTarea, &m_cObserv, &m_accion, &m_stock}) {
        m_stats.rows += i->rows();
    }
    return m_stats;
}

} // namespace

// The only entry point. The Company lives for this one call, so numbering and queues start empty
// each time; a DbError thrown by an unbalanced entry passes through to the caller.
GenerationStats writeDemoCompany(Database& db, const Options& options)
{
    Company company(db, options);
    return company.run();
}

} // namespace demogen
