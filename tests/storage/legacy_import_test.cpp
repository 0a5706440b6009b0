/*
 * Tests the first-start import of the legacy zenmo.dat records and the old zenmo.def name lists.
 * Helpers build those files byte by byte: legacy_data writes CP932 records through write_record,
 * and old_definitions writes counted name lists. first_start sets the prompt answers and runs
 * load_definitions, which performs the import. expect_year_loads then reads each year file written
 * by the import and checks its entry count and consistency. The cases cover how the fiscal years
 * are chosen, kept names and the main bank question, damaged input ending the program with the
 * folder untouched, data spanning over twelve months, an existing backup, a failed write and a
 * start with no legacy data.
 */
#include "storage/legacy_import.h"

#include <gtest/gtest.h>

#include "ledger/calendar.h"
#include "ledger/cp932.h"
#include "ledger/text.h"
#include "storage/definitions.h"
#include "storage/first_run.h"
#include "storage/flow_tables.h"
#include "storage/year_file.h"
#include "storage_support.h"
#include "support/ledger_check.h"

namespace tavelo {
namespace {

using test_support::file_exists_in;
using test_support::read_bytes;
using test_support::StorageFixture;
using test_support::write_bytes;

// The six fields follow the record order used below: date, description, kind, category, account
// and amount.
struct LegacyRecord {
    int month, day, kind, category, account, amount;
    std::string description = "記録";
};

// A legacy data file in the record format of the year files.
std::string legacy_data(const std::vector<LegacyRecord>& records)
{
    std::string text;
    // The quote flags quote the date and the description and leave the four numbers bare, as in
    // "04/01","a",1,0,0.
    for (const LegacyRecord& r : records)
        write_record(text,
                     std::array<std::string, 6>{two_digits(r.month) + "/" + two_digits(r.day), r.description,
                                                std::to_string(r.kind), std::to_string(r.category),
                                                std::to_string(r.account), std::to_string(r.amount)},
                     {true, true, false, false, false, false});
    // The text is assumed to encode in CP932; the result is dereferenced without a check.
    return *to_cp932(text);
}

// The old definition file: three counted name lists, nothing else.
std::string old_definitions(const std::vector<std::vector<std::string>>& lists)
{
    std::string bytes;
    for (const auto& names : lists) {
        // Each count and each length is a single byte, so a list holds at most 255 names and a
        // name at most 255 encoded bytes. A name's length counts CP932 bytes, not characters.
        bytes.push_back(static_cast<char>(names.size()));
        for (const std::string& name : names) {
            const std::string encoded = *to_cp932(name);
            bytes.push_back(static_cast<char>(encoded.size()));
            bytes += encoded;
        }
    }
    return bytes;
}

// One record on the 10th of every month from `first` for `count` months, alternating income and expense.
std::vector<LegacyRecord> monthly_records(int first, int count, int day = 10)
{
    std::vector<LegacyRecord> records;
    for (int i = 0; i < count; ++i)
        records.push_back({(first - 1 + i) % 12 + 1, day, i % 2 == 0 ? 1 : 2, 0, 0, 1000 + i});
    return records;
}

// Runs the first start over a folder holding the legacy files; the new files must load cleanly.
Ledger first_start(StorageFixture& fixture, int start_month)
{
    fixture.prompts.start_settings = {static_cast<int16_t>(start_month), 0};
    Ledger ledger;
    // EXPECT rather than ASSERT, so the ledger is still returned and the caller's own checks
    // report what went wrong.
    EXPECT_TRUE(load_definitions(fixture.context, ledger).ok());
    EXPECT_TRUE(fixture.prompts.fatal_messages.empty());
    return ledger;
}

// The ledger is taken by value, so loading one year leaves the caller's ledger ready for the next
// year.
void expect_year_loads(StorageFixture& fixture, Ledger ledger, int year, int entries)
{
    ledger.shown_year = static_cast<int16_t>(year);
    ASSERT_TRUE(load_year(fixture.context, ledger).ok()) << year;
    EXPECT_TRUE(fixture.prompts.damaged_messages.empty());
    EXPECT_EQ(ledger.entry_count, entries) << year;
    test_support::expect_consistent(ledger);
}

TEST(LegacyImport, ChoosesTheFiscalYearsOfTheRecords)
{
    struct Case {
        const char* what;
        Date today;
        int start_month;
        std::vector<LegacyRecord> records;
        int oldest;
        std::vector<std::pair<int, int>> years;  // fiscal year, entries
    };
    // Worked example for the third case: monthly_records(4, 11, 15) runs from April to February.
    // With a January start, April to December makes 9 entries in 2005 and January to February
    // makes 2 in 2006. For the October cases, January to May read in July falls in the fiscal year
    // begun October 2025. Read in March 2026, May 2026 would lie in the future, so the data is
    // January to May 2025, in the year begun October 2024.
    const Case cases[] = {
        {"April to November read in November: this year", {2005, 11, 20}, 4, monthly_records(4, 8), 2005,
         {{2005, 8}}},
        {"a full year read in May of the next: last year", {2006, 5, 20}, 4, monthly_records(4, 12), 2005,
         {{2005, 12}}},
        {"April to February, fiscal = calendar year, read on 20 February", {2006, 2, 20}, 1,
         monthly_records(4, 11, 15), 2005, {{2005, 9}, {2006, 2}}},
        {"the same data read the following January", {2007, 1, 20}, 1, monthly_records(4, 11, 15), 2005,
         {{2005, 9}, {2006, 2}}},
        // October years over January to May: the chosen start falls after the last record's month.
        {"January to May read in July, October start: this fiscal year", {2026, 7, 20}, 10,
         monthly_records(1, 5), 2025, {{2025, 5}}},
        {"the same data read in November, when a new fiscal year has begun", {2026, 11, 20}, 10,
         monthly_records(1, 5), 2025, {{2025, 5}}},
        {"the same data read in March: May lies after today, so the data is last year's", {2026, 3, 5}, 10,
         monthly_records(1, 5), 2024, {{2024, 5}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StorageFixture fixture(c.today);
        write_bytes(fixture.file("zenmo.dat"), legacy_data(c.records));
        Ledger ledger = first_start(fixture, c.start_month);
        EXPECT_EQ(ledger.oldest_year, c.oldest);
        EXPECT_EQ(ledger.start_month, c.start_month);
        // The import renames zenmo.dat aside; the backup must hold exactly the original bytes.
        EXPECT_FALSE(file_exists_in(fixture.folder.path(), "zenmo.dat"));
        EXPECT_EQ(read_bytes(fixture.file("zenmo.dat.bak")), legacy_data(c.records));
        for (const auto& [year, entries] : c.years)
            expect_year_loads(fixture, ledger, year, entries);
    }
}

TEST(LegacyImport, KeepsNamesAndAsksOnceForTheMainBank)
{
    StorageFixture fixture({2005, 11, 20});
    // The first description holds a CR LF pair; the three kinds 5, 3 and 6 move the two balances
    // differently, as checked below.
    write_bytes(fixture.file("zenmo.dat"),
                legacy_data({{4, 1, 5, 1, 0, 250000, "給料\r\n4月分"}, {4, 2, 3, 0, 0, 1000}, {4, 3, 6, 1, 0, 900}}));
    write_bytes(fixture.file("zenmo.def"), old_definitions({{"給与"}, {"光熱費"}, {}}));
    fixture.prompts.main_banks = {"ゆうちょ"};
    Ledger ledger = first_start(fixture, 4);
    EXPECT_EQ(read_bytes(fixture.file("zenmo.def.bak")), old_definitions({{"給与"}, {"光熱費"}, {}}));
    EXPECT_EQ(fixture.prompts.main_bank_asked, 1);
    // The imported name sits at index 1 after an entry the ledger already has; a start with no
    // legacy data has an income count of 1.
    ASSERT_EQ(ledger.income_category_count, 2);
    EXPECT_EQ(ledger.income_categories[1].name, "給与");
    EXPECT_EQ(ledger.expense_categories[1].name, "光熱費");
    ASSERT_EQ(ledger.account_count, 1);
    EXPECT_EQ(ledger.accounts[0].name, "ゆうちょ");
    // Traced from the records: the kind 5 amount and the kind 6 amount change both balances, while
    // the kind 3 amount of 1000 reaches only the bank balance.
    EXPECT_EQ(ledger.total_balance, 250000 - 900);
    EXPECT_EQ(ledger.bank_balance, 250000 + 1000 - 900);
    // The import keeps a line break of a description; the year file stores it escaped.
    EXPECT_NE(from_cp932(read_bytes(fixture.file("2005.zmo")))->find("給料\\n4月分"), std::string::npos);
    expect_year_loads(fixture, ledger, 2005, 3);
}

TEST(LegacyImport, DamageEndsTheProgramAndKeepsTheOldFiles)
{
    struct Case {
        const char* what;
        std::string data;
        std::string definitions;
        const char* damaged_file;
    };
    const Case cases[] = {
        {"a record naming account 1 after the main bank question", legacy_data({{4, 2, 3, 0, 1, 1000}}), "",
         "zenmo.dat"},
        {"a record of five fields", *to_cp932("\"04/01\",\"a\",1,0,0\r\n"), "", "zenmo.dat"},
        {"an old definition file cut short", legacy_data({{4, 2, 1, 0, 0, 1000}}), std::string("\x01\x05" "ab", 4),
         "zenmo.def"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StorageFixture fixture({2005, 11, 20});
        write_bytes(fixture.file("zenmo.dat"), c.data);
        // An empty definitions string means the case has no zenmo.def at all.
        if (!c.definitions.empty())
            write_bytes(fixture.file("zenmo.def"), c.definitions);
        const auto before = test_support::folder_snapshot(fixture.folder.path());
        Ledger ledger;
        EXPECT_EQ(load_definitions(fixture.context, ledger).status, StorageStatus::must_end);
        EXPECT_EQ(fixture.prompts.fatal_messages,
                  std::vector<std::string>{"ファイル" + fixture.file(c.damaged_file) + "は異常です！"});
        // The snapshot taken before the start must match exactly, so no file was renamed, written
        // or left half written.
        EXPECT_EQ(test_support::folder_snapshot(fixture.folder.path()), before);
    }
}

TEST(LegacyImport, DataOverMoreThanTwelveMonthsIsRefusedNamingTheFirstRecordOutOfOrder)
{
    struct Case {
        const char* what;
        std::vector<LegacyRecord> records;
        std::string detail;
    };
    std::vector<LegacyRecord> thirteen = monthly_records(4, 13);
    // The thirteenth record is April of the following year; its description is set so the refusal
    // message can name it.
    thirteen[12].description = "十三か月目";
    std::vector<LegacyRecord> back = monthly_records(4, 6);
    // April to September, then May again: the seventh record goes back to a month already passed,
    // so the data spans more than twelve months.
    back.push_back({5, 3, 1, 0, 0, 10, "戻り"});
    const Case cases[] = {
        {"April to April of the next year", thirteen, "13件目の記録（4月10日 十三か月目）で12か月を越えています。"},
        {"a month that comes back after later ones", back, "7件目の記録（5月3日 戻り）で12か月を越えています。"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StorageFixture fixture({2006, 5, 20});
        write_bytes(fixture.file("zenmo.dat"), legacy_data(c.records));
        write_bytes(fixture.file("zenmo.def"), old_definitions({{"給与"}, {}, {}}));
        const auto before = test_support::folder_snapshot(fixture.folder.path());
        fixture.prompts.start_settings = {4, 0};
        Ledger ledger;
        EXPECT_EQ(load_definitions(fixture.context, ledger).status, StorageStatus::must_end);
        EXPECT_EQ(fixture.prompts.fatal_messages,
                  std::vector<std::string>{"ファイル" + fixture.file("zenmo.dat") + "は異常です！\n" + c.detail});
        EXPECT_EQ(test_support::folder_snapshot(fixture.folder.path()), before);
    }
}

TEST(LegacyImport, AnEarlierBackupIsNeverOverwritten)
{
    StorageFixture fixture({2005, 11, 20});
    const std::string data = legacy_data(monthly_records(4, 3));
    write_bytes(fixture.file("zenmo.dat"), data);
    write_bytes(fixture.file("zenmo.dat.bak"), "older");
    Ledger ledger = first_start(fixture, 4);
    EXPECT_EQ(read_bytes(fixture.file("zenmo.dat.bak")), "older");
    // With the backup name taken, zenmo.dat is left in place, yet the year file is still written
    // and loads.
    EXPECT_EQ(read_bytes(fixture.file("zenmo.dat")), data);
    expect_year_loads(fixture, ledger, 2005, 3);
}

TEST(LegacyImport, AFailedWriteLeavesTheOldFilesInPlace)
{
    StorageFixture fixture({2006, 2, 20});
    const std::string data = legacy_data(monthly_records(4, 11, 15));
    const std::string definitions = old_definitions({{"給与"}, {}, {}});
    write_bytes(fixture.file("zenmo.dat"), data);
    write_bytes(fixture.file("zenmo.def"), definitions);
    const WriteFault fault{"2006.zmo", WriteFault::Stage::rename};
    // The context keeps only the address of the fault, so the fault must live until the loads end.
    fixture.context.write_fault = &fault;
    fixture.prompts.start_settings = {1, 0};
    Ledger ledger;
    EXPECT_EQ(load_definitions(fixture.context, ledger).status, StorageStatus::must_end);
    ASSERT_EQ(fixture.prompts.fatal_messages.size(), 1u);
    EXPECT_EQ(read_bytes(fixture.file("zenmo.dat")), data);
    EXPECT_EQ(read_bytes(fixture.file("zenmo.def")), definitions);
    // Neither year file exists, though 2005.zmo comes before the failing 2006.zmo, so the import
    // writes all of its files or none.
    EXPECT_FALSE(file_exists_in(fixture.folder.path(), "2005.zmo"));
    EXPECT_FALSE(file_exists_in(fixture.folder.path(), "2006.zmo"));
}

TEST(LegacyImport, WithoutLegacyDataNothingIsWritten)
{
    StorageFixture fixture;
    Ledger ledger = first_start(fixture, 4);
    // With no legacy files, the first start writes nothing to the folder.
    EXPECT_TRUE(test_support::folder_snapshot(fixture.folder.path()).empty());
    EXPECT_EQ(ledger.income_category_count, 1);

    // An old definition file alone: its names are kept, and the file stays until the first save.
    StorageFixture with_names;
    const std::string definitions = old_definitions({{"給与", "賞与"}, {"食費"}, {"みずほ"}});
    write_bytes(with_names.file("zenmo.def"), definitions);
    Ledger named = first_start(with_names, 4);
    EXPECT_EQ(named.income_category_count, 3);
    EXPECT_EQ(named.expense_categories[1].name, "食費");
    ASSERT_EQ(named.account_count, 1);
    EXPECT_EQ(named.accounts[0].name, "みずほ");
    // No records were imported, so no year was chosen and oldest_year stays 0.
    EXPECT_EQ(named.oldest_year, 0);
    EXPECT_EQ(read_bytes(with_names.file("zenmo.def")), definitions);
    // The first save replaces it, keeping the old layout's file as zenmo.def.bak.
    named.data_changed = 1;
    ASSERT_TRUE(save_year(with_names.context, named).ok());
    EXPECT_EQ(read_bytes(with_names.file("zenmo.def.bak")), definitions);
    // The saved definition file uses the new layout, whose bytes begin with ZMO.
    EXPECT_EQ(read_bytes(with_names.file("zenmo.def")).substr(0, 3), "ZMO");
}

}  // namespace
}  // namespace tavelo
