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

std::string monthly_list_row(const Ledger& ledger, int month, const EntryRecord& entry, int64_t balance)
{
    const bool income = is_income_kind(entry.kind);
    const std::string amount = amount_field(entry.amount, AmountMask::report_column);
    return date_cell(month, entry.day) + left_align(entry.description, 26) + "│" +
           left_align(category_name(ledger, !income, entry.category), 20) + "│" +
           (income ? amount : std::string(empty_amount_cell)) + "│" +
           (income ? std::string(empty_amount_cell) : amount) + "│" +
           amount_field(balance, AmountMask::report_column) + "│";
}

std::string bank_row(int month, const EntryRecord& entry, int64_t balance)
{
    const bool into_account = entry.kind == kind_deposit || entry.kind == kind_bank_income;
    const std::string amount = amount_field(entry.amount, AmountMask::report_column);
    return date_cell(month, entry.day) + left_align(entry.description, 26) + "│" +
           (into_account ? amount : std::string(empty_amount_cell)) + "│" +
           (into_account ? std::string(empty_amount_cell) : amount) + "│" +
           amount_field(balance, AmountMask::report_column) + "│";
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
                     std::vector<std::string>& lines)
{
    const int month = month_of_slot(ledger, slot);
    if (request.report_kind == report_detail_totals) {
        lines.push_back("│      │" + month_two_wide(month) + "月分合計" + "                │" +
                        amount_field(category.totals->amounts[static_cast<size_t>(slot)], AmountMask::grouped) +
                        "│");
        return;
    }
    for_each_in_month(ledger, slot, [&](const EntryRecord& entry) {
        const bool on_side = category.expense_side ? is_expense_kind(entry.kind) : is_income_kind(entry.kind);
        if (!on_side || entry.category != category.row)
            return;
        lines.push_back(date_cell(month, entry.day) + left_align(entry.description, 26) + "│" +
                        amount_field(entry.amount, AmountMask::grouped_blank_zero) + "│");
    });
}

}  // namespace

ReportLines itiran_print(const Ledger& ledger, const PrintRequest& request)
{
    ReportLines report;
    const int slot = request.report_month;
    if (!is_slot(slot))
        return report;
    const int month = month_of_slot(ledger, slot);
    int64_t balance = opening_balance(ledger, ledger.shown_year);
    for (int i = 0; i < slot; ++i)
        balance += int64_t{ledger.months[static_cast<size_t>(i)].income} - ledger.months[static_cast<size_t>(i)].expense;

    auto& lines = report.lines;
    lines.push_back(title_line("＜一覧＞", 52));
    lines.push_back(period_month_text(ledger, slot));
    lines.insert(lines.end(), {std::string(list_top), std::string(list_head), std::string(list_rule)});
    for_each_in_month(ledger, slot, [&](const EntryRecord& entry) {
        if (!is_flow_kind(entry.kind))
            return;
        balance += is_income_kind(entry.kind) ? int64_t{entry.amount} : -int64_t{entry.amount};
        lines.push_back(monthly_list_row(ledger, month, entry, balance));
    });
    report.closing_line = lines.size();
    const MonthTotals& totals = ledger.months[static_cast<size_t>(slot)];
    lines.push_back(std::string(list_dots));
    lines.push_back(std::string(list_total) + amount_field(totals.income, AmountMask::report_column) + "│" +
                    amount_field(totals.expense, AmountMask::report_column) + std::string(list_total_tail));
    lines.push_back(std::string(list_bottom));
    return report;
}

ReportLines bankitiran_print(const Ledger& ledger, const PrintRequest& request)
{
    ReportLines report;
    const int account = request.report_target;
    if (account < 0 || account >= static_cast<int>(ledger.accounts.size()))
        return report;
    int64_t balance = opening_account_balance(ledger, account, ledger.shown_year);

    auto& lines = report.lines;
    lines.push_back(title_line("＜預金一覧＞", 43));
    // The name ends at the table's right edge, 42 bytes after the 32-byte period text.
    lines.push_back(period_year_text(ledger) + right_align(ledger.accounts[static_cast<size_t>(account)].name, 42));
    lines.insert(lines.end(), {std::string(bank_top), std::string(bank_head), std::string(bank_rule)});
    for (int slot = 0; slot < year_row; ++slot) {
        const int month = month_of_slot(ledger, slot);
        for_each_in_month(ledger, slot, [&](const EntryRecord& entry) {
            if (!is_bank_kind(entry.kind) || entry.account != account)
                return;
            const bool into_account = entry.kind == kind_deposit || entry.kind == kind_bank_income;
            balance += into_account ? int64_t{entry.amount} : -int64_t{entry.amount};
            lines.push_back(bank_row(month, entry, balance));
        });
    }
    report.closing_line = lines.size();
    lines.push_back(std::string(bank_bottom));
    return report;
}

ReportLines detail_print(const Ledger& ledger, const PrintRequest& request)
{
    ReportLines report;
    const std::optional<DetailCategory> category = detail_category(ledger, request.report_target);
    if (!category || !is_slot_or_year(request.report_month))
        return report;
    const int period = request.report_month;

    auto& lines = report.lines;
    lines.push_back(title_line("＜決算詳細＞", 31));
    lines.push_back(period_text(ledger, period));
    lines.push_back(category->totals->name);
    lines.insert(lines.end(), {std::string(detail_top), std::string(detail_head), std::string(detail_rule)});
    if (period == year_row) {
        for (int slot = 0; slot < year_row; ++slot)
            add_detail_rows(ledger, request, *category, slot, lines);
    } else {
        add_detail_rows(ledger, request, *category, period, lines);
    }
    report.closing_line = lines.size();
    lines.push_back(std::string(detail_dots));
    lines.push_back(std::string(detail_total) +
                    amount_field(category->totals->amounts[static_cast<size_t>(period)], AmountMask::report_column) +
                    "│");
    lines.push_back(std::string(detail_bottom));
    return report;
}

}  // namespace tavelo
