/*
 * Tests the command-line import tool against a temporary data folder that has fiscal 2026 saved
 * with one cash expense. Each run gets the folder through --data-dir, a fixed clock and captured
 * output and error streams. The tests cover dry runs that print one tab-separated line per
 * statement line, posting that reports by month, duplicate detection against what is already
 * saved, refusal while the data folder's lock is held, usage errors and help. Folder snapshots
 * show which runs leave the disk untouched.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "storage/single_copy_lock.h"
#include "ledger/posting.h"
#include "storage/definitions.h"
#include "storage/files.h"
#include "storage/statement_settings.h"
#include "storage/year_file.h"
#include "support/entry_record.h"
#include "support/ledger_check.h"
#include "support/temp_folder.h"
#include "tools/import_tool.h"
#include "tools/report_tool.h"

using namespace tavelo;
using tavelo::test_support::folder_snapshot;

namespace {

// Any question from storage fails the test, since the tool has to run without asking anything.
class NoQuestions final : public StoragePrompts {
public:
    StartSettings ask_start_settings() override { return fail<StartSettings>(); }
    std::string ask_main_bank() override { return fail<std::string>(); }
    DamagedYearAnswer ask_damaged_year(const std::string&) override { return fail<DamagedYearAnswer>(); }
    void report_fatal(const std::string& message) override { ADD_FAILURE() << message; }

private:
    // Returns a default value so the run can go on after the failure is recorded.
    template <typename T>
    T fail()
    {
        ADD_FAILURE() << "unexpected question";
        return T{};
    }
};

// TAVELO_TEST_DATA is the test data root; statements sit in its statements folder.
std::string statement(const std::string& name) { return std::string(TAVELO_TEST_DATA) + "/statements/" + name; }

// A data folder with fiscal year 2026 saved: one cash expense "まるや" of 3,280 yen on 3 November.
class ImportTool : public testing::Test {
protected:
    // The saved entry is what later runs compare against, for example the possible-duplicate line
    // of 3,280 yen on 3 November.
    void SetUp() override
    {
        Ledger ledger = test_support::small_ledger();
        ledger.shown_year = 2026;
        ASSERT_TRUE(insert_entry(ledger, 11, test_support::entry(3, kind_cash_expense, 3280, 0, 0, "まるや"), true).ok());
        ledger.data_changed = 1;
        StorageContext context{folder_.path(), clock_, prompts_};
        ASSERT_TRUE(save_year(context, ledger).ok());
    }

    // Both streams are cleared so each check sees only this run's output, and --data-dir is put
    // first so every run uses the temporary folder.
    int run(std::vector<std::string> args)
    {
        out_.str("");
        err_.str("");
        args.insert(args.begin(), {"--data-dir", folder_.path()});
        return run_import_tool(args, clock_, out_, err_);
    }

    // Reads the definitions and the 2026 file fresh from disk into a new ledger, giving each
    // stored entry as description, kind and amount, in file order.
    std::vector<std::string> descriptions_of_2026()
    {
        Ledger ledger;
        EXPECT_EQ(read_definitions_file(definitions_path(folder_.path()), clock_.today(), ledger), std::nullopt);
        EXPECT_EQ(read_year_file(folder_.path(), 2026, ledger), std::nullopt);
        std::vector<std::string> out;
        for (const EntryRecord& entry : ledger.entries)
            out.push_back(entry.description + " " + std::to_string(entry.kind) + " " + std::to_string(entry.amount));
        return out;
    }

    test_support::TempFolder folder_;
    // With today fixed at 12 December 2026, a line dated 20 December is reported as future.
    FixedClock clock_{Date{2026, 12, 12}};
    NoQuestions prompts_;
    std::ostringstream out_;
    std::ostringstream err_;
};

TEST_F(ImportTool, DryRunPrintsEveryLineReadOrSkippedAndPostsNothing)
{
    const auto before = folder_snapshot(folder_.path());
    ASSERT_EQ(run({"--dry-run", "--skip-head", "1", "--date", "1", "--text", "2", "--amount", "3", "--cash",
                   statement("bank_unquoted_grouped.csv")}),
              exit_ok)
        << err_.str();
    // Columns are: line number, status, date, in or out, amount, kind, category, description and a
    // note. The header line skipped by --skip-head is not listed.
    EXPECT_EQ(out_.str(),
              "2\tok\t2026-11-02\tout\t85000\t出金\t雑費\t家賃\t\n"
              "3\tjoined\t2026-11-05\tout\t1200\t出金\t雑費\tｺﾝﾋﾞﾆ\t桁区切りのカンマを読み直しました\n"
              "4\tjoined\t2026-11-10\tin\t250000\t入金\t雑益\t給与\t桁区切りのカンマを読み直しました\n"
              "5\tunreadable\t\t\t\t\t\t\tセルが5つあります（ほかの行は4つ）\n"
              "6\tjoined\t2026-11-15\tout\t10000\t出金\t雑費\tATM\t桁区切りのカンマを読み直しました\n");
    EXPECT_EQ(err_.str(), "");
    EXPECT_EQ(folder_snapshot(folder_.path()), before);

    // A saved preset, one header and one footer line too many: the lines it skips are listed; the
    // rules of the data folder give the category, and the ledger's entries mark duplicates.
    StatementPresets presets;
    StatementMapping card;
    card.header_lines = 2;
    card.footer_lines = 1;
    card.amount_layout = AmountLayout::separate_columns;
    card.expense_column = 2;
    remember_preset(presets, "カード", card);
    remember_preset(presets, "ほか", {});
    // The presets and the rule are stored in the data folder, so later runs read them through
    // --preset and the category lookup.
    ASSERT_EQ(save_statement_presets(folder_.path(), presets), std::nullopt);
    ASSERT_EQ(save_statement_rules(folder_.path(), {{"薬局", kind_cash_expense, "医療費", ""}}), std::nullopt);
    ASSERT_EQ(run({"--dry-run", "--preset", "カード", statement("card_one_header_too_many.csv")}), exit_ok) << err_.str();
    EXPECT_EQ(out_.str(),
              "2\tskipped\t2026-11-01\tout\t1500\t出金\t雑費\t書店\t見出しとして飛ばした行\n"
              "3\tok\t2026-11-03\tout\t980\t出金\t医療費\t薬局\t\n"
              "4\tskipped\t2026-11-04\tout\t2000\t出金\t雑費\tスーパー\t末尾として飛ばした行\n");

    // The empty preset supplies nothing, so the command-line options give the layout.
    ASSERT_EQ(run({"--dry-run", "--preset", "ほか", "--amount", "3", "--plus-is-out", "--skip-head", "1",
                   statement("card_plus_is_out.csv")}),
              exit_ok)
        << err_.str();
    EXPECT_EQ(out_.str(), "2\tok\t2026-11-08\tout\t1980\t出金\t雑費\tドラッグストア\t\n"
                          "3\tok\t2026-11-09\tin\t1200\t入金\t雑益\t書店\t\n"
                          "4\tok\t2026-11-12\tout\t4500\t出金\t雑費\tスーパーまるや\t\n");
    // Presets are emptied and saved before the snapshot, so the snapshot below already includes
    // that write.
    presets = {};
    ASSERT_EQ(save_statement_presets(folder_.path(), presets), std::nullopt);
    const auto settings_written = folder_snapshot(folder_.path());
    // An option given after the statement file is still read.
    ASSERT_EQ(run({"--dry-run", "--skip-head", "1", statement("card_utf8_bom.csv"), "--out", "5"}), exit_ok);
    // Matched against the saved "まるや" by date and amount, not by description.
    EXPECT_EQ(out_.str(), "2\tpossible-duplicate\t2026-11-03\tout\t3280\t出金\t雑費\tスーパーまるや\t"
                          "同じ日付・金額の記帳「まるや」があります\n"
                          "3\tok\t2026-11-15\tout\t12800\t出金\t雑費\tＡＭＡＺＯＮ．ＣＯ．ＪＰ\t\n"
                          "4\tok\t2026-11-20\tin\t980\t入金\t雑益\t返品 スーパーまるや\t\n"
                          "5\tfuture\t2026-12-20\tout\t20000\t出金\t雑費\t予約 旅館\t今日より後の日付です\n");
    EXPECT_EQ(folder_snapshot(folder_.path()), settings_written);
}

TEST_F(ImportTool, PostsTheOkLinesAndSaysWhatWentIntoWhichMonth)
{
    const std::vector<std::string> args = {"--skip-head", "1", "--amount", "3", "--plus-is-out", "--account", "新生",
                                           statement("card_plus_is_out.csv")};
    ASSERT_EQ(run(args), exit_ok) << err_.str();
    // Only the three ok lines are posted, and the summary counts them per month.
    EXPECT_EQ(out_.str(), "3件を登録しました。\n2026年11月 3件\n");
    EXPECT_EQ(err_.str(), "");
    // The saved entry comes first, then the three imported lines in statement order.
    EXPECT_EQ(descriptions_of_2026(),
              (std::vector<std::string>{"まるや 2 3280", "ドラッグストア 6 1980", "書店 5 1200", "スーパーまるや 6 4500"}));
    // The tool's lock file is gone once the run ends.
    EXPECT_FALSE(file_exists(folder_.file(lock_file_name)));

    // The same statement again: every line is a duplicate now, and nothing more is posted.
    ASSERT_EQ(run(args), exit_ok) << err_.str();
    // Every line is now a possible duplicate, so nothing is posted and all three are reported as
    // not posted.
    EXPECT_EQ(out_.str(), "登録した行はありません。\n3行は登録していません（--dry-run で理由を確かめられます）。\n");
    EXPECT_EQ(descriptions_of_2026().size(), 4u);
}

TEST_F(ImportTool, RefusesWhileTheProgramHoldsTheDataFoldersLock)
{
    // Holds the lock as the running program would, so the tool must exit with a failure and write
    // nothing.
    SingleCopyLock program(folder_.file(lock_file_name));
    ASSERT_EQ(program.acquire(), SingleCopyLock::Outcome::acquired);
    const auto before = folder_snapshot(folder_.path());
    EXPECT_EQ(run({"--amount", "3", "--skip-head", "1", statement("card_plus_is_out.csv")}), exit_failure);
    EXPECT_EQ(err_.str(), "tavelo-import: Taveloがこのデータフォルダを使っています。"
                          "Taveloを終了してからもう一度実行してください。\n");
    EXPECT_EQ(out_.str(), "");
    EXPECT_EQ(folder_snapshot(folder_.path()), before);
}

TEST_F(ImportTool, BadUsageIsRefusedWithWhatIsWrong)
{
    const std::string file = statement("card_plus_is_out.csv");
    const struct {
        std::vector<std::string> args;
        const char* message;
    } cases[] = {
        {{"--amount", "3", "--out", "2", file}, "--amount と --out/--in は一緒に指定できません"},
        {{"--cash", "--account", "みずほ", file}, "--cash と --account は一緒に指定できません"},
        {{"--date", "0", file}, "--date には1から数えた列の番号を指定してください: 0"},
        {{"--text", "2,", file}, "--text には1から数えた列の番号をカンマで区切って指定してください: 2,"},
        {{"--encoding", "latin1", file}, "--encoding は auto、sjis、utf8 のどれかです: latin1"},
        {{"--colour", file}, "知らないオプションです: --colour"},
        {{"--skip-head"}, "--skip-head に値がありません"},
        {{}, "明細のファイルを1つ指定してください（--help で使い方）"},
        {{"--preset", "ない設定", file}, "読込設定「ない設定」がありません"},
        {{"--account", "", file}, "--account に値がありません"},
    };
    const auto before = folder_snapshot(folder_.path());
    // Each case must exit with exit_bad_usage and print only its message, prefixed with the tool
    // name and ending in a newline.
    for (const auto& c : cases) {
        EXPECT_EQ(run(c.args), exit_bad_usage) << c.message;
        EXPECT_EQ(err_.str(), std::string("tavelo-import: ") + c.message + "\n");
    }
    // No refused command touched the folder.
    EXPECT_EQ(folder_snapshot(folder_.path()), before);
}

TEST_F(ImportTool, HelpIsInJapanese)
{
    ASSERT_EQ(run({"--help"}), exit_ok);
    // Help output is exactly the usage text, which opens with the Japanese usage heading.
    EXPECT_EQ(out_.str(), import_tool_usage());
    EXPECT_TRUE(out_.str().starts_with("使い方: tavelo-import"));
}

}  // namespace
