/*
 * Tests the file of recurring entries. save_recurring writes UTF-8 text with a version header and
 * one tab-separated line per entry; load_recurring reads it from the data folder, adding the path
 * to any error; and parse_recurring turns text into entries, refusing the whole file with a
 * line-numbered message at its first bad line. The tests check the exact text written, the round
 * trip, each message, that an entry which could not be read back is never written, that a failed
 * write keeps the old entries, and that the daily backup copies the file.
 */
#include "storage/recurring_file.h"

#include <gtest/gtest.h>

#include "storage/daily_backup.h"
#include "storage_support.h"

using namespace tavelo;
using namespace tavelo::test_support;

namespace {

std::vector<RecurringEntry> some_entries()
{
    // Rent is a fixed bank expense on day 27 of every month from 2026-01-27, last recorded in May;
    // the month count is left at its default, which is written as 1.
    RecurringEntry rent;
    rent.description = "家賃";
    rent.kind = kind_bank_expense;
    rent.category = "住居費";
    rent.account = "ゆうちょ";
    rent.amount = 80000;
    rent.day = 27;
    rent.first = {2026, 1, 27};
    rent.last_recorded = Date{2026, 5, 27};
    RecurringEntry water;  // cash, varying, every 2 months at the month's end, until a last date
    water.description = "";
    water.kind = kind_cash_expense;
    water.category = "水道代";
    water.day = recurring_month_end;
    water.every_months = 2;
    water.first = {2025, 12, 1};
    water.last = Date{2027, 3, 31};
    return {rent, water};
}

// After the header, each entry line gives description, kind as its number, category, account,
// amount or "varies", day or "end", month count, first date, last date and last recorded date; a
// date that is absent is an empty field, and the cash entry has no account.
constexpr const char* some_entries_text =
    "tavelo-recurring\t1\n"
    "entry\t家賃\t6\t住居費\tゆうちょ\t80000\t27\t1\t2026-01-27\t\t2026-05-27\n"
    "entry\t\t2\t水道代\t\tvaries\tend\t2\t2025-12-01\t2027-03-31\t\n";

}  // namespace

TEST(RecurringFile, SaveAndLoadGiveTheSameEntries)
{
    StorageFixture f;
    // A folder without the file is no error and gives no entries.
    const RecurringRead none = load_recurring(f.folder.path());
    EXPECT_EQ(none.error, std::nullopt);
    EXPECT_TRUE(none.entries.empty());

    ASSERT_EQ(save_recurring(f.folder.path(), some_entries()), std::nullopt);
    EXPECT_EQ(read_bytes(f.file("recurring.txt")), some_entries_text);
    const RecurringRead read = load_recurring(f.folder.path());
    EXPECT_EQ(read.error, std::nullopt);
    EXPECT_EQ(read.entries, some_entries());
}

