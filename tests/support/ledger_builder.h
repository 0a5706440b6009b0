// One way to set up a loaded fiscal year, shared by tests, benchmarks and fuzz targets: the names,
// the flow tables from five years before the oldest year, the year shown. Entries are the caller's.
#pragma once

#include <stdexcept>
#include <string>
#include <vector>

#include "ledger/posting.h"
#include "ledger/registry.h"

namespace tavelo::test_support {

struct YearSetup {
    int fiscal_year = 2026;  // loaded and shown
    int oldest_year = 0;     // 0: the loaded year
    int start_month = 4;
    std::vector<std::string> income_categories = {"給与"};  // after the default 雑益
    std::vector<std::string> expense_categories = {"食費"};  // after the default 雑費
    std::vector<std::string> accounts = {"みずほ"};
    int flow_span = 0;  // years the flow tables reach past their first; 0: up to the loaded year
};

inline Ledger loaded_year(const YearSetup& setup = {})
{
    Ledger ledger;
    ledger.start_month = static_cast<int16_t>(setup.start_month);
    reset_registry(ledger);
    for (const std::string& name : setup.income_categories)
        add_income_category(ledger, name);
    for (const std::string& name : setup.expense_categories)
        add_expense_category(ledger, name);
    for (const std::string& name : setup.accounts)
        add_account(ledger, name);
    const int oldest = setup.oldest_year != 0 ? setup.oldest_year : setup.fiscal_year;
    const int first = oldest - years_before_oldest;
    size_flow_tables(ledger, first, setup.flow_span != 0 ? setup.flow_span : setup.fiscal_year - first);
    ledger.oldest_year = static_cast<int16_t>(oldest);
    ledger.shown_year = static_cast<int16_t>(setup.fiscal_year);
    return ledger;
}

// Posts an entry the fixture means to hold: a refusal is a broken fixture, never a smaller ledger.
inline void post_or_throw(Ledger& ledger, int calendar_month, const EntryRecord& record, bool day_order = true)
{
    if (!insert_entry(ledger, calendar_month, record, day_order).ok())
        throw std::runtime_error("the fixture's entry was refused");
}

}  // namespace tavelo::test_support
