/*
 * Tests the use cases that post entries into a loaded year and commit them. It checks how
 * posting_result turns a YearPosting into a ChangeResult, how finish_correction updates a
 * CorrectionLink, and how note_entry_date widens the ledger's years. It also runs record_entry,
 * record_batch, correct_entry, remove_entry and the other changes against a StorageFixture folder,
 * with an injected write fault or a read-only context. Checks read the entry and name counts,
 * data_changed, the reported error and whether the year file exists on disk.
 */
#include "actions/entry_posting.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>

#include "actions/correction_link.h"
#include "actions/recurring_posting.h"
#include "actions/restore_from_backup.h"
#include "ledger/registry.h"
#include "storage/storage_support.h"
#include "storage/year_file.h"
#include "support/ledger_check.h"

using namespace tavelo;
using namespace tavelo::test_support;

namespace {

// The post count is 1 for PostStatus::ok and 0 otherwise; with_error attaches a FileError whose
// message(), as the expectations show, joins path and text with ": ".
YearPosting posting(Outcome outcome, PostStatus status = PostStatus::ok, bool with_error = false,
                    bool removed = false)
{
    YearPosting p;
    p.outcome = outcome;
    p.post = {status, static_cast<int16_t>(status == PostStatus::ok ? 1 : 0)};
    if (with_error)
        p.error = FileError{"/data/2025.zmo", "ディスクの空きがありません"};
    p.entry_removed = removed;
    return p;
}

}  // namespace

TEST(PostingResult, SaysWhatTheWindowTells)
{
    struct Case {
        YearPosting posting;
        Outcome outcome;
        bool posted;
        const char* reason;
        NoticeKind kind;
        const char* error;
    };
    // A refused posting that carries an error becomes file_failed. Without an error it stays
    // refused, with notice file_failure and no reason. An ok posting with a bad status becomes
    // refused and carries the status's reason.
    const Case cases[] = {
        {posting(Outcome::ok), Outcome::ok, true, "", NoticeKind::refusal, ""},
        {posting(Outcome::ok, PostStatus::negative_total), Outcome::refused, false,
         "年間の合計がマイナスになります！", NoticeKind::refusal, ""},
        {posting(Outcome::ok, PostStatus::out_of_range), Outcome::refused, false, "金額が大きすぎます！",
         NoticeKind::refusal, ""},
        {posting(Outcome::file_failed, PostStatus::ok, true), Outcome::file_failed, false, "",
         NoticeKind::refusal, "/data/2025.zmo: ディスクの空きがありません"},
        // A repair that could not be written; a plain cancel of the damaged-file dialog says nothing more.
        {posting(Outcome::refused, PostStatus::ok, true), Outcome::file_failed, false, "",
         NoticeKind::refusal, "/data/2025.zmo: ディスクの空きがありません"},
        {posting(Outcome::refused), Outcome::refused, false, "", NoticeKind::file_failure, ""},
        // Storage has shown its message already.
        {posting(Outcome::must_end), Outcome::must_end, false, "", NoticeKind::refusal, ""},
    };
    // Every case expects commit_failed to be false, since posting_result never commits.
    for (const Case& c : cases) {
        const ChangeResult result = posting_result(c.posting);
        // Joined reason and error text, used to label a failing case.
        const std::string what = c.reason + std::string(c.error);
        EXPECT_EQ(result.outcome, c.outcome) << what;
        EXPECT_EQ(result.posted, c.posted) << what;
        EXPECT_EQ(result.reason, c.reason);
        EXPECT_EQ(result.notice, c.kind) << what;
        EXPECT_EQ(result.error ? result.error->message() : "", c.error);
        EXPECT_FALSE(result.commit_failed) << what;
    }
}

