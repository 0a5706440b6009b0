/*
 * Builds and trims the category and account tables that entries point into by row index, and sizes
 * the per-year flow tables. Each table vector moves together with its count field, and each
 * account row added here is paired with a flow row, so accounts and account_flows grow and shrink
 * together. Names are only appended at the end, which is what lets take_back_names undo them by
 * cutting the tables back to an earlier size.
 */
#include "ledger/registry.h"

namespace tavelo {

namespace {

void add_category(std::vector<CategoryTotals>& table, int16_t& count, const std::string& name)
{
    CategoryTotals row;
    row.name = name;
    table.push_back(std::move(row));
    // Keeps the count equal to the table's size, as every function here does.
    ++count;
}

void clear_names(Ledger& ledger)
{
    ledger.income_categories.clear();
    ledger.income_category_count = 0;
    ledger.expense_categories.clear();
    ledger.expense_category_count = 0;
    ledger.accounts.clear();
    ledger.account_count = 0;
    ledger.account_flows.clear();
}

}  // namespace

bool registry_has_room(const Ledger& ledger, int new_income, int new_expense, int new_accounts)
{
    // The category counts include the default row, which the file does not store, hence the − 1;
    // accounts have no default. Example: 256 income rows are 255 stored names, so one more income
    // name is refused.
    return ledger.income_category_count - 1 + new_income <= max_stored_names &&
           ledger.expense_category_count - 1 + new_expense <= max_stored_names &&
           ledger.account_count + new_accounts <= max_stored_names;
}

void add_income_category(Ledger& ledger, const std::string& name)
{
    add_category(ledger.income_categories, ledger.income_category_count, name);
}

void add_expense_category(Ledger& ledger, const std::string& name)
{
    add_category(ledger.expense_categories, ledger.expense_category_count, name);
}

void add_account(Ledger& ledger, const std::string& name)
{
    AccountState row;
    row.name = name;
    // The flow row holds one YearFlow per year index 0 .. year_span, sized from the ledger's
    // current span.
    ledger.account_flows.emplace_back(static_cast<size_t>(ledger.year_span) + 1);
    ledger.accounts.push_back(std::move(row));
    ++ledger.account_count;
}

RegistrySize registry_size(const Ledger& ledger)
{
    return {ledger.income_category_count, ledger.expense_category_count, ledger.account_count};
}

void take_back_names(Ledger& ledger, const RegistrySize& size)
{
    ledger.income_categories.resize(static_cast<size_t>(size.income_categories));
    ledger.income_category_count = size.income_categories;
    ledger.expense_categories.resize(static_cast<size_t>(size.expense_categories));
    ledger.expense_category_count = size.expense_categories;
    ledger.accounts.resize(static_cast<size_t>(size.accounts));
    // Cut together with the accounts, so each remaining account keeps its own flow row.
    ledger.account_flows.resize(static_cast<size_t>(size.accounts));
    ledger.account_count = size.accounts;
}

void copy_names(const Ledger& from, Ledger& to)
{
    clear_names(to);
    for (const auto& category : from.income_categories)
        add_income_category(to, category.name);
    for (const auto& category : from.expense_categories)
        add_expense_category(to, category.name);
    for (const auto& account : from.accounts)
        add_account(to, account.name);
}

void reset_registry(Ledger& ledger)
{
    // The defaults are added right after clearing, so row 0 of each category table is its default.
    clear_names(ledger);
    add_income_category(ledger, default_income_category);
    add_expense_category(ledger, default_expense_category);
}

void size_flow_tables(Ledger& ledger, int first_year, int year_span)
{
    // Every flow table is refilled from scratch: sums already in them are discarded, not carried
    // over.
    ledger.first_year = static_cast<int16_t>(first_year);
    ledger.year_span = static_cast<int16_t>(year_span);
    ledger.cash_flows.assign(static_cast<size_t>(year_span) + 1, YearFlow{});
    for (auto& flows : ledger.account_flows)
        flows.assign(static_cast<size_t>(year_span) + 1, YearFlow{});
}

}  // namespace tavelo
