/*
 * Tests the year and month lists built from a ledger's start month, naming mode, oldest year and
 * today, and the switching of the loaded fiscal year by list position or by an entry's fiscal
 * year. The switching tests run on a copied data folder with its definitions loaded. They check
 * what is saved before another year is read, what is left on disk, and which year is shown after a
 * refused load: the last good one, or an empty year when there is none. The last tests check how
 * recording an entry's year sizes and grows the per-year flow tables.
 */
#include "storage/year_switch.h"

#include <gtest/gtest.h>

#include "ledger/calendar.h"
#include "ledger/posting.h"
#include "ledger/registry.h"
#include "storage/definitions.h"
#include "storage/first_run.h"
#include "storage/flow_tables.h"
#include "storage/year_file.h"
#include "storage_support.h"
#include "support/ledger_check.h"

namespace tavelo {
namespace {

using test_support::entry;
using test_support::StorageFixture;

// Only the three fields the period lists read are set; everything else keeps the Ledger defaults.
Ledger settings(int start_month, int mode, int oldest)
{
    Ledger ledger;
    ledger.start_month = static_cast<int16_t>(start_month);
    ledger.year_display_mode = static_cast<int16_t>(mode);
    ledger.oldest_year = static_cast<int16_t>(oldest);
    return ledger;
}

// Keeps list order, so a whole list can be compared in one assertion.
std::vector<std::string> texts(const PeriodList& list)
{
    std::vector<std::string> result;
    for (const auto& item : list.items)
        result.push_back(item.text);
    return result;
}

TEST(PeriodLists, RunFromTheOldestYearToToday)
{
    const Ledger ledger = settings(4, 0, 2003);
    const Date today{2005, 11, 20};  // fiscal 2005, slot 7
    // Mode 0 names a fiscal year by the calendar year it starts in, so the list runs from 2003
    // through 2005, the year holding today.
    const PeriodList years = year_list(ledger, today);
    EXPECT_EQ(texts(years), (std::vector<std::string>{"2003年度(2003年 4月～2004年 3月)",
                                                      "2004年度(2004年 4月～2005年 3月)",
                                                      "2005年度(2005年 4月～2006年 3月)"}));
    // The index of the final item: 2 for three items.
    EXPECT_EQ(years.last_position(), 2);

    const PeriodList months = month_list(ledger, today);
    // Twelve months each for fiscal 2003 and 2004, plus April to November 2005 (slots 0 to 7),
    // gives 24 + 8.
    ASSERT_EQ(months.items.size(), 24u + 8u);
    // Each row is a list position, its text, its fiscal year and its slot, counted in months from
    // the start month. January 2004 is slot 9 of fiscal 2003, because April is 0 and December is
    // 8.
    const struct {
        int position;
        const char* text;
        int fiscal_year;
        int slot;
    } expected[] = {
        {0, "2003年 4月分", 2003, 0},  {8, "2003年12月分", 2003, 8},  {9, "2004年 1月分", 2003, 9},
        {11, "2004年 3月分", 2003, 11}, {12, "2004年 4月分", 2004, 0}, {31, "2005年11月分", 2005, 7},
    };
    for (const auto& e : expected) {
        const PeriodItem& item = months.items[static_cast<size_t>(e.position)];
        EXPECT_EQ(item.text, e.text);
        EXPECT_EQ(item.fiscal_year, e.fiscal_year);
        EXPECT_EQ(item.slot, e.slot);
        // Both functions must give the same answer from the position alone, as the items do. The
        // slots expected equal position mod 12, so 31 gives 7 and 12 gives 0.
        EXPECT_EQ(period_fiscal_year(ledger, PeriodListKind::months, e.position), e.fiscal_year);
        EXPECT_EQ(period_slot(PeriodListKind::months, e.position), e.slot);
    }
    // In the year list, position 2 is two years after the oldest year, 2003.
    EXPECT_EQ(period_fiscal_year(ledger, PeriodListKind::years, 2), 2005);
}

TEST(PeriodLists, FollowTheNamingModeAndStartMonth)
{
    // Mode 1: April 2004 .. March 2005 is fiscal year 2005. Today 10 April 2005 is fiscal 2006, slot 0.
    const Ledger later = settings(4, 1, 2005);
    // In mode 1 a fiscal year takes the name of the calendar year it ends in, so fiscal 2005
    // starts in April 2004.
    EXPECT_EQ(texts(year_list(later, {2005, 4, 10})),
              (std::vector<std::string>{"2005年度(2004年 4月～2005年 3月)", "2006年度(2005年 4月～2006年 3月)"}));
    const PeriodList months = month_list(later, {2005, 4, 10});
    // Twelve months of fiscal 2005 plus April 2005, slot 0 of fiscal 2006.
    ASSERT_EQ(months.items.size(), 13u);
    EXPECT_EQ(months.items[0].text, "2004年 4月分");
    EXPECT_EQ(months.items[11].text, "2005年 3月分");
    EXPECT_EQ(months.items[12].text, "2005年 4月分");

    // Start month 1: fiscal year equals calendar year; today in March is slot 2.
    const Ledger january = settings(1, 0, 2004);
    EXPECT_EQ(texts(year_list(january, {2005, 3, 1})),
              (std::vector<std::string>{"2004年度(2004年 1月～2004年12月)", "2005年度(2005年 1月～2005年12月)"}));
    const PeriodList jan_months = month_list(january, {2005, 3, 1});
    // Twelve months of 2004 plus January to March 2005.
    ASSERT_EQ(jan_months.items.size(), 15u);
    EXPECT_EQ(jan_months.items[11].text, "2004年12月分");
    EXPECT_EQ(jan_months.items[14].text, "2005年 3月分");

    // On the first day of a new fiscal year the lists end with it.
    const Ledger april = settings(4, 0, 2005);
    // 1 April is the first day of fiscal 2006, while 31 March still falls in slot 11 of fiscal
    // 2005.
    EXPECT_EQ(year_list(april, {2006, 4, 1}).items.back().fiscal_year, 2006);
    EXPECT_EQ(month_list(april, {2006, 4, 1}).items.back().text, "2006年 4月分");
    EXPECT_EQ(month_list(april, {2006, 3, 31}).items.back().text, "2006年 3月分");

    // An oldest year of 0 gives an empty list.
    EXPECT_TRUE(year_list(settings(4, 0, 0), {2005, 4, 1}).items.empty()) << "nothing recorded";
}

// The hand-made data folder (years 2004 and 2005, today in 2005) with its definitions loaded.
struct SwitchFixture : StorageFixture {
    // Filled by load_definitions from the copied folder; no year is loaded yet.
    Ledger ledger;
    SwitchFixture()
    {
        test_support::copy_fixture("hand_made", folder.path());
        EXPECT_TRUE(load_definitions(context, ledger).ok());
    }
    // good_index is both read and written: the tests show it set to the chosen position on success
    // and left as it was on a refused load.
    SwitchResult choose_year(int position, int16_t& good_index)
    {
        return switch_year(context, ledger, PeriodListKind::years, position, good_index);
    }
};

TEST(SwitchYear, LoadsTheChosenYearAndWritesNothingWhenNothingChanged)
{
    SwitchFixture fixture;
    // Taken first so the end of the test can show that switching between unchanged years wrote
    // nothing.
    const auto before = test_support::folder_snapshot(fixture.folder.path());
    // -1 stands for no position loaded successfully yet.
    int16_t good = -1;
    EXPECT_EQ(fixture.choose_year(1, good).outcome, Outcome::ok);
    EXPECT_EQ(fixture.ledger.shown_year, 2005);
    EXPECT_EQ(good, 1);
    EXPECT_EQ(fixture.ledger.entry_count, 7);
    EXPECT_EQ(fixture.choose_year(0, good).outcome, Outcome::ok);
    EXPECT_EQ(fixture.ledger.shown_year, 2004);
    EXPECT_EQ(fixture.ledger.entry_count, 4);
    // A month list position of the loaded year loads nothing.
    EXPECT_EQ(switch_year(fixture.context, fixture.ledger, PeriodListKind::months, 5, good).outcome, Outcome::ok);
    EXPECT_EQ(good, 5);
    EXPECT_EQ(test_support::folder_snapshot(fixture.folder.path()), before);
}

TEST(SwitchYear, SavesTheChangedYearBeforeReadingTheOther)
{
    SwitchFixture fixture;
    int16_t good = -1;
    ASSERT_EQ(fixture.choose_year(1, good).outcome, Outcome::ok);
    // Adds one entry to calendar month 5 of the loaded 2005. The test then marks the year changed
    // itself, so the switch has to save it.
    ASSERT_TRUE(insert_entry(fixture.ledger, 5, entry(1, 1, 1000, 1, 0, "追加"), true).ok());
    fixture.ledger.data_changed = 1;
    // Taken after the insert: the save must write this running total into the definitions file.
    const int32_t total = fixture.ledger.total_balance;

    ASSERT_EQ(fixture.choose_year(0, good).outcome, Outcome::ok);
    EXPECT_EQ(fixture.ledger.data_changed, 0);
    EXPECT_EQ(fixture.ledger.cash_flows[flow_index(fixture.ledger, 2005)], (YearFlow{252700, 83000}));
    Ledger reread;
    // The read functions return an empty result on success. Re-reading from disk shows the saved
    // total and 7 + 1 entries in the 2005 file.
    ASSERT_FALSE(read_definitions_file(fixture.file("zenmo.def"), {2005, 11, 20}, reread));
    EXPECT_EQ(reread.total_balance, total);
    ASSERT_FALSE(read_year_file(fixture.folder.path(), 2005, reread));
    EXPECT_EQ(reread.entry_count, 8);
}

TEST(SwitchYear, ACancelledLoadGoesBackToTheLastGoodYear)
{
    SwitchFixture fixture;
    // A damaged 2004 file, so loading it ends in the damaged-year question and a cancelled load.
    test_support::write_bytes(fixture.file("2004.zmo"), "broken\r\n");
    int16_t good = -1;
    ASSERT_EQ(fixture.choose_year(1, good).outcome, Outcome::ok);
    const auto before = test_support::folder_snapshot(fixture.folder.path());
    SwitchResult result = fixture.choose_year(0, good);
    EXPECT_EQ(result.outcome, Outcome::refused);
    // Restored means 2005 was read back and shown again; the good position and the folder stay
    // unchanged.
    EXPECT_EQ(result.fallback, YearFallback::restored);
    EXPECT_FALSE(result.error);
    EXPECT_EQ(good, 1);
    EXPECT_EQ(fixture.ledger.shown_year, 2005);
    EXPECT_EQ(fixture.ledger.entry_count, 7);
    test_support::expect_consistent(fixture.ledger);
    EXPECT_EQ(test_support::folder_snapshot(fixture.folder.path()), before);
}

TEST(SwitchYear, ACancelledLoadWithNoGoodPositionShowsAnEmptyYear)
{
    SwitchFixture fixture;
    // A line before the broken one, and no year loaded before this call, so there is no good year
    // to go back to.
    test_support::write_bytes(fixture.file("2004.zmo"), "\"04/25\",\"\",1,1,0,99\r\nbroken\r\n");
    int16_t good = -1;
    const SwitchResult result = fixture.choose_year(0, good);
    EXPECT_EQ(result.outcome, Outcome::refused);
    EXPECT_EQ(result.fallback, YearFallback::emptied);
    EXPECT_EQ(good, -1);
    EXPECT_EQ(fixture.ledger.shown_year, 0);
    EXPECT_EQ(fixture.ledger.entry_count, 0);
    // The whole-year row is zero, so nothing read from the damaged file stays in the totals.
    EXPECT_EQ(fixture.ledger.months[year_row].income, 0);
}

TEST(SwitchYear, AFailedSaveLoadsNothing)
{
    SwitchFixture fixture;
    int16_t good = -1;
    ASSERT_EQ(fixture.choose_year(1, good).outcome, Outcome::ok);
    ASSERT_TRUE(insert_entry(fixture.ledger, 5, entry(1, 1, 1000, 1, 0, "追加"), true).ok());
    fixture.ledger.data_changed = 1;
    const auto before = test_support::folder_snapshot(fixture.folder.path());
    // Makes the data write of 2005.zmo fail; the error reason expected is the disk-full message.
    const WriteFault full{"2005.zmo", WriteFault::Stage::data, 10, 28};
    fixture.context.write_fault = &full;
    SwitchResult result = fixture.choose_year(0, good);
    EXPECT_EQ(result.outcome, Outcome::file_failed);
    ASSERT_TRUE(result.error);
    EXPECT_EQ(result.error->reason, "ディスクの空きがありません");
    // The switch stops before reading 2004. The unsaved entry, the changed flag and the good
    // position all survive, and the unchanged snapshot shows no partial file was left.
    EXPECT_EQ(fixture.ledger.shown_year, 2005);
    EXPECT_EQ(fixture.ledger.entry_count, 8);
    EXPECT_EQ(fixture.ledger.data_changed, 1);
    EXPECT_EQ(good, 1);
    EXPECT_EQ(test_support::folder_snapshot(fixture.folder.path()), before);
}

TEST(SwitchYear, ANewFiscalYearWithoutFileOpensEmptyOnTheRunningTotals)
{
    SwitchFixture fixture;
    // On the first day of fiscal 2006 the year list gains a third year, which has no file yet.
    fixture.clock.set({2006, 4, 1});
    const PeriodList years = year_list(fixture.ledger, fixture.clock.today());
    ASSERT_EQ(years.items.size(), 3u);
    int16_t good = -1;
    ASSERT_EQ(fixture.choose_year(years.last_position(), good).outcome, Outcome::ok);
    EXPECT_EQ(fixture.ledger.shown_year, 2006);
    EXPECT_EQ(fixture.ledger.entry_count, 0);
    // The new year opens on the running total and is shown without creating its file.
    EXPECT_EQ(opening_balance(fixture.ledger, 2006), fixture.ledger.total_balance);
    EXPECT_FALSE(test_support::file_exists_in(fixture.folder.path(), "2006.zmo"));
}

TEST(EntrySwitch, LoadsTheEntrysYearOrKeepsThePreviousOne)
{
    SwitchFixture fixture;
    // Takes a fiscal year rather than a list position.
    EXPECT_EQ(switch_year_for_entry(fixture.context, fixture.ledger, 2005).outcome, Outcome::ok);
    EXPECT_EQ(fixture.ledger.shown_year, 2005);
    test_support::write_bytes(fixture.file("2004.zmo"), "broken\r\n");
    const SwitchResult result = switch_year_for_entry(fixture.context, fixture.ledger, 2004);
    EXPECT_EQ(result.outcome, Outcome::refused);
    EXPECT_EQ(result.fallback, YearFallback::restored);
    EXPECT_EQ(fixture.ledger.shown_year, 2005);
    EXPECT_EQ(fixture.ledger.entry_count, 7);
}

TEST(EntrySwitch, AFailureWithNoYearLoadedEmptiesTheYear)
{
    SwitchFixture fixture;
    test_support::write_bytes(fixture.file("2004.zmo"), "\"04/25\",\"\",1,1,0,99\r\nbroken\r\n");
    const SwitchResult result = switch_year_for_entry(fixture.context, fixture.ledger, 2004);
    EXPECT_EQ(result.outcome, Outcome::refused);
    EXPECT_EQ(result.fallback, YearFallback::emptied);
    EXPECT_EQ(fixture.ledger.shown_year, 0);
    EXPECT_EQ(fixture.ledger.entry_count, 0);
    EXPECT_EQ(fixture.ledger.months[year_row].income, 0);
}

TEST(EntrySwitch, ARunAcrossTwoYearBoundariesGrowsTheFlowTables)
{
    SwitchFixture fixture;  // tables sized in fiscal 2005: rows up to 2006
    fixture.clock.set({2007, 5, 1});
    // With start month 4, May 2007 falls in fiscal 2007.
    const int year = fiscal_year_of(fixture.ledger, 2007, 5);
    // Called before the switch, so the flow tables reach 2007 by the time the year is saved.
    note_entry_year(fixture.ledger, year, year);
    ASSERT_EQ(switch_year_for_entry(fixture.context, fixture.ledger, year).outcome, Outcome::ok);
    ASSERT_TRUE(insert_entry(fixture.ledger, 5, entry(1, 1, 700, 0, 0, "二年後"), true).ok());
    fixture.ledger.data_changed = 1;
    // Saves both the year file and the definitions file; the re-read below checks both.
    ASSERT_TRUE(save_year(fixture.context, fixture.ledger).ok());
    EXPECT_EQ(fixture.ledger.cash_flows[flow_index(fixture.ledger, 2007)], (YearFlow{700, 0}));

    Ledger reread;
    ASSERT_FALSE(read_definitions_file(fixture.file("zenmo.def"), {2007, 5, 1}, reread));
    EXPECT_EQ(reread.total_balance, fixture.ledger.total_balance);
    ASSERT_FALSE(read_year_file(fixture.folder.path(), 2007, reread));
    EXPECT_EQ(reread.entry_count, 1);
}

TEST(NoteEntryYear, SizesTheTablesForTheFirstEntryAndLowersTheOldestYear)
{
    Ledger ledger;
    // One account, so there is one row of account flows to size along with the cash flows.
    reset_registry(ledger);
    add_account(ledger, "みずほ");
    note_entry_year(ledger, 2005, 2005);
    EXPECT_EQ(ledger.oldest_year, 2005);
    // The first table year is five years before the oldest year. A span of 6 gives rows 2000 to
    // 2006, which is seven.
    EXPECT_EQ(ledger.first_year, 2000);
    EXPECT_EQ(ledger.year_span, 6);
    EXPECT_EQ(ledger.cash_flows.size(), 7u);
    EXPECT_EQ(ledger.account_flows[0].size(), 7u);

    // Row 5 is 2005. Marking it shows that when the front grows to 1998 its values move with it,
    // to index 7.
    ledger.cash_flows[5] = {10, 20};
    note_entry_year(ledger, 1998, 2005);  // before the spare rows: the front grows
    EXPECT_EQ(ledger.oldest_year, 1998);
    EXPECT_EQ(ledger.first_year, 1998);
    EXPECT_EQ(ledger.cash_flows[static_cast<size_t>(flow_index(ledger, 2005))], (YearFlow{10, 20}));
    // Account rows are resized in step with the cash rows.
    EXPECT_EQ(ledger.account_flows[0].size(), ledger.cash_flows.size());
}

}  // namespace
}  // namespace tavelo
