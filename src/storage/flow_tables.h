// Room in the yearly flow tables. The tables are sized at start-up around the stored years; a run
// that crosses fiscal-year boundaries, or a posting dated before the oldest year, widens them here
// so that no year ever lacks its row.
#pragma once

#include "ledger/ledger.h"

namespace tavelo {

// Widens cash_flows and every account_flows row so that fiscal years from .. to have a row,
// keeping every stored sum at its year (first_year moves down when the front grows).
void ensure_flow_years(Ledger& ledger, int from_year, int to_year);

// Index of a fiscal year in the flow tables (after ensure_flow_years for that year).
inline int flow_index(const Ledger& ledger, int fiscal_year) { return fiscal_year - ledger.first_year; }

// For a new entry of fiscal year `fiscal_year` (the entry windows call this before they post):
// the very first entry sets oldest_year and sizes the tables from it; an older one lowers
// oldest_year. Either way the year gets a flow row.
void note_entry_year(Ledger& ledger, int fiscal_year, int today_fiscal_year);

}  // namespace tavelo
