/*
 * Exercises posting into a Ledger built by small_ledger: inserting by day or at an explicit
 * position, changing, deleting, and the month, year-row, category, account and balance figures
 * each step moves. A month's entries form a chain that starts at months[slot].head, links by
 * 1-based indices into entries, and is read back in order through chain_links. Posting with the
 * flag true moves balances, while loading with false leaves them alone. Refused calls must leave
 * every figure as it was. Each test ends by running expect_consistent on the result.
 */
#include <gtest/gtest.h>

#include <random>

#include "ledger/posting.h"
#include "ledger/registry.h"
#include "support/ledger_check.h"

using namespace tavelo;
using tavelo::test_support::entry;
using tavelo::test_support::expect_consistent;
using tavelo::test_support::small_ledger;

namespace {

// Walks the month's chain in order and collects each entry's description. Links are 1-based, so
// link - 1 is the row in entries.
std::vector<std::string> descriptions_of_month(const Ledger& ledger, int slot)
{
    std::vector<std::string> out;
    for (int16_t link : chain_links(ledger, slot))
        out.push_back(ledger.entries[link - 1].description);
    return out;
}

}  // namespace

// For each of the six kinds, posts 500 to May and checks which figures move and with which sign.
// It then checks that deleting the entry brings every figure, balances included, back to zero.
TEST(Posting, EachKindMovesItsFigures)
{
    // One row per kind: the category and account indices it posts to, and the value each counter
    // should hold after a single 500 posting.
    struct Case {
        int kind, category, account;
        int income, expense, flow_count, category_amount, deposits, withdrawals, account_count;
        int total, bank;
    };
    // Kinds 1 and 2 touch only income or expense and the total, and 3 and 4 only the account and
    // bank balance. Kinds 5 and 6 touch both, so a 500 entry of kind 6 drops the total and the
    // bank balance to -500.
    const Case cases[] = {
        {1, 1, 0, 500, 0, 1, 500, 0, 0, 0, 500, 0},
        {2, 1, 0, 0, 500, 1, 500, 0, 0, 0, -500, 0},
        {3, 0, 1, 0, 0, 0, 0, 500, 0, 1, 0, 500},
        {4, 0, 1, 0, 0, 0, 0, 0, 500, 1, 0, -500},
        {5, 1, 1, 500, 0, 1, 500, 500, 0, 1, 500, 500},
        {6, 1, 1, 0, 500, 1, 500, 0, 500, 1, -500, -500},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        Ledger ledger = small_ledger();
        // With start month 4, month 5 lands in slot 1. The flag true is the posting path that also
        // moves balances.
        auto result = insert_entry(ledger, 5, entry(10, c.kind, 500, c.category, c.account), true);
        ASSERT_TRUE(result.ok());
        EXPECT_EQ(result.position, 1);
        const int slot = 1;  // May with start month 4
        EXPECT_EQ(ledger.months[slot].count, 1);
        EXPECT_EQ(ledger.months[slot].flow_count, c.flow_count);
        EXPECT_EQ(ledger.months[slot].income, c.income);
        // The year row sums the months, so with one entry it equals the slot's figure.
        EXPECT_EQ(ledger.months[year_row].income, c.income);
        EXPECT_EQ(ledger.months[slot].expense, c.expense);
        EXPECT_EQ(ledger.months[year_row].expense, c.expense);
        // Income and expense categories are separate tables, and is_expense_kind picks the one
        // this kind posts to. For kinds 3 and 4 the case's category is 0, so row 1 must stay at 0.
        const auto& categories = is_expense_kind(c.kind) ? ledger.expense_categories : ledger.income_categories;
        EXPECT_EQ(categories[1].amounts[slot], c.category_amount);
        EXPECT_EQ(categories[1].amounts[year_row], c.category_amount);
        EXPECT_EQ(ledger.accounts[1].deposits, c.deposits);
        EXPECT_EQ(ledger.accounts[1].withdrawals, c.withdrawals);
        EXPECT_EQ(ledger.accounts[1].count, c.account_count);
        EXPECT_EQ(ledger.accounts[1].balance, c.bank);
        EXPECT_EQ(ledger.total_balance, c.total);
        EXPECT_EQ(ledger.bank_balance, c.bank);
        expect_consistent(ledger);

        // Loading posts without balances; deleting takes everything back, balances included.
        Ledger loaded = small_ledger();
        // The same record posted with false moves no balance, so both balances stay at 0.
        ASSERT_TRUE(insert_entry(loaded, 5, entry(10, c.kind, 500, c.category, c.account), false).ok());
        EXPECT_EQ(loaded.total_balance, 0);
        EXPECT_EQ(loaded.bank_balance, 0);
        // Deleting position 0 of May takes back every figure and empties the chain, so its head
        // returns to 0.
        ASSERT_EQ(delete_entry(ledger, 5, 0), PostStatus::ok);
        EXPECT_EQ(ledger.total_balance, 0);
        EXPECT_EQ(ledger.bank_balance, 0);
        EXPECT_EQ(ledger.accounts[1].balance, 0);
        EXPECT_TRUE(ledger.entries.empty());
        EXPECT_EQ(ledger.months[slot].head, 0);
        expect_consistent(ledger);
    }
}

