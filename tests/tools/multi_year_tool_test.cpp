/*
 * Runs the report tool's search and years commands over a data folder that spans three fiscal
 * years, and checks their output, exit codes and error lines. SetUp saves the fixture household
 * once as 2025, with the 2024 sums zeroed. It then clears the year, switches to 2026 and saves
 * again with one cash expense. Each run clears both captured streams and prefixes --data-dir, so a
 * test only sees what its last run wrote.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "ledger/cp932.h"
#include "reports/report_fixture.h"
#include "storage/files.h"
#include "storage/year_file.h"
#include "support/temp_folder.h"
#include "tools/report_tool.h"

using namespace tavelo;
using tavelo::test_support::read_bytes;

namespace {

// Answers every storage question with a default value and turns a fatal report into a test
// failure, so the fixture can save without any input.
class QuietPrompts final : public StoragePrompts {
public:
    StartSettings ask_start_settings() override { return {}; }
    std::string ask_main_bank() override { return {}; }
    DamagedYearAnswer ask_damaged_year(const std::string&) override { return {}; }
    void report_fatal(const std::string& message) override { ADD_FAILURE() << message; }
};

// A data folder with fiscal years 2024 (empty), 2025 (the report fixture's household) and 2026
// (one dinner), saved as the program saves them; today is in fiscal year 2026.
class MultiYearTool : public testing::Test {
protected:
    void SetUp() override
    {
        Ledger ledger = report_fixture::household();
        // Empties fiscal 2024's cash flows and the second account's flows for that year, indexed
        // as year minus 2019, so that the years report prints a row of zeros for 2024.
        ledger.cash_flows[2024 - 2019] = {};
        ledger.account_flows[1][2024 - 2019] = {};
        // With nothing carried in from 2024, 2025's year-end balance equals its difference:
        // 533,000 − 124,279 = 408,721, and 2026 ends at 408,721 − 7,000 = 401,721.
        ledger.total_balance = 0;
        ledger.accounts[1].balance = 0;
        ledger.bank_balance = 0;
        save(ledger);
        // Cleared before the switch to 2026, so the second save holds only the one dinner.
        clear_year(ledger);
        ledger.shown_year = 2026;
        report_fixture::post(ledger, 5, 3, kind_cash_expense, 7000, 1, 0, "給料日の外食");
        save(ledger);
    }

    void save(Ledger& ledger)
    {
        // ASSERT_TRUE inside this void helper returns only from the helper, so SetUp carries on
        // after a failed save and the test body then fails on the missing data.
        ledger.data_changed = 1;
        StorageContext context{folder_.path(), clock_, prompts_};
        ASSERT_TRUE(save_year(context, ledger).ok());
    }

    int run(std::vector<std::string> args)
    {
        out_.str("");
        err_.str("");
        // Tests pass only the command and its options. The last argument is the tool's wait
        // callback between re-reads, which is ignored here.
        args.insert(args.begin(), {"--data-dir", folder_.path()});
        return run_report_tool(args, clock_, out_, err_, [](int) {});
    }

    test_support::TempFolder folder_;
    FixedClock clock_{Date{2026, 5, 10}};
    QuietPrompts prompts_;
    std::ostringstream out_;
    std::ostringstream err_;
};

}  // namespace

TEST_F(MultiYearTool, SearchPrintsTheRowsOfEveryYearWithCountAndTotals)
{
    // The range starting 2025-05-01 crosses the year boundary: it finds the 2025 salary and the
    // 2026 dinner, giving count 2, income 250,000 and expense 7,000.
    ASSERT_EQ(run({"search", "--text", "給料", "--from=2025-05-01"}), exit_ok) << err_.str();
    EXPECT_EQ(out_.str(),
              "＜検索＞\n"
              "日付       摘要                       種別     分類                 金融機関                     金額\n"
              "2025/05/25 5月分給料                  自動振込 給与                 みずほ                    250,000\n"
              "2026/05/03 給料日の外食               出金     食費                                             7,000\n"
              "件数 2件　入金合計 250,000　出金合計 7,000\n");
    EXPECT_EQ(err_.str(), "");
}

TEST_F(MultiYearTool, YearsNeedsNoYearFile)
{
    // The 2025 row still shows its full sums after its year file is gone.
    std::filesystem::remove(folder_.file("2025.zmo"));
    ASSERT_EQ(run({"years"}), exit_ok) << err_.str();
    EXPECT_EQ(out_.str(),
              "＜年次推移＞\n"
              "年度               収入           支出           差額     年度末残高\n"
              "2024年度              0              0              0              0\n"
              "2025年度        533,000        124,279        408,721        408,721\n"
              "2026年度              0          7,000         -7,000        401,721\n");
}

TEST_F(MultiYearTool, AYearThatCannotBeReadFailsTheSearchButTheOthersArePrinted)
{
    // The search exits with a failure over the missing 2025 file, yet the 2026 match is still
    // printed.
    ASSERT_TRUE(std::filesystem::remove(folder_.file("2025.zmo")));
    EXPECT_EQ(run({"search", "--text", "外食"}), exit_failure);
    EXPECT_EQ(err_.str(), "tavelo-report: ファイル" + folder_.file("2025.zmo") + "は異常です！\n");
    EXPECT_NE(out_.str().find("給料日の外食"), std::string::npos);
}

TEST_F(MultiYearTool, BadArgumentsExitWithTwo)
{
    const std::vector<std::string> cases[] = {
        {"search", "2025"},
        {"search", "--from", "2025-13-01"},
        {"search", "--to", "2025/4/1"},
        {"search", "--kind", "7"},
        {"search", "--min", "12a"},
        {"search", "--colour", "red"},
        {"search", "--text"},
        {"years", "2025"},
        {"years", "--text", "x"},
        {"journal"},
        {"journal", "2025", "4"},
        {"journal", "twenty"},
        {"csv", "2025", "13"},
    };
    for (const auto& args : cases) {
        EXPECT_EQ(run(args), exit_bad_usage) << testing::PrintToString(args);
        EXPECT_TRUE(err_.str().starts_with("tavelo-report: ")) << err_.str();
    }
    // A well-formed year outside 2024 to 2026 exits with 1, not with 2, and the message names the
    // range of years on record.
    EXPECT_EQ(run({"journal", "2023"}), exit_failure);
    EXPECT_EQ(err_.str(), "tavelo-report: fiscal year 2023 is not one of the ledger's years (2024 to 2026)\n");
}
