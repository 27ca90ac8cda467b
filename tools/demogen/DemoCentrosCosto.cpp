/*
 * Writes cost centres first, then the named distribution tables, then the links from expense
 * accounts to both. An account is split by a named table, by its own rows or by rows per business
 * unit. The account plan must already be stored, because the accounts are updated and not
 * inserted.
 */
#include "DemoCentrosCosto.h"

#include "SqliteDatabase.h"

#include <string>

namespace demogen {

namespace {

struct CostCentre {
    const char* code;
    const char* description;
    bool heading;
};

const CostCentre kCostCentres[] = {
    {"ADMI", "ADMINISTRACION", true},
    {"AD01", "Administración central", false},
    {"AD02", "Contaduría y finanzas", false},
    {"COME", "COMERCIAL", true},
    {"VE01", "Ventas salón Casa Central", false},
    {"VE02", "Ventas Sucursal Norte", false},
    {"LOGI", "LOGISTICA", true},
    {"DE01", "Depósito central", false},
    {"LO01", "Reparto y fletes", false},
};

struct Share {
    const char* costCentre;
    double percentage;
};

// The list refers to an array that lives as long as the Table it was initialised in, here the
// whole program. A copied Table would still point at that same array.
struct Table {
    const char* code;
    const char* name;
    const char* subject;
    bool applyWithoutAsking;
    std::initializer_list<Share> shares;
};

// Each table's shares add up to 100, the last one absorbing the rounding: 33.3333 + 33.3333 +
// 33.3334.
const Table kTables[] = {
    // Freight is split by the kilometres each area makes the trucks run; nobody is asked.
    {"FLET", "Fletes", "Por kilómetros recorridos", true, {{"LO01", 60}, {"VE01", 25}, {"VE02", 15}}},
    {"GRAL", "Gastos generales", "Por superficie ocupada", false, {{"AD01", 40}, {"VE01", 35}, {"DE01", 25}}},
    // Thirds: the rounding of the shares shows on any amount not divisible by three.
    {"TERC", "Partes iguales", "Un tercio por área", false, {{"AD01", 33.3333}, {"VE01", 33.3333}, {"DE01", 33.3334}}},
};

// These codes must match the account plan: an UPDATE that finds no row raises no error and the
// account stays unsplit.
constexpr const char* kFletes = "5110100002";
constexpr const char* kGastosBancarios = "5120100003";
constexpr const char* kDescuentosOtorgados = "5120100001";

} // namespace

std::int64_t writeDemoCentrosCosto(Database& db, const Options& /*options*/)
{
    Inserter centres(db, "TA_CCOSTO", {"CODIGO", "DESCRIPCION", "TITULO"});
    for (const CostCentre& c : kCostCentres) { centres.text(c.code).text(c.description).integer(c.heading ? 1 : 0).insert(); }

    Inserter tables(db, "MA_CUENTAS_CCDIST", {"CODIGO", "NOMBRE", "CONCEPTO", "CCOSTO", "PORCENTAJE", "PIDECONFIRMACION"});
    for (const Table& t : kTables) {
        for (const Share& s : t.shares) {
            tables.text(t.code).text(t.name).text(t.subject).text(s.costCentre).decimal(s.percentage);
            // A 1 in PIDECONFIRMACION stands for applying without asking, and the account rows
            // below use the same sense.
            tables.integer(t.applyWithoutAsking ? 1 : 0).insert();
        }
    }

    // Freight by its table; bank charges by their own rows, confirmed each time; discounts by
    // the business unit of the user, applied without asking when they add up.
    db.exec(std::string("UPDATE MA_CUENTAS SET CC_DIST = 'FLET', USACCOSTOS = 1 WHERE CODIGO = '") + kFletes + "'");
    db.exec(std::string("UPDATE MA_CUENTAS SET USACCOSTOS = 1 WHERE CODIGO IN ('") + kGastosBancarios + "', '" +
            kDescuentosOtorgados + "')");
    Inserter own(db, "MA_CUENTASCCOSTO", {"CODIGO", "CCOSTO", "PORCENTAJE", "VARIABLEPORUD", "PIDECONFIRMACION"});
    own.text(kGastosBancarios).text("AD02").decimal(70).integer(0).integer(0).insert();
    own.text(kGastosBancarios).text("AD01").decimal(30).integer(0).integer(0).insert();
    own.text(kDescuentosOtorgados).text("VE01").decimal(50).integer(1).integer(1).insert();
    own.text(kDescuentosOtorgados).text("VE02").decimal(50).integer(1).integer(1).insert();
    // Shares add up to 100 within each unit: 100 for the first, 80 + 20 for the second. Unit codes
    // are padded to four characters, as in the voucher heads.
    Inserter byUnit(db, "MA_CUENTASCCOSTO_UNEG", {"CODIGO", "UNEGOCIO", "CCOSTO", "PORCENTAJE"});
    byUnit.text(kDescuentosOtorgados).text("   1").text("VE01").decimal(100).insert();
    byUnit.text(kDescuentosOtorgados).text("   2").text("VE02").decimal(80).insert();
    byUnit.text(kDescuentosOtorgados).text("   2").text("AD01").decimal(20).insert();

    // 9 + 9 + 4 + 3 = 25 inserted rows; updated accounts are not counted.
    return centres.rows() + tables.rows() + own.rows() + byUnit.rows();
}

} // namespace demogen
