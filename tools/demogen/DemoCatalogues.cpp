/*
 * Holds constant tables and their lengths, with no logic: other code walks a table by index from 0
 * to its count minus 1. Including the header is essential, because a const object at namespace
 * scope is private to its source file unless an extern declaration came first. All strings are
 * literals that live as long as the program, so nobody frees them. Counts and tables are constants
 * set before any code runs, so other static initialisers may use them.
 */
#include "DemoCatalogues.h"

namespace demogen::catalog {

// Level widths 1, 1, 1, 2, 2, 3: chapter, sub-chapter, heading, sub-heading, account, sub-account.
const Account kAccounts[] = {
    {"1", "ACTIVO", "", "", ""},
    {"11", "ACTIVO CORRIENTE", "", "", ""},
    {"111", "DISPONIBILIDADES", "", "", ""},
    {"11101", "CAJAS", "", "", ""},
    {"1110100", "CAJAS EN PESOS", "", "", ""},
    {"1110100001", "Caja Central", "CAJA", "EF", ""},
    {"1110100002", "Caja Sucursal Norte", "CAJAN", "EF", ""},
    {"1110100003", "Valores a depositar", "VALORES", "CH", ""},
    {"11102", "BANCOS", "", "", ""},
    {"1110200", "BANCOS CUENTAS CORRIENTES", "", "", ""},
    {"1110200001", "Banco de la Nación Argentina Cta. Cte.", "BNA", "DB", "BC"},
    {"1110200002", "Banco de Galicia Cta. Cte.", "GALICIA", "DB", "BC"},
    {"1110200003", "Banco Santander Cta. Cte.", "SANTANDER", "DB", "BC"},
    {"1110200004", "Banco Macro Cta. Cte. de cheques", "MACRO", "CH", "BC"},
    {"11103", "TARJETAS", "", "", ""},
    {"1110300", "CUPONES DE TARJETAS", "", "", ""},
    {"1110300001", "Cupones Visa a cobrar", "VISA", "TJ", ""},
    {"1110300002", "Cupones Mastercard a cobrar", "MASTER", "TJ", ""},
    {"112", "CREDITOS POR VENTAS", "", "", ""},
    {"11201", "DEUDORES POR VENTAS", "", "", ""},
    {"1120100", "DEUDORES POR VENTAS", "", "", ""},
    {"115", "CREDITOS FISCALES", "", "", ""},
    {"11501", "IVA CREDITO FISCAL", "", "", ""},
    {"1150100", "IVA CREDITO FISCAL Y PERCEPCIONES", "", "", ""},
    {"1150100001", "IVA Crédito Fiscal 21%", "IVACF", "", ""},
    {"1150100002", "IVA Crédito Fiscal 10,5%", "IVACF105", "", ""},
    {"1150100003", "IVA Crédito Fiscal 27%", "", "", ""},
    {"1150100004", "Percepciones de IVA sufridas", "", "", ""},
    {"1150100005", "Percepciones de Ingresos Brutos sufridas", "", "", ""},
    {"1150100006", "Percepciones de Ganancias sufridas", "", "", ""},
    {"11502", "RETENCIONES SUFRIDAS", "", "", ""},
    {"1150200", "RETENCIONES SUFRIDAS", "", "", ""},
    {"1150200001", "Retenciones de IVA sufridas", "RETIVA", "RI", ""},
    {"1150200002", "Retenciones de Ganancias sufridas", "RETGAN", "RG", ""},
    {"1150200003", "Retenciones de Ingresos Brutos sufridas", "RETIB", "RB", ""},
    {"1150200004", "Otras retenciones sufridas", "", "RO", ""},
    {"116", "BIENES DE CAMBIO", "", "", ""},
    {"11601", "MERCADERIAS", "", "", ""},
    {"1160100", "MERCADERIAS DE REVENTA", "", "", ""},
    {"1160100001", "Mercaderías de reventa", "", "", ""},
    {"1160100002", "Mercaderías en tránsito", "", "", ""},
    {"2", "PASIVO", "", "", ""},
    {"21", "PASIVO CORRIENTE", "", "", ""},
    {"211", "DEUDAS COMERCIALES", "", "", ""},
    {"21101", "PROVEEDORES", "", "", ""},
    {"2110100", "PROVEEDORES", "", "", ""},
    {"212", "DEUDAS BANCARIAS", "", "", ""},
    {"21201", "VALORES DIFERIDOS", "", "", ""},
    {"2120100", "CHEQUES PROPIOS DIFERIDOS", "", "", ""},
    {"2120100001", "Cheques diferidos a pagar", "CHDIF", "CH", ""},
    {"213", "DEUDAS FISCALES", "", "", ""},
    {"21301", "IVA DEBITO FISCAL", "", "", ""},
    {"2130100", "IVA DEBITO FISCAL", "", "", ""},
    {"2130100001", "IVA Débito Fiscal 21%", "IVADF", "", ""},
    {"2130100002", "IVA Débito Fiscal 10,5%", "", "", ""},
    {"21302", "RETENCIONES A DEPOSITAR", "", "", ""},
    {"2130200", "RETENCIONES A DEPOSITAR", "", "", ""},
    {"2130200001", "Retenciones de IVA a depositar", "", "", ""},
    {"2130200002", "Retenciones de Ganancias a depositar", "", "", ""},
    {"2130200003", "Retenciones de Ingresos Brutos a depositar", "", "", ""},
    {"3", "PATRIMONIO NETO", "", "", ""},
    {"31", "CAPITAL", "", "", ""},
    {"311", "CAPITAL SOCIAL", "", "", ""},
    {"31101", "CAPITAL SOCIAL", "", "", ""},
    {"3110100", "CAPITAL SOCIAL", "", "", ""},
    {"3110100001", "Capital suscripto", "", "", ""},
    {"3110100002", "Resultados no asignados", "", "", ""},
    {"4", "INGRESOS", "", "", ""},
    {"41", "INGRESOS ORDINARIOS", "", "", ""},
    {"411", "VENTAS", "", "", ""},
    {"41101", "VENTAS", "", "", ""},
    {"4110100", "VENTAS", "", "", ""},
    {"4110100001", "Ventas de mercaderías", "VENTAS", "", ""},
    {"4110100002", "Ventas de servicios", "SERVICIOS", "", ""},
    {"4110100003", "Descuentos obtenidos", "", "", ""},
    {"5", "EGRESOS", "", "", ""},
    {"51", "COSTOS", "", "", ""},
    {"511", "COSTO DE VENTAS", "", "", ""},
    {"51101", "COSTO DE VENTAS", "", "", ""},
    {"5110100", "COSTO DE MERCADERIAS", "", "", ""},
    {"5110100001", "Costo de mercaderías vendidas", "", "", ""},
    {"5110100002", "Fletes y acarreos", "FLETES", "", ""},
    {"5110100003", "Compras de mercaderías", "COMPRAS", "", ""},
    {"5110100004", "Diferencias de mercadería con proveedores", "DIFMER", "", ""},
    {"512", "GASTOS COMERCIALES", "", "", ""},
    {"51201", "GASTOS COMERCIALES", "", "", ""},
    {"5120100", "GASTOS COMERCIALES", "", "", ""},
    {"5120100001", "Descuentos otorgados", "", "", ""},
    {"5120100002", "Impuestos internos", "", "", ""},
    {"5120100003", "Gastos bancarios", "", "", ""},
};
// Derived from the table, so added rows are counted automatically. This has to be done here:
// elsewhere the array is declared without a length and sizeof would not compile. Each heading
// stands before the accounts under it, and each code begins with its parent's: 1110100001 sits
// under 1110100, 11101, 111, 11 and 1. A new account needs that whole chain. Three expense codes
// are repeated as constants in the cost-centre code, so renumbering them must be done in both
// places.
const int kAccountCount = static_cast<int>(sizeof kAccounts / sizeof kAccounts[0]);

// Prices are in hundredths, so 985000 means 9850.00. Each is a multiple of 500, which keeps seven
// tenths of it a whole number: 18500 gives 12950. One price fits in 32 bits, but a line total may
// not: 28 units at 79000000 come to 2212000000, so multiply in 64 bits. Inch marks inside
// descriptions are escaped quotes.
const Article kArticles[] = {
    {"CEM-PORT-50", "Cemento Portland x 50 kg", "BL", 985000},
    {"CAL-HID-25", "Cal hidráulica x 25 kg", "BL", 420000},
    {"ARE-FINA", "Arena fina", "M3", 2850000},
    {"PIE-GRAN-620", "Piedra granítica 6/20", "M3", 3900000},
    {"LAD-HUE-12", "Ladrillo hueco 12x18x33", "UN", 52000},
    {"LAD-COMUN", "Ladrillo común", "UN", 18500},
    {"HIE-08-12", "Hierro nervado 8 mm x 12 m", "UN", 680000},
    {"HIE-10-12", "Hierro nervado 10 mm x 12 m", "UN", 1050000},
    {"MAL-SIMA-15", "Malla sima 15x15 de 4,2 mm", "UN", 3100000},
    {"CHA-C25-3", "Chapa acanalada galvanizada C25 x 3 m", "UN", 2450000},
    {"TOR-AUT-12", "Tornillo autoperforante 12x1\" x 100", "UN", 870000},
    {"CLA-PARIS-2", "Clavo punta París 2\"", "KG", 380000},
    {"CAN-PVC-110", "Caño PVC 110 mm x 4 m", "UN", 1590000},
    {"CAN-TERMO-20", "Caño termofusión 20 mm x 4 m", "UN", 410000},
    {"COD-TERMO-20", "Codo termofusión 20 mm", "UN", 38000},
    {"LLA-ESF-12", "Llave esférica 1/2\"", "UN", 720000},
    {"TAN-TRI-1000", "Tanque de agua tricapa 1000 l", "UN", 21500000},
    {"INO-LOZA", "Inodoro largo de loza blanca", "UN", 6800000},
    {"GRI-MONO-COC", "Grifería monocomando para cocina", "UN", 9400000},
    {"PIN-LATEX-20", "Pintura látex interior x 20 l", "UN", 6200000},
    {"PIN-ESMA-4", "Esmalte sintético x 4 l", "UN", 3150000},
    {"ROD-LANA-22", "Rodillo de lana 22 cm", "UN", 560000},
    {"CAB-UNI-25", "Cable unipolar 2,5 mm² x 100 m", "UN", 6900000},
    {"CAJ-LUZ-510", "Caja de luz 5x10 para embutir", "UN", 45000},
    {"TER-BIP-20", "Llave termomagnética bipolar 20 A", "UN", 1480000},
    {"DIS-DIF-40", "Disyuntor diferencial 40 A", "UN", 3900000},
    {"LAM-LED-9", "Lámpara LED 9 W luz cálida", "UN", 120000},
    {"CER-PISO-45", "Cerámica para piso 45x45 primera", "M2", 1290000},
    {"POR-PUL-60", "Porcellanato pulido 60x60", "M2", 2590000},
    {"PEG-CER-30", "Pegamento para cerámica x 30 kg", "BL", 720000},
    {"PAS-JUNTA-5", "Pastina para juntas x 5 kg", "UN", 350000},
    {"TIR-PINO-24", "Tirante de pino 2x4\" x 3,05 m", "UN", 780000},
    {"FEN-18", "Placa fenólica 18 mm 1,22x2,44", "UN", 4500000},
    {"PLA-YESO-125", "Placa de yeso 12,5 mm 1,20x2,40", "UN", 1150000},
    {"PER-MONT-70", "Perfil montante 70 mm x 2,60 m", "UN", 520000},
    {"MEM-ASF-40", "Membrana asfáltica 40 kg", "UN", 3800000},
    {"SIL-TRANS", "Silicona transparente 280 ml", "UN", 390000},
    {"CIN-TEFLON", "Cinta de teflón 3/4\"", "UN", 45000},
    {"AMO-115", "Amoladora angular 115 mm 850 W", "UN", 8900000},
    {"TAL-PERC-13", "Taladro percutor 13 mm 750 W", "UN", 11200000},
    {"DIS-CORTE-115", "Disco de corte 115 mm para metal", "UN", 95000},
    {"HORM-150", "Hormigonera 150 l", "UN", 79000000},
};
// 42 articles, so valid indexes are 0 to 41. The cast turns the unsigned result of sizeof into an
// int, which avoids mixed-sign comparisons in loops that count with int.
const int kArticleCount = static_cast<int>(sizeof kArticles / sizeof kArticles[0]);

// Postcode and area code are text because they are labels, and the area codes start with a zero
// that a number would lose. District does not identify a row: "Capital" occurs five times. Take
// all four values from the same row, or the address will contradict itself.
const City kCities[] = {
    {"Córdoba", "Capital", "5000", "0351"},
    {"Rosario", "Rosario", "2000", "0341"},
    {"Mendoza", "Capital", "5500", "0261"},
    {"La Plata", "La Plata", "1900", "0221"},
    {"Mar del Plata", "General Pueyrredón", "7600", "0223"},
    {"San Miguel de Tucumán", "Capital", "4000", "0381"},
    {"Salta", "Capital", "4400", "0387"},
    {"Santa Fe", "La Capital", "3000", "0342"},
    {"Neuquén", "Confluencia", "8300", "0299"},
    {"Bahía Blanca", "Bahía Blanca", "8000", "0291"},
    {"Paraná", "Paraná", "3100", "0343"},
    {"San Juan", "Capital", "5400", "0264"},
    {"Villa María", "General San Martín", "5900", "0353"},
    {"Río Cuarto", "Río Cuarto", "5800", "0358"},
};
// With four pointers per city, a 64-bit build divides 448 bytes by 32 and gets 14.
const int kCityCount = static_cast<int>(sizeof kCities / sizeof kCities[0]);

// The first const protects the characters and the second the pointers, so no entry can be
// redirected. The header declares the same type; changing one without the other breaks the build.
// Entries carry no house number.
const char* const kStreets[] = {
    "Av. San Martín", "Belgrano", "Rivadavia", "Av. Colón", "Sarmiento", "Mitre", "9 de Julio",
    "Bv. Oroño", "Entre Ríos", "Av. del Libertador", "Maipú", "Tucumán", "Lavalle", "Italia",
    "España", "Moreno", "Urquiza", "Alvear", "Av. Pellegrini", "Independencia",
};
// 20 streets against 14 cities: one index reduced by both counts repeats a street and city pair
// only after 140 steps.
const int kStreetCount = static_cast<int>(sizeof kStreets / sizeof kStreets[0]);

// In UTF-8 an accented letter takes two bytes, so "María" has five letters but six bytes. Measure
// or cut these names with that in mind, since a cut between the two bytes leaves invalid text.
const char* const kFirstNames[] = {
    "María", "Juan", "Ana", "Carlos", "Laura", "Jorge", "Silvia", "Roberto", "Claudia", "Luis",
    "Patricia", "Miguel", "Mónica", "Ricardo", "Graciela", "Daniel", "Susana", "Alejandro", "Marta",
    "Fernando", "Lucía", "Martín", "Valeria", "Sebastián", "Florencia", "Gustavo", "Natalia", "Pablo",
    "Romina", "Héctor",
};
// There are 30 first names and also 30 last names. One index reduced by both counts would
// therefore give only 30 different pairs; varying them separately gives 900.
const int kFirstNameCount = static_cast<int>(sizeof kFirstNames / sizeof kFirstNames[0]);

// Each entry is a single surname without spaces, so a full name has to be joined with its own
// separator.
const char* const kLastNames[] = {
    "González", "Rodríguez", "Gómez", "Fernández", "López", "Díaz", "Martínez", "Pérez", "García",
    "Sánchez", "Romero", "Sosa", "Álvarez", "Torres", "Ruiz", "Ramírez", "Flores", "Acosta", "Benítez",
    "Medina", "Suárez", "Herrera", "Aguirre", "Giménez", "Gutiérrez", "Pereyra", "Rojas", "Molina",
    "Castro", "Ortiz",
};
// Keeping this length different from the first-name count would stretch the cycle of a shared
// index: 30 and 31 would repeat only after 930 steps.
const int kLastNameCount = static_cast<int>(sizeof kLastNames / sizeof kLastNames[0]);

// These are the leading words of a business name and contain no place or legal form, so each can
// be combined with any entry of the next two tables.
const char* const kSupplierTrades[] = {
    "Distribuidora", "Ferretería", "Corralón", "Sanitarios", "Pinturería",
    "Aceros", "Maderera", "Electricidad", "Herrajes", "Materiales",
};
// Ten trades, a multiple of the five company forms. With one shared index, each trade would always
// meet the same form.
const int kSupplierTradeCount = static_cast<int>(sizeof kSupplierTrades / sizeof kSupplierTrades[0]);

// Some entries begin with a lower-case "del" because they are meant to follow another word; used
// alone they would read as a fragment. A few also appear among the streets, so the two lists are
// not disjoint.
const char* const kPlaceNames[] = {
    "del Sur", "Andina", "San Martín", "La Plata", "del Norte", "El Progreso", "Río Grande", "Los Álamos",
    "Patagónica", "Cuyo", "Mitre", "Belgrano", "del Litoral", "Pampeana", "Mediterránea", "Central",
};
// 10 trades, 16 places and 5 forms allow 800 different names, but one index shared by all three
// repeats after 80.
const int kPlaceNameCount = static_cast<int>(sizeof kPlaceNames / sizeof kPlaceNames[0]);

// The full stops are part of the entries, so add none when one of them ends a name.
const char* const kCompanyForms[] = {"S.A.", "S.R.L.", "S.A.S.", "Hnos.", "y Cía."};
const int kCompanyFormCount = static_cast<int>(sizeof kCompanyForms / sizeof kCompanyForms[0]);

// Codes are text of fixed width three. Read as numbers, 011 and 007 would lose their zeros, and an
// unquoted 011 in C++ would even mean nine.
const CodeName kBanks[] = {
    {"011", "Banco de la Nación Argentina"}, {"007", "Banco de Galicia y Buenos Aires"},
    {"072", "Banco Santander Argentina"},    {"017", "BBVA Argentina"},
    {"285", "Banco Macro"},                  {"191", "Banco Credicoop"},
};
const int kBankCount = static_cast<int>(sizeof kBanks / sizeof kBanks[0]);

// The voucher analysis writes seller codes 1 and 2 into its heads, so those two must stay here for
// its vouchers to have a listed seller.
const CodeName kSellers[] = {
    {"1", "Martín Ferreyra"}, {"2", "Lucía Benítez"}, {"3", "Diego Acosta"}, {"4", "Valeria Sosa"},
};
// Codes start at 1 and indexes at 0, so the entry at index i has code i + 1. Passing an index as a
// code would be off by one.
const int kSellerCount = static_cast<int>(sizeof kSellers / sizeof kSellers[0]);

// The number of days exists only inside the description. Code that needs a due date has to keep
// its own value in step with this text.
const CodeName kConditions[] = {
    {"1", "Contado"}, {"2", "Cuenta corriente 30 días"}, {"3", "Cuenta corriente 60 días"},
    {"4", "Cheque diferido a 30 días"},
};
// As with the sellers, code and index differ by one here.
const int kConditionCount = static_cast<int>(sizeof kConditions / sizeof kConditions[0]);

// Codes are short words of two to six letters, so look them up by text; unlike the sellers,
// nothing ties them to a position.
const CodeName kTasks[] = {
    {"INST", "Instalación en obra"}, {"FLETE", "Flete y descarga"}, {"MO", "Mano de obra"},
    {"ARMADO", "Armado y regulación"}, {"MANT", "Mantenimiento preventivo"},
};
const int kTaskCount = static_cast<int>(sizeof kTasks / sizeof kTasks[0]);

// Compare whole codes, not prefixes: NC also begins NCFP, NCC, NCCP and NCPE. All 16 types in the
// analysis list appear here; a code renamed in one table must be renamed in the other.
const CodeName kVoucherTypes[] = {
    {"FC", "Factura"},
    {"NC", "Nota de Crédito"},
    {"ND", "Nota de Débito"},
    {"DBC", "Débito a Cliente"},
    {"FP", "Factura de Crédito MiPyME"},
    {"NCFP", "Nota de Crédito MiPyME"},
    {"TK", "Ticket"},
    {"TKFC", "Ticket Factura"},
    {"RM", "Remito"},
    {"NP", "Nota de Pedido"},
    {"PR", "Presupuesto"},
    {"OT", "Orden de Trabajo"},
    {"FCC", "Factura de Compra"},
    {"FPC", "Factura de Crédito MiPyME de Compra"},
    {"NCC", "Nota de Crédito de Compra"},
    {"NDC", "Nota de Débito de Compra"},
    {"NCCP", "Nota de Crédito de Compra por Precio"},
    {"OC", "Orden de Compra"},
    {"RMC", "Remito de Compra"},
    {"CB", "Recibo de Cobranza"},
    {"CBCT", "Recibo de Cobranza Contado"},
    {"CBFP", "Recibo de Cobranza MiPyME"},
    {"PG", "Pago"},
    {"OPG", "Orden de Pago"},
    {"PGFP", "Pago MiPyME"},
    {"IR", "Informe de Recepción"},
    {"AJP", "Ajuste de Stock Positivo"},
    {"AJN", "Ajuste de Stock Negativo"},
    {"VS", "Vale de Salida"},
    {"VJ", "Viaje"},
    {"NCPE", "Nota de Crédito Pendiente"},
};
// 31 types, of which the voucher analysis uses 16.
const int kVoucherTypeCount = static_cast<int>(sizeof kVoucherTypes / sizeof kVoucherTypes[0]);

} // namespace demogen::catalog
