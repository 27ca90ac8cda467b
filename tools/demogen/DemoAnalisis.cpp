/*
 * Fills the database with a repeatable set of vouchers. run() writes the lookup rows, reads a few
 * customers, then makes one voucher for each type and state and links some of them to each other.
 * make() derives number, day, customer and amounts from counters; write() turns the result into a
 * head row, one or two state rows and, for four types, two item rows. The count of head rows is
 * the running index behind the varied values, so each voucher is written before the next is made.
 * Two updates of stored rows close the run.
 */
#include "DemoAnalisis.h"

#include "Calendar.h"
#include "SqliteDatabase.h"

#include <sqlite3.h>

#include <array>
#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace demogen {

namespace {

constexpr const char* kBranch = "0007";

// The voucher types the analysis window offers.
constexpr std::array<const char*, 16> kTypes = {"OT", "OC", "PR", "FC", "OPG", "RM", "PG", "CB",
                                                "CBCT", "NC", "CBFP", "NP", "FP", "NCFP", "ND", "PGFP"};

// The states a voucher can be in, and the state options that find it.
enum class Profile { Pending, Finished, Approved, Rejected, Annulled };
// The order fixes the voucher numbers: within each type, 1 is pending, 2 finished, 3 approved, 4
// rejected and 5 annulled. run() names vouchers by those numbers, so a reordering here changes
// which ones get linked.
constexpr std::array<Profile, 5> kProfiles = {Profile::Pending, Profile::Finished, Profile::Approved, Profile::Rejected,
                                              Profile::Annulled};

struct Party {
    std::string code;
    std::string name;
};

struct Voucher {
    std::string tc;
    std::string id;
    // A count of days, so adding 10 crosses month ends without special handling.
    int day = 0;
    Party customer;
    Profile profile = Profile::Pending;
    std::int64_t items = 0;      // hundredths
    std::int64_t services = 0;
    std::int64_t others = 0;
    std::string origTc, origId;
    // -1 means no origin; write() then stores Null as the origin date.
    int origDay = -1;
    std::string billsOrder;      // ADICIONALDMD
    std::string workOrder;       // NROORDENDETRABAJO of a budget
    std::string costBudget;      // PRCOSTO of a work order
    std::string state;           // current state code
};

class AnalysisDemo {
public:
    // The column lists set the order in which write(), item() and run() must supply values,
    // because those calls pass values without naming a column.
    AnalysisDemo(Database& db, const Options& options)
        : m_db(db),
          m_year(options.year),
          m_head(db, "V_MV_Cpte",
                 {"TC", "IDCOMPROBANTE", "IDCOMPLEMENTO", "FECHA", "CUENTA", "NOMBRE", "UNEGOCIO", "ANULADA", "IDVENDEDOR",
                  "MONEDA", "COTIZACION", "IMPORTE", "IMPORTE_S_IVA", "FECHAESTINICIO", "FECHAESTFIN", "TCORIGEN",
                  "COMPROBANTEORIGEN", "FECHA_INICIO", "FECHA_FIN", "FECHA_ORIGEN", "MOTIVO_VTA", "IDTECNICO", "IDESTADO",
                  "FINALIZADA", "APROBADO", "IMPORTEINSUMOS", "IMPORTESERVICIOS", "IMPORTEOTROSCONCEPTOS", "ADICIONALDMD",
                  "NROORDENDETRABAJO", "PRCOSTO"}),
          m_items(db, "V_MV_CPTEInsumos",
                  {"TC", "IDCOMPROBANTE", "IDCOMPLEMENTO", "IDARTICULO", "DESCRIPCION", "IDUNIDAD", "CANTIDAD", "CANTIDADUD",
                   "COSTO", "IMPORTE", "TOTAL", "NRO_LOTE"}),
          m_status(db, "V_MV_STATUS", {"TC", "IDCOMPROBANTE", "IDESTADO", "FECHAHORA"}),
          m_billed(db, "V_REMITOSFACTURADOS", {"TC_ORIGEN", "COMPROBANTE_ORIGEN", "TC", "IDCOMPROBANTE"}),
          m_actions(db, "V_MV_CPTEACCIONES", {"TC", "IDCOMPROBANTE", "IDCOMPLEMENTO", "TIPO_ACCION", "FECHAHORA", "USUARIO", "FECHA"})
    {
    }

