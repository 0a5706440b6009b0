// The list reports: one line per row of the entry lists (monthly list, bank ledger, category detail).
#include <optional>

#include "ledger/calendar.h"
#include "ledger/text.h"
#include "reports/line_rules.h"
#include "reports/list_rows.h"
#include "reports/reports.h"

namespace tavelo {

using namespace report_rules;

namespace {

// Widths differ between layouts: the list has a category column, the bank ledger drops it, and the
// detail keeps only one amount column.
constexpr std::string_view list_top = "┌───┬─────────────┬──────────┬─────┬─────┬─────┐";
constexpr std::string_view list_head = "│日　付│　　　摘　　　　　要　　　│　　　分　　類　　　│　入　金　│　出　金　│　残　高　│";
constexpr std::string_view list_rule = "├───┼─────────────┼──────────┼─────┼─────┼─────┤";
constexpr std::string_view list_dots = "├　─　┼　─　─　─　─　─　─　┼　─　─　─　─　─┼　─　─　┼　─　─　┼　─　─　┤";
// The date, description and category cells come blank before the two total amounts;
// list_total_tail then leaves the balance cell empty.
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

// Date, description, then the cells, each closed by "│". A year can hold 32,767 rows: built in
// one buffer rather than through a chain of temporaries.
std::string entry_line(int month, int day, std::string_view description, std::initializer_list<std::string_view> cells)
{
    std::string line = date_cell(month, day);
    line.reserve(160);
    // The description is padded to 26 bytes so the cells after it line up with the table's rules.
    line += left_align(description, 26);
    for (std::string_view cell : cells) {
        line += "│";
        line += cell;
    }
    line += "│";
    return line;
}

std::string monthly_list_line(const MonthlyListRow& row)
{
    const bool income = is_income_kind(row.kind);
    // Only one of the income and expense columns holds the amount; the other gets the blank
    // 10-byte cell, and the balance is always printed.
    const std::string amount = amount_field(income ? row.income : row.expense, AmountMask::report_column);
    return entry_line(row.month, row.day, row.description,
                      {left_align(row.category_name, 20), income ? amount : empty_amount_cell,
                       income ? empty_amount_cell : amount, amount_field(row.balance, AmountMask::report_column)});
}

std::string passbook_line(const PassbookRow& row)
{
    const bool into_account = pays_into_account(row.kind);
    // pays_into_account decides whether the amount goes under 入金 or 出金.
    const std::string amount = amount_field(into_account ? row.deposit : row.withdrawal, AmountMask::report_column);
    return entry_line(row.month, row.day, row.description,
                      {into_account ? amount : empty_amount_cell, into_account ? empty_amount_cell : amount,
                       amount_field(row.balance, AmountMask::report_column)});
}

std::string detail_entry_line(const DetailEntryRow& row)
{
    // The detail's amounts use grouped_blank_zero, unlike the report_column mask of the other
    // lists.
    return entry_line(row.month, row.day, row.description, {amount_field(row.amount, AmountMask::grouped_blank_zero)});
}

std::string detail_month_line(const DetailMonthRow& row)
{
    // A month row leaves the date cell blank and puts the month's total label in the description
    // cell.
    return "│      │" + month_total_label(row.month) + "                │" +
           amount_field(row.amount, AmountMask::grouped) + "│";
}

}  // namespace

void itiran_print(const Ledger& ledger, const PrintRequest& request, OutputChannel& out)
{
    // When monthly_list_rows gives nothing, nothing is printed, not even the title.
    const std::optional<MonthlyList> list = monthly_list_rows(ledger, request.report_month);
    if (!list)
        return;
    out.print_line(title_line("＜一覧＞", 52));
    out.print_line(period_month_text(ledger, list->slot));
    // The table's top, header and rule are printed before any rows, so an empty month still prints
    // a table that has only its totals.
    for (std::string_view line : {list_top, list_head, list_rule})
        out.print_line(line);
    for (const MonthlyListRow& row : list->rows)
        out.print_line(monthly_list_line(row));
    out.set_no_page_break();
    out.print_line(list_dots);
    // The income and expense totals fill the two amount cells that follow list_total, and the
    // balance column stays blank.
    out.print_line(std::string(list_total) + amount_field(list->income_total, AmountMask::report_column) + "│" +
                   amount_field(list->expense_total, AmountMask::report_column) + std::string(list_total_tail));
    out.print_line(list_bottom);
}

void bankitiran_print(const Ledger& ledger, const PrintRequest& request, OutputChannel& out)
{
    // report_target selects the account, and nothing is printed when passbook_rows has none for
    // it.
    const std::optional<Passbook> book = passbook_rows(ledger, request.report_target);
    if (!book)
        return;
    out.print_line(title_line("＜預金一覧＞", 43));
    // The name ends at the table's right edge, 42 bytes after the 32-byte period text.
    out.print_line(period_year_text(ledger) + right_align(book->account_name, 42));
    for (std::string_view line : {bank_top, bank_head, bank_rule})
        out.print_line(line);
    for (const PassbookRow& row : book->rows)
        out.print_line(passbook_line(row));
    out.set_no_page_break();
    out.print_line(bank_bottom);
}

void detail_print(const Ledger& ledger, const PrintRequest& request, OutputChannel& out)
{
    // report_target and report_month select the category and the period; with no detail, nothing
    // is printed.
    const std::optional<CategoryDetail> detail =
        category_detail_rows(ledger, request.report_target, request.report_month);
    if (!detail)
        return;
    out.print_line(title_line("＜決算詳細＞", 31));
    out.print_line(period_text(ledger, detail->period));
    out.print_line(detail->name);
    for (std::string_view line : {detail_top, detail_head, detail_rule})
        out.print_line(line);
    // The totals kind prints one line per month, and any other kind prints one per entry. Both end
    // with the same total line.
    if (request.report_kind == report_detail_totals) {
        for (const DetailMonthRow& row : detail->months)
            out.print_line(detail_month_line(row));
    } else {
        for (const DetailEntryRow& row : detail->entries)
            out.print_line(detail_entry_line(row));
    }
    out.set_no_page_break();
    out.print_line(detail_dots);
    // The total is printed with the report_column mask, whichever kind of row is shown above it.
    out.print_line(std::string(detail_total) + amount_field(detail->total, AmountMask::report_column) + "│");
    out.print_line(detail_bottom);
}

}  // namespace tavelo
