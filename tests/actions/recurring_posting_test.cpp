/*
 * Tests recording the due dates of recurring entries. due_items lists, in date order, each date an
 * entry owes after its last_recorded mark up to today, and record_due_items posts the chosen dates
 * into the year files and moves the marks, with the marks written to disk in the same commit. The
 * tests check four things: a missing amount is refused before any file changes, skip and later
 * choices move marks without posting, a failed rename leaves the date neither posted nor marked,
 * and a crash at any commit step followed by recovery posts the date exactly once.
 * save_recurring_entries refuses the whole list when one entry cannot be stored.
 */
#include "actions/recurring_posting.h"

#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <sys/wait.h>
#include <unistd.h>

#include "storage/definitions.h"
#include "storage/file_commit.h"
#include "storage/recurring_file.h"
#include "storage/storage_support.h"
#include "storage/year_file.h"

using namespace tavelo;
using namespace tavelo::test_support;

namespace {

// A month-end income already marked through 28 February 2026, so with today at 30 April it owes 31
// March and 30 April.
RecurringEntry salary()
{
    RecurringEntry entry;
    entry.description = "給料";
    entry.kind = kind_cash_income;
    entry.category = "給与";
    entry.amount = 250000;
    entry.day = recurring_month_end;
    entry.first = {2026, 1, 31};
    entry.last_recorded = Date{2026, 2, 28};
    return entry;
}

// It has no amount and no mark, so its first due date is its first date, 10 April, and each
// posting needs an amount set on the due item.
RecurringEntry electricity()  // the amount varies; a category no longer registered
{
    RecurringEntry entry;
    entry.description = "電気代";
    entry.kind = kind_bank_expense;
    entry.category = "光熱費";
    entry.account = "ゆうちょ";
    entry.day = 10;
    entry.first = {2026, 4, 10};
    return entry;
}

// The entries of a calendar month as the files on disk hold them (the definitions and that year).
int entries_on_disk(const StorageFixture& f, int fiscal_year, int month)
{
    Ledger ledger;
    EXPECT_EQ(read_definitions_file(definitions_path(f.folder.path()), f.clock.today(), ledger), std::nullopt);
    EXPECT_EQ(read_year_file(f.folder.path(), fiscal_year, ledger), std::nullopt);
    // slot_of_month turns the calendar month into the ledger's month row, whose count is the
    // entries read for that month.
    return ledger.months[static_cast<size_t>(slot_of_month(ledger, month))].count;
}

std::optional<Date> mark_on_disk(const StorageFixture& f, size_t entry)
{
    const RecurringRead read = load_recurring(f.folder.path());
    EXPECT_EQ(read.error, std::nullopt);
    // Gives nullopt both for an entry with no mark and for an index past the entries in the file.
    return entry < read.entries.size() ? read.entries[entry].last_recorded : std::nullopt;
}

}  // namespace

TEST(RecordDueItems, PostsAcrossTheFiscalYearsStartAndMarksInTheSameCommit)
{
    StorageFixture f({2026, 4, 30});
    Ledger ledger = ledger_with_saved_year(f);  // 2025 on disk with one entry of 31 March; 2026 loaded
    std::vector<RecurringEntry> entries{salary(), electricity()};
    std::vector<DueItem> items = due_items(entries, ledger, f.clock.today());
    // Salary's two dates and electricity's one come out interleaved by date: 31 March, then 10
    // April, then 30 April.
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[0].date, (Date{2026, 3, 31}));
    EXPECT_EQ(items[1].date, (Date{2026, 4, 10}));
    EXPECT_EQ(items[2].date, (Date{2026, 4, 30}));

    // A varying amount must be given before anything is posted.
    const auto before = folder_snapshot(f.folder.path());
    const ChangeResult missing = record_due_items(f.context, ledger, entries, items);
    EXPECT_EQ(missing.outcome, Outcome::refused);
    EXPECT_EQ(missing.reason, "「電気代」の金額を入れてください");
    // The folder snapshot is unchanged, so the refusal came before any write.
    EXPECT_EQ(folder_snapshot(f.folder.path()), before);

    // Item 1 is electricity's 10 April date, the only item without an amount.
    items[1].amount = 6800;
    const ChangeResult result = record_due_items(f.context, ledger, entries, items);
    ASSERT_EQ(result.outcome, Outcome::ok) << result.reason;
    // March 2026 falls in fiscal year 2025, so its salary joins the entry already in 2025's file.
    EXPECT_EQ(entries_on_disk(f, 2025, 3), 2);  // 書店 and the March salary
    EXPECT_EQ(entries_on_disk(f, 2026, 4), 2);
    // Each mark moves to the last date posted for its entry: 30 April for the salary, 10 April for
    // electricity.
    EXPECT_EQ(mark_on_disk(f, 0), (Date{2026, 4, 30}));
    EXPECT_EQ(mark_on_disk(f, 1), (Date{2026, 4, 10}));
    EXPECT_EQ(entries[0].last_recorded, (Date{2026, 4, 30}));
    EXPECT_EQ(ledger.expense_categories.back().name, "光熱費");  // registered again when posted
    // With both marks at or past their last owed date, nothing is due any more.
    EXPECT_TRUE(due_items(entries, ledger, f.clock.today()).empty());
}

