/*
 * Tests the repair of a damaged fiscal-year file. Each test saves a year through saved_year,
 * damages its CP932 text on disk, queues an answer to the damaged-year prompt and calls load_year.
 * The repair weighs the lines it can read against the stored sums, posts any shortfall as a "不明"
 * entry, writes the result through a patch file and keeps the damaged bytes as a .bak; afterwards
 * the year must load with no new prompt. Further cases cover the date an adjustment takes, repairs
 * that must give up and leave files and sums as they were, a missing file, cancel and retry, and a
 * year file reached through a symlink.
 */
#include "storage/repair.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <limits>

#include "ledger/cp932.h"
#include "ledger/posting.h"
#include "ledger/registry.h"
#include "storage/definitions.h"
#include "storage/first_run.h"
#include "storage/flow_tables.h"
#include "storage/recovery.h"
#include "storage/year_file.h"
#include "storage_support.h"
#include "support/ledger_check.h"

namespace tavelo {
namespace {

using test_support::entry;
using test_support::read_bytes;
using test_support::StorageFixture;
using test_support::write_bytes;

// Saves fiscal year 2004 (April 2004 .. March 2005) with a 1,200-yen income line, a lunch, a salary
// paid into the bank and a withdrawal, and returns the ledger as a fresh start would read it.
Ledger saved_year(StorageFixture& fixture, int start_month = 4, int year = 2004)
{
    Ledger ledger;
    ledger.start_month = static_cast<int16_t>(start_month);
    // 給与 becomes income category 1 and みずほ account 0, which the salary and withdrawal entries
    // refer to.
    reset_registry(ledger);
    add_income_category(ledger, "給与");
    add_account(ledger, "みずほ");
    note_entry_year(ledger, year, fiscal_year_of(ledger, fixture.clock.today().year, fixture.clock.today().month));
    ledger.shown_year = static_cast<int16_t>(year);
    const int month = start_month;
    // Income comes to 1,200 + 250,000 = 251,200, the figure the repair tests check.
    EXPECT_TRUE(insert_entry(ledger, month, entry(1, kind_cash_income, 1200, 0, 0, "お祝い"), true).ok());
    EXPECT_TRUE(insert_entry(ledger, month, entry(2, kind_cash_expense, 800, 0, 0, "昼食"), true).ok());
    EXPECT_TRUE(insert_entry(ledger, month, entry(25, kind_bank_income, 250000, 1, 0, "給料"), true).ok());
    EXPECT_TRUE(insert_entry(ledger, month, entry(26, kind_withdrawal, 30000, 0, 0, "引出"), true).ok());
    // Marks the ledger changed so save_year writes the file and the stored sums.
    ledger.data_changed = 1;
    EXPECT_TRUE(save_year(fixture.context, ledger).ok());

    // A fresh ledger with only the definitions loaded, so later loads weigh the file against the
    // stored sums and not against entries already in memory.
    Ledger fresh;
    EXPECT_TRUE(load_definitions(fixture.context, fresh).ok());
    fresh.shown_year = static_cast<int16_t>(year);
    return fresh;
}

std::string year_text(const StorageFixture& fixture, const std::string& name)
{
    return *from_cp932(read_bytes(fixture.file(name)));
}

void replace_in_file(const std::string& path, const std::string& from, const std::string& to)
{
    // Edits the decoded text and encodes it back; the assertion stops a test whose search text is
    // not in the file.
    std::string text = *from_cp932(read_bytes(path));
    const size_t at = text.find(from);
    ASSERT_NE(at, std::string::npos) << from;
    text.replace(at, from.size(), to);
    write_bytes(path, *to_cp932(text));
}

// The year loads afterwards without a question: its totals meet the stored sums.
void expect_loads_cleanly(StorageFixture& fixture, int year)
{
    Ledger again;
    ASSERT_TRUE(load_definitions(fixture.context, again).ok());
    again.shown_year = static_cast<int16_t>(year);
    // Counts the prompts so far, so only a prompt raised by this load fails the check.
    const size_t asked = fixture.prompts.damaged_messages.size();
    EXPECT_TRUE(load_year(fixture.context, again).ok());
    EXPECT_EQ(fixture.prompts.damaged_messages.size(), asked);
    test_support::expect_consistent(again);
}

const EntryRecord* find_entry(const Ledger& ledger, const std::string& description, int kind)
{
    // Returns the first match; adjustments are found by the "不明" description and the kind of the
    // line that was lost.
    for (const EntryRecord& e : ledger.entries)
        if (e.description == description && e.kind == kind)
            return &e;
    return nullptr;
}

TEST(RepairYear, AGarbledLineBecomesAnAdjustmentOnTheYearsLastDay)
{
    StorageFixture fixture({2005, 11, 20});
    Ledger ledger = saved_year(fixture);
    const int64_t total_before = ledger.total_balance;
    // "12x0" makes the amount unreadable, so the line is dropped and income falls 1,200 short of
    // the stored sum.
    replace_in_file(fixture.file("2004.zmo"), "\"04/01\",\"お祝い\",1,0,0,1200", "\"04/01\",\"お祝い\",1,0,0,12x0");
    const std::string damaged = read_bytes(fixture.file("2004.zmo"));
    fixture.prompts.damaged_answers = {DamagedYearAnswer::repair};

    ASSERT_TRUE(load_year(fixture.context, ledger).ok());
    EXPECT_EQ(fixture.prompts.damaged_messages,
              std::vector<std::string>{"ファイル" + fixture.file("2004.zmo") + "は異常です！"});
    const EntryRecord* adjustment = find_entry(ledger, "不明", kind_cash_income);
    ASSERT_NE(adjustment, nullptr);
    EXPECT_EQ(adjustment->amount, 1200);
    EXPECT_EQ(adjustment->category, 0);
    // Day 31 of month 3 is March 31, 2005, the last day of fiscal year 2004 (April 2004 to March
    // 2005), since today lies in a later fiscal year.
    EXPECT_EQ(adjustment->day, 31);
    EXPECT_EQ(month_of_slot(ledger, adjustment->month_slot), 3);
    EXPECT_EQ(ledger.months[year_row].income, 251200);
    // The stored sums already held the 1,200, so the adjustment restores the year's income to
    // 251,200 and leaves the balance where it was.
    EXPECT_EQ(ledger.total_balance, total_before);
    test_support::expect_consistent(ledger);

    // The .bak holds the damaged bytes exactly, and the repaired file carries the adjustment as an
    // ordinary line.
    EXPECT_EQ(read_bytes(fixture.file("2004.bak")), damaged);
    EXPECT_FALSE(test_support::file_exists_in(fixture.folder.path(), "2004_patch.zmo"));
    EXPECT_NE(year_text(fixture, "2004.zmo").find("\"03/31\",\"不明\",1,0,0,1200\r\n"), std::string::npos);
    expect_loads_cleanly(fixture, 2004);
}

TEST(RepairYear, TheRepairDateFollowsTodayAndTheStartMonth)
{
    struct Case {
        Date today;
        int start_month;
        int year;
        int month, day;
    };
    const Case cases[] = {
        {{2005, 11, 20}, 4, 2005, 11, 20},  // the current fiscal year: today
        {{2005, 11, 20}, 1, 2004, 12, 31},  // start month 1: the year ends on 31 December
        {{2005, 11, 20}, 3, 2004, 2, 28},   // ends in February 2005
    };
    // Start month 3 puts fiscal year 2004 from March 2004 to February 2005, and February 2005 has
    // 28 days.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.start_month);
        StorageFixture fixture(c.today);
        Ledger ledger = saved_year(fixture, c.start_month, c.year);
        const std::string name = std::to_string(c.year) + ".zmo";
        // Without its amount the lunch line has five fields and is dropped, leaving expense 800
        // short.
        replace_in_file(fixture.file(name), "\"昼食\",2,0,0,800", "\"昼食\",2,0,0");
        fixture.prompts.damaged_answers = {DamagedYearAnswer::repair};
        ASSERT_TRUE(load_year(fixture.context, ledger).ok());
        const EntryRecord* adjustment = find_entry(ledger, "不明", kind_cash_expense);
        ASSERT_NE(adjustment, nullptr);
        EXPECT_EQ(adjustment->amount, 800);
        EXPECT_EQ(month_of_slot(ledger, adjustment->month_slot), c.month);
        EXPECT_EQ(adjustment->day, c.day);
        expect_loads_cleanly(fixture, c.year);
    }
}

TEST(RepairYear, ExtraRecordsRaiseTheStoredSumAndLeaveBalances)
{
    StorageFixture fixture;
    Ledger ledger = saved_year(fixture);
    const int32_t total = ledger.total_balance;
    const int32_t bank = ledger.bank_balance;
    // A line the stored sums never counted adds 500 income above them.
    std::string text = year_text(fixture, "2004.zmo") + "\"05/03\",\"臨時収入\",1,0,0,500\r\n";
    write_bytes(fixture.file("2004.zmo"), *to_cp932(text));
    fixture.prompts.damaged_answers = {DamagedYearAnswer::repair};

    ASSERT_TRUE(load_year(fixture.context, ledger).ok());
    // More in the file than in the sums needs no adjustment: the stored income is raised to
    // 251,200 + 500 = 251,700.
    EXPECT_EQ(find_entry(ledger, "不明", kind_cash_income), nullptr);
    EXPECT_EQ(ledger.cash_flows[static_cast<size_t>(flow_index(ledger, 2004))].in, 251700);
    // The balances of this load are unchanged; they take in the raised sum only when the
    // definitions are read again.
    EXPECT_EQ(ledger.total_balance, total);
    EXPECT_EQ(ledger.bank_balance, bank);

    Ledger restarted;
    ASSERT_TRUE(load_definitions(fixture.context, restarted).ok());
    EXPECT_EQ(restarted.total_balance, total + 500);  // the raised sum enters the balances at the next start
    expect_loads_cleanly(fixture, 2004);
}

TEST(RepairYear, SumsThatCannotBeMetLeaveTheFilesAndTheStoredSumsAlone)
{
    // The extra income raises the stored income; the expense shortfall cannot be posted into March,
    // which already holds 1,000 yen, without passing 32 bits, so the repair gives up.
    StorageFixture fixture;
    Ledger ledger = saved_year(fixture);
    const std::string text = year_text(fixture, "2004.zmo") + "\"05/03\",\"臨時収入\",1,0,0,500\r\n" +
                             "\"03/10\",\"\",2,0,0,1000\r\n\"05/10\",\"\",2,0,0,-1000\r\n";
    write_bytes(fixture.file("2004.zmo"), *to_cp932(text));
    const auto index = static_cast<size_t>(flow_index(ledger, 2004));
    // With the stored cash expense at the 32-bit maximum, the shortfall is too large to post into
    // March, which already holds 1,000.
    ledger.cash_flows[index].out = std::numeric_limits<int32_t>::max();
    const std::vector<YearFlow> flows = ledger.cash_flows;
    const auto before = test_support::folder_snapshot(fixture.folder.path());
    fixture.prompts.damaged_answers = {DamagedYearAnswer::repair};

    EXPECT_EQ(load_year(fixture.context, ledger).status, StorageStatus::cancelled);
    // Giving up also drops the raised income, so the stored flows and every file stay exactly as
    // before.
    EXPECT_EQ(ledger.cash_flows, flows);
    EXPECT_EQ(test_support::folder_snapshot(fixture.folder.path()), before);
}

TEST(RepairYear, AnAccountShortfallGivesAWithdrawalOnThatAccount)
{
    StorageFixture fixture;
    Ledger ledger = saved_year(fixture);
    // Without the withdrawal line, account 0 falls 30,000 short, and the adjustment is a
    // withdrawal on that account with category 0.
    replace_in_file(fixture.file("2004.zmo"), "\"04/26\",\"引出\",4,0,0,30000\r\n", "");
    fixture.prompts.damaged_answers = {DamagedYearAnswer::repair};
    ASSERT_TRUE(load_year(fixture.context, ledger).ok());
    const EntryRecord* adjustment = find_entry(ledger, "不明", kind_withdrawal);
    ASSERT_NE(adjustment, nullptr);
    EXPECT_EQ(adjustment->amount, 30000);
    EXPECT_EQ(adjustment->account, 0);
    EXPECT_EQ(adjustment->category, 0);
    EXPECT_EQ(ledger.accounts[0].withdrawals, 30000);
    expect_loads_cleanly(fixture, 2004);
}

TEST(RepairYear, AMissingYearFileIsRebuiltFromTheStoredSums)
{
    StorageFixture fixture;
    Ledger ledger = saved_year(fixture);
    std::filesystem::remove(fixture.file("2004.zmo"));
    fixture.prompts.damaged_answers = {DamagedYearAnswer::repair};
    ASSERT_TRUE(load_year(fixture.context, ledger).ok());
    EXPECT_EQ(ledger.entry_count, 4);  // income, expense, deposits and withdrawals of account 0
    EXPECT_EQ(ledger.months[year_row].income, 251200);
    EXPECT_EQ(ledger.accounts[0].deposits, 250000);
    // With no file there is nothing to keep, so no .bak is made and no patch is left behind.
    EXPECT_FALSE(test_support::file_exists_in(fixture.folder.path(), "2004.bak"));
    EXPECT_FALSE(test_support::file_exists_in(fixture.folder.path(), "2004_patch.zmo"));
    expect_loads_cleanly(fixture, 2004);
}

TEST(RepairYear, ASecondRepairKeepsOnlyTheNewerBackup)
{
    StorageFixture fixture;
    Ledger ledger = saved_year(fixture);
    // Each pass appends garbage to the file the last repair wrote, so the second repair finds a
    // .bak already there.
    for (const char* garbage : {"first garbage\r\n", "second garbage\r\n"}) {
        std::string text = year_text(fixture, "2004.zmo") + garbage;
        write_bytes(fixture.file("2004.zmo"), *to_cp932(text));
        fixture.prompts.damaged_answers = {DamagedYearAnswer::repair};
        ASSERT_TRUE(load_year(fixture.context, ledger).ok());
    }
    const std::string backup = read_bytes(fixture.file("2004.bak"));
    EXPECT_NE(backup.find("second garbage"), std::string::npos);
    EXPECT_EQ(backup.find("first garbage"), std::string::npos);
    expect_loads_cleanly(fixture, 2004);
}

TEST(RepairYear, CancelAndRetryLeaveTheFileAlone)
{
    StorageFixture fixture;
    Ledger ledger = saved_year(fixture);
    write_bytes(fixture.file("2004.zmo"), "garbage\r\n");
    const auto before = test_support::folder_snapshot(fixture.folder.path());
    // Retry reads the file again and asks once more, then cancel stops, so two prompts appear and
    // nothing is written.
    fixture.prompts.damaged_answers = {DamagedYearAnswer::retry, DamagedYearAnswer::cancel};
    EXPECT_EQ(load_year(fixture.context, ledger).status, StorageStatus::cancelled);
    EXPECT_EQ(fixture.prompts.damaged_messages.size(), 2u);
    EXPECT_EQ(test_support::folder_snapshot(fixture.folder.path()), before);
}

TEST(RepairYear, NeverRemovesTheOnlyCopy)
{
    // A backup that cannot be removed (here a folder in its place) stops the repair before anything
    // is written: the damaged file stays under its name, the stored sums as they were, and the
    // caller hears why.
    StorageFixture fixture;
    Ledger ledger = saved_year(fixture);
    write_bytes(fixture.file("2004.zmo"), "garbage\r\n");
    // A folder holding a file cannot be removed as a plain file, so removing the old backup fails
    // before anything is written.
    std::filesystem::create_directories(fixture.file("2004.bak") + "/keep");
    const auto before = test_support::folder_snapshot(fixture.folder.path());
    const auto flows = ledger.cash_flows;
    fixture.prompts.damaged_answers = {DamagedYearAnswer::repair};
    StorageResult result = load_year(fixture.context, ledger);
    EXPECT_EQ(result.status, StorageStatus::save_failed);
    EXPECT_EQ(result.error.path, fixture.file("2004.bak"));
    EXPECT_FALSE(result.error.reason.empty());
    EXPECT_EQ(test_support::folder_snapshot(fixture.folder.path()), before);
    EXPECT_EQ(ledger.cash_flows, flows);
}

TEST(RepairYear, APatchFileAlreadyThereIsNeverOverwritten)
{
    StorageFixture fixture;
    Ledger ledger = saved_year(fixture);
    write_bytes(fixture.file("2004.zmo"), "garbage\r\n");
    // A patch file already present blocks the repair, which reports its path and leaves both files
    // unchanged.
    write_bytes(fixture.file("2004_patch.zmo"), "an earlier repair\r\n");
    fixture.prompts.damaged_answers = {DamagedYearAnswer::repair};
    StorageResult result = load_year(fixture.context, ledger);
    EXPECT_EQ(result.status, StorageStatus::save_failed);
    EXPECT_EQ(result.error.path, fixture.file("2004_patch.zmo"));
    EXPECT_EQ(read_bytes(fixture.file("2004_patch.zmo")), "an earlier repair\r\n");
    EXPECT_EQ(read_bytes(fixture.file("2004.zmo")), "garbage\r\n");
}

TEST(RepairYear, BytesThatAreNotCp932SpoilOnlyTheirLine)
{
    StorageFixture fixture;
    Ledger ledger = saved_year(fixture);
    std::string bytes = read_bytes(fixture.file("2004.zmo"));
    // An extra line whose bytes do not decode is dropped alone; since the stored sums never
    // counted it, the rest still meets them and no adjustment is made.
    bytes += "\"05/01\",\"\x85\x40\",2,0,0,1\r\n";
    write_bytes(fixture.file("2004.zmo"), bytes);
    fixture.prompts.damaged_answers = {DamagedYearAnswer::repair};
    ASSERT_TRUE(load_year(fixture.context, ledger).ok());
    EXPECT_EQ(ledger.entry_count, 4);
    EXPECT_EQ(find_entry(ledger, "不明", kind_cash_expense), nullptr);
    expect_loads_cleanly(fixture, 2004);
}

}  // namespace
}  // namespace tavelo

