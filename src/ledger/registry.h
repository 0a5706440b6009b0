// Registration of income and expense categories and bank accounts. Tables only grow: a row's
// index is what entries store, so rows are never removed, reordered or renamed once in use.
#pragma once

#include <string>

#include "ledger/ledger.h"

namespace tavelo {

inline constexpr const char* default_income_category = "雑益";
inline constexpr const char* default_expense_category = "雑費";

// The definition file stores at most this many names per table (the defaults are not stored).
inline constexpr int max_stored_names = 255;

// Whether the tables can take this many new names and still be written to the definition file.
bool registry_has_room(const Ledger& ledger, int new_income, int new_expense, int new_accounts);

void add_income_category(Ledger& ledger, const std::string& name);
void add_expense_category(Ledger& ledger, const std::string& name);
// Also gives the account a flow row of zero sums for every year index 0 .. year_span.
void add_account(Ledger& ledger, const std::string& name);

// How many rows each table holds: taken before names are registered for a posting, so that the
// names can be taken back if the posting is then refused.
struct RegistrySize {
    int16_t income_categories = 0;
    int16_t expense_categories = 0;
    int16_t accounts = 0;
};
RegistrySize registry_size(const Ledger& ledger);
// Takes back the rows registered since the tables had that size. Only for rows no entry uses yet.
void take_back_names(Ledger& ledger, const RegistrySize& size);

// Replaces the category and account names of `to` with those of `from`, with zero figures; the
// accounts get flow rows of the target's size.
void copy_names(const Ledger& from, Ledger& to);

// Empties every table and registers the two default categories: the state of a brand-new ledger.
void reset_registry(Ledger& ledger);

// The flow tables begin this many fiscal years before the oldest year with entries, so that an
// entry dated a little earlier still has a row for its year's sums.
inline constexpr int years_before_oldest = 5;

// Re-creates the flow tables for years first_year .. first_year + year_span, all sums 0.
void size_flow_tables(Ledger& ledger, int first_year, int year_span);

}  // namespace tavelo
