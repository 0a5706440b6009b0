// The list reports: one row per entry (monthly list, bank ledger, category detail).
#include <optional>

#include "ledger/calendar.h"
#include "ledger/text.h"
#include "reports/line_rules.h"
#include "reports/reports.h"

namespace tavelo {

using namespace report_rules;

namespace {

constexpr std::string_view list_top = "┌───┬─────────────┬──────────┬─────┬─────┬─────┐";
constexpr std::string_view list_head = "│日　付│　　　摘　　　　　要　　　│　　　分　　類　　　│　入　金　│　出　金　│　残　高　│";
constexpr std::string_view list_rule = "├───┼─────────────┼──────────┼─────┼─────┼─────┤";
constexpr std::string_view list_dots = "├　─　┼　─　─　─　─　─　─　┼　─　─　─　─　─┼　─　─　┼　─　─　┼　─　─　┤";
constexpr std::string_view list_total = "│      │合計                      │                    │";
constexpr std::string_view list_total_tail = "│          │";
constexpr std::string_view list_bottom = "└───┴─────────────┴──────────┴─────┴─────┴─────┘";
constexpr std::string_view bank_top = "┌───┬─────────────┬─────┬─────┬─────┐";
constexpr std::string_view bank_head = "│日　付│　　　摘　　　　　要　　　│　入　金　│　出　金　│　残　高　│";
constexpr std::string_view bank_rule = "├───┼─────────────┼─────┼─────┼─────┤";
constexpr std::string_view bank_bottom = "└───┴─────────────┴─────┴─────┴─────┘";
constexpr std::string_view detail_top = "┌───┬─────────────┬─────┐";
constexpr std::string_view detail_head = "│日　付│　　　摘　　　　　要　　　│　金　額　│";
constexpr std::string_view detail_rule = "├───┼─────────────┼─────┤";
constexpr std::string_view detail_dots = "├　─　┼　─　─　─　─　─　─　┼　─　─　┤";
constexpr std::string_view detail_total = "│      │合計                      │";
constexpr std::string_view detail_bottom = "└───┴─────────────┴─────┘";
constexpr std::string_view empty_amount_cell = "          ";  // 10 spaces

// Walks one month chain in chain order (ascending day).
template <typename Visit>
void for_each_in_month(const Ledger& ledger, int slot, Visit visit)
{
    for (int link = ledger.months[static_cast<size_t>(slot)].head; link != 0;) {
        const EntryRecord& entry = entry_at_link(ledger, link);
        visit(entry);
        link = entry.next;
    }
}

// Date, description, then the cells, each closed by "│". A year can hold 32,767 rows: built in
// one buffer rather than through a chain of temporaries.
std::string entry_row(int month, const EntryRecord& entry, std::initializer_list<std::string_view> cells)
{
    std::string row = date_cell(month, entry.day);
    row.reserve(160);
    row += left_align(entry.description, 26);
    for (std::string_view cell : cells) {
        row += "│";
        row += cell;
    }
    row += "│";
    return row;
}

std::string monthly_list_row(const Ledger& ledger, int month, const EntryRecord& entry, int64_t balance)
{
    const bool income = is_income_kind(entry.kind);
    const std::string amount = amount_field(entry.amount, AmountMask::report_column);
    const std::string category = left_align(category_name(ledger, !income, entry.category), 20);
    return entry_row(month, entry,
                     {category, income ? amount : empty_amount_cell, income ? empty_amount_cell : amount,
                      amount_field(balance, AmountMask::report_column)});
}

// Kinds 3 and 5 pay into the account, 4 and 6 out of it.
bool pays_into_account(int16_t kind) { return kind == kind_deposit || kind == kind_bank_income; }

std::string bank_row(int month, const EntryRecord& entry, int64_t balance)
{
    const bool into_account = pays_into_account(entry.kind);
    const std::string amount = amount_field(entry.amount, AmountMask::report_column);
    return entry_row(month, entry,
                     {into_account ? amount : empty_amount_cell, into_account ? empty_amount_cell : amount,
                      amount_field(balance, AmountMask::report_column)});
}

struct DetailCategory {
    const CategoryTotals* totals = nullptr;
    bool expense_side = false;
    int row = 0;
};

std::optional<DetailCategory> detail_category(const Ledger& ledger, int target)
{
    if (target < 0)
        return std::nullopt;
    const bool expense_side = target >= expense_target_base;
    const int row = expense_side ? target - expense_target_base : target;
    const auto& table = expense_side ? ledger.expense_categories : ledger.income_categories;
    if (row >= static_cast<int>(table.size()))
        return std::nullopt;
    return DetailCategory{&table[static_cast<size_t>(row)], expense_side, row};
}

bool is_slot(int value) { return value >= 0 && value < year_row; }
bool is_slot_or_year(int value) { return value >= 0 && value <= year_row; }

void add_detail_rows(const Ledger& ledger, const PrintRequest& request, const DetailCategory& category, int slot,
                     OutputChannel& out)
{
    const int month = month_of_slot(ledger, slot);
    if (request.report_kind == report_detail_totals) {
        out.print_line("│      │" + two_wide_month(month) + "月分合計" + "                │" +
                       amount_field(category.totals->amounts[static_cast<size_t>(slot)], AmountMask::grouped) +
                       "│");
        return;
    }
    for_each_in_month(ledger, slot, [&](const EntryRecord& entry) {
        const bool on_side = category.expense_side ? is_expense_kind(entry.kind) : is_income_kind(entry.kind);
        if (!on_side || entry.category != category.row)
            return;
        out.print_line(entry_row(month, entry, {amount_field(entry.amount, AmountMask::grouped_blank_zero)}));
    });
}

}  // namespace

void itiran_print(const Ledger& ledger, const PrintRequest& request, OutputChannel& out)
{
    const int slot = request.report_month;
    if (!is_slot(slot))
        return;
    const int month = month_of_slot(ledger, slot);
    int64_t balance = opening_balance(ledger, ledger.shown_year);
    for (int i = 0; i < slot; ++i)
        balance += int64_t{ledger.months[static_cast<size_t>(i)].income} - ledger.months[static_cast<size_t>(i)].expense;

    out.print_line(title_line("＜一覧＞", 52));
    out.print_line(period_month_text(ledger, slot));
    for (std::string_view line : {list_top, list_head, list_rule})
        out.print_line(line);
    for_each_in_month(ledger, slot, [&](const EntryRecord& entry) {
        if (!is_flow_kind(entry.kind))
            return;
        balance += is_income_kind(entry.kind) ? int64_t{entry.amount} : -int64_t{entry.amount};
        out.print_line(monthly_list_row(ledger, month, entry, balance));
    });
    out.set_no_page_break();
    const MonthTotals& totals = ledger.months[static_cast<size_t>(slot)];
    out.print_line(list_dots);
    out.print_line(std::string(list_total) + amount_field(totals.income, AmountMask::report_column) + "│" +
                   amount_field(totals.expense, AmountMask::report_column) + std::string(list_total_tail));
    out.print_line(list_bottom);
}

void bankitiran_print(const Ledger& ledger, const PrintRequest& request, OutputChannel& out)
{
    const int account = request.report_target;
    if (account < 0 || account >= static_cast<int>(ledger.accounts.size()))
        return;
    int64_t balance = opening_account_balance(ledger, account, ledger.shown_year);

    out.print_line(title_line("＜預金一覧＞", 43));
    // The name ends at the table's right edge, 42 bytes after the 32-byte period text.
    out.print_line(period_year_text(ledger) + right_align(ledger.accounts[static_cast<size_t>(account)].name, 42));
    for (std::string_view line : {bank_top, bank_head, bank_rule})
        out.print_line(line);
    for (int slot = 0; slot < year_row; ++slot) {
        const int month = month_of_slot(ledger, slot);
        for_each_in_month(ledger, slot, [&](const EntryRecord& entry) {
            if (!is_bank_kind(entry.kind) || entry.account != account)
                return;
            balance += pays_into_account(entry.kind) ? int64_t{entry.amount} : -int64_t{entry.amount};
            out.print_line(bank_row(month, entry, balance));
        });
    }
    out.set_no_page_break();
    out.print_line(bank_bottom);
}

void detail_print(const Ledger& ledger, const PrintRequest& request, OutputChannel& out)
{
    const std::optional<DetailCategory> category = detail_category(ledger, request.report_target);
    if (!category || !is_slot_or_year(request.report_month))
        return;
    const int period = request.report_month;

    out.print_line(title_line("＜決算詳細＞", 31));
    out.print_line(period_text(ledger, period));
    out.print_line(category->totals->name);
    for (std::string_view line : {detail_top, detail_head, detail_rule})
        out.print_line(line);
    if (period == year_row) {
        for (int slot = 0; slot < year_row; ++slot)
            add_detail_rows(ledger, request, *category, slot, out);
    } else {
        add_detail_rows(ledger, request, *category, period, out);
    }
    out.set_no_page_break();
    out.print_line(detail_dots);
    out.print_line(std::string(detail_total) +
                   amount_field(category->totals->amounts[static_cast<size_t>(period)], AmountMask::report_column) +
                   "│");
    out.print_line(detail_bottom);
}

}  // namespace tavelo
