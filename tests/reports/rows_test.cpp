// The report rows themselves: the figures every front end shows, before any text is made of them.
#include <gtest/gtest.h>

#include <iterator>
#include <tuple>

#include "ledger/posting.h"
#include "reports/list_rows.h"
#include "reports/print_request.h"
#include "reports/report_fixture.h"
#include "reports/summary_rows.h"

using namespace tavelo;
using tavelo::report_fixture::empty_household;
using tavelo::report_fixture::household;
using tavelo::report_fixture::post;

namespace {

// Every place a list hands out addresses its entry the way the correction window reaches it:
// position in the month chain, and the link found there.
template <typename Row>
void expect_places_address_entries(const Ledger& ledger, const std::vector<Row>& rows)
{
    // For each row, the slot and position must resolve through link_at_position to the link the
    // row carries, and the entry there must have the row's description, day and kind. An ASSERT
    // failure returns from this helper and skips the remaining rows.
    for (const Row& row : rows) {
        const EntryPlace& place = row.place;
        ASSERT_EQ(link_at_position(ledger, place.slot, place.position), place.link) << row.description;
        const EntryRecord& entry = entry_at_link(ledger, place.link);
        EXPECT_EQ(entry.description, row.description);
        EXPECT_EQ(entry.day, row.day);
        EXPECT_EQ(entry.kind, row.kind);
    }
}

// position is the entry's index in the month chain. That chain also holds entries with no list
// row, such as deposits and withdrawals, so positions can skip numbers.
struct ListCase {
    int16_t day;
    int16_t position;
    int16_t kind;
    const char* category;
    int64_t income;
    int64_t expense;
    int64_t balance;
};

}  // namespace

// April works like this: 50,000 − 80,000 = −30,000, then +3,000 = −27,000, then −6,500 = −33,500.
// The bank expense counts as well. Income is 3,000 + 0 + 250,000 = 253,000, and expense is 80,000
// + 6,500 + 12,345 = 98,845.
TEST(MonthlyListRows, CarryTheBalanceFromEarlierYearsAndMonthsAndSkipKindsThreeAndFour)
{
    const Ledger ledger = household();
    struct MonthCase {
        int slot;
        int64_t opening;
        std::vector<ListCase> rows;
        int64_t income_total;
        int64_t expense_total;
    };
    const MonthCase cases[] = {
        // April opens with 2024's 50,000 and goes below 0; the deposit (position 1) and the
        // withdrawal (position 4) get no row and leave the balance alone.
        {0,
         50000,
         {{1, 0, kind_cash_expense, "住居費", 0, 80000, -30000},
          {5, 2, kind_cash_income, "雑益", 3000, 0, -27000},
          {10, 3, kind_bank_expense, "光熱費", 0, 6500, -33500},
          {20, 5, kind_cash_income, "給与", 0, 0, -33500},
          {25, 6, kind_bank_income, "給与", 250000, 0, 216500},
          {28, 7, kind_cash_expense, "食費", 0, 12345, 204155}},
         253000,
         98845},
        // May opens where April closed.
        {1,
         204155,
         {{2, 0, kind_cash_expense, "食費", 0, 4200, 199955},
          {20, 1, kind_bank_expense, "通信費", 0, 5000, 194955},
          {25, 2, kind_bank_income, "給与", 250000, 0, 444955}},
         250000,
         9200},
        // June has no entry: no rows, and the opening balance is all there is.
        {2, 444955, {}, 0, 0},
    };
    for (const MonthCase& c : cases) {
        SCOPED_TRACE(c.slot);
        const std::optional<MonthlyList> list = monthly_list_rows(ledger, c.slot);
        ASSERT_TRUE(list);
        // Slot 0 is April, so a row's month is always slot + 4.
        EXPECT_EQ(list->month, c.slot + 4);
        EXPECT_EQ(list->opening_balance, c.opening);
        EXPECT_EQ(list->income_total, c.income_total);
        EXPECT_EQ(list->expense_total, c.expense_total);
        ASSERT_EQ(list->rows.size(), c.rows.size());
        for (size_t i = 0; i < c.rows.size(); ++i) {
            const MonthlyListRow& row = list->rows[i];
            const ListCase& want = c.rows[i];
            SCOPED_TRACE(row.description);
            EXPECT_EQ(row.month, c.slot + 4);
            EXPECT_EQ(row.day, want.day);
            EXPECT_EQ(row.place.slot, c.slot);
            EXPECT_EQ(row.place.position, want.position);
            EXPECT_EQ(row.kind, want.kind);
            EXPECT_EQ(row.category_name, want.category);
            EXPECT_EQ(row.income, want.income);
            EXPECT_EQ(row.expense, want.expense);
            EXPECT_EQ(row.balance, want.balance);
        }
        expect_places_address_entries(ledger, list->rows);
    }
    // Only slots 0–11 make a month list. The year row 12, 13 and −1 all give nullopt.
    for (int slot : {-1, 12, 13})
        EXPECT_FALSE(monthly_list_rows(ledger, slot)) << slot;
}