TEST(RecurringFile, ADamagedFileIsRefusedWholeWithItsLine)
{
    const std::string head = "tavelo-recurring\t1\n";
    const std::string good = "entry\t家賃\t6\t住居費\tゆうちょ\t80000\t27\t1\t2026-01-27\t\t\n";
    struct Case {
        std::string text;
        std::string error;
    };
    const Case cases[] = {
        {"", "1行目: 定期のファイルではありません"},
        {"tavelo-budget\t1\n", "1行目: 定期のファイルではありません"},
        {"tavelo-recurring\t2\n" + good, "1行目: 読めない版です（2）"},
        {head + good + "entry\t家賃\t6\n", "3行目: 定期の行を読めません"},
        {head + good + "entry\t家賃\t7\t住居費\tゆうちょ\t80000\t27\t1\t2026-01-27\t\t\n", "3行目: 種類を読めません（7）"},
        {head + "entry\t家賃\t6\t住居費\tゆうちょ\t8万\t27\t1\t2026-01-27\t\t\n", "2行目: 金額を読めません（8万）"},
        {head + "entry\t家賃\t6\t住居費\tゆうちょ\t80000\t32\t1\t2026-01-27\t\t\n", "2行目: 日を読めません（32）"},
        {head + "entry\t家賃\t6\t住居費\tゆうちょ\t80000\t27\t0\t2026-01-27\t\t\n", "2行目: 何か月ごとかがありません"},
        {head + "entry\t家賃\t6\t住居費\tゆうちょ\t80000\t27\t1\t2026/01/27\t\t\n", "2行目: 日付を読めません"},
        {head + "entry\t家賃\t6\t住居費\t\t80000\t27\t1\t2026-01-27\t\t\n", "2行目: 口座がありません"},
        {head + "entry\t家賃\t6\t住居費\tゆうちょ\t80000\t27\t1\t2026-01-27\t2025-01-01\t\n",
         "2行目: 最後の日付が最初の日付より前です"},
    };
    for (const Case& c : cases) {
        const RecurringRead read = parse_recurring(c.text);
        EXPECT_EQ(read.error, std::optional<std::string>(c.error)) << c.text;
        EXPECT_TRUE(read.entries.empty()) << c.text;
    }
    // CR LF and blank lines are read as the writer's LF.
    EXPECT_EQ(parse_recurring("tavelo-recurring\t1\r\n\r\n" + good).entries.size(), 1u);
}

TEST(RecurringFile, ADamagedFileIsReportedWithItsPathAndLeftAsItWas)
{
    StorageFixture f;
    write_bytes(f.file("recurring.txt"), std::string(some_entries_text) + "entry\t家賃\n");
    const auto before = folder_snapshot(f.folder.path());
    const RecurringRead read = load_recurring(f.folder.path());
    // The message is the path, then the parser's message; the snapshot shows the file is left as
    // it was.
    EXPECT_EQ(read.error, f.file("recurring.txt") + ": 4行目: 定期の行を読めません");
    EXPECT_TRUE(read.entries.empty());
    EXPECT_EQ(folder_snapshot(f.folder.path()), before);

    write_bytes(f.file("recurring.txt"), "tavelo-recurring\t1\nentry\t\x89\xc6\x92\xc0\t2\n");  // CP932
    // Bytes that are not valid UTF-8 refuse the whole file before any line is parsed.
    EXPECT_EQ(load_recurring(f.folder.path()).error, f.file("recurring.txt") + ": UTF-8として読めません");
}

TEST(RecurringFile, AnEntryThatCouldNotBeReadBackIsNotWritten)
{
    StorageFixture f;
    std::vector<RecurringEntry> tab = some_entries();
    // A tab in a field would split it on reading, and a missing category would be refused on
    // reading, so save_recurring gives an error with the file's path and creates no file.
    tab[0].description = "家\t賃";
    std::vector<RecurringEntry> no_category = some_entries();
    no_category[1].category.clear();
    for (const auto& entries : {tab, no_category}) {
        const std::optional<FileError> error = save_recurring(f.folder.path(), entries);
        ASSERT_TRUE(error.has_value());
        EXPECT_EQ(error->path, f.file("recurring.txt"));
        EXPECT_FALSE(file_exists_in(f.folder.path(), "recurring.txt"));
    }
}

TEST(RecurringFile, KeptInTheDailyBackupAndAFailedWriteLeavesTheOldFile)
{
    StorageFixture f;
    ASSERT_EQ(save_recurring(f.folder.path(), some_entries()), std::nullopt);
    // The day's backup copies recurring.txt into backup/<date>/ unchanged.
    ASSERT_EQ(back_up_day(f.folder.path(), {2026, 6, 1}), std::nullopt);
    EXPECT_EQ(read_bytes(f.file("backup/2026-06-01/recurring.txt")), some_entries_text);

    WriteFault fault;
    fault.file_name = "recurring.txt";
    // The fault makes the save of an empty list fail; the entries saved before still load.
    const std::optional<FileError> error = save_recurring(f.folder.path(), {}, &fault);
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(error->path, f.file("recurring.txt"));
    EXPECT_EQ(load_recurring(f.folder.path()).entries, some_entries());
}
