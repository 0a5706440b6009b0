// The "選択合計" texts, byte for byte: ideographic spaces after the captions, amounts right-aligned
// in 10 bytes, CR LF between the lines, the full-width percent sign.
#include <gtest/gtest.h>

#include "reports/selection_sums.h"

using namespace tavelo;

TEST(SelectionSums, IncomeAndExpense)
{
    EXPECT_EQ(income_expense_sum_text(0, 0), "入金合計　         0円\r\n出金合計　         0円");
    EXPECT_EQ(income_expense_sum_text(253000, 98845), "入金合計　   253,000円\r\n出金合計　    98,845円");
    EXPECT_EQ(income_expense_sum_text(-1200, 0), "入金合計　    -1,200円\r\n出金合計　         0円");
    // Wider than the field: shown whole, never cut.
    EXPECT_EQ(income_expense_sum_text(70'000'000'000, 1), "入金合計　70,000,000,000円\r\n出金合計　         1円");
}

TEST(SelectionSums, SettlementShare)
{
    struct Case {
        int64_t sum;
        int64_t total;
        const char* text;
    };
    const Case cases[] = {
        {80000, 98845, "合計　    80,000円\r\n割合　     80.93％"},
        {98845, 98845, "合計　    98,845円\r\n割合　    100.00％"},
        {1, 800, "合計　         1円\r\n割合　      0.13％"},  // 0.125 rounds up, as the settlement does
        {0, 0, "合計　         0円\r\n割合　      0.00％"},    // nothing selected in an empty list
        {5000, 0, "合計　     5,000円\r\n割合　      0.00％"},  // no total to share: no division by zero
        {1'234'567'890, 1'234'567'890, "合計　1,234,567,890円\r\n割合　    100.00％"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(settlement_sum_text(c.sum, c.total), c.text) << c.sum << " of " << c.total;
}

TEST(SelectionSums, Amount)
{
    EXPECT_EQ(amount_sum_text(0), "合計　         0円");
    EXPECT_EQ(amount_sum_text(12345), "合計　    12,345円");
}