TEST(CorrectionListRows, ListEveryKindAtItsChainPositionWithCategoryOrAccount)
{
    const Ledger ledger = household();
    const struct {
        int16_t day;
        int16_t kind;
        const char* category;
        const char* account;
        int32_t amount;
    } april[] = {
        {1, kind_cash_expense, "住居費", "", 80000},
        {3, kind_deposit, "", "ゆうちょ銀行普通預金", 10000},
        {5, kind_cash_income, "雑益", "", 3000},
        {10, kind_bank_expense, "光熱費", "ゆうちょ銀行普通預金", 6500},
        {15, kind_withdrawal, "", "ゆうちょ銀行普通預金", 20000},
        {20, kind_cash_income, "給与", "", 0},
        {25, kind_bank_income, "給与", "みずほ", 250000},
        {28, kind_cash_expense, "食費", "", 12345},
    };
    // Unlike the monthly list, the correction list keeps all eight April entries, deposits and
    // withdrawals included. It leaves the category empty for those two kinds and the account empty
    // for cash kinds.
    const std::vector<CorrectionRow> rows = correction_list_rows(ledger, 0);
    ASSERT_EQ(rows.size(), std::size(april));
    for (size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(rows[i].description);
        EXPECT_EQ(rows[i].place.position, static_cast<int16_t>(i));
        EXPECT_EQ(rows[i].month, 4);
        EXPECT_EQ(rows[i].day, april[i].day);
        EXPECT_EQ(rows[i].kind, april[i].kind);
        EXPECT_EQ(rows[i].category_name, april[i].category);
        EXPECT_EQ(rows[i].account_name, april[i].account);
        EXPECT_EQ(rows[i].amount, april[i].amount);
    }
    expect_places_address_entries(ledger, rows);
    // An empty month or the year row gives an empty vector, not an error.
    EXPECT_TRUE(correction_list_rows(ledger, 2).empty());  // June: no entry
    EXPECT_TRUE(correction_list_rows(ledger, 12).empty());
}

TEST(PassbookRows, RunTheAccountBalanceThroughTheYear)
{
    Ledger ledger = household();
    add_account(ledger, "新生");  // registered with 5,000 brought forward, no movement this year
    // The 2024 flow is money in and money out, so 5,000 − 0 brings 5,000 forward. Index 2024 −
    // 2019 selects the 2024 flow.
    ledger.account_flows[2][2024 - 2019] = {5000, 0};

    const std::optional<Passbook> yucho = passbook_rows(ledger, 1);
    ASSERT_TRUE(yucho);
    EXPECT_EQ(yucho->account_name, "ゆうちょ銀行普通預金");
    // 2024's flow for this account, 100,000 in and 20,000 out, gives the 80,000 it opens with.
    EXPECT_EQ(yucho->opening_balance, 80000);
    const struct {
        int16_t month;
        int16_t day;
        int64_t deposit;
        int64_t withdrawal;
        int64_t balance;
    } expected[] = {
        {4, 3, 10000, 0, 90000},    // 預金預入
        {4, 10, 0, 6500, 83500},    // 自動引出
        {4, 15, 0, 20000, 63500},   // 預金引出
        {5, 20, 0, 5000, 58500},    // 自動引出
        {12, 25, 30000, 0, 88500},  // 自動振込
    };
    // The balance runs 80,000 + 10,000 = 90,000, then − 6,500 = 83,500, − 20,000 = 63,500, − 5,000
    // = 58,500, and + 30,000 = 88,500.
    ASSERT_EQ(yucho->rows.size(), std::size(expected));
    for (size_t i = 0; i < std::size(expected); ++i) {
        const PassbookRow& row = yucho->rows[i];
        SCOPED_TRACE(row.description);
        EXPECT_EQ(row.month, expected[i].month);
        EXPECT_EQ(row.day, expected[i].day);
        EXPECT_EQ(row.deposit, expected[i].deposit);
        EXPECT_EQ(row.withdrawal, expected[i].withdrawal);
        EXPECT_EQ(row.balance, expected[i].balance);
    }
    expect_places_address_entries(ledger, yucho->rows);

    // Cash entries name account 0 as well; only the bank kinds are its movements.
    const std::optional<Passbook> mizuho = passbook_rows(ledger, 0);
    ASSERT_TRUE(mizuho);
    ASSERT_EQ(mizuho->rows.size(), 3u);
    // みずほ has no flow brought forward, and its rows are two bank incomes of 250,000 and the 30,000
    // deposit: 250,000 + 250,000 + 30,000 = 530,000.
    EXPECT_EQ(mizuho->rows.back().balance, 530000);

    const std::optional<Passbook> shinsei = passbook_rows(ledger, 2);
    ASSERT_TRUE(shinsei);
    EXPECT_EQ(shinsei->opening_balance, 5000);
    // An account with no movement still gets a passbook, with its opening balance and no rows.
    EXPECT_TRUE(shinsei->rows.empty());

    // There are three accounts (0–2), so 3 and −1 fall outside them.
    EXPECT_FALSE(passbook_rows(ledger, 3));
    EXPECT_FALSE(passbook_rows(ledger, -1));
}

