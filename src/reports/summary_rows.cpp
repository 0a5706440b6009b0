/*
 * Turns the ledger's stored period totals into summary rows: twelve month rows plus a year row,
 * each side of a settlement as category rows with shares, and the current holdings. Each function
 * reads the ledger's fields directly and keeps no state of its own, so the rows always match the
 * figures the ledger holds at the call. share_hundredths is the one place a share is worked out,
 * for both the settlement rows here and the printers that show them.
 */
#include "reports/summary_rows.h"

#include <cstdlib>

#include "ledger/calendar.h"
#include "ledger/text.h"

namespace tavelo {

namespace {

MonthSummaryRow month_row(int slot, int month, int64_t income, int64_t expense)
{
    // The difference is this row's own income minus expense, so the year row's difference is the
    // year's, not a carried balance.
    return {static_cast<int16_t>(slot), static_cast<int16_t>(month), income, expense, income - expense};
}

// The rows of one side with an amount above 0 in the period: rows 1.. in order, then the default row 0.
std::vector<SettlementRow> settlement_side(const std::vector<CategoryTotals>& table, int period, int64_t side_total)
{
    std::vector<SettlementRow> rows;
    auto add = [&](size_t row) {
        // amounts is indexed by period, so period year_row reads the whole year's column;
        // settlement_rows has already kept period inside 0..year_row.
        const int64_t amount = table[row].amounts[static_cast<size_t>(period)];
        if (amount > 0)
            rows.push_back({static_cast<int16_t>(row), table[row].name, amount, share_hundredths(amount, side_total)});
    };
    // Rows 1.. come first and row 0 is added after them, so the default category always ends its
    // side's list; the empty check keeps row 0 from being read in an empty table.
    for (size_t row = 1; row < table.size(); ++row)
        add(row);
    if (!table.empty())
        add(0);
    return rows;
}

}  // namespace

MonthSummary month_summary_rows(const Ledger& ledger)
{
    MonthSummary summary;
    int64_t income = 0;
    int64_t expense = 0;
    // Slots 0..year_row−1 are the fiscal months in order; month_of_slot turns each into its
    // calendar month, while the year row gets month 0.
    for (int slot = 0; slot < year_row; ++slot) {
        const MonthTotals& month = ledger.months[static_cast<size_t>(slot)];
        summary.months.push_back(month_row(slot, month_of_slot(ledger, slot), month.income, month.expense));
        income += month.income;
        expense += month.expense;
    }
    summary.year = month_row(year_row, 0, income, expense);
    return summary;
}

std::optional<int64_t> share_hundredths(int64_t amount, int64_t total)
{
    if (total == 0)
        return std::nullopt;
    const int64_t numerator = std::llabs(amount) * 10000;
    const int64_t denominator = std::llabs(total);
    // Works on absolute values: (2n + d) / (2d) is n/d rounded half up, and the sign is put back
    // afterwards, so a half rounds away from zero. For 1 of 800, n = 10000 and d = 800, giving
    // 20800 / 1600 = 13; −1 of 800 gives −13.
    const int64_t hundredths = (numerator * 2 + denominator) / (denominator * 2);
    return (amount < 0) != (total < 0) ? -hundredths : hundredths;
}

std::string share_text(const std::optional<int64_t>& hundredths)
{
    if (!hundredths)
        return "";
    return format_two_decimals(static_cast<double>(*hundredths) / 100);
}

std::optional<Settlement> settlement_rows(const Ledger& ledger, int period)
{
    // year_row itself is accepted and stands for the whole year.
    if (period < 0 || period > year_row)
        return std::nullopt;
    const MonthTotals& totals = ledger.months[static_cast<size_t>(period)];
    return Settlement{static_cast<int16_t>(period), settlement_side(ledger.income_categories, period, totals.income),
                      settlement_side(ledger.expense_categories, period, totals.expense), totals.income,
                      totals.expense};
}

Holdings holdings_rows(const Ledger& ledger)
{
    Holdings holdings;
    for (size_t row = 0; row < ledger.accounts.size(); ++row)
        holdings.accounts.push_back({static_cast<int16_t>(row), ledger.accounts[row].name, ledger.accounts[row].balance});
    holdings.bank_total = ledger.bank_balance;
    holdings.total = ledger.total_balance;
    // Cash is not stored but derived, so the bank total and cash always add up to the total shown.
    holdings.cash = holdings.total - holdings.bank_total;
    return holdings;
}

}  // namespace tavelo