    // readParties() has to come before the first make(), which picks from the customer list. The
    // loop gives 16 types x 5 states = 80 heads, and the linked vouchers after it bring that to
    // 83.
    std::int64_t run()
    {
        std::int64_t rows = writeCatalogues();
        readParties();
        // Every type in every state.
        for (const char* tc : kTypes) {
            for (std::size_t p = 0; p < kProfiles.size(); ++p) {
                Voucher v = make(tc, kProfiles[p], int(p));
                if (v.tc == "PR" && p == 0) { v.workOrder = id("OT", 1); }
                // Budget 2 does not exist yet, since OT precedes PR in kTypes. Its id can be
                // written ahead because ids depend only on type and number.
                if (v.tc == "OT" && p == 0) { v.costBudget = id("PR", 2); }
                // All five credit notes name invoice 1, which is already stored because FC comes
                // before NC in kTypes.
                if (v.tc == "NC") { origin(v, "FC", id("FC", 1), v.day - 3); }
                write(v);
            }
        }
        // Work orders: the first is invoiced directly, the second through a delivery note, the third not at all.
        Voucher direct = make("FC", Profile::Finished, 5);
        // The loop used invoice numbers 1 to 5, so this one becomes number 6.
        direct.billsOrder = id("OT", 1);
        origin(direct, "OT", id("OT", 1), dayOf(0));
        write(direct);
        Voucher note = make("RM", Profile::Finished, 6);
        note.billsOrder = id("OT", 2);
        origin(note, "OT", id("OT", 2), dayOf(1));
        write(note);
        Voucher throughNote = make("FC", Profile::Finished, 7);
        // This invoice names only the delivery note. The work order is reached through the note's
        // own origin and billsOrder.
        origin(throughNote, "RM", note.id, note.day);
        write(throughNote);
        // The invoice goes into the two ORIGEN columns and the delivery note into TC and
        // IDCOMPROBANTE.
        m_billed.text("FC").text(throughNote.id).text("RM").text(note.id).insert();
        // The cost budget's approval, as the older report reads its date.
        m_actions.text("PR").text(id("PR", 2)).integer(1).text("A").text(isoDateTime(dayOf(1), 10 * 3600)).text("demo");
        // Completes the row begun just above; FECHA takes the same day, dayOf(1), which is 10
        // February, but is given no time.
        m_actions.text(isoDateTime(dayOf(1))).insert();
        writeConfiguration();
        // The demo company's own vouchers get their amounts split, so their totals add up too.
        m_db.exec("UPDATE V_MV_Cpte SET IMPORTEINSUMOS = IMPORTE_S_IVA, IMPORTESERVICIOS = 0, IMPORTEOTROSCONCEPTOS = 0 "
                  "WHERE IMPORTEINSUMOS IS NULL");
        // The receipts among them keep no Null second discount: the detail pages' demo has one on purpose.
        m_db.exec(std::string("UPDATE V_MV_Cpte SET IMPDESCUENTO2 = 0 WHERE IMPDESCUENTO2 IS NULL AND substr(IDCOMPROBANTE, 1, 4) = '") +
                  kBranch + "'");
        // Counts inserted rows only; rows changed by the two updates are left out.
        return rows + m_head.rows() + m_items.rows() + m_status.rows() + m_billed.rows() + m_actions.rows() + m_settings;
    }

private:
    std::int64_t writeCatalogues()
    {
        Inserter reasons(m_db, "V_TA_MOTIVOVTA", {"IDMOTIVOVTA", "DESCRIPCION"});
        // Only the first entry spells out std::pair: that is enough to deduce the element type,
        // and the other entries convert to it.
        for (const auto& [code, name] : {std::pair{"01", "Reparación"}, {"02", "Mantenimiento preventivo"}, {"03", "Venta de repuestos"}}) {
            reasons.text(code).text(name).insert();
        }
        // make() assigns these five codes, so a code changed here must change there too.
        Inserter states(m_db, "V_TA_STATUS", {"CODIGOESTADO", "DESCRIPCION", "COLOR"});
        states.text("0001").text("Ingresado").text("#FFFFFF").insert();
        states.text("0002").text("En proceso").text("#FFFF00").insert();
        states.text("0003").text("Terminado").text("#00FF00").insert();
        states.text("0004").text("Aprobado").text("#0000FF").insert();
        states.text("0005").text("Rechazado").null().insert();
        return reasons.rows() + states.rows();
    }