TEST(CategoryDetailRows, KeepTheSidesApartForTheSameRowNumber)
{
    const Ledger ledger = household();
    struct DetailCase {
        int code;
        int period;
        const char* name;
        std::vector<std::pair<int16_t, int64_t>> entries;  // day, amount
        int64_t total;
    };
    // Codes below expense_target_base are income rows. At or above it, the expense row is the code
    // minus the base. A period of 0–11 means one month, and year_row means the whole year.
    const DetailCase cases[] = {
        // Row 1 is 給与 on the income side (kinds 1 and 5) and 食費 on the expense side (2 and 6).
        {1, 0, "給与", {{20, 0}, {25, 250000}}, 250000},
        {expense_target_base + 1, 0, "食費", {{28, 12345}}, 12345},
        {expense_target_base + 1, year_row, "食費", {{28, 12345}, {2, 4200}, {10, 15000}}, 31545},
        {0, 1, "雑益", {}, 0},
    };
    for (const DetailCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.code << " " << c.period);
        const std::optional<CategoryDetail> detail = category_detail_rows(ledger, c.code, c.period);
        ASSERT_TRUE(detail);
        EXPECT_EQ(detail->name, c.name);
        EXPECT_EQ(detail->expense_side, c.code >= expense_target_base);
        EXPECT_EQ(detail->total, c.total);
        std::vector<std::pair<int16_t, int64_t>> entries;
        for (const DetailEntryRow& row : detail->entries)
            entries.emplace_back(row.day, row.amount);
        EXPECT_EQ(entries, c.entries);
        expect_places_address_entries(ledger, detail->entries);
    }

    // The year's monthly totals: twelve rows in fiscal order, months without entries at 0.
    const std::optional<CategoryDetail> food = category_detail_rows(ledger, expense_target_base + 1, year_row);
    ASSERT_TRUE(food);
    ASSERT_EQ(food->months.size(), 12u);
    std::vector<int64_t> amounts;
    for (const DetailMonthRow& row : food->months)
        amounts.push_back(row.amount);
    EXPECT_EQ(amounts, (std::vector<int64_t>{12345, 4200, 0, 0, 0, 0, 0, 0, 15000, 0, 0, 0}));
    EXPECT_EQ(food->months.front().month, 4);
    EXPECT_EQ(food->months.back().month, 3);

    // Each of these is out of range: income row 3 (only rows 0–2 exist), expense row 5 (only 0–4),
    // a negative code, period 13 and period −1.
    for (auto [code, period] : {std::pair{3, 0}, {expense_target_base + 5, 0}, {-1, 0}, {1, 13}, {1, -1}})
        EXPECT_FALSE(category_detail_rows(ledger, code, period)) << code << " " << period;
}

