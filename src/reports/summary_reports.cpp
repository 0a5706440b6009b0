// The summary reports: month by month, settlement by category, current holdings.
#include <cstdlib>

#include "ledger/calendar.h"
#include "ledger/text.h"
#include "reports/line_rules.h"
#include "reports/reports.h"

namespace tavelo {

using namespace report_rules;

namespace {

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
constexpr std::string_view empty_income_half = "│                    │          │      │";
constexpr std::string_view empty_expense_half = "                    │          │      │";
constexpr std::string_view total_start = "│                    │";
constexpr std::string_view total_middle = "│      │                    │";
constexpr std::string_view total_end = "│      │";
constexpr std::string_view holdings_underline = "                        ──────";
constexpr std::string_view holdings_rule = "──────────────────";

constexpr std::string_view bank_label_alone = "預貯金　　　　　　　　　";
constexpr std::string_view bank_total_label = "  預貯金計　　　　　　　";
constexpr std::string_view cash_label = "現金　　　　　　　　　　";
constexpr std::string_view total_label = "合計　　　　　　　　　　";

std::string month_summary_row(std::string_view label, int64_t income, int64_t expense)
{
    return "│" + left_align(label, 26) + "│" + amount_field(income, AmountMask::report_column) + "│" +
           amount_field(expense, AmountMask::report_column) + "│" +
           amount_field(income - expense, AmountMask::report_column) + "│";
}

// amount ÷ total × 100 with two decimals, a half in the third decimal going up. Worked on the
// exact fraction, so 1 of 800 reads 0.13. Empty when the side has no total to share.
std::string percent_text(int64_t amount, int64_t total)
{
    if (total == 0)
        return "";
    const bool negative = (amount < 0) != (total < 0);
    const int64_t numerator = std::llabs(amount) * 10000;
    const int64_t denominator = std::llabs(total);
    const int64_t hundredths = (numerator * 2 + denominator) / (denominator * 2);
    std::string text = negative && hundredths != 0 ? "-" : "";
    text += std::to_string(hundredths / 100);
    text += hundredths % 100 < 10 ? ".0" : ".";
    text += std::to_string(hundredths % 100);
    return text;
}

// Rows of one side with an amount above 0 in the period: rows 1.. in order, then the default row 0.
std::vector<const CategoryTotals*> settlement_side(const std::vector<CategoryTotals>& table, int period)
{
    std::vector<const CategoryTotals*> listed;
    for (size_t row = 1; row < table.size(); ++row)
        if (table[row].amounts[static_cast<size_t>(period)] > 0)
            listed.push_back(&table[row]);
    if (!table.empty() && table[0].amounts[static_cast<size_t>(period)] > 0)
        listed.push_back(&table[0]);
    return listed;
}

// One half without its leading bar: name, amount and share.
std::string settlement_half(const CategoryTotals& category, int period, int64_t side_total)
{
    const int32_t amount = category.amounts[static_cast<size_t>(period)];
    return left_align(category.name, 20) + "│" + amount_field(amount, AmountMask::grouped) + "│" +
           right_align_amount(percent_text(amount, side_total), 6) + "│";
}

std::string holdings_line(std::string_view label, int64_t amount)
{
    return std::string(label) + amount_field(amount, AmountMask::grouped) + "円";
}

}  // namespace

void tuki_print(const Ledger& ledger, OutputChannel& out)
{
    out.print_line(title_line("＜月別一覧＞", 39));
    out.print_line(period_year_text(ledger));
    for (std::string_view line : {month_top, month_head, month_rule})
        out.print_line(line);
    int64_t total_income = 0;
    int64_t total_expense = 0;
    for (int slot = 0; slot < year_row; ++slot) {
        const MonthTotals& month = ledger.months[static_cast<size_t>(slot)];
        out.print_line(
            month_summary_row(two_wide_month(month_of_slot(ledger, slot)) + "月分合計", month.income, month.expense));
        total_income += month.income;
        total_expense += month.expense;
    }
    out.set_no_page_break();
    out.print_line(month_dots);
    out.print_line(month_summary_row("合計", total_income, total_expense));
    out.print_line(month_bottom);
}

void kessan_print(const Ledger& ledger, const PrintRequest& request, OutputChannel& out)
{
    const int period = request.report_month;
    if (period < 0 || period > year_row)
        return;
    const MonthTotals& totals = ledger.months[static_cast<size_t>(period)];
    const auto incomes = settlement_side(ledger.income_categories, period);
    const auto expenses = settlement_side(ledger.expense_categories, period);

    out.print_line(title_line("＜決算＞", 47));
    out.print_line(period_text(ledger, period));
    for (std::string_view line : {settlement_top, settlement_head, settlement_rule})
        out.print_line(line);
    for (size_t row = 0; row < incomes.size() || row < expenses.size(); ++row) {
        std::string line = row < incomes.size() ? "│" + settlement_half(*incomes[row], period, totals.income)
                                                : std::string(empty_income_half);
        line += row < expenses.size() ? settlement_half(*expenses[row], period, totals.expense)
                                      : std::string(empty_expense_half);
        out.print_line(line);
    }
    out.set_no_page_break();
    out.print_line(settlement_dots);
    out.print_line(std::string(total_start) + amount_field(totals.income, AmountMask::grouped) +
                   std::string(total_middle) + amount_field(totals.expense, AmountMask::grouped) +
                   std::string(total_end));
    out.print_line(settlement_bottom);
}

void aridaka_print(const Ledger& ledger, OutputChannel& out)
{
    out.print_line(title_line("＜現在有高＞", 24));
    out.print_line("");
    std::string_view bank_label = bank_label_alone;
    if (ledger.account_count > 0) {
        out.print_line("預貯金");
        out.print_line("");
        for (const AccountState& account : ledger.accounts)
            out.print_line("  " + left_align(account.name, 20) + "　" +
                           amount_field(account.balance, AmountMask::grouped) + "円");
        out.print_line(holdings_underline);
        bank_label = bank_total_label;
    }
    out.print_line(holdings_line(bank_label, ledger.bank_balance));
    out.print_line("");
    out.set_no_page_break();
    out.print_line(holdings_line(cash_label, int64_t{ledger.total_balance} - ledger.bank_balance));
    out.print_line(holdings_rule);
    out.print_line(holdings_line(total_label, ledger.total_balance));
}

}  // namespace tavelo
