/*
 * Keeps the category budgets ordered with income first, then by row. Lookups and updates find
 * their place by binary search over that order, through comes_before. set_budget stores a category
 * at most once and drops it when no month is set. budgets_by_row turns the list into a per-row
 * table for one side.
 */
#include "ledger/budget.h"

#include <algorithm>

namespace tavelo {

namespace {

// Orders income (expense false) before expense, then by ascending row.
bool comes_before(const CategoryBudget& a, bool expense, int category)
{
    if (a.expense != expense)
        return !a.expense;
    return a.category < category;
}

}  // namespace

bool has_any_month(const MonthBudgets& months)
{
    return std::any_of(months.begin(), months.end(), [](const auto& amount) { return amount.has_value(); });
}

const CategoryBudget* find_budget(const Budgets& budgets, bool expense, int category)
{
    const auto& list = budgets.categories;
    // partition_point gives the first budget not ordered before the key. It is a match only if
    // both side and row are equal.
    auto found = std::partition_point(list.begin(), list.end(),
                                      [&](const CategoryBudget& b) { return comes_before(b, expense, category); });
    if (found == list.end() || found->expense != expense || found->category != category)
        return nullptr;
    return &*found;
}

void set_budget(Budgets& budgets, CategoryBudget budget)
{
    auto& list = budgets.categories;
    auto place = std::partition_point(list.begin(), list.end(), [&](const CategoryBudget& b) {
        return comes_before(b, budget.expense, budget.category);
    });
    const bool exists = place != list.end() && place->expense == budget.expense && place->category == budget.category;
    // A budget with no month is never stored: it erases an existing entry, or otherwise changes
    // nothing.
    if (!has_any_month(budget.months)) {
        if (exists)
            list.erase(place);
        return;
    }
    if (exists) {
        *place = std::move(budget);
        return;
    }
    list.insert(place, std::move(budget));
}

std::vector<const CategoryBudget*> budgets_by_row(const Budgets& budgets, bool expense, size_t table_size)
{
    std::vector<const CategoryBudget*> rows(table_size, nullptr);
    // Rows outside 0 .. table_size − 1 are skipped, so a budget naming a row the table lacks gets
    // no slot.
    for (const CategoryBudget& budget : budgets.categories)
        if (budget.expense == expense && budget.category >= 0 && static_cast<size_t>(budget.category) < table_size)
            rows[static_cast<size_t>(budget.category)] = &budget;
    return rows;
}

}  // namespace tavelo