    void readParties()
    {
        sqlite3_stmt* st = nullptr;
        // The ordering makes the same six customers come back on each run over the same data. When
        // preparing fails, SQLite leaves the statement null, so there is nothing to finalize
        // before the throw.
        if (sqlite3_prepare_v2(m_db.handle(), "SELECT CODIGO, RAZON_SOCIAL FROM VT_CLIENTES ORDER BY CODIGO LIMIT 6", -1, &st,
                               nullptr) != SQLITE_OK) {
            throw DbError(sqlite3_errmsg(m_db.handle()));
        }
        while (sqlite3_step(st) == SQLITE_ROW) {
            m_customers.push_back({reinterpret_cast<const char*>(sqlite3_column_text(st, 0)),
                                   reinterpret_cast<const char*>(sqlite3_column_text(st, 1))});
        }
        sqlite3_finalize(st);
        // Keeps the list from being empty, as make() takes a remainder by its size.
        if (m_customers.empty()) { m_customers.push_back({"1120100001", "Consumidor Final"}); }
    }

    // The day stays between 3 and 26, so it is valid in every month. For k = 5 the month is 6 and
    // the day is 3 + 35 % 24 = 14, giving 14 June.
    int dayOf(int k) const { return daysFromCivil(m_year, k % 12 + 1, 3 + (k * 7) % 24); }

    static char letterOf(const std::string& tc) { return tc == "FC" || tc == "NC" || tc == "ND" ? 'A' : 'X'; }

    // Four branch digits, eight number digits and a letter: ("OT", 1) gives 000700000001X, while
    // ("FC", 1) ends in A. Links between vouchers rebuild ids through this method, so they match
    // the stored ones.
    std::string id(const std::string& tc, int number) const
    {
        char buf[16];
        std::snprintf(buf, sizeof buf, "%08d", number);
        return std::string(kBranch) + buf + letterOf(tc);
    }

    // Takes the next number of the type at once, even if the voucher were never written. The
    // second work order, with one head stored and k = 1, gets items 10000 + 2500 * 2 = 15000,
    // services 5000 and others 1250.
    Voucher make(const std::string& tc, Profile profile, int k)
    {
        Voucher v;
        v.tc = tc;
        v.id = id(tc, ++m_numbers[tc]);
        v.profile = profile;
        v.day = dayOf(int(m_head.rows()) + k);
        v.customer = m_customers[std::size_t(m_head.rows() + k) % m_customers.size()];
        v.items = 10000 + 2500 * ((m_head.rows() + k) % 9);
        v.services = tc == "OT" || tc == "PR" ? 4500 + 500 * k : 0;
        v.others = k % 2 ? 1250 : 0;
        switch (profile) {
        case Profile::Pending: v.state = "0001"; break;
        case Profile::Finished: v.state = "0003"; break;
        case Profile::Approved: v.state = "0004"; break;
        case Profile::Rejected: v.state = "0005"; break;
        // Annulled vouchers carry the in-process state code; they are told apart by ANULADA = 1
        // together with a missing start date.
        case Profile::Annulled: v.state = "0002"; break;
        }
        return v;
    }

    static void origin(Voucher& v, const std::string& tc, const std::string& id, int day)
    {
        v.origTc = tc;
        v.origId = id;
        v.origDay = day;
    }