TEST(RecordDueItems, SkippedDatesAreMarkedAndLaterOnesStayDue)
{
    StorageFixture f({2026, 4, 30});
    Ledger ledger = ledger_with_saved_year(f);
    std::vector<RecurringEntry> entries{salary()};
    // Saving writes the recurring file, so mark_on_disk can read the marks before anything is
    // posted.
    ASSERT_EQ(save_recurring(f.folder.path(), entries), std::nullopt);
    std::vector<DueItem> items = due_items(entries, ledger, f.clock.today());
    ASSERT_EQ(items.size(), 2u);

    // A later date recorded past one left due is refused whole.
    items[0].choice = DueChoice::later;
    // Item 1 keeps the default choice, so 30 April would be recorded past a 31 March left due, and
    // the whole call is refused.
    EXPECT_EQ(record_due_items(f.context, ledger, entries, items).outcome, Outcome::refused);
    EXPECT_EQ(mark_on_disk(f, 0), (Date{2026, 2, 28}));

    items[0].choice = DueChoice::skip;
    items[1].choice = DueChoice::later;
    const ChangeResult result = record_due_items(f.context, ledger, entries, items);
    ASSERT_EQ(result.outcome, Outcome::ok) << result.reason;
    EXPECT_FALSE(result.posted);
    // Skipping 31 March moves the mark to it without posting, and 2025's March keeps only its one
    // earlier entry.
    EXPECT_EQ(mark_on_disk(f, 0), (Date{2026, 3, 31}));
    EXPECT_EQ(entries_on_disk(f, 2025, 3), 1);
    const std::vector<DueItem> still = due_items(entries, ledger, f.clock.today());
    ASSERT_EQ(still.size(), 1u);
    // The date left for later stays due, because the mark stopped before it.
    EXPECT_EQ(still[0].date, (Date{2026, 4, 30}));
}

TEST(RecordDueItems, AFailedCommitLeavesTheDateNeitherPostedNorMarked)
{
    for (const char* failing : {"recurring.txt", "2026.zmo"}) {
        StorageFixture f({2026, 4, 30});
        Ledger ledger = ledger_with_saved_year(f);
        RecurringEntry entry = salary();
        // Marked through 31 March, the salary owes only 30 April.
        entry.last_recorded = Date{2026, 3, 31};
        std::vector<RecurringEntry> entries{entry};
        ASSERT_EQ(save_recurring(f.folder.path(), entries), std::nullopt);
        WriteFault fault{failing};
        // The write of the named file fails at its rename, after its contents are written.
        fault.stage = WriteFault::Stage::rename;
        f.context.write_fault = &fault;
        const ChangeResult result =
            record_due_items(f.context, ledger, entries, due_items(entries, ledger, f.clock.today()));
        EXPECT_EQ(result.outcome, Outcome::file_failed) << failing;
        EXPECT_EQ(ledger.months[static_cast<size_t>(slot_of_month(ledger, 4))].count, 0) << failing;
        EXPECT_EQ(entries[0].last_recorded, (Date{2026, 3, 31})) << failing;
        EXPECT_EQ(mark_on_disk(f, 0), (Date{2026, 3, 31})) << failing;
        // 2026's year file is created by this commit and by nothing else, so its absence shows the
        // commit did not land.
        EXPECT_FALSE(file_exists_in(f.folder.path(), "2026.zmo")) << failing;
    }
}

