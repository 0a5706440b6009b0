/*
 * Tests the cash count. cash_on_hand reads the ledger's cash, and cash_difference is the counted
 * amount minus that. cash_adjustment returns a cash entry dated today that closes the difference,
 * returns nothing when there is none, and gives an out_of_range status when the difference cannot
 * fit. Each proposed entry is then posted with insert_entry to show that the ledger agrees
 * afterwards.
 */
#include "ledger/cash_count.h"

#include <gtest/gtest.h>

#include "support/ledger_check.h"

using namespace tavelo;
using tavelo::test_support::entry;
using tavelo::test_support::expect_consistent;
using tavelo::test_support::small_ledger;

namespace {

// A fixed today, so adjustments land on December 12.
const Date today{2026, 12, 12};

// Cash 12,000 and 50,000 in the bank: 80,000 came in as cash, 50,000 of it was deposited, 18,000 spent.
Ledger counted_household()
{
    Ledger ledger = small_ledger();
    for (const EntryRecord& record :
         {entry(1, kind_cash_income, 80000), entry(2, kind_deposit, 50000), entry(3, kind_cash_expense, 18000)})
        EXPECT_TRUE(insert_entry(ledger, 12, record, true).ok());
    return ledger;
}

}  // namespace

TEST(CashCount, TheDifferenceBecomesACashEntryOfTodayThatMakesTheLedgerAgree)
{
    const struct {
        int64_t counted;
        int16_t kind;
        const char* description;
        int32_t amount;
    } cases[] = {
        {10800, kind_cash_expense, "使途不明金", 1200},  // less cash than the ledger says
        {12300, kind_cash_income, "現金過不足", 300},    // more
        {0, kind_cash_expense, "使途不明金", 12000},     // an empty wallet
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.counted);
        Ledger ledger = counted_household();
        ASSERT_EQ(cash_on_hand(ledger), 12000);
        EXPECT_EQ(cash_difference(ledger, c.counted), c.counted - 12000);
        const std::optional<CashAdjustment> adjustment = cash_adjustment(ledger, c.counted, today);
        ASSERT_TRUE(adjustment);
        EXPECT_EQ(adjustment->status, PostStatus::ok);
        EXPECT_EQ(adjustment->month, 12);
        EXPECT_EQ(adjustment->entry.day, 12);
        EXPECT_EQ(adjustment->entry.kind, c.kind);
        EXPECT_EQ(adjustment->entry.description, c.description);
        EXPECT_EQ(adjustment->entry.category, 0);  // 雑費 or 雑益
        EXPECT_EQ(adjustment->entry.amount, c.amount);

        ASSERT_TRUE(insert_entry(ledger, adjustment->month, adjustment->entry, true).ok());
        EXPECT_EQ(cash_on_hand(ledger), c.counted);
        EXPECT_EQ(ledger.bank_balance, 50000);  // the banks are not touched
        // Once posted, the counted figure agrees and no further entry is offered.
        EXPECT_FALSE(cash_adjustment(ledger, c.counted, today));
        expect_consistent(ledger);
    }
}

TEST(CashCount, AgreeingCashNeedsNoEntry)
{
    const Ledger ledger = counted_household();
    EXPECT_EQ(cash_difference(ledger, 12000), 0);
    EXPECT_FALSE(cash_adjustment(ledger, 12000, today));
}

TEST(CashCount, NegativeCashIsMadeUpByAnIncome)
{
    Ledger ledger = small_ledger();
    ASSERT_TRUE(insert_entry(ledger, 12, entry(1, kind_cash_expense, 5000), true).ok());
    ASSERT_EQ(cash_on_hand(ledger), -5000);
    const std::optional<CashAdjustment> adjustment = cash_adjustment(ledger, 700, today);
    ASSERT_TRUE(adjustment);
    EXPECT_EQ(adjustment->entry.kind, kind_cash_income);
    // With -5000 on hand, a count of 700 needs 700 - (-5000) = 5700 coming in.
    EXPECT_EQ(adjustment->entry.amount, 5700);
}

TEST(CashCount, ADifferenceNoAmountCanHoldIsRefused)
{
    Ledger ledger = small_ledger();
    ledger.total_balance = -2100000000;  // carried from earlier years
    // With no bank money, the difference is 99,999,999 + 2,100,000,000, past the 32-bit most of
    // 2,147,483,647, so the amount stays 0.
    const std::optional<CashAdjustment> adjustment = cash_adjustment(ledger, 99999999, today);
    ASSERT_TRUE(adjustment);
    EXPECT_EQ(adjustment->status, PostStatus::out_of_range);
    EXPECT_EQ(adjustment->entry.amount, 0);
    // A difference of exactly the largest amount still fits.
    ledger.total_balance = -2047483648;
    const std::optional<CashAdjustment> largest = cash_adjustment(ledger, 99999999, today);
    ASSERT_TRUE(largest);
    EXPECT_EQ(largest->status, PostStatus::ok);
    EXPECT_EQ(largest->entry.amount, 2147483647);
}

TEST(CashCount, TheQuestionSaysWhatIsPosted)
{
    const Ledger ledger = counted_household();
    // The text states the shortage or surplus and the entry to be posted, with amounts grouped by
    // thousands.
    EXPECT_EQ(cash_adjustment_text(*cash_adjustment(ledger, 10800, today)),
              "手元の現金が1,200円足りません。\n「使途不明金」1,200円を今日の出金として登録します。");
    EXPECT_EQ(cash_adjustment_text(*cash_adjustment(ledger, 1012300, today)),
              "手元の現金が1,000,300円多くあります。\n「現金過不足」1,000,300円を今日の入金として登録します。");
}
