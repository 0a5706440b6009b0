#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "ledger/cp932.h"
#include "reports/reports.h"
#include "reports/report_fixture.h"
#include "support/temp_folder.h"

using namespace tavelo;
using tavelo::report_fixture::empty_household;
using tavelo::report_fixture::household;
using tavelo::test_support::read_bytes;

namespace {

std::string golden_path(const std::string& name) { return std::string(TAVELO_TEST_DATA) + "/reports/" + name; }

// The bytes the file channel writes for these lines.
std::string file_bytes(const ReportLines& report)
{
    FileChannel channel("unused");
    write_report(report, channel);
    return channel.bytes();
}

// Set TAVELO_UPDATE_GOLDEN=1 to rewrite the golden files from the current output; review the diff.
void expect_matches_golden(const ReportLines& report, const std::string& name)
{
    const std::string actual = file_bytes(report);
    if (std::getenv("TAVELO_UPDATE_GOLDEN")) {
        std::ofstream(golden_path(name), std::ios::binary) << actual;
        return;
    }
    const std::string expected = read_bytes(golden_path(name));
    ASSERT_FALSE(expected.empty()) << "missing golden file " << name;
    EXPECT_EQ(actual, expected) << "report differs from " << name << ":\n" << *from_cp932(actual);
}

// Every line of the box-drawn table, top to bottom border, is as wide as its top border.
void expect_table_square(const ReportLines& report)
{
    int width = -1;
    for (const std::string& line : report.lines) {
        if (line.starts_with("┌"))
            width = cp932_width(line);
        if (width < 0)
            continue;
        EXPECT_EQ(cp932_width(line), width) << line;
        if (line.starts_with("└"))
            return;
    }
    ADD_FAILURE() << "no table";
}

PrintRequest request(int kind, int month = 0, int target = 0)
{
    return {static_cast<int16_t>(kind), static_cast<int16_t>(month), static_cast<int16_t>(target)};
}

struct GoldenCase {
    const char* file;
    PrintRequest request;
    bool with_accounts = true;
    bool with_entries = true;
};

}  // namespace

TEST(ReportLayouts, MatchGoldenFiles)
{
    const GoldenCase cases[] = {
        // April: kinds 3 and 4 left out, kinds 5 and 6 in their columns, the balance going below 0, a
        // long description cut at a character boundary.
        {"monthly_april_negative_balance.txt", request(0, 0)},
        {"monthly_june_no_entries.txt", request(0, 2)},
        {"bank_twenty_byte_name.txt", request(1, 0, 1)},
        {"months_negative_march.txt", request(2)},
        {"holdings_two_accounts_negative_cash.txt", request(3)},
        {"holdings_no_account.txt", request(3), false, false},
        // Income shorter than expense; in the year the defaults 雑益 and 雑費 come last.
        {"settlement_april_unequal_sides.txt", request(4, 0)},
        {"settlement_year_defaults_last.txt", request(4, 12)},
        // 給与 in April: kinds 1 and 5 only, the zero amount left blank.
        {"detail_salary_april_entries.txt", request(6, 0, 1)},
        {"detail_food_year_totals.txt", request(7, 12, 1001)},
    };
    for (const GoldenCase& c : cases) {
        SCOPED_TRACE(c.file);
        Ledger ledger = c.with_entries ? household() : empty_household();
        if (!c.with_accounts) {
            ledger.accounts.clear();
            ledger.account_count = 0;
            ledger.bank_balance = 0;
        }
        const ReportLines report = build_report(ledger, c.request);
        expect_matches_golden(report, c.file);
        if (c.request.report_kind != report_holdings)
            expect_table_square(report);
    }
}

TEST(ReportLayouts, BudgetReportsMatchGoldenFiles)
{
    const GoldenCase cases[] = {
        // April: 食費 over, 住居費 exactly on plan, 光熱費 spent without a plan, 給与 planned income,
        // the month's own total.
        {"budget_april_over_and_unplanned.txt", request(report_budget, 0)},
        // The year: twelve months of 食費, one of 住居費, the total summed month by month.
        {"budget_year_sums_twelve_months.txt", request(report_budget, 12)},
    };
    for (const GoldenCase& c : cases) {
        SCOPED_TRACE(c.file);
        Ledger ledger = household();
        ledger.budgets = report_fixture::household_budgets();
        const ReportLines report = build_report(ledger, c.request);
        expect_matches_golden(report, c.file);
        expect_table_square(report);
    }
    EXPECT_TRUE(build_report(household(), request(report_budget, 13)).lines.empty());
}

