// Room in the yearly flow tables. The tables are sized at start-up around the stored years; a run
// that crosses fiscal-year boundaries, or a posting dated before the oldest year, widens them here
// so that no year ever lacks its row.
#pragma once

#include <vector>

#include "ledger/ledger.h"

namespace tavelo {

// Widens cash_flows and every account_flows row so that fiscal years from .. to have a row,
// keeping every stored sum at its year (first_year moves down when the front grows).
void ensure_flow_years(Ledger& ledger, int from_year, int to_year);

// Index of a fiscal year in the flow tables (after ensure_flow_years for that year).
inline int flow_index(const Ledger& ledger, int fiscal_year) { return fiscal_year - ledger.first_year; }

// The pair of a fiscal year in one row of the flow tables; a year outside the row has none (zeros).
YearFlow year_flow(const std::vector<YearFlow>& flows, const Ledger& ledger, int fiscal_year);

// One fiscal year's pairs across the flow tables: the ledger's income and expense, and each
// account's deposits and withdrawals in row order.
struct YearFlows {
    YearFlow cash;
    std::vector<YearFlow> accounts;
    bool operator==(const YearFlows&) const = default;
};
// The loaded year's totals, as the flow tables keep them.
YearFlows loaded_year_flows(const Ledger& ledger);
// The pairs the flow tables hold for a fiscal year.
YearFlows stored_year_flows(const Ledger& ledger, int fiscal_year);
// Puts the pairs into the fiscal year's place in the flow tables, widening them when needed.
void store_year_flows(Ledger& ledger, int fiscal_year, const YearFlows& flows);

// For a new entry of fiscal year `fiscal_year` (the entry windows call this before they post):
// the very first entry sets oldest_year and sizes the tables from it; an older one lowers
// oldest_year. Either way the year gets a flow row.
void note_entry_year(Ledger& ledger, int fiscal_year, int today_fiscal_year);

}  // namespace tavelo