TEST(FinishCorrection, KeepsTheLinkInStepWithTheOutcome)
{
    struct Case {
        const char* name;
        YearPosting posting;
        int16_t retry_before;
        int16_t retry_after;
        bool changed;
    };
    const Case cases[] = {
        {"posted", posting(Outcome::ok), 0, 0, true},
        {"posted on a retry", posting(Outcome::ok), -1, 0, true},
        {"removed, year not loaded", posting(Outcome::refused, PostStatus::ok, false, true), 0, -1, false},
        {"refused in place", posting(Outcome::ok, PostStatus::negative_total), 0, 0, false},
        {"refused on a retry", posting(Outcome::ok, PostStatus::negative_total), -1, -1, false},
    };
    for (Case c : cases) {
        // The place where the posting put the entry; the link should adopt it only when the entry
        // changed.
        c.posting.place = {7, 3};
        // Starts selected at month 5, index 0, with the case's retry value second and modal_result
        // 2.
        CorrectionLink link{{5, 0}, c.retry_before, false, 2};
        // A posting clears the retry value to 0, sets modal_result 0 and moves the selection to
        // 7/3. A removed entry sets the retry value to −1, and a refusal leaves it as it was.
        finish_correction(link, posting_result(c.posting));
        EXPECT_EQ(link.m_is_retry, c.retry_after) << c.name;
        EXPECT_EQ(link.changed, c.changed) << c.name;
        EXPECT_EQ(link.modal_result, c.changed ? 0 : 2) << c.name;
        EXPECT_EQ(link.entry.selected_month, c.changed ? 7 : 5) << c.name;
        EXPECT_EQ(link.entry.selected_index, c.changed ? 3 : 0) << c.name;
    }
}

TEST(NoteEntryDate, GivesTheFiscalYearOfTheDateAndRoomForIt)
{
    Ledger ledger = small_ledger();
    // With oldest_year at 0 and no flow rows, note_entry_date must create the rows itself.
    ledger.oldest_year = 0;  // nothing recorded yet
    ledger.cash_flows.clear();
    ledger.account_flows.assign(2, {});
    // March belongs to the fiscal year that began the April before (start month 4).
    EXPECT_EQ(note_entry_date(ledger, {2026, 3, 10}, {2026, 12, 12}), 2025);
    EXPECT_EQ(ledger.oldest_year, 2025);
    EXPECT_EQ(ledger.first_year, 2020);
    // Today, 2026-12-12, lies in fiscal year 2026, so the span must reach it.
    EXPECT_GE(ledger.first_year + ledger.year_span, 2026);  // today's fiscal year has its row
    // One cash row for each year of the span plus one, and the same number for every account.
    EXPECT_EQ(ledger.cash_flows.size(), static_cast<size_t>(ledger.year_span) + 1);
    EXPECT_EQ(ledger.account_flows[1].size(), ledger.cash_flows.size());

    // An older date moves both oldest_year and first_year back.
    EXPECT_EQ(note_entry_date(ledger, {2018, 4, 1}, {2026, 12, 12}), 2018);
    EXPECT_EQ(ledger.oldest_year, 2018);
    EXPECT_LE(ledger.first_year, 2018);
}

namespace {

// Fiscal year 2026 (start month 4) loaded and empty; today 2026-12-12.
Ledger loaded_2026()
{
    Ledger ledger = small_ledger();
    ledger.shown_year = 2026;
    return ledger;
}

// The cases pass {−1, name} for a name that is to be registered with the entry.
EntryInput expense(const std::string& description, int32_t amount, NameChoice category = {1, {}})
{
    return {{2026, 5, 10}, description, kind_cash_expense, std::move(category), {}, amount};
}

}  // namespace

