/*
 * Drives post_correction from a loaded fiscal year 2026 whose May holds "a" then "b", with "a"
 * selected. Each call gets a target whose first three fields match the year, month and day the
 * test then checks, and whose last field is the retry flag. It also gets two PostingSteps
 * callbacks; in every case here the result reported is the second callback's. The tests check the
 * returned YearPosting, where the selection lands, May's chain as read by may(), and that a
 * put-back entry survives a save and a reload.
 */
#include "storage/posting_across_years.h"

#include <gtest/gtest.h>

#include "ledger/registry.h"
#include "storage/year_file.h"
#include "storage_support.h"
#include "support/ledger_check.h"

using namespace tavelo;
using namespace tavelo::test_support;

namespace {

// Fiscal year 2026 (start month 4) loaded, with "a" and "b" in May; today 2026-12-12.
Ledger loaded_year()
{
    Ledger ledger = small_ledger();
    ledger.shown_year = 2026;
    // Both entries fall on May 5 for 100 yen each and go in as "a" then "b", so May's chain starts
    // in that order.
    for (const char* d : {"a", "b"})
        EXPECT_TRUE(insert_entry(ledger, 5, entry(5, kind_cash_expense, 100, 0, 0, d), true).ok());
    // Selecting May, index 0 makes "a" the entry under correction.
    ledger.selected_month = 5;
    ledger.selected_index = 0;
    return ledger;
}

// Reads May's chain as slot 1, with April as the fiscal year's first month; chain links are
// 1-based, hence link - 1.
std::vector<std::string> may(const Ledger& ledger)
{
    std::vector<std::string> out;
    for (int16_t link : chain_links(ledger, 1))
        out.push_back(ledger.entries[link - 1].description);
    return out;
}

PostingSteps insert(int month, EntryRecord record)
{
    // Captures month and record by value, so the callback stays usable after insert() returns.
    return [month, record](Ledger& l) { return insert_entry(l, month, record, true); };
}

}  // namespace

TEST(PostCorrection, AMoveRefusedInTheNewYearPutsTheEntryBack)
{
    StorageFixture f({2026, 12, 12});
    Ledger ledger = loaded_year();
    // Answers out_of_range without touching the ledger, standing for a year that refuses the
    // entry.
    const PostingSteps refused = [](Ledger&) { return PostResult{PostStatus::out_of_range, 0}; };
    YearPosting posting = post_correction(f.context, ledger, {2025, 2, 1, 5, false}, refused, refused);
    EXPECT_EQ(posting.outcome, EntrySwitchOutcome::ready);
    EXPECT_EQ(posting.post.status, PostStatus::out_of_range);
    EXPECT_FALSE(posting.entry_removed);
    // The old year is loaded again with the entry in its place, to be saved with the next save.
    EXPECT_EQ(ledger.shown_year, 2026);
    EXPECT_EQ(may(ledger), (std::vector<std::string>{"a", "b"}));
    // Putting the entry back changed the ledger in memory, so it is marked for the next save.
    EXPECT_EQ(ledger.data_changed, 1);
    expect_consistent(ledger);
    ASSERT_TRUE(save_year(f.context, ledger).ok());
    // Reloads into a copy, so the check reads the saved file and not the ledger just put back.
    Ledger reloaded = ledger;
    ASSERT_TRUE(load_year(f.context, reloaded).ok());
    EXPECT_EQ(may(reloaded), (std::vector<std::string>{"a", "b"}));
}

TEST(PostCorrection, ARetryOnlyInserts)
{
    // After a move whose old year could not be had back (the correction window's m_is_retry −1).
    StorageFixture f({2026, 12, 12});
    Ledger ledger = loaded_year();
    const PostingSteps refused = [](Ledger&) { return PostResult{PostStatus::out_of_range, 0}; };
    // Fiscal year 2025 is loaded in place of 2026 and only the insert runs there.
    YearPosting posting = post_correction(f.context, ledger, {2025, 2, 1, 5, true}, refused,
                                          insert(2, entry(1, kind_cash_expense, 100, 0, 0, "a")));
    ASSERT_TRUE(posting.posted());
    EXPECT_EQ(ledger.shown_year, 2025);
    EXPECT_EQ(ledger.selected_month, 2);
    EXPECT_EQ(ledger.selected_index, 0);
    // The year now shown holds only the inserted "a"; nothing of 2026 was carried over.
    EXPECT_EQ(ledger.entry_count, 1);
    expect_consistent(ledger);
}

TEST(PostCorrection, WithinTheYearDeleteAndInsertAreOneStep)
{
    StorageFixture f({2026, 12, 12});
    Ledger ledger = loaded_year();
    EntryRecord negative = entry(9, kind_cash_income, -1, 0, 0, "a");  // would drive the income below 0
    YearPosting posting = post_correction(f.context, ledger, {2026, 6, 9, 5, false}, insert(6, negative),
                                          insert(6, negative));
    // The refused step leaves May untouched: the delete is undone together with the failed insert.
    EXPECT_EQ(posting.post.status, PostStatus::negative_total);
    EXPECT_EQ(may(ledger), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(ledger.selected_index, 0);

    // Moves "a" from day 5 to day 20 within May and lowers its amount to 7.
    posting = post_correction(f.context, ledger, {2026, 5, 20, 5, false}, insert(5, negative),
                              insert(5, entry(20, kind_cash_expense, 7, 0, 0, "a")));
    ASSERT_TRUE(posting.posted());
    // The chain is kept in day order, so "b" on day 5 now precedes "a" on day 20, and the
    // selection follows "a" to index 1.
    EXPECT_EQ(may(ledger), (std::vector<std::string>{"b", "a"}));
    EXPECT_EQ(ledger.selected_index, 1);
    EXPECT_EQ(ledger.data_changed, 1);
    expect_consistent(ledger);
}
