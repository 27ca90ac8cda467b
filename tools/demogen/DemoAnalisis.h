#pragma once

// The voucher analysis's part of the demo company (branch 0007): sale reasons, voucher states
// and the state history of each voucher, vouchers of every type the analysis window offers in
// every state it filters by (pending, finished, approved, rejected, annulled), work orders that
// are invoiced directly, through a delivery note or not at all, budgets with their work orders
// and cost budgets, item lines for the item detail, and one saved report configuration.

#include "DemoOptions.h"

#include <cstdint>

namespace demogen {

class Database;

// Writes it into a database that already holds the rest of the demo company. Returns the rows
// written.
std::int64_t writeDemoAnalisis(Database& db, const Options& options);

} // namespace demogen
