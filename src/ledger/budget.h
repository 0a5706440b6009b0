// Monthly budgets: a plan per category, the same for every fiscal year, and an optional plan for
// a month's whole expense. Plain data; the file is storage/budget_file, the arithmetic against
// what was spent is reports/budget_rows.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tavelo {

// The most an amount box lets the user type: eight digits.
inline constexpr int32_t max_budget_amount = 99999999;

// Amounts indexed by calendar month − 1; none where the month has no budget.
using MonthBudgets = std::array<std::optional<int32_t>, 12>;

struct CategoryBudget {
    bool expense = true;
    int16_t category = 0;  // row in its side's table: rows never move once registered
    std::string name;      // the category's name, kept as a check that the file fits the ledger
    MonthBudgets months{};
    bool operator==(const CategoryBudget&) const = default;
};

struct Budgets {
    // Sorted by side (income first) and row; a category appears once, and only with some month set.
    std::vector<CategoryBudget> categories;
    // The plan for the whole of a month's expense, when the user set one.
    MonthBudgets month_totals{};
    bool operator==(const Budgets&) const = default;
};

// Whether a month list holds any amount.
bool has_any_month(const MonthBudgets& months);

// The budget of a category, or nullptr.
const CategoryBudget* find_budget(const Budgets& budgets, bool expense, int category);

// Replaces (or, with no month set, removes) the budget of the category, keeping the order.
void set_budget(Budgets& budgets, CategoryBudget budget);

// For each row of one side's table (table_size rows), its budget or nullptr: one pass, so that a
// view looks a row up in constant time.
std::vector<const CategoryBudget*> budgets_by_row(const Budgets& budgets, bool expense, size_t table_size);

}  // namespace tavelo
