#pragma once

// The voucher consultation's part of the demo company: who recorded each sales voucher and
// the cost of its item lines, and a set of vouchers (branch 0011) that between them show every
// section of the consultation page: a budget with its work order, an invoice in dollars with
// net amounts, withholdings, tasks, remarks and history that applies the budget and a delivery
// note, the delivery note with its reception report, the receipt that pays the invoice with
// cash, card instalments and a transfer, an annulled invoice, an annulled purchase invoice with
// both remark texts, and two request documents.

#include "DemoOptions.h"

#include <cstdint>

namespace demogen {

class Database;

// Writes it into a database that already holds the rest of the demo company (currencies
// included). Returns the rows written.
std::int64_t writeDemoConsulta(Database& db, const Options& options);

} // namespace demogen
