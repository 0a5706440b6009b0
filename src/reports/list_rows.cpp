/*
 * Turns a loaded year's ledger into the row lists that windows and reports show: a month's income
 * and expense entries with a running balance, every entry of a month, one account's movements over
 * the year, and one category's entries with its monthly totals. Each list walks month chains
 * through for_each_in_month, which follows next links from a slot's head until link 0. An
 * out-of-range slot, account or category code gives nullopt or an empty vector before any table is
 * indexed.
 */
#include "reports/list_rows.h"

#include <algorithm>

#include "ledger/calendar.h"
#include "reports/print_request.h"

namespace tavelo {

namespace {

// Accepts only the twelve fiscal slots 0..year_row-1; year_row itself, the whole-year row, is
// admitted separately by category_detail_rows.
bool is_slot(int value) { return value >= 0 && value < year_row; }

// Walks one month chain in chain order (ascending day), with each entry's place.
template <typename Visit>
void for_each_in_month(const Ledger& ledger, int slot, Visit visit)
{
    int16_t position = 0;
    // Position counts every entry of the chain, including those a visitor skips, so it stays the
    // entry's true chain position; a link of 0 ends the chain.
    for (int link = ledger.months[static_cast<size_t>(slot)].head; link != 0; ++position) {
        const EntryRecord& entry = entry_at_link(ledger, link);
        visit(entry, EntryPlace{static_cast<int16_t>(slot), position, static_cast<int16_t>(link)});
        link = entry.next;
    }
}

std::string category_name(const Ledger& ledger, bool expense_side, int row)
{
    const auto& table = expense_side ? ledger.expense_categories : ledger.income_categories;
    if (row < 0 || row >= static_cast<int>(table.size()))
        return {};
    return table[static_cast<size_t>(row)].name;
}

std::string account_name(const Ledger& ledger, int row)
{
    if (row < 0 || row >= static_cast<int>(ledger.accounts.size()))
        return {};
    return ledger.accounts[static_cast<size_t>(row)].name;
}

// The income and expense of the year's months before slot.
int64_t flow_before_slot(const Ledger& ledger, int slot)
{
    int64_t flow = 0;
    // Slot 0 sums nothing and gives 0; slot 3 sums slots 0 to 2.
    for (int i = 0; i < slot; ++i)
        flow += int64_t{ledger.months[static_cast<size_t>(i)].income} - ledger.months[static_cast<size_t>(i)].expense;
    return flow;
}

}  // namespace

std::optional<MonthlyList> monthly_list_rows(const Ledger& ledger, int slot)
{
    if (!is_slot(slot))
        return std::nullopt;
    const MonthTotals& totals = ledger.months[static_cast<size_t>(slot)];
    MonthlyList list;
    list.slot = static_cast<int16_t>(slot);
    list.month = static_cast<int16_t>(month_of_slot(ledger, slot));
    // If the year opened at 10000 and slots 0 and 1 took in 5000 and paid out 3000, slot 2 opens
    // at 12000.
    list.opening_balance = opening_balance(ledger, ledger.shown_year) + flow_before_slot(ledger, slot);
    list.income_total = totals.income;
    list.expense_total = totals.expense;
    // A negative flow_count is clamped to 0 so the size_t cast cannot ask for a huge reservation.
    list.rows.reserve(static_cast<size_t>(std::max<int16_t>(totals.flow_count, 0)));
    int64_t balance = list.opening_balance;
    for_each_in_month(ledger, slot, [&](const EntryRecord& entry, EntryPlace place) {
        if (!is_flow_kind(entry.kind))
            return;
        const bool income = is_income_kind(entry.kind);
        // From 12000, an income of 500 gives 12500 and a following expense of 200 gives 12300;
        // each row carries the balance after itself.
        balance += income ? int64_t{entry.amount} : -int64_t{entry.amount};
        list.rows.push_back({place, list.month, entry.day, entry.kind, entry.category, entry.description,
                             category_name(ledger, !income, entry.category), income ? entry.amount : 0,
                             income ? 0 : entry.amount, balance});
    });
    return list;
}

std::vector<CorrectionRow> correction_list_rows(const Ledger& ledger, int slot)
{
    std::vector<CorrectionRow> rows;
    if (!is_slot(slot))
        return rows;
    const auto month = static_cast<int16_t>(month_of_slot(ledger, slot));
    rows.reserve(static_cast<size_t>(std::max<int16_t>(ledger.months[static_cast<size_t>(slot)].count, 0)));
    for_each_in_month(ledger, slot, [&](const EntryRecord& entry, EntryPlace place) {
        // Both names start empty and are filled only for kinds that carry them; a kind that is
        // both a flow and a bank kind gets both.
        CorrectionRow row{place, month, entry.day, entry.kind, entry.description, {}, {}, entry.amount};
        if (is_flow_kind(entry.kind))
            row.category_name = category_name(ledger, is_expense_kind(entry.kind), entry.category);
        if (is_bank_kind(entry.kind))
            row.account_name = account_name(ledger, entry.account);
        rows.push_back(std::move(row));
    });
    return rows;
}

std::optional<Passbook> passbook_rows(const Ledger& ledger, int account)
{
    if (account < 0 || account >= static_cast<int>(ledger.accounts.size()))
        return std::nullopt;
    Passbook book;
    book.account = static_cast<int16_t>(account);
    book.account_name = ledger.accounts[static_cast<size_t>(account)].name;
    book.opening_balance = opening_account_balance(ledger, account, ledger.shown_year);
    int64_t balance = book.opening_balance;
    // The balance runs across all twelve slots in fiscal order, so each row shows the account
    // after every earlier movement of the year.
    for (int slot = 0; slot < year_row; ++slot) {
        const auto month = static_cast<int16_t>(month_of_slot(ledger, slot));
        for_each_in_month(ledger, slot, [&](const EntryRecord& entry, EntryPlace place) {
            if (!is_bank_kind(entry.kind) || entry.account != account)
                return;
            const bool into_account = pays_into_account(entry.kind);
            balance += into_account ? int64_t{entry.amount} : -int64_t{entry.amount};
            book.rows.push_back({place, month, entry.day, entry.kind, entry.description,
                                 into_account ? entry.amount : 0, into_account ? 0 : entry.amount, balance});
        });
    }
    return book;
}

std::optional<CategoryDetail> category_detail_rows(const Ledger& ledger, int category_code, int period)
{
    if (category_code < 0 || !(is_slot(period) || period == year_row))
        return std::nullopt;
    // Code 3 selects income row 3, while code expense_target_base + 3 selects expense row 3.
    const bool expense_side = category_code >= expense_target_base;
    const int row = expense_side ? category_code - expense_target_base : category_code;
    const auto& table = expense_side ? ledger.expense_categories : ledger.income_categories;
    if (row >= static_cast<int>(table.size()))
        return std::nullopt;
    const CategoryTotals& category = table[static_cast<size_t>(row)];

    // The total is the stored amount for the period, not a sum of the entries listed below.
    CategoryDetail detail{expense_side, static_cast<int16_t>(row), category.name, static_cast<int16_t>(period),
                          {}, {}, category.amounts[static_cast<size_t>(period)]};
    // For year_row the loop covers slots 0 to 11, giving twelve month rows; otherwise it covers
    // the one slot.
    const int first = period == year_row ? 0 : period;
    const int last = period == year_row ? year_row - 1 : period;
    for (int slot = first; slot <= last; ++slot) {
        const auto month = static_cast<int16_t>(month_of_slot(ledger, slot));
        detail.months.push_back({static_cast<int16_t>(slot), month, category.amounts[static_cast<size_t>(slot)]});
        for_each_in_month(ledger, slot, [&](const EntryRecord& entry, EntryPlace place) {
            const bool on_side = expense_side ? is_expense_kind(entry.kind) : is_income_kind(entry.kind);
            if (!on_side || entry.category != row)
                return;
            detail.entries.push_back({place, month, entry.day, entry.kind, entry.description, entry.amount});
        });
    }
    return detail;
}

}  // namespace tavelo
