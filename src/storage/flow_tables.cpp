/*
 * Keeps the yearly flow tables (cash_flows and one row per account in account_flows) indexed from
 * first_year, covering first_year through first_year + year_span. Widening puts empty rows in
 * front and grows every row to the new length, so each stored pair keeps its year; reads outside a
 * row yield zeros, and writes widen first so their index exists.
 */
#include "storage/flow_tables.h"

#include <algorithm>
#include <cassert>

#include "ledger/registry.h"

namespace tavelo {

namespace {

void widen(std::vector<YearFlow>& flows, size_t front, size_t size)
{
    flows.insert(flows.begin(), front, YearFlow{});
    flows.resize(size);
}

}  // namespace

void ensure_flow_years(Ledger& ledger, int from_year, int to_year)
{
    // Example: tables for 2020..2023 (first_year 2020, span 3) asked for 2018..2025 give first
    // 2018, last 2025, two rows in front and a size of 8, with 2020 now at index 2.
    const int first = std::min<int>(ledger.first_year, from_year);
    const int last = std::max<int>(ledger.first_year + ledger.year_span, to_year);
    // Returns early only when the range is unchanged and cash_flows already holds year_span + 1
    // rows.
    if (first == ledger.first_year && last == ledger.first_year + ledger.year_span &&
        ledger.cash_flows.size() == static_cast<size_t>(ledger.year_span) + 1)
        return;
    const auto front = static_cast<size_t>(ledger.first_year - first);
    const auto size = static_cast<size_t>(last - first) + 1;
    widen(ledger.cash_flows, front, size);
    for (auto& flows : ledger.account_flows)
        widen(flows, front, size);
    ledger.first_year = static_cast<int16_t>(first);
    ledger.year_span = static_cast<int16_t>(last - first);
}

YearFlow year_flow(const std::vector<YearFlow>& flows, const Ledger& ledger, int fiscal_year)
{
    const int index = flow_index(ledger, fiscal_year);
    if (index < 0 || static_cast<size_t>(index) >= flows.size())
        return {};
    return flows[static_cast<size_t>(index)];
}

YearFlows loaded_year_flows(const Ledger& ledger)
{
    YearFlows flows{{ledger.months[year_row].income, ledger.months[year_row].expense}, {}};
    for (const auto& account : ledger.accounts)
        flows.accounts.push_back({account.deposits, account.withdrawals});
    return flows;
}

YearFlows stored_year_flows(const Ledger& ledger, int fiscal_year)
{
    YearFlows flows{year_flow(ledger.cash_flows, ledger, fiscal_year), {}};
    for (const auto& row : ledger.account_flows)
        flows.accounts.push_back(year_flow(row, ledger, fiscal_year));
    return flows;
}

void store_year_flows(Ledger& ledger, int fiscal_year, const YearFlows& flows)
{
    ensure_flow_years(ledger, fiscal_year, fiscal_year);
    const auto index = static_cast<size_t>(flow_index(ledger, fiscal_year));
    ledger.cash_flows[index] = flows.cash;
    assert(flows.accounts.size() == ledger.account_flows.size());
    for (size_t a = 0; a < flows.accounts.size(); ++a)
        ledger.account_flows[a][index] = flows.accounts[a];
}

void note_entry_year(Ledger& ledger, int fiscal_year, int today_fiscal_year)
{
    // An oldest_year of 0 marks a ledger with no entry yet: the first entry sizes the tables from
    // years_before_oldest years before it through today's fiscal year.
    if (ledger.oldest_year == 0) {
        ledger.oldest_year = static_cast<int16_t>(fiscal_year);
        const int first = fiscal_year - years_before_oldest;
        size_flow_tables(ledger, first, today_fiscal_year - first + 1);
    }
    else if (fiscal_year < ledger.oldest_year) {
        ledger.oldest_year = static_cast<int16_t>(fiscal_year);
    }
    // Rows reach at least the year after today, so the next fiscal year has its row before the run
    // crosses into it.
    ensure_flow_years(ledger, fiscal_year, std::max(fiscal_year, today_fiscal_year + 1));
}

}  // namespace tavelo
