#pragma once

// The demo company: one coherent set of settings, users, accounts, customers, suppliers and
// two years of vouchers with their accounting entries, applications and history, built around
// the pending supplier differences (entries of type NCPE) in every state.

#include "DemoOptions.h"

#include <cstdint>

namespace demogen {

class Database;

struct GenerationStats {
    std::int64_t differences = 0;   // NCPE entries
    std::int64_t vouchers = 0;      // voucher heads of every kind
    std::int64_t entryLines = 0;    // MV_ASIENTOS rows
    std::int64_t applications = 0;  // MV_APLICACION rows
    std::int64_t rows = 0;          // every row written
};

// The number of differences at the end of the current year that carry fixed edge cases
// (every state, no origin, reconciled, an origin shared by two suppliers ...).
inline constexpr int kFixtureDifferences = 12;

// Writes the company into a database that holds the schema. options.year must be set.
GenerationStats writeDemoCompany(Database& db, const Options& options);

} // namespace demogen
