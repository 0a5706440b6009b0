/*
 * Tests how the result of posting an entry to a year becomes what the entry window does next:
 * posting_report maps a YearPosting to an end, a message and a notice kind, finish_correction also
 * updates a CorrectionLink and the ledger's modal_result, and note_entry_date gives the fiscal
 * year of an entry date and grows the flow tables to hold it. The posting helper builds each
 * YearPosting from an outcome, a post status, an optional file error and the removed flag.
 */
#include "storage/entry_posting.h"

#include <gtest/gtest.h>

#include "storage/correction_link.h"
#include "support/ledger_check.h"

using namespace tavelo;
using tavelo::test_support::small_ledger;

namespace {

// The post's second field is 1 only for an ok status; with_error attaches one fixed file error,
// whose path and reason make the expected message.
YearPosting posting(EntrySwitchOutcome outcome, PostStatus status = PostStatus::ok, bool with_error = false,
                    bool removed = false)
{
    YearPosting p;
    p.outcome = outcome;
    p.post = {status, static_cast<int16_t>(status == PostStatus::ok ? 1 : 0)};
    if (with_error)
        p.error = FileError{"/data/2025.zmo", "No space left on device"};
    p.entry_removed = removed;
    return p;
}

}  // namespace

TEST(PostingReport, SaysWhatTheWindowTells)
{
    struct Case {
        YearPosting posting;
        PostingEnd end;
        const char* message;
        NoticeKind kind;
    };
    // Only a ready outcome with an ok post ends as posted; refusals carry their reason, and file
    // failures show the error's path and reason or nothing.
    const Case cases[] = {
        {posting(EntrySwitchOutcome::ready), PostingEnd::posted, "", NoticeKind::refusal},
        {posting(EntrySwitchOutcome::ready, PostStatus::negative_total), PostingEnd::kept,
         "年間の合計がマイナスになります！", NoticeKind::refusal},
        {posting(EntrySwitchOutcome::ready, PostStatus::out_of_range), PostingEnd::kept, "金額が大きすぎます！",
         NoticeKind::refusal},
        {posting(EntrySwitchOutcome::save_failed, PostStatus::ok, true), PostingEnd::kept,
         "/data/2025.zmo: No space left on device", NoticeKind::file_failure},
        // A repair that could not be written; a plain cancel of the damaged-file dialog says nothing more.
        {posting(EntrySwitchOutcome::abandoned, PostStatus::ok, true), PostingEnd::kept,
         "/data/2025.zmo: No space left on device", NoticeKind::file_failure},
        {posting(EntrySwitchOutcome::abandoned), PostingEnd::kept, "", NoticeKind::file_failure},
        // Storage has shown its message already.
        {posting(EntrySwitchOutcome::must_end), PostingEnd::must_end, "", NoticeKind::file_failure},
    };
    for (const Case& c : cases) {
        const PostingReport report = posting_report(c.posting);
        EXPECT_EQ(report.end, c.end) << c.message;
        EXPECT_EQ(report.message, c.message);
        EXPECT_EQ(report.kind, c.kind) << c.message;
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
        {"posted", posting(EntrySwitchOutcome::ready), 0, 0, true},
        {"posted on a retry", posting(EntrySwitchOutcome::ready), -1, 0, true},
        {"removed, year not loaded", posting(EntrySwitchOutcome::abandoned, PostStatus::ok, false, true), 0, -1, false},
        {"refused in place", posting(EntrySwitchOutcome::ready, PostStatus::negative_total), 0, 0, false},
        {"refused on a retry", posting(EntrySwitchOutcome::ready, PostStatus::negative_total), -1, -1, false},
    };
    for (const Case& c : cases) {
        Ledger ledger = small_ledger();
        // Set to 2 so each case shows whether finish_correction reset it: it becomes 0 only when
        // the entry was posted.
        ledger.modal_result = 2;
        // m_is_retry starts at 0 or -1. A post returns it to 0, a removed entry sets -1, and a
        // refusal leaves it as it was.
        CorrectionLink link{c.retry_before, false};
        const PostingReport report = finish_correction(ledger, link, c.posting);
        EXPECT_EQ(report.end == PostingEnd::posted, c.changed) << c.name;
        EXPECT_EQ(link.m_is_retry, c.retry_after) << c.name;
        EXPECT_EQ(link.changed, c.changed) << c.name;
        EXPECT_EQ(ledger.modal_result, c.changed ? 0 : 2) << c.name;
    }
}

TEST(NoteEntryDate, GivesTheFiscalYearOfTheDateAndRoomForIt)
{
    Ledger ledger = small_ledger();
    ledger.oldest_year = 0;  // nothing recorded yet
    // Empty tables, so the call must size them from nothing.
    ledger.cash_flows.clear();
    ledger.account_flows.assign(2, {});
    // March belongs to the fiscal year that began the April before (start month 4).
    EXPECT_EQ(note_entry_date(ledger, {2026, 3, 10}, {2026, 12, 12}), 2025);
    EXPECT_EQ(ledger.oldest_year, 2025);
    // Room is made both back to the entry's year and forward to today's fiscal year 2026, with one
    // more row than year_span.
    EXPECT_EQ(ledger.first_year, 2020);
    EXPECT_GE(ledger.first_year + ledger.year_span, 2026);  // today's fiscal year has its row
    EXPECT_EQ(ledger.cash_flows.size(), static_cast<size_t>(ledger.year_span) + 1);
    EXPECT_EQ(ledger.account_flows[1].size(), ledger.cash_flows.size());

    // An earlier date moves oldest_year back and grows the tables back to at least 2018.
    EXPECT_EQ(note_entry_date(ledger, {2018, 4, 1}, {2026, 12, 12}), 2018);
    EXPECT_EQ(ledger.oldest_year, 2018);
    EXPECT_LE(ledger.first_year, 2018);
}