// Day insertion puts a new entry after every entry of the same day and before later days. The
// returned position is 1-based within the month.
TEST(Posting, ChainKeepsDayOrderAndPostingOrderWithinADay)
{
    Ledger ledger = small_ledger();
    EXPECT_EQ(insert_entry(ledger, 4, entry(10, 1, 1, 0, 0, "a"), true).position, 1);
    EXPECT_EQ(insert_entry(ledger, 4, entry(10, 1, 1, 0, 0, "b"), true).position, 2);
    EXPECT_EQ(insert_entry(ledger, 4, entry(10, 1, 1, 0, 0, "c"), true).position, 3);
    EXPECT_EQ(insert_entry(ledger, 4, entry(3, 1, 1, 0, 0, "early"), true).position, 1);
    EXPECT_EQ(insert_entry(ledger, 4, entry(20, 1, 1, 0, 0, "late"), true).position, 5);
    // d follows c, the last entry of day 10, and pushes late from position 5 to 6.
    EXPECT_EQ(insert_entry(ledger, 4, entry(10, 1, 1, 0, 0, "d"), true).position, 5);
    EXPECT_EQ(descriptions_of_month(ledger, 0), (std::vector<std::string>{"early", "a", "b", "c", "d", "late"}));
    // The first entry of a chain has prev 0.
    EXPECT_EQ(ledger.entries[ledger.months[0].head - 1].prev, 0);

    // An explicit position ignores the day.
    EXPECT_EQ(insert_entry_at(ledger, 4, 2, entry(28, 1, 1, 0, 0, "placed")).position, 3);
    EXPECT_EQ(insert_entry_at(ledger, 4, 0, entry(28, 1, 1, 0, 0, "first")).position, 1);
    EXPECT_EQ(insert_entry_at(ledger, 4, 8, entry(1, 1, 1, 0, 0, "last")).position, 9);
    EXPECT_EQ(descriptions_of_month(ledger, 0),
              (std::vector<std::string>{"first", "early", "a", "placed", "b", "c", "d", "late", "last"}));
    // Nine kind-1 entries of amount 1 each add 1 to the total balance.
    EXPECT_EQ(ledger.total_balance, 9);
    // This chain is no longer in day order, and this is the only call in the file that passes
    // false.
    expect_consistent(ledger, false);
}

// Deletes each of five positions in each of two months whose rows alternate in entries, and
// compares the chain left behind with the expected list.
TEST(Posting, DeleteAtEveryPositionKeepsChainsWhole)
{
    // Two months interleaved in the table, so the moved last row belongs to either chain.
    for (int victim_month : {4, 5}) {
        for (int position = 0; position < 5; ++position) {
            SCOPED_TRACE(testing::Message() << "month " << victim_month << " position " << position);
            Ledger ledger = small_ledger();
            for (int i = 0; i < 5; ++i) {
                // A entries are kind 1 in April (slot 0) and B entries kind 2 in May (slot 1).
                // Each has days 1 to 5, so chain order equals insertion order.
                insert_entry(ledger, 4, entry(i + 1, 1, 10 + i, 0, 0, "A" + std::to_string(i)), true);
                insert_entry(ledger, 5, entry(i + 1, 2, 10 + i, 0, 0, "B" + std::to_string(i)), true);
            }
            // victim_month - 4 maps April and May to slots 0 and 1 for start month 4.
            auto expected = descriptions_of_month(ledger, victim_month - 4);
            expected.erase(expected.begin() + position);
            ASSERT_EQ(delete_entry(ledger, victim_month, position), PostStatus::ok);
            EXPECT_EQ(descriptions_of_month(ledger, victim_month - 4), expected);
            // Ten rows less the deleted one.
            EXPECT_EQ(ledger.entries.size(), 9u);
            expect_consistent(ledger);
        }
    }
}

