#pragma once

// The cost-centre part of the demo company: cost centres (with their headings), named
// distribution tables, and expense accounts distributed by a table, by their own rows and by
// business unit.

#include "DemoOptions.h"

#include <cstdint>

namespace demogen {

class Database;

// Writes it into a database that already holds the account plan. Returns the rows written.
std::int64_t writeDemoCentrosCosto(Database& db, const Options& options);

} // namespace demogen