    // Rejected and annulled both set ANULADA; finished and approved both set FINALIZADA, and only
    // approved sets APROBADO as well. Pending sets none of them.
    void write(const Voucher& v)
    {
        const bool annulled = v.profile == Profile::Rejected || v.profile == Profile::Annulled;
        const bool finished = v.profile == Profile::Finished || v.profile == Profile::Approved;
        const std::int64_t net = v.items + v.services + v.others;
        // Taken before this head is inserted, so the first voucher has 0. It rotates seller,
        // technician and sale reason: 4 gives seller 1 and reason 02.
        const int n = int(m_head.rows());
        m_head.text(v.tc).text(v.id).integer(1).text(isoDateTime(v.day)).text(v.customer.code).text(v.customer.name).text("   1");
        // The 21 % is integer arithmetic and drops fractions: net 21250 gives 4462, so the total
        // is 25712, or 257.12.
        m_head.integer(annulled ? 1 : 0).text(n % 2 ? "2" : "1").text("1").decimal(1).money(net + net * 21 / 100).money(net);
        m_head.text(isoDateTime(v.day + 1)).text(isoDateTime(v.day + 8));
        m_head.textOrNull(v.origTc).textOrNull(v.origId);
        // A start date for every voucher but the annulled ones that never started.
        if (v.profile == Profile::Annulled) { m_head.null(); } else { m_head.text(isoDateTime(v.day + 1)); }
        if (finished) { m_head.text(isoDateTime(v.day + 10)); } else { m_head.null(); }
        if (v.origDay >= 0) { m_head.text(isoDateTime(v.origDay)); } else { m_head.null(); }
        m_head.text(n % 3 == 0 ? "01" : n % 3 == 1 ? "02" : "03").text(n % 2 ? "2" : "1").text(v.state);
        m_head.integer(finished ? 1 : 0).integer(v.profile == Profile::Approved ? 1 : 0);
        m_head.money(v.items).money(v.services).money(v.others);
        m_head.textOrNull(v.billsOrder).textOrNull(v.workOrder).textOrNull(v.costBudget).insert();

        // The first state when it came in, then the current one.
        m_status.text(v.tc).text(v.id).text("0001").text(isoDateTime(v.day, 9 * 3600)).insert();
        // A pending voucher is still in its first state, so it keeps a single history row.
        if (v.state != "0001") { m_status.text(v.tc).text(v.id).text(v.state).text(isoDateTime(v.day + 2, 15 * 3600)).insert(); }

        if (v.tc == "FC" || v.tc == "OT" || v.tc == "PR" || v.tc == "RM") {
            // The second line takes the remainder, so both lines add up to v.items: 15000 splits
            // into 9000 and 6000.
            const std::int64_t first = v.items * 3 / 5;
            item(v, "ART-100", "Rodamiento 6204", 2, first, "L-2401");
            item(v, "ART-220", "Correa en V A-42", 1, v.items - first, "");
        }
    }

    void item(const Voucher& v, const char* article, const char* description, int quantity, std::int64_t amount, const char* lot)
    {
        m_items.text(v.tc).text(v.id).integer(1).text(article).text(description).text("UN").decimal(quantity).decimal(quantity);
        // Amount is the line total; cost is seven tenths of the unit price. For 9000 and quantity
        // 2 that is 3150 cost, 4500 price and 9000 total. Quantity must not be zero.
        m_items.money(amount * 7 / 10 / quantity).money(amount / quantity).money(amount).textOrNull(lot).insert();
    }

    // The six rows belong to one report through the ending their keys share. Only the first fills
    // VALORAUX, with the list of columns.
    void writeConfiguration()
    {
        Inserter ins(m_db, "TA_CONFIGURACION", {"GRUPO", "CLAVE", "VALOR", "VALORAUX", "POLITICANEGOCIO"});
        const std::pair<const char*, const char*> rows[] = {
            {"WHERE_RESUMEN POR CLIENTE", "ANULADA = 0"},
            {"CFGTOTALIZAR_RESUMEN POR CLIENTE", "IMPORTEINSUMOS,IMPORTESERVICIOS,IMPORTE"},
            {"CFGAGRUPAR_RESUMEN POR CLIENTE", "CUENTA,CLIENTE"},
            {"CFGAGRUPAR2_RESUMEN POR CLIENTE", ""},
            {"CFGORDENAR_RESUMEN POR CLIENTE", "CUENTA,FECHA"},
        };
        ins.text("DATOS").text("VEVACFG_RESUMEN POR CLIENTE").text("AUX");
        ins.text("TC|IDCOMPROBANTE|FECHA|CUENTA|CLIENTE|IMPORTEINSUMOS|IMPORTESERVICIOS|IMPORTE|").integer(0).insert();
        for (const auto& [key, value] : rows) { ins.text("DATOS").text(key).text(value).null().integer(0).insert(); }
        m_settings = ins.rows();
    }

    Database& m_db;
    int m_year;
    Inserter m_head;
    Inserter m_items;
    Inserter m_status;
    Inserter m_billed;
    Inserter m_actions;
    std::vector<Party> m_customers;
    // Last number used per type; a type not seen before starts from 0, so its first voucher is 1.
    std::map<std::string, int> m_numbers;
    // Kept as a member because the inserter that counts these rows is local to
    // writeConfiguration().
    std::int64_t m_settings = 0;
};

} // namespace

std::int64_t writeDemoAnalisis(Database& db, const Options& options)
{
    AnalysisDemo demo(db, options);
    return demo.run();
}

} // namespace demogen