// x is row 1 and y row 2. Deleting x leaves y as the last row and also as x's chain neighbour, so
// the head and links must follow y when it moves.
TEST(Posting, DeleteNextToTheMovedLastRow)
{
    Ledger ledger = small_ledger();
    insert_entry(ledger, 4, entry(1, 1, 1, 0, 0, "x"), true);
    insert_entry(ledger, 4, entry(2, 1, 2, 0, 0, "y"), true);  // last row, the neighbour of x
    ASSERT_EQ(delete_entry(ledger, 4, 0), PostStatus::ok);
    EXPECT_EQ(descriptions_of_month(ledger, 0), std::vector<std::string>{"y"});
    // y now sits in row 1, so the head was rewritten to point at it.
    EXPECT_EQ(ledger.months[0].head, 1);
    expect_consistent(ledger);
    ASSERT_EQ(delete_entry(ledger, 4, 0), PostStatus::ok);
    EXPECT_EQ(ledger.months[0].head, 0);
    EXPECT_EQ(ledger.entry_count, 0);
    expect_consistent(ledger);
}

// Changing June's position 1 from an income of 300 to a deposit of 300 moves the figures from
// income and category 1 to account 1. The entry keeps its day and its place in the chain.
TEST(Posting, ChangeOfKindMovesFiguresButNotTheEntry)
{
    Ledger ledger = small_ledger();
    insert_entry(ledger, 6, entry(5, 1, 100, 0, 0, "first"), true);
    insert_entry(ledger, 6, entry(7, 1, 300, 1, 0, "salary"), true);
    insert_entry(ledger, 6, entry(9, 2, 50, 1, 0, "lunch"), true);
    auto changed = entry(30, 3, 300, 0, 1, "to bank");
    ASSERT_EQ(change_entry(ledger, 6, 1, changed), PostStatus::ok);
    // Slot 2 is June and position 1 is 0-based. The day stays 7 even though the new record says
    // 30.
    const auto& e = ledger.entries[link_at_position(ledger, 2, 1) - 1];
    EXPECT_EQ(e.day, 7);
    EXPECT_EQ(e.description, "to bank");
    EXPECT_EQ(e.kind, 3);
    // The count stays 3, but flow_count drops to 2 because a deposit is not a flow (the kind 3
    // case above has flow_count 0).
    EXPECT_EQ(ledger.months[2].count, 3);
    EXPECT_EQ(ledger.months[2].flow_count, 2);
    EXPECT_EQ(ledger.months[2].income, 100);
    EXPECT_EQ(ledger.income_categories[1].amounts[year_row], 0);
    // The total is 100 income minus the 50 expense, 50. The 300 now shows only in the bank
    // balance.
    EXPECT_EQ(ledger.total_balance, 50);
    EXPECT_EQ(ledger.bank_balance, 300);
    EXPECT_EQ(ledger.accounts[1].deposits, 300);
    EXPECT_EQ(ledger.accounts[1].count, 1);
    expect_consistent(ledger);
}