TEST(ReportLayouts, KindFiveIsTheSettlementAndUnknownKindsWriteNothing)
{
    const Ledger ledger = household();
    EXPECT_EQ(build_report(ledger, request(5, 0)).lines, build_report(ledger, request(4, 0)).lines);
    for (int kind : {-1, 8, 100})
        EXPECT_TRUE(build_report(ledger, request(kind)).lines.empty()) << kind;
}

TEST(ReportLayouts, RequestNamingNothingWritesNothing)
{
    const Ledger ledger = household();
    const PrintRequest cases[] = {
        request(0, 12),       // the monthly list needs one month
        request(0, -1),
        request(1, 0, 2),     // two accounts: rows 0 and 1
        request(1, 0, -1),
        request(4, 13),
        request(6, 0, 3),     // three income categories
        request(7, 12, 1005), // five expense categories
        request(6, 13, 1),
        request(6, 0, -5),
    };
    for (const PrintRequest& r : cases) {
        SCOPED_TRACE(testing::Message() << r.report_kind << " " << r.report_month << " " << r.report_target);
        EXPECT_TRUE(build_report(ledger, r).lines.empty());
    }
}

TEST(ReportLayouts, TwentyByteAccountNameEndsAtTheTableEdge)
{
    Ledger ledger = household();
    const auto period_line = [&](int account) { return build_report(ledger, request(1, 0, account)).lines[1]; };
    EXPECT_EQ(period_line(1), "2025年度(2025年 4月～2026年 3月)" + std::string(22, ' ') + "ゆうちょ銀行普通預金");
    EXPECT_EQ(period_line(0), "2025年度(2025年 4月～2026年 3月)" + std::string(36, ' ') + "みずほ");
    EXPECT_EQ(cp932_width(period_line(0)), 74);
}

TEST(ReportLayouts, SharesRoundHalfUpAndAWholeSideReadsOneHundred)
{
    Ledger ledger = empty_household();
    report_fixture::post(ledger, 12, 1, kind_cash_income, 1, 1, 0, "a");
    report_fixture::post(ledger, 12, 2, kind_cash_income, 799, 2, 0, "b");
    report_fixture::post(ledger, 12, 3, kind_cash_expense, 15000, 1, 0, "c");
    const auto lines = build_report(ledger, request(4, 8)).lines;
    ASSERT_EQ(lines.size(), 10u);
    EXPECT_EQ(lines[1], "2025年12月分");
    // 1 of 800 is 0.125 %: the half goes up.
    EXPECT_EQ(lines[5], "│給与                │         1│  0.13│食費                │    15,000│100.00│");
    EXPECT_EQ(lines[6], "│臨時収入            │       799│ 99.88│                    │          │      │");
}

TEST(ReportLayouts, AmountsWiderThanTheirFieldArePrintedWhole)
{
    Ledger ledger = empty_household();
    ledger.total_balance = 0;
    ledger.bank_balance = 0;
    ledger.accounts[1].balance = 0;
    report_fixture::post(ledger, 4, 1, kind_bank_income, 2'100'000'000, 1, 0, "大きな入金");
    const auto monthly = build_report(ledger, request(0, 0)).lines;
    EXPECT_NE(monthly[5].find("│2,100,000,000│"), std::string::npos) << monthly[5];
    EXPECT_NE(monthly[5].find("│2,100,050,000│"), std::string::npos) << monthly[5];
    const auto holdings = build_report(ledger, request(3)).lines;
    EXPECT_EQ(holdings.back(), "合計　　　　　　　　　　2,100,000,000円");
}

TEST(ReportLayouts, ClosingLinesFollowTheLastDataRow)
{
    const Ledger ledger = household();
    struct Case {
        PrintRequest request;
        size_t closing_lines;
    };
    const Case cases[] = {
        {request(0, 0), 3}, {request(1, 0, 1), 1}, {request(2), 3},
        {request(3), 3},    {request(4, 0), 3},    {request(6, 0, 1), 3},
    };
    for (const Case& c : cases) {
        const ReportLines report = build_report(ledger, c.request);
        EXPECT_EQ(report.lines.size() - report.closing_line, c.closing_lines) << c.request.report_kind;
    }
}
