#pragma once

// The print data's part of the demo company: the tax authority's codes, currencies and rates,
// lot dispatches, the books of the voucher types, the receipts' print links and the balances of
// applied vouchers, and a few vouchers that fill every kind of print row (branch 0009): an
// electronic invoice with tasks, lots and dispatch data, one in dollars, a delivery note of an
// order note, a collection and a payment with every payment medium.

#include "DemoOptions.h"

#include <cstdint>

namespace demogen {

class Database;

// Writes it into a database that already holds the rest of the demo company. Returns the rows
// written.
std::int64_t writeDemoImpresion(Database& db, const Options& options);

} // namespace demogen