// Every refused call must leave the entry count, balances, income figures, category 1 amounts and
// account 0 deposits exactly as in the snapshot.
TEST(Posting, RefusalsLeaveTheLedgerUnchanged)
{
    Ledger ledger = small_ledger();
    // Starts from an income of 2,000,000,000 and a kind-5 entry of 100 on category 1 and account
    // 0.
    ASSERT_TRUE(insert_entry(ledger, 4, entry(1, 1, 2'000'000'000, 1), true).ok());
    ASSERT_TRUE(insert_entry(ledger, 4, entry(2, 5, 100, 1, 0), true).ok());
    const Ledger before = ledger;
    auto same = [&] {
        EXPECT_EQ(ledger.entry_count, before.entry_count);
        EXPECT_EQ(ledger.total_balance, before.total_balance);
        EXPECT_EQ(ledger.bank_balance, before.bank_balance);
        EXPECT_EQ(ledger.months[0].income, before.months[0].income);
        EXPECT_EQ(ledger.months[year_row].income, before.months[year_row].income);
        EXPECT_EQ(ledger.income_categories[1].amounts, before.income_categories[1].amounts);
        EXPECT_EQ(ledger.accounts[0].deposits, before.accounts[0].deposits);
        expect_consistent(ledger);
    };

    // A second 2,000,000,000 would bring the year's income to 4,000,000,100. It is refused as
    // out_of_range and reports position 0.
    auto too_big = insert_entry(ledger, 5, entry(1, 1, 2'000'000'000, 0), true);
    EXPECT_EQ(too_big.status, PostStatus::out_of_range);
    EXPECT_EQ(too_big.position, 0);
    same();
    // A stored record being loaded is refused the same way: the file is then damaged.
    EXPECT_EQ(insert_entry(ledger, 5, entry(1, 1, 2'000'000'000, 0), false).status, PostStatus::out_of_range);
    same();
    // Raising the kind-5 entry from 100 to 2,000,000,000 meets the same refusal.
    EXPECT_EQ(change_entry(ledger, 4, 1, entry(2, 5, 2'000'000'000, 1, 0)), PostStatus::out_of_range);
    same();
    // A -1 expense would take the year's expense from 0 to -1.
    EXPECT_EQ(insert_entry(ledger, 5, entry(1, 2, -1, 0), true).status, PostStatus::negative_total);
    same();
    // -101 would take account 0's deposits from 100 to -1.
    EXPECT_EQ(insert_entry(ledger, 5, entry(1, 5, -101, 0, 0), true).status, PostStatus::negative_total);
    same();
    EXPECT_EQ(insert_entry_at(ledger, 5, 0, entry(1, 6, -1, 0, 1)).status, PostStatus::negative_total);
    same();
    // Changing the 100 to -1 would also leave account 0's deposits at -1.
    EXPECT_EQ(change_entry(ledger, 4, 1, entry(2, 5, -1, 1, 0)), PostStatus::negative_total);
    same();
    // A year being loaded may pass through a negative partial sum.
    EXPECT_TRUE(insert_entry(ledger, 5, entry(1, 2, -1, 0), false).ok());
    // Each status has a fixed user message, and no_room and year_full share their first line.
    EXPECT_EQ(post_status_message(PostStatus::out_of_range), "金額が大きすぎます！");
    EXPECT_EQ(post_status_message(PostStatus::negative_total), "年間の合計がマイナスになります！");
    EXPECT_EQ(post_status_message(PostStatus::no_room), "メモリが足りません！");
    EXPECT_EQ(post_status_message(PostStatus::year_full), "メモリが足りません！\n1年に登録できるのは32,767件までです。");
}

// The -40 leaves the year's income at 60. Deleting the 100 would take it to -40 and is refused,
// while deleting the -40 itself is allowed.
TEST(Posting, DeleteThatWouldDropATotalBelowZeroIsRefused)
{
    Ledger ledger = small_ledger();
    ASSERT_TRUE(insert_entry(ledger, 4, entry(1, 1, 100), true).ok());
    ASSERT_TRUE(insert_entry(ledger, 4, entry(2, 1, -40), true).ok());  // a negative CSV line
    EXPECT_EQ(delete_entry(ledger, 4, 0), PostStatus::negative_total);
    EXPECT_EQ(ledger.entry_count, 2);
    EXPECT_EQ(delete_entry(ledger, 4, 1), PostStatus::ok);
    expect_consistent(ledger);
}

TEST(Posting, AFullYearRefusesOneMore)
{
    Ledger ledger = small_ledger();
    for (int i = 0; i < max_entries; ++i)
        ASSERT_TRUE(insert_entry(ledger, 4 + i % 12 % 9, entry(1 + i % 28, 1, 1), false).ok());
    auto result = insert_entry(ledger, 4, entry(1, 1, 1), true);
    EXPECT_EQ(result.status, PostStatus::year_full);
    EXPECT_EQ(ledger.entry_count, max_entries);
    EXPECT_EQ(ledger.total_balance, 0);
    expect_consistent(ledger);
}

// Runs 3000 random inserts, changes and deletes over all twelve months, checking consistency every
// 250 steps and at the end.
TEST(Posting, RandomSequencesStayConsistent)
{
    // A fixed seed makes every run replay the same sequence.
    std::mt19937 random(12);
    Ledger ledger = small_ledger();
    for (int step = 0; step < 3000; ++step) {
        const int month = 1 + static_cast<int>(random() % 12);
        // Maps a month to its slot for start month 4: April is 0 and March is 11.
        const int slot = (month - 4 + 12) % 12;
        const int kind = 1 + static_cast<int>(random() % 6);
        // Category and account are drawn as 0 or 1 only for kinds that use them, and are 0
        // otherwise.
        auto record = entry(1 + static_cast<int>(random() % 28), kind, 1 + static_cast<int>(random() % 1000),
                            is_flow_kind(kind) ? static_cast<int>(random() % 2) : 0,
                            is_bank_kind(kind) ? static_cast<int>(random() % 2) : 0);
        const int count = ledger.months[slot].count;
        // Half the steps insert. A change or delete picks a position below the month's count, and
        // a change on an empty month inserts instead.
        switch (random() % 4) {
        case 0:
        case 1:
            insert_entry(ledger, month, record, true);
            break;
        case 2:
            if (count > 0)
                change_entry(ledger, month, static_cast<int>(random() % count), record);
            else
                insert_entry(ledger, month, record, true);
            break;
        case 3:
            if (count > 0)
                delete_entry(ledger, month, static_cast<int>(random() % count));
            break;
        }
        if (step % 250 == 0)
            expect_consistent(ledger);
    }
    expect_consistent(ledger);
    // Balances moved only by what the entries say.
    int64_t total = int64_t{ledger.months[year_row].income} - ledger.months[year_row].expense;
    EXPECT_EQ(ledger.total_balance, total);
}