TEST(SettlementRows, ListPositiveCategoriesWithDefaultsLastAndTheirShares)
{
    const std::optional<Settlement> year = settlement_rows(household(), year_row);
    ASSERT_TRUE(year);
    auto listed = [](const std::vector<SettlementRow>& side) {
        std::vector<std::tuple<std::string, int64_t, std::optional<int64_t>>> rows;
        for (const SettlementRow& row : side)
            rows.emplace_back(row.name, row.amount, row.share);
        return rows;
    };
    using Rows = decltype(listed(year->income));
    // Shares are in hundredths of a percent. 500,000 / 533,000 = 93.81 % gives 9381. 30,000 gives
    // 563 and 3,000 gives 56. 雑益 comes last although it is row 0.
    EXPECT_EQ(listed(year->income), (Rows{{"給与", 500000, 9381}, {"臨時収入", 30000, 563}, {"雑益", 3000, 56}}));
    // 31,545 / 124,279 = 25.38 % gives 2538. The default row 雑費 comes last, as on the income side.
    EXPECT_EQ(listed(year->expense), (Rows{{"食費", 31545, 2538},
                                           {"住居費", 80000, 6437},
                                           {"光熱費", 6500, 523},
                                           {"通信費", 5000, 402},
                                           {"雑費", 1234, 99}}));
    EXPECT_EQ(year->income_total, 533000);
    EXPECT_EQ(year->expense_total, 124279);

    // An imported negative amount can bring a side's total to 0: the positive category is listed
    // without a share, the negative one not at all, and the empty side has no rows.
    Ledger ledger = empty_household();
    post(ledger, 4, 1, kind_cash_income, 100, 1, 0, "給与");
    post(ledger, 4, 2, kind_cash_income, -100, 2, 0, "返金");
    const std::optional<Settlement> april = settlement_rows(ledger, 0);
    ASSERT_TRUE(april);
    EXPECT_EQ(listed(april->income), (Rows{{"給与", 100, std::nullopt}}));
    EXPECT_TRUE(april->expense.empty());
    // 100 + (−100) = 0. With a zero total there is nothing to divide by, so the share is nullopt.
    EXPECT_EQ(april->income_total, 0);

    EXPECT_FALSE(settlement_rows(ledger, 13));
    EXPECT_FALSE(settlement_rows(ledger, -1));
}

TEST(SettlementRows, SharesRoundTheExactFractionHalfAwayFromZero)
{
    const struct {
        int64_t amount;
        int64_t total;
        std::optional<int64_t> share;
    } cases[] = {
        {1, 800, 13},        // 0.125 %
        {799, 800, 9988},    // 99.875 %
        {800, 800, 10000},   //
        {0, 5, 0},           //
        {-1, 800, -13},      //
        {1, -800, -13},      //
        {5, 0, std::nullopt},
        {2'147'483'647, 1, 21'474'836'470'000},
    };
    for (const auto& c : cases)
        EXPECT_EQ(share_hundredths(c.amount, c.total), c.share) << c.amount << " / " << c.total;
}

TEST(SummaryRows, MonthsAddUpToTheYearAndHoldingsSplitCashFromTheBanks)
{
    const Ledger ledger = household();
    const MonthSummary summary = month_summary_rows(ledger);
    ASSERT_EQ(summary.months.size(), 12u);
    EXPECT_EQ(summary.months[0].month, 4);
    // months[0] is April and months[11] is March. March's only entry is the 1,234 stationery
    // expense, so its difference is −1,234.
    EXPECT_EQ(summary.months[0].difference, 253000 - 98845);
    EXPECT_EQ(summary.months[11].month, 3);
    EXPECT_EQ(summary.months[11].difference, -1234);
    EXPECT_EQ(summary.year.income, ledger.months[year_row].income);
    EXPECT_EQ(summary.year.expense, ledger.months[year_row].expense);
    EXPECT_EQ(summary.year.difference, 533000 - 124279);

    const Holdings holdings = holdings_rows(empty_household());
    ASSERT_EQ(holdings.accounts.size(), 2u);
    EXPECT_EQ(holdings.accounts[1].name, "ゆうちょ銀行普通預金");
    EXPECT_EQ(holdings.accounts[1].balance, 80000);
    EXPECT_EQ(holdings.bank_total, 80000);
    // Cash is what the total holds beyond the banks: 50,000 − 80,000 = −30,000.
    EXPECT_EQ(holdings.cash, -30000);
    EXPECT_EQ(holdings.total, 50000);
}
