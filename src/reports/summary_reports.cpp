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
    std::string fraction = std::to_string(hundredths % 100);
    if (fraction.size() < 2)
        fraction = "0" + fraction;
    return (negative && hundredths != 0 ? "-" : "") + std::to_string(hundredths / 100) + "." + fraction;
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

ReportLines tuki_print(const Ledger& ledger)
{
    ReportLines report;
    auto& lines = report.lines;
    lines.push_back(title_line("＜月別一覧＞", 39));
    lines.push_back(period_year_text(ledger));
    lines.insert(lines.end(), {std::string(month_top), std::string(month_head), std::string(month_rule)});
    int64_t total_income = 0;
    int64_t total_expense = 0;
    for (int slot = 0; slot < year_row; ++slot) {
        const MonthTotals& month = ledger.months[static_cast<size_t>(slot)];
        lines.push_back(
            month_summary_row(month_two_wide(month_of_slot(ledger, slot)) + "月分合計", month.income, month.expense));
        total_income += month.income;
        total_expense += month.expense;
    }
    report.closing_line = lines.size();
    lines.push_back(std::string(month_dots));
    lines.push_back(month_summary_row("合計", total_income, total_expense));
    lines.push_back(std::string(month_bottom));
    return report;
}

ReportLines kessan_print(const Ledger& ledger, const PrintRequest& request)
{
    ReportLines report;
    const int period = request.report_month;
    if (period < 0 || period > year_row)
        return report;
    const MonthTotals& totals = ledger.months[static_cast<size_t>(period)];
    const auto incomes = settlement_side(ledger.income_categories, period);
    const auto expenses = settlement_side(ledger.expense_categories, period);

    auto& lines = report.lines;
    lines.push_back(title_line("＜決算＞", 47));
    lines.push_back(period_text(ledger, period));
    lines.insert(lines.end(),
                 {std::string(settlement_top), std::string(settlement_head), std::string(settlement_rule)});
    for (size_t row = 0; row < incomes.size() || row < expenses.size(); ++row) {
        std::string line = row < incomes.size() ? "│" + settlement_half(*incomes[row], period, totals.income)
                                                : std::string(empty_income_half);
        line += row < expenses.size() ? settlement_half(*expenses[row], period, totals.expense)
                                      : std::string(empty_expense_half);
        lines.push_back(std::move(line));
    }
    report.closing_line = lines.size();
    lines.push_back(std::string(settlement_dots));
    lines.push_back(std::string(total_start) + amount_field(totals.income, AmountMask::grouped) +
                    std::string(total_middle) + amount_field(totals.expense, AmountMask::grouped) +
                    std::string(total_end));
    lines.push_back(std::string(settlement_bottom));
    return report;
}

ReportLines aridaka_print(const Ledger& ledger)
{
    ReportLines report;
    auto& lines = report.lines;
    lines.push_back(title_line("＜現在有高＞", 24));
    lines.push_back("");
    std::string_view bank_label = bank_label_alone;
    if (ledger.account_count > 0) {
        lines.push_back("預貯金");
        lines.push_back("");
        for (const AccountState& account : ledger.accounts)
            lines.push_back("  " + left_align(account.name, 20) + "　" +
                            amount_field(account.balance, AmountMask::grouped) + "円");
        lines.push_back(std::string(holdings_underline));
        bank_label = bank_total_label;
    }
    lines.push_back(holdings_line(bank_label, ledger.bank_balance));
    lines.push_back("");
    report.closing_line = lines.size();
    lines.push_back(holdings_line(cash_label, int64_t{ledger.total_balance} - ledger.bank_balance));
    lines.push_back(std::string(holdings_rule));
    lines.push_back(holdings_line(total_label, ledger.total_balance));
    return report;
}

}  // namespace tavelo