namespace tavelo {
namespace {

// A year file that is a link to another disk: the repair replaces the file behind the link, keeps
// the link, and leaves no patch file on either disk.
TEST(RepairYear, ALinkedYearIsRepairedBehindItsLinkWithNothingLeftOver)
{
    StorageFixture fixture;
    test_support::TempFolder disk;
    Ledger ledger = saved_year(fixture);
    // Moves the year file to another folder and links to it from the data folder.
    std::filesystem::rename(fixture.file("2004.zmo"), disk.file("2004.zmo"));
    std::filesystem::create_symlink(disk.file("2004.zmo"), fixture.file("2004.zmo"));
    replace_in_file(disk.file("2004.zmo"), "\"04/01\",\"お祝い\",1,0,0,1200", "\"04/01\",\"お祝い\",1,0,0,12x0");
    fixture.prompts.damaged_answers = {DamagedYearAnswer::repair};

    ASSERT_TRUE(load_year(fixture.context, ledger).ok());
    EXPECT_TRUE(std::filesystem::is_symlink(fixture.file("2004.zmo")));
    EXPECT_NE(year_text(fixture, "2004.zmo").find("\"03/31\",\"不明\",1,0,0,1200\r\n"), std::string::npos);
    // No patch file may remain beside the link or beside its target.
    for (const std::string& folder : {fixture.folder.path(), disk.path()})
        for (const auto& item : std::filesystem::directory_iterator(folder))
            EXPECT_FALSE(item.path().filename().string().ends_with("_patch.zmo")) << item.path();
    expect_loads_cleanly(fixture, 2004);

    // A repair cut off right after its patch file was written behind the link: the next start
    // removes it there, and the next repair is not refused by it.
    struct Crash {};
    write_bytes(disk.file("2004.zmo"), "garbage\r\n");
    WriteFault crash;
    // Throws once a patch file exists in the linked folder, cutting the repair off just after the
    // patch is written there.
    crash.before_step = [&] {
        if (test_support::file_exists_in(disk.path(), "2004_patch.zmo"))
            throw Crash{};
    };
    fixture.context.write_fault = &crash;
    fixture.prompts.damaged_answers = {DamagedYearAnswer::repair};
    // The cast discards load_year's result, since the call is expected to throw before returning
    // one.
    EXPECT_THROW((void)load_year(fixture.context, ledger), Crash);
    fixture.context.write_fault = nullptr;
    // Recovery follows the link, removes the patch beside its target and leaves the damaged file
    // as it is.
    ASSERT_EQ(recover_data_folder(fixture.folder.path()), std::nullopt);
    EXPECT_FALSE(test_support::file_exists_in(disk.path(), "2004_patch.zmo"));
    EXPECT_EQ(read_bytes(disk.file("2004.zmo")), "garbage\r\n");
    fixture.prompts.damaged_answers = {DamagedYearAnswer::repair};
    // The patch is gone, so a new repair is not refused by it.
    EXPECT_TRUE(load_year(fixture.context, ledger).ok());
}

}  // namespace
}  // namespace tavelo
