/*
 * Runs each single-report command of the report tool against a folder holding the fixture
 * household, as written by save_year, with today in fiscal 2026. Reports sent with --output are
 * compared byte for byte with golden files under TAVELO_TEST_DATA. Each run clears the captured
 * streams and prefixes --data-dir. Each re-read that the tool announces through its wait callback
 * is recorded in waits_, and between_reads_ is called there so that a test can change files
 * between two reads. Tests check exit codes 0, 1 and 2, the tool's message prefix, and that the
 * data folder's snapshot stays unchanged.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <sstream>

#include "ledger/cp932.h"
#include "reports/report_fixture.h"
#include "storage/budget_file.h"
#include "storage/definitions.h"
#include "storage/files.h"
#include "storage/recovery.h"
#include "storage/year_file.h"
#include "support/temp_folder.h"
#include "tools/report_tool.h"

using namespace tavelo;
using tavelo::test_support::folder_snapshot;
using tavelo::test_support::read_bytes;
namespace fs = std::filesystem;

namespace {

// Storage must not ask anything while the test folder is written.
class NoPrompts final : public StoragePrompts {
public:
    // Any question during a save fails the test, and a default value is still returned so the save
    // can go on.
    StartSettings ask_start_settings() override { return fail<StartSettings>(); }
    std::string ask_main_bank() override { return fail<std::string>(); }
    DamagedYearAnswer ask_damaged_year(const std::string&) override { return fail<DamagedYearAnswer>(); }
    void report_fatal(const std::string& message) override { ADD_FAILURE() << message; }

private:
    // Returns a value-initialized T after recording the failure, which is all each override needs.
    template <typename T>
    T fail()
    {
        ADD_FAILURE() << "unexpected question";
        return T{};
    }
};

// A data folder holding the report fixture's household: fiscal years 2024 (sums only) and 2025,
// saved as the program saves them; today is in fiscal year 2026.
class ReportTool : public testing::Test {
protected:
    void SetUp() override
    {
        Ledger ledger = report_fixture::household();
        // The household is marked as changed before it is saved into the fresh folder.
        ledger.data_changed = 1;
        NoPrompts prompts;
        StorageContext context{folder_.path(), clock_, prompts};
        ASSERT_TRUE(save_year(context, ledger).ok());
    }

    int run(std::vector<std::string> args)
    {
        out_.str("");
        err_.str("");
        args.insert(args.begin(), {"--data-dir", folder_.path()});
        // The callback receives the attempt number of each re-read, starting at 1.
        return run_report_tool(args, clock_, out_, err_, [this](int attempt) {
            waits_.push_back(attempt);
            if (between_reads_)
                between_reads_();
        });
    }

    std::string path(const std::string& name) const { return folder_.file(name); }

    test_support::TempFolder folder_;
    FixedClock clock_{Date{2026, 5, 10}};
    std::ostringstream out_;
    std::ostringstream err_;
    std::vector<int> waits_;                // the re-reads of the last run
    std::function<void()> between_reads_;  // what happens to the files meanwhile
};

// Reads the expected bytes of a golden report as stored, with no conversion.
std::string golden(const std::string& name) { return read_bytes(std::string(TAVELO_TEST_DATA) + "/reports/" + name); }

}  // namespace

TEST_F(ReportTool, EachReportWritesThePrintWindowsFileBytes)
{
    struct Case {
        std::vector<std::string> args;
        const char* golden;
    };
    const Case cases[] = {
        {{"monthly", "2025", "4"}, "monthly_april_negative_balance.txt"},
        {{"monthly", "2025", "6"}, "monthly_june_no_entries.txt"},
        {{"bank", "2025", "1"}, "bank_twenty_byte_name.txt"},
        {{"months", "2025"}, "months_negative_march.txt"},
        {{"holdings"}, "holdings_two_accounts_negative_cash.txt"},
        {{"settlement", "2025", "4"}, "settlement_april_unequal_sides.txt"},
        {{"settlement", "2025"}, "settlement_year_defaults_last.txt"},
        {{"detail", "2025", "4", "income", "1"}, "detail_salary_april_entries.txt"},
        {{"detail", "2025", "expense", "1", "--totals"}, "detail_food_year_totals.txt"},
    };
    const test_support::TempFolder out_folder;
    const std::string output = out_folder.file("report.txt");
    // --output comes before the command, and a report written to a file leaves standard output
    // empty.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.golden);
        std::vector<std::string> args = {"--output", output};
        args.insert(args.end(), c.args.begin(), c.args.end());
        ASSERT_EQ(run(args), exit_ok) << err_.str();
        EXPECT_EQ(read_bytes(output), golden(c.golden));
        EXPECT_EQ(out_.str(), "");
    }
}

TEST_F(ReportTool, TheBudgetReportReadsTheBudgetFile)
{
    const test_support::TempFolder out_folder;
    const std::string output = out_folder.file("report.txt");
    // Without budget.txt: every category that spent, nothing planned.
    ASSERT_EQ(run({"budget", "2025", "4"}), exit_ok) << err_.str();
    // With no budget file, the food category shows its 12,345 spent and empty planned and
    // difference cells.
    EXPECT_NE(out_.str().find("│食費                │          │    12,345│          │      │"), std::string::npos)
        << out_.str();

    // Writes the fixture's budgets in the budget file's text form. A nullopt result means no
    // error.
    ASSERT_EQ(write_file_atomically(path("budget.txt"), budgets_text(report_fixture::household_budgets())),
              std::nullopt);
    ASSERT_EQ(run({"--output", output, "budget", "2025", "4"}), exit_ok) << err_.str();
    EXPECT_EQ(read_bytes(output), golden("budget_april_over_and_unplanned.txt"));
    ASSERT_EQ(run({"--output", output, "budget", "2025"}), exit_ok) << err_.str();
    EXPECT_EQ(read_bytes(output), golden("budget_year_sums_twelve_months.txt"));
    // Month 13 is bad usage for the budget report too.
    EXPECT_EQ(run({"budget", "2025", "13"}), exit_bad_usage);
}

TEST_F(ReportTool, StandardOutputGetsUtf8WithLf)
{
    ASSERT_EQ(run({"holdings"}), exit_ok) << err_.str();
    // Standard output carries the same text as the printed file, but converted from CP932 to UTF-8
    // and with the CR of each CRLF removed.
    std::string expected = *from_cp932(golden("holdings_two_accounts_negative_cash.txt"));
    std::erase(expected, '\r');
    EXPECT_EQ(out_.str(), expected);
}

TEST_F(ReportTool, TheCurrentYearWithoutAFileIsAnEmptyYear)
{
    // 2026 has no year file, but it is today's fiscal year (the clock reads 2026-05-10), so it is
    // printed with zero totals rather than refused.
    ASSERT_EQ(run({"months", "2026"}), exit_ok) << err_.str();
    EXPECT_NE(out_.str().find("2026年度(2026年 4月～2027年 3月)"), std::string::npos);
    EXPECT_NE(out_.str().find("│合計                      │         0│         0│         0│"), std::string::npos);
}

TEST_F(ReportTool, BadArgumentsExitWithTwo)
{
    const std::vector<std::string> cases[] = {
        {},
        {"weekly", "2025"},
        {"monthly", "2025"},
        {"monthly", "2025", "13"},
        {"monthly", "2025", "0"},
        {"monthly", "twenty", "4"},
        {"holdings", "2025"},
        {"months", "2023"},  // before the oldest year with data
        {"months", "2027"},  // after today's fiscal year
        {"bank", "2025", "2"},
        {"bank", "2025", "-1"},
        {"settlement", "2025", "4", "5"},
        {"detail", "2025", "income", "3"},
        {"detail", "2025", "expense", "5"},
        {"detail", "2025", "savings", "1"},
        {"detail", "2025", "4", "expense", "1", "--totals"},
        {"holdings", "--totals"},
        {"--colour", "holdings"},
        {"--output"},
    };
    for (const auto& args : cases) {
        SCOPED_TRACE(testing::PrintToString(args));
        EXPECT_EQ(run(args), exit_bad_usage);
        const std::string message = err_.str();
        EXPECT_TRUE(message.starts_with("tavelo-report: ")) << message;
        // Every usage error is exactly one line, and nothing goes to standard output.
        EXPECT_EQ(std::count(message.begin(), message.end(), '\n'), 1) << message;
        EXPECT_EQ(out_.str(), "");
    }
}

TEST_F(ReportTool, MissingOrDamagedFilesExitWithOneAndChangeNothing)
{
    struct Case {
        const char* what;
        const char* file;       // replaced (empty bytes: removed)
        std::string bytes;
        std::vector<std::string> args;
    };
    const Case cases[] = {
        {"no definition file", "zenmo.def", "", {"holdings"}},
        {"damaged definition file", "zenmo.def", "ZMO\x01", {"holdings"}},
        {"damaged year file", "2025.zmo", "04/01,x,y\r\n", {"months", "2025"}},
        {"damaged budget file", "budget.txt", "tavelo-budget\t9\n", {"budget", "2025"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // SetUp saves the household again, so the definition and year files that an earlier case
        // replaced or removed are written afresh before this case.
        TearDown();
        SetUp();
        if (c.bytes.empty())
            ASSERT_EQ(remove_file(path(c.file)), std::nullopt);
        else
            ASSERT_EQ(write_file_atomically(path(c.file), c.bytes), std::nullopt);
        // A failing run must name the damaged or missing file and must leave every file in the
        // folder as it was.
        const auto before = folder_snapshot(folder_.path());
        EXPECT_EQ(run(c.args), exit_failure);
        EXPECT_NE(err_.str().find(path(c.file)), std::string::npos) << err_.str();
        EXPECT_EQ(folder_snapshot(folder_.path()), before);
    }
}

TEST_F(ReportTool, AYearReadInTheMiddleOfASaveIsReadAgain)
{
    // The program renamed the new definition file in, and its year file follows a moment later.
    const std::string year = read_bytes(path("2025.zmo"));
    // The extra row makes the year file disagree with what the rest of the folder says.
    ASSERT_EQ(write_file_atomically(path("2025.zmo"), year + *to_cp932("\"04/30\",\"追加\",1,0,0,100\r\n")),
              std::nullopt);
    // Puts back the saved year bytes during the first wait, so the second read sees an agreeing
    // pair and the run succeeds after one re-read.
    between_reads_ = [&] { ASSERT_EQ(write_file_atomically(path("2025.zmo"), year), std::nullopt); };
    EXPECT_EQ(run({"months", "2025"}), exit_ok) << err_.str();
    EXPECT_EQ(waits_, std::vector<int>{1});

    // A disagreement that lasts is damage, after a few reads.
    ASSERT_EQ(write_file_atomically(path("2025.zmo"), year + "garbage\r\n"), std::nullopt);
    between_reads_ = nullptr;
    waits_.clear();
    EXPECT_EQ(run({"months", "2025"}), exit_failure);
    // Garbage that stays through four re-reads, attempts 1 to 4, ends the run with the
    // damaged-file message.
    EXPECT_EQ(waits_, (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(err_.str(), "tavelo-report: ファイル" + path("2025.zmo") + "は異常です！\n");
}

// A save cut off between its two renames leaves a new definition file with the old year file. Until
// the program starts again, a cron job must not call that damage: it reads the pair the commit
// record names, which is what that start will leave, and says so.
TEST_F(ReportTool, ASaveCutOffBetweenItsRenamesIsReadAsTheNextStartWillFinishIt)
{
    // Thrown from the fault hook to stop save_year at a chosen point.
    struct Crash {};
    Ledger ledger = report_fixture::household();
    report_fixture::post(ledger, 6, 1, kind_cash_expense, 777, 1, 0, "停電の前");
    ledger.data_changed = 1;
    WriteFault stop;
    // Before each write step, throws once the commit record exists and no zenmo.def.tmp- file
    // remains in the folder, that is after the definition file is renamed in and before the year
    // file follows.
    stop.before_step = [&] {
        bool definitions_renamed = fs::exists(path("tavelo.commit"));
        for (const auto& item : fs::directory_iterator(folder_.path()))
            definitions_renamed = definitions_renamed && !item.path().filename().string().starts_with("zenmo.def.tmp-");
        if (definitions_renamed)
            throw Crash{};
    };
    NoPrompts prompts;
    StorageContext context{folder_.path(), clock_, prompts, &stop};
    // The interrupted save leaves the new definition file, the old year file and the commit record
    // behind.
    EXPECT_THROW(save_year(context, ledger), Crash);
    const auto before = folder_snapshot(folder_.path());

    // The tool succeeds on the pending pair, notes on stderr which files it read, and does not
    // finish the save itself, so the snapshot is unchanged.
    EXPECT_EQ(run({"months", "2025"}), exit_ok) << err_.str();
    EXPECT_EQ(err_.str(), "tavelo-report: 前回の保存が途中で終わっています。次にTaveloを起動すると仕上がる、"
                          "その保存の新しい内容を読みました（zenmo.def, 2025.zmo）\n");
    const std::string while_pending = out_.str();
    EXPECT_EQ(folder_snapshot(folder_.path()), before);

    // Once recovery has finished the save, the same report prints with no notice and with the 777
    // posting, which shows the pending read already used the new contents.
    ASSERT_EQ(recover_data_folder(folder_.path()), std::nullopt);
    EXPECT_EQ(run({"months", "2025"}), exit_ok) << err_.str();
    EXPECT_EQ(err_.str(), "");
    EXPECT_EQ(out_.str(), while_pending);
    EXPECT_NE(out_.str().find("777"), std::string::npos) << out_.str();
}

TEST_F(ReportTool, NeverWritesIntoTheDataFolder)
{
    // Reports with a year, an account, no year, and a year without a file all leave the folder
    // snapshot unchanged.
    const auto before = folder_snapshot(folder_.path());
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"monthly", "2025", "4"}, {"bank", "2025", "0"}, {"holdings"}, {"months", "2026"}})
        EXPECT_EQ(run(args), exit_ok) << err_.str();
    EXPECT_EQ(folder_snapshot(folder_.path()), before);
}

TEST_F(ReportTool, AnOutputThatCannotBeWrittenExitsWithOne)
{
    // The output folder does not exist, so writing fails with exit 1, and the message names that
    // folder.
    EXPECT_EQ(run({"--output", path("no/such/folder/report.txt"), "holdings"}), exit_failure);
    EXPECT_NE(err_.str().find(path("no/such/folder")), std::string::npos) << err_.str();
}

TEST_F(ReportTool, HelpDescribesEveryReport)
{
    // --help exits with 0 and names every report, the options and the exit statuses on standard
    // output.
    EXPECT_EQ(run({"--help"}), exit_ok);
    for (const char* word : {"monthly", "bank", "months", "holdings", "settlement", "detail", "--totals",
                             "--data-dir", "--output", "Exit status"})
        EXPECT_NE(out_.str().find(word), std::string::npos) << word;
}