// Each call judges, registers, posts and commits; the table shows every way it can end without a window.
TEST(RecordEntry, EndsOkRefusedOrWithTheFileThatFailed)
{
    struct Case {
        const char* name;
        EntryInput input;
        void (*prepare)(Ledger&);  // may be null
        const char* fault_file;    // a write that fails, or ""
        Outcome outcome;
        const char* reason;
        bool posted;
        int entries_after;
        int expense_names_after;
        bool files_written;
    };
    // Each case starts with two expense names; registering one makes three.
    const Case cases[] = {
        {"posted and committed", expense("昼食", 800), nullptr, "", Outcome::ok, "", true, 1, 2, true},
        {"a new name is registered with it", expense("本", 900, {-1, "書籍"}), nullptr, "", Outcome::ok, "", true, 1, 3,
         true},
        {"text without a CP932 form", expense("🍣", 800), nullptr, "", Outcome::refused,
         "摘要「🍣」にはShift_JISで保存できない文字があります。", false, 0, 2, false},
        {"name table full", expense("本", 900, {-1, "書籍"}),
         [](Ledger& l) { l.expense_category_count = max_stored_names + 1; }, "", Outcome::refused,
         "これ以上登録できません！", false, 0, max_stored_names + 1, false},
        // Refused by the ledger after its new name was registered: the name is committed all the same.
        {"sum out of range", expense("家賃", 2'147'483'647, {-1, "住居"}),
         [](Ledger& l) { ASSERT_TRUE(insert_entry(l, 4, entry(1, kind_cash_expense, 1, 1), true).ok()); }, "",
         Outcome::refused, "金額が大きすぎます！", false, 1, 3, true},
        {"year file not written", expense("昼食", 800), nullptr, "2026.zmo", Outcome::file_failed, "", true, 1, 2,
         false},
        {"definition file not written", expense("昼食", 800), nullptr, "zenmo.def", Outcome::file_failed, "", true, 1, 2,
         false},
    };
    // Each case gets a fresh folder and ledger, so no case sees another's files.
    for (Case c : cases) {
        StorageFixture f({2026, 12, 12});
        Ledger ledger = loaded_2026();
        if (c.prepare)
            c.prepare(ledger);
        const WriteFault fault{c.fault_file};
        // An empty fault_file means no write fails.
        if (*c.fault_file)
            f.context.write_fault = &fault;
        const ChangeResult result = record_entry(f.context, ledger, c.input);
        EXPECT_EQ(result.outcome, c.outcome) << c.name;
        EXPECT_EQ(result.reason, c.reason) << c.name;
        EXPECT_EQ(result.posted, c.posted) << c.name;
        EXPECT_EQ(ledger.entry_count, c.entries_after) << c.name;
        EXPECT_EQ(ledger.expense_category_count, c.expense_names_after) << c.name;
        // The table expects no year file on disk after either write fault.
        EXPECT_EQ(file_exists_in(f.folder.path(), "2026.zmo"), c.files_written) << c.name;
        if (result.outcome == Outcome::file_failed) {
            // Nothing is lost: the change waits in memory for the next commit.
            ASSERT_TRUE(result.error) << c.name;
            EXPECT_EQ(result.error->path, f.file(c.fault_file)) << c.name;
            EXPECT_TRUE(result.commit_failed) << c.name;
            // data_changed stays 1, marking the change still waiting to be committed.
            EXPECT_EQ(ledger.data_changed, 1) << c.name;
            f.context.write_fault = nullptr;
            // With the fault removed, the same commit succeeds.
            EXPECT_TRUE(commit_change(f.context, ledger).ok()) << c.name;
            Ledger reloaded = ledger;
            clear_year(reloaded);
            // Reading the file back returns no error, and the entry count proves that the entry
            // reached the disk.
            ASSERT_EQ(read_year_file(f.folder.path(), 2026, reloaded), std::nullopt) << c.name;
            EXPECT_EQ(reloaded.entry_count, c.entries_after) << c.name;
            continue;
        }
        EXPECT_FALSE(result.error) << c.name;
        // Only a case that wrote its file must also have cleared data_changed.
        if (c.files_written) {
            EXPECT_EQ(ledger.data_changed, 0) << c.name;
        }
    }
}

TEST(RecordBatch, PostsEveryLineOrNone)
{
    StorageFixture f({2026, 12, 12});
    Ledger ledger = loaded_2026();
    Batch batch;
    // 100 plus 2,147,483,647 overflows a 32-bit total, so the whole batch is refused and neither
    // line is posted.
    batch.lines = {{"朝", side_expense, 1, 100}, {"夜", side_expense, 1, 2'147'483'647}};
    BatchInput input{{2026, 6, 1}, std::nullopt};
    ChangeResult result = record_batch(f.context, ledger, batch, input);
    EXPECT_EQ(result.outcome, Outcome::refused);
    EXPECT_EQ(result.reason, "金額が大きすぎます！");
    EXPECT_EQ(ledger.entry_count, 0);

    // With the total back in range, both lines are posted and committed together.
    batch.lines[1].amount = 200;
    result = record_batch(f.context, ledger, batch, input);
    ASSERT_TRUE(result.ok());
    EXPECT_TRUE(result.posted);
    EXPECT_EQ(ledger.entry_count, 2);
    EXPECT_EQ(ledger.data_changed, 0);
    expect_consistent(ledger);
}

TEST(CorrectEntry, MovesTheEntryAndSaysWhereItIs)
{
    StorageFixture f({2026, 12, 12});
    Ledger ledger = loaded_2026();
    // Inserts "a" at index 0 and "b" at index 1 of month 5.
    for (const char* d : {"a", "b"})
        ASSERT_TRUE(insert_entry(ledger, 5, entry(5, kind_cash_expense, 100, 1, 0, d), true).ok());
    CorrectionLink link{{5, 0}};
    EntryInput changed = expense("a", 100);
    // A later date in the same month sorts "a" after "b".
    changed.date = {2026, 5, 20};
    const ChangeResult result = correct_entry(f.context, ledger, link, changed, 5);
    ASSERT_TRUE(result.ok());
    EXPECT_TRUE(link.changed);
    EXPECT_EQ(link.entry.selected_month, 5);
    EXPECT_EQ(link.entry.selected_index, 1);  // after "b"
    EXPECT_EQ(ledger.data_changed, 0);
    EXPECT_TRUE(file_exists_in(f.folder.path(), "2026.zmo"));
}

TEST(RemoveEntry, DeletesAndCommitsOrRefuses)
{
    StorageFixture f({2026, 12, 12});
    Ledger ledger = loaded_2026();
    // The year's income is 100 + (−50) = 50, so removing the 100 would leave −50.
    ASSERT_TRUE(insert_entry(ledger, 5, entry(5, kind_cash_income, 100, 1, 0, "給与"), true).ok());
    ASSERT_TRUE(insert_entry(ledger, 5, entry(6, kind_cash_income, -50, 1, 0, "返金"), true).ok());
    ChangeResult result = remove_entry(f.context, ledger, {5, 0});  // the year's income would be −50
    EXPECT_EQ(result.outcome, Outcome::refused);
    EXPECT_EQ(result.reason, "年間の合計がマイナスになります！");
    EXPECT_EQ(ledger.entry_count, 2);

    // Removing the −50 leaves 100, which is allowed.
    result = remove_entry(f.context, ledger, {5, 1});
    ASSERT_TRUE(result.ok());
    EXPECT_EQ(ledger.entry_count, 1);
    EXPECT_EQ(ledger.data_changed, 0);
    EXPECT_TRUE(file_exists_in(f.folder.path(), "2026.zmo"));
}

// A run that only looks: every use case refuses before it touches the ledger, and a save that got
// through anyway writes nothing.
TEST(ViewOnly, EveryChangeIsRefusedWithTheReasonAndNothingIsWritten)
{
    StorageFixture f({2026, 12, 12});
    // A non-empty read_only reason puts the context in view-only mode, and the reason appears in
    // the refusal text.
    f.context.read_only = "読み取り専用です";
    const std::string line = "見るだけで開いています：データフォルダに書き込めません（読み取り専用です）";
    Ledger ledger = loaded_2026();
    ASSERT_TRUE(insert_entry(ledger, 5, entry(5, kind_cash_expense, 100, 1, 0, "a"), true).ok());
    // Cleared, so any non-zero value afterwards comes from a use case.
    ledger.data_changed = 0;
    const Ledger before = ledger;
    // The map runs the use cases in name order against the same ledger.
    const std::map<std::string, std::function<ChangeResult()>> changes = {
        {"record_entry", [&] {
             EntryInput input = expense("昼食", 800);
             return record_entry(f.context, ledger, input);
         }},
        {"correct_entry", [&] {
             CorrectionLink link{{5, 0}};
             EntryInput input = expense("a", 200);
             return correct_entry(f.context, ledger, link, input, 5);
         }},
        {"remove_entry", [&] { return remove_entry(f.context, ledger, {5, 0}); }},
        {"count_wallet",
         [&] { return count_wallet(f.context, ledger, {PostStatus::ok, 12, entry(12, kind_cash_income, 5, 0, 0, "")}); }},
        {"save_recurring_entries", [&] { return save_recurring_entries(f.context, std::vector<RecurringEntry>(1)); }},
        {"restore_from_backup", [&] { return restore_from_backup(f.context, ledger, "2026-12-01").result; }},
    };
    for (const auto& [name, change] : changes) {
        const ChangeResult result = change();
        EXPECT_EQ(result.outcome, Outcome::refused) << name;
        EXPECT_EQ(result.reason, line) << name;
        EXPECT_EQ(ledger.entry_count, before.entry_count) << name;
        EXPECT_EQ(ledger.data_changed, 0) << name;
    }
    // A change made in memory some other way is not saved either.
    ledger.data_changed = 1;
    const StorageResult saved = save_year(f.context, ledger);
    EXPECT_EQ(saved.status, StorageStatus::save_failed);
    // The save error names the data folder, followed by the same view-only line.
    EXPECT_EQ(saved.error.message(), f.folder.path() + ": " + line);
    EXPECT_TRUE(folder_snapshot(f.folder.path()).empty());
}
