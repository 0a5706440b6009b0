// The summary reports: one line per row of the summaries (month by month, settlement by category,
// current holdings).
#include <optional>

#include "ledger/calendar.h"
#include "ledger/text.h"
#include "reports/line_rules.h"
#include "reports/reports.h"
#include "reports/summary_rows.h"

namespace tavelo {

using namespace report_rules;

namespace {

// The frame lines of the month table are drawn to line up with month_summary_line's fields: a
// 26-byte label and three amount columns.
constexpr std::string_view month_top = "┌─────────────┬─────┬─────┬─────┐";
constexpr std::string_view month_head = "│　　　摘　　　　　要　　　│　入　金　│　出　金　│　残　高　│";
constexpr std::string_view month_rule = "├─────────────┼─────┼─────┼─────┤";
constexpr std::string_view month_dots = "├　─　─　─　─　─　─　┼　─　─　┼　─　─　┼　─　─　┤";
constexpr std::string_view month_bottom = "└─────────────┴─────┴─────┴─────┘";
constexpr std::string_view settlement_top = "┌──────────┬─────┬───┬──────────┬─────┬───┐";
constexpr std::string_view settlement_head = "│　収　入　の　部　　│　金　額　│割　合│　支　出　の　部　　│　金　額　│割　合│";
constexpr std::string_view settlement_rule = "├──────────┼─────┼───┼──────────┼─────┼───┤";
constexpr std::string_view settlement_dots = "├　─　─　─　─　─┼　─　─　┼　─　┼　─　─　─　─　─┼　─　─　┼　─　┤";
constexpr std::string_view settlement_bottom = "└──────────┴─────┴───┴──────────┴─────┴───┘";
// These halves fill the side that has run out of rows. Only the income half carries the leading
// bar, because settlement_half returns a half without one.
constexpr std::string_view empty_income_half = "│                    │          │      │";
constexpr std::string_view empty_expense_half = "                    │          │      │";
// The totals line leaves the name and share columns blank and fills in only the two amounts.
constexpr std::string_view total_start = "│                    │";
constexpr std::string_view total_middle = "│      │                    │";
constexpr std::string_view total_end = "│      │";
constexpr std::string_view holdings_underline = "                        ──────";
constexpr std::string_view holdings_rule = "──────────────────";

// bank_label_alone is used when no account is listed. The indented bank_total_label is used when
// the accounts above make the bank figure a subtotal.
constexpr std::string_view bank_label_alone = "預貯金　　　　　　　　　";
constexpr std::string_view bank_total_label = "  預貯金計　　　　　　　";
constexpr std::string_view cash_label = "現金　　　　　　　　　　";
constexpr std::string_view total_label = "合計　　　　　　　　　　";

// The label is left-aligned in 26 bytes, and each amount is shown in the report_column mask.
std::string month_summary_line(std::string_view label, const MonthSummaryRow& row)
{
    return "│" + left_align(label, 26) + "│" + amount_field(row.income, AmountMask::report_column) + "│" +
           amount_field(row.expense, AmountMask::report_column) + "│" +
           amount_field(row.difference, AmountMask::report_column) + "│";
}

// One half without its leading bar: name, amount and share.
std::string settlement_half(const SettlementRow& row)
{
    // share_text gives an empty text when there is no share, so a side whose total is 0 shows a
    // blank share column.
    return left_align(row.name, 20) + "│" + amount_field(row.amount, AmountMask::grouped) + "│" +
           right_align_amount(share_text(row.share), 6) + "│";
}

std::string holdings_line(std::string_view label, int64_t amount)
{
    return std::string(label) + amount_field(amount, AmountMask::grouped) + "円";
}

}  // namespace

void tuki_print(const Ledger& ledger, OutputChannel& out)
{
    const MonthSummary summary = month_summary_rows(ledger);
    out.print_line(title_line("＜月別一覧＞", 39));
    out.print_line(period_year_text(ledger));
    for (std::string_view line : {month_top, month_head, month_rule})
        out.print_line(line);
    for (const MonthSummaryRow& row : summary.months)
        out.print_line(month_summary_line(month_total_label(row.month), row));
    out.set_no_page_break();
    out.print_line(month_dots);
    out.print_line(month_summary_line("合計", summary.year));
    out.print_line(month_bottom);
}

void kessan_print(const Ledger& ledger, const PrintRequest& request, OutputChannel& out)
{
    // settlement_rows gives nullopt for a report_month outside 0..year_row, and then nothing at
    // all is printed, not even the title.
    const std::optional<Settlement> settlement = settlement_rows(ledger, request.report_month);
    if (!settlement)
        return;
    const auto& incomes = settlement->income;
    const auto& expenses = settlement->expense;

    out.print_line(title_line("＜決算＞", 47));
    out.print_line(period_text(ledger, settlement->period));
    for (std::string_view line : {settlement_top, settlement_head, settlement_rule})
        out.print_line(line);
    // The loop runs to the longer side; 3 income rows and 5 expense rows give 5 lines, the last
    // two with an empty income half.
    for (size_t row = 0; row < incomes.size() || row < expenses.size(); ++row) {
        std::string line = row < incomes.size() ? "│" + settlement_half(incomes[row]) : std::string(empty_income_half);
        line += row < expenses.size() ? settlement_half(expenses[row]) : std::string(empty_expense_half);
        out.print_line(line);
    }
    out.set_no_page_break();
    out.print_line(settlement_dots);
    // The totals are the period's whole income and expense, negative amounts included, so they can
    // differ from the sum of the rows listed above.
    out.print_line(std::string(total_start) + amount_field(settlement->income_total, AmountMask::grouped) +
                   std::string(total_middle) + amount_field(settlement->expense_total, AmountMask::grouped) +
                   std::string(total_end));
    out.print_line(settlement_bottom);
}

void aridaka_print(const Ledger& ledger, OutputChannel& out)
{
    const Holdings holdings = holdings_rows(ledger);
    out.print_line(title_line("＜現在有高＞", 24));
    out.print_line("");
    std::string_view bank_label = bank_label_alone;
    // With no accounts, the heading and the account list are skipped, and the bank total is
    // printed once under the plain label.
    if (!holdings.accounts.empty()) {
        out.print_line("預貯金");
        out.print_line("");
        for (const HoldingsRow& account : holdings.accounts)
            out.print_line("  " + left_align(account.name, 20) + "　" +
                           amount_field(account.balance, AmountMask::grouped) + "円");
        out.print_line(holdings_underline);
        bank_label = bank_total_label;
    }
    out.print_line(holdings_line(bank_label, holdings.bank_total));
    out.print_line("");
    out.set_no_page_break();
    out.print_line(holdings_line(cash_label, holdings.cash));
    out.print_line(holdings_rule);
    // The total is the ledger's total_balance, and holdings_rows derives cash from it, so the cash
    // and bank lines add up to this line.
    out.print_line(holdings_line(total_label, holdings.total));
}

}  // namespace tavelo
