#include "actions/posting_across_years.h"

#include <gtest/gtest.h>

#include "ledger/registry.h"
#include "storage/storage_support.h"
#include "storage/year_file.h"
#include "support/ledger_check.h"

using namespace tavelo;
using namespace tavelo::test_support;

namespace {

// Fiscal year 2026 (start month 4) loaded, with "a" and "b" in May; today 2026-12-12. The
// correction changes "a".
const SelectedEntry first_of_may{5, 0};

Ledger loaded_year()
{
    Ledger ledger = small_ledger();
    ledger.shown_year = 2026;
    for (const char* d : {"a", "b"})
        EXPECT_TRUE(insert_entry(ledger, 5, entry(5, kind_cash_expense, 100, 0, 0, d), true).ok());
    return ledger;
}

std::vector<std::string> may(const Ledger& ledger)
{
    std::vector<std::string> out;
    for (int16_t link : chain_links(ledger, 1))
        out.push_back(ledger.entries[link - 1].description);
    return out;
}

}  // namespace

TEST(PostCorrection, AMoveRefusedInTheNewYearPutsTheEntryBack)
{
    StorageFixture f({2026, 12, 12});
    Ledger ledger = loaded_year();
    const EntryRecord most = entry(1, kind_cash_income, 2'147'483'647, 0, 0, "a");
    const std::vector<EntryRecord> refused = {most, most};  // income past 32 bits
    YearPosting posting = post_correction(f.context, ledger, {2025, 2, 1, 5, false, first_of_may}, refused);
    EXPECT_EQ(posting.outcome, Outcome::ok);
    EXPECT_EQ(posting.post.status, PostStatus::out_of_range);
    EXPECT_FALSE(posting.entry_removed);
    // The old year is loaded again with the entry in its place, to be saved with the next save.
    EXPECT_EQ(ledger.shown_year, 2026);
    EXPECT_EQ(may(ledger), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(ledger.data_changed, 1);
    expect_consistent(ledger);
    ASSERT_TRUE(save_year(f.context, ledger).ok());
    Ledger reloaded = ledger;
    ASSERT_TRUE(load_year(f.context, reloaded).ok());
    EXPECT_EQ(may(reloaded), (std::vector<std::string>{"a", "b"}));
}

TEST(PostCorrection, ARetryOnlyInserts)
{
    // After a move whose old year could not be had back (the correction window's m_is_retry −1).
    StorageFixture f({2026, 12, 12});
    Ledger ledger = loaded_year();
    YearPosting posting = post_correction(f.context, ledger, {2025, 2, 1, 5, true, first_of_may},
                                          {entry(1, kind_cash_expense, 100, 0, 0, "a")});
    ASSERT_TRUE(posting.posted());
    EXPECT_EQ(ledger.shown_year, 2025);
    EXPECT_EQ(posting.place.selected_month, 2);
    EXPECT_EQ(posting.place.selected_index, 0);
    EXPECT_EQ(ledger.entry_count, 1);
    expect_consistent(ledger);
}

TEST(PostCorrection, WithinTheYearDeleteAndInsertAreOneStep)
{
    StorageFixture f({2026, 12, 12});
    Ledger ledger = loaded_year();
    EntryRecord negative = entry(9, kind_cash_income, -1, 0, 0, "a");  // would drive the income below 0
    YearPosting posting = post_correction(f.context, ledger, {2026, 6, 9, 5, false, first_of_may}, {negative});
    EXPECT_EQ(posting.post.status, PostStatus::negative_total);
    EXPECT_EQ(may(ledger), (std::vector<std::string>{"a", "b"}));

    posting = post_correction(f.context, ledger, {2026, 5, 20, 5, false, first_of_may},
                              {entry(20, kind_cash_expense, 7, 0, 0, "a")});
    ASSERT_TRUE(posting.posted());
    EXPECT_EQ(may(ledger), (std::vector<std::string>{"b", "a"}));
    EXPECT_EQ(posting.place.selected_month, 5);
    EXPECT_EQ(posting.place.selected_index, 1);
    EXPECT_EQ(ledger.data_changed, 1);
    expect_consistent(ledger);
}

// A move within the year takes the entry out and posts it again in one group, judged by the year it
// leaves: the year without the entry may lie below 0 (here 100 + 100 − 150 without one 100).
TEST(PostCorrection, AMoveWithinTheYearIsJudgedByItsEndState)
{
    struct Case {
        const char* what;
        EntryRecord moved;
        PostStatus status;
        std::vector<std::string> may;
    };
    const Case cases[] = {
        {"same kind", entry(9, kind_cash_expense, 100, 0, 0, "a"), PostStatus::ok, {"b", "refund"}},
        {"expense turned income", entry(9, kind_cash_income, 100, 0, 0, "a"), PostStatus::negative_total,
         {"a", "b", "refund"}},
    };
    for (const Case& c : cases) {
        StorageFixture f({2026, 12, 12});
        Ledger ledger = loaded_year();  // "a" and "b", 100 each
        ASSERT_TRUE(insert_entry(ledger, 5, entry(6, kind_cash_expense, -150, 0, 0, "refund"), true).ok());
        YearPosting posting = post_correction(f.context, ledger, {2026, 6, 9, 5, false, first_of_may}, {c.moved});
        EXPECT_EQ(posting.post.status, c.status) << c.what;
        EXPECT_EQ(may(ledger), c.may) << c.what;
        EXPECT_EQ(ledger.months[year_row].expense, 50) << c.what;
        expect_consistent(ledger);
    }
}