// A crash at any file step of the commit, then a start that finishes or drops it and runs the due
// list again: the date is posted exactly once.
TEST(RecordDueItems, ACrashAtAnyStepNeverPostsTwice)
{
    int kills = 0;
    // Each pass is killed before one more file step, until a pass runs through without a kill.
    for (int step = 1;; ++step) {
        StorageFixture f({2026, 4, 30});
        Ledger ledger = ledger_with_saved_year(f);
        RecurringEntry entry = salary();
        entry.last_recorded = Date{2026, 3, 31};
        ASSERT_EQ(save_recurring(f.folder.path(), {entry}), std::nullopt);

        const bool killed = killed_before_step(step, [&](const WriteFault& fault) {
            f.context.write_fault = &fault;
            std::vector<RecurringEntry> entries{entry};
            return record_due_items(f.context, ledger, entries, due_items(entries, ledger, f.clock.today())).ok();
        });
        // The start-up recovery runs next: it finishes the interrupted commit or drops it, and
        // then clears leftover temporary files.
        ASSERT_EQ(finish_interrupted_commit(f.folder.path()), std::nullopt) << step;
        remove_leftover_temporaries(f.folder.path());

        // The next start: whatever is still due is recorded.
        Ledger again;
        ASSERT_EQ(read_definitions_file(definitions_path(f.folder.path()), f.clock.today(), again), std::nullopt);
        again.shown_year = 2026;
        ASSERT_EQ(load_year(f.context, again).status, Outcome::ok) << step;
        std::vector<RecurringEntry> entries = load_recurring(f.folder.path()).entries;
        ASSERT_EQ(entries.size(), 1u) << step;
        const bool marked = entries[0].last_recorded == Date{2026, 4, 30};
        // An April posting is on disk exactly when the mark reached 30 April, so posting and mark
        // agree.
        EXPECT_EQ(again.months[static_cast<size_t>(slot_of_month(again, 4))].count, marked ? 1 : 0) << step;
        ASSERT_TRUE(record_due_items(f.context, again, entries, due_items(entries, again, f.clock.today())).ok());
        // Running the due list again gives one April entry, whether or not the killed run had
        // finished.
        EXPECT_EQ(entries_on_disk(f, 2026, 4), 1) << step;
        if (!killed)
            break;
        ++kills;
    }
    // At least four distinct steps were interrupted.
    EXPECT_GE(kills, 4);
}

TEST(SaveRecurringEntries, KeepsWhatCanBeStoredAndRefusesTheRest)
{
    StorageFixture f({2026, 4, 30});
    RecurringEntry sushi = electricity();
    sushi.description = "🍣";
    RecurringEntry no_category = salary();
    no_category.category.clear();
    struct Case {
        RecurringEntry entry;
        const char* reason;
    };
    // Each bad entry is paired with a good salary, and the whole list is refused with the bad
    // entry's reason.
    for (const Case& c : {Case{sushi, "摘要「🍣」にはShift_JISで保存できない文字があります。"},
                          Case{no_category, "「給料」: 分類がありません"}}) {
        const ChangeResult result = save_recurring_entries(f.context, {salary(), c.entry});
        EXPECT_EQ(result.outcome, Outcome::refused);
        EXPECT_EQ(result.reason, c.reason);
        EXPECT_FALSE(file_exists_in(f.folder.path(), "recurring.txt"));
    }
    ASSERT_TRUE(save_recurring_entries(f.context, {salary(), electricity()}).ok());
    const std::vector<RecurringEntry> expected{salary(), electricity()};
    // What was saved reads back equal, field for field.
    EXPECT_EQ(load_recurring(f.folder.path()).entries, expected);
}
