/*
 * Checks the registry of income categories, expense categories and accounts. It covers the
 * defaults after reset_registry, how rows are appended with zeroed figures and flow rows, the room
 * check, and the kind texts.
 */
#include <gtest/gtest.h>

#include "ledger/registry.h"

using namespace tavelo;

TEST(Registry, NewLedgerHoldsTheDefaults)
{
    Ledger ledger;
    reset_registry(ledger);
    ASSERT_EQ(ledger.income_category_count, 1);
    EXPECT_EQ(ledger.income_categories[0].name, "雑益");
    ASSERT_EQ(ledger.expense_category_count, 1);
    EXPECT_EQ(ledger.expense_categories[0].name, "雑費");
    EXPECT_EQ(ledger.account_count, 0);
}

// Before any year data an account gets a flow row of one element. After size_flow_tables(ledger,
// 2020, 7), every account row and the cash flows hold eight.
TEST(Registry, RowsAppendWithZeroFiguresAndFlowRows)
{
    Ledger ledger;
    reset_registry(ledger);
    add_account(ledger, "みずほ");  // before any year data: one flow row
    ASSERT_EQ(ledger.account_flows.size(), 1u);
    EXPECT_EQ(ledger.account_flows[0].size(), 1u);

    size_flow_tables(ledger, 2020, 7);
    add_account(ledger, "みずほ");  // the same name twice gives two rows
    add_income_category(ledger, "給与");
    add_expense_category(ledger, "食費");
    EXPECT_EQ(ledger.account_count, 2);
    EXPECT_EQ(ledger.accounts[1].name, "みずほ");
    EXPECT_EQ(ledger.account_flows[0].size(), 8u);
    EXPECT_EQ(ledger.account_flows[1].size(), 8u);
    EXPECT_EQ(ledger.cash_flows.size(), 8u);
    EXPECT_EQ(ledger.income_categories[1].name, "給与");
    EXPECT_EQ(ledger.income_categories[1].amounts, (std::array<int32_t, 13>{}));
    EXPECT_EQ(ledger.expense_category_count, 2);
}

// On a fresh registry, 255 in each table fits and 256 in the first does not. After 255 accounts,
// the third table has no room while the first two still do.
TEST(Registry, RoomEndsWhereTheDefinitionFileEnds)
{
    Ledger ledger;
    reset_registry(ledger);
    EXPECT_TRUE(registry_has_room(ledger, 255, 255, 255));
    EXPECT_FALSE(registry_has_room(ledger, 256, 0, 0));
    for (int i = 0; i < 255; ++i)
        add_account(ledger, "口座");
    EXPECT_TRUE(registry_has_room(ledger, 1, 1, 0));
    EXPECT_FALSE(registry_has_room(ledger, 0, 0, 1));
}

// Kinds 1 to 6 each have a text, and values outside that range give an empty string.
TEST(Registry, KindTexts)
{
    const char* texts[] = {"入金", "出金", "預金預入", "預金引出", "自動振込", "自動引出"};
    for (int16_t kind = 1; kind <= 6; ++kind)
        EXPECT_EQ(kind_text(kind), texts[kind - 1]);
    EXPECT_EQ(kind_text(0), "");
    EXPECT_EQ(kind_text(7), "");
}
