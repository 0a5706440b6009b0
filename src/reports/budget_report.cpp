// The budget report: one line per category with a budget or with spending in the period, the
// period's whole expense against its plan below.
#include <optional>

#include "reports/budget_rows.h"
#include "reports/line_rules.h"
#include "reports/reports.h"
#include "reports/summary_rows.h"

namespace tavelo {

using namespace report_rules;

namespace {

// Box-drawing and full-width characters are two CP932 bytes each, so the widths between the bars
// are 20, 10, 10, 10 and 6 bytes, matching the fields budget_line builds.
constexpr std::string_view budget_top = "┌──────────┬─────┬─────┬─────┬───┐";
constexpr std::string_view budget_expense_head = "│　支　出　の　部　　│　予　算　│　実　績　│　残　り　│達成率│";
constexpr std::string_view budget_income_head = "│　収　入　の　部　　│　予　算　│　実　績　│　残　り　│達成率│";
constexpr std::string_view budget_rule = "├──────────┼─────┼─────┼─────┼───┤";
constexpr std::string_view budget_dots = "├　─　─　─　─　─┼　─　─　┼　─　─　┼　─　─　┼　─　┤";
constexpr std::string_view budget_bottom = "└──────────┴─────┴─────┴─────┴───┘";

std::string optional_amount(const std::optional<int64_t>& amount)
{
    // Ten blanks, the field's width, keep the columns aligned and show nothing rather than 0 when
    // there is no amount.
    if (!amount)
        return std::string(10, ' ');
    return amount_field(*amount, AmountMask::grouped);
}

std::string budget_line(const BudgetRow& row)
{
    // The name is cut or padded to 20 CP932 bytes; the achievement share is right-aligned in 6
    // bytes but never cut.
    return "│" + left_align(row.name, 20) + "│" + optional_amount(row.budget) + "│" +
           amount_field(row.actual, AmountMask::grouped) + "│" + optional_amount(row.remaining) + "│" +
           right_align_amount(share_text(row.achieved), 6) + "│";
}

void print_side(std::string_view head, const std::vector<BudgetRow>& rows, OutputChannel& out)
{
    out.print_line(head);
    out.print_line(budget_rule);
    for (const BudgetRow& row : rows)
        out.print_line(budget_line(row));
}

}  // namespace

void yosan_print(const Ledger& ledger, const PrintRequest& request, OutputChannel& out)
{
    const std::optional<BudgetReport> report = budget_rows(ledger, ledger.budgets, request.report_month);
    // Without a report nothing at all is printed, not even the title.
    if (!report)
        return;
    out.print_line(title_line("＜予算＞", 38));
    out.print_line(period_text(ledger, report->period));
    out.print_line(budget_top);
    print_side(budget_expense_head, report->expense, out);
    // The expense side is printed even with no rows; the income side and the rule above it appear
    // only when there is an income row.
    if (!report->income.empty()) {
        out.print_line(budget_rule);
        print_side(budget_income_head, report->income, out);
    }
    out.set_no_page_break();
    out.print_line(budget_dots);
    // The total row goes through the same budget_line as each category row, so its columns line up
    // with theirs.
    out.print_line(budget_line(report->total));
    out.print_line(budget_bottom);
}

}  // namespace tavelo
