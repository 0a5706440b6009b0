/*
 * Exercises batch editing and posting against a small ledger. Lines are added, moved and removed
 * around a 1-based selected_line. New category names wait in the batch's temporary lists until
 * register_new_categories copies them into the ledger. post_batch places lines in a month after
 * the same day's entries, and post_batch_over_entry puts them in place of an existing entry. Both
 * judge the whole batch by the year it leaves, so a refused batch changes nothing, and the posting
 * tests finish with expect_consistent.
 */
#include "ledger/batch.h"

#include <gtest/gtest.h>

#include "ledger/registry.h"
#include "support/ledger_check.h"

using namespace tavelo;
using tavelo::test_support::entry;
using tavelo::test_support::expect_consistent;
using tavelo::test_support::small_ledger;

namespace {

// Takes amount before category, although the braced BatchLine is built as {description, side,
// category, amount}; category defaults to 0.
BatchLine line(const char* description, int16_t side, int32_t amount, int16_t category = 0)
{
    return {description, side, category, amount};
}

std::vector<std::string> descriptions(const Batch& batch)
{
    std::vector<std::string> out;
    for (const BatchLine& l : batch.lines)
        out.push_back(l.description);
    return out;
}

// Follows the month slot's chain; links count from 1, so link - 1 indexes entries.
std::vector<std::string> month_descriptions(const Ledger& ledger, int slot)
{
    std::vector<std::string> out;
    for (int16_t link : chain_links(ledger, slot))
        out.push_back(ledger.entries[link - 1].description);
    return out;
}

}  // namespace

TEST(BatchLines, AddingGoesAboveTheSelectedRowAndKeepsItSelected)
{
    // selected_line counts from 1, with 0 for no selection and lines.size() + 1 for the blank row
    // after the last line.
    Batch batch;
    add_line(batch, line("a", 0, 1));  // nothing selected: appended, and the new line is selected
    EXPECT_EQ(batch.selected_line, 1);
    batch.selected_line = 2;  // the blank row
    add_line(batch, line("b", 0, 1));
    add_line(batch, line("c", 0, 1));
    EXPECT_EQ(descriptions(batch), (std::vector<std::string>{"a", "b", "c"}));
    // Each line added above the blank row pushes it down one: 2 after "a", then 3, then 4.
    EXPECT_EQ(batch.selected_line, 4);

    batch.selected_line = 2;
    add_line(batch, line("x", 0, 1));
    add_line(batch, line("y", 0, 1));
    EXPECT_EQ(descriptions(batch), (std::vector<std::string>{"a", "x", "y", "b", "c"}));
    // Selected 2 was "b": "x" goes in at 2 and "b" moves to 3, then "y" goes in at 3 and "b" moves
    // to 4, and the selection follows it.
    EXPECT_EQ(batch.selected_line, 4);  // still on "b"

    Batch unselected;  // a command with no row selected adds at the end, in order
    // Without this, the first add would select "p" and the second would go above it, giving q, p.
    select_end_if_unselected(unselected);
    add_line(unselected, line("p", 0, 1));
    add_line(unselected, line("q", 0, 1));
    EXPECT_EQ(descriptions(unselected), (std::vector<std::string>{"p", "q"}));
}

TEST(BatchLines, CommandsFollowTheSelectedRow)
{
    Batch batch;
    for (const char* d : {"a", "b", "c"}) {
        batch.selected_line = static_cast<int16_t>(batch.lines.size() + 1);
        add_line(batch, line(d, 0, 1));
    }
    struct Case {
        int16_t selected;
        bool up, down, edit_or_delete;
    };
    // No selection (0) and the blank row (4) enable nothing; the first row cannot move up and the
    // last cannot move down.
    for (Case c : {Case{0, false, false, false}, Case{1, false, true, true}, Case{2, true, true, true},
                   Case{3, true, false, true}, Case{4, false, false, false}}) {
        batch.selected_line = c.selected;
        LineCommands commands = line_commands(batch);
        EXPECT_EQ(commands.up, c.up) << c.selected;
        EXPECT_EQ(commands.down, c.down) << c.selected;
        EXPECT_EQ(commands.edit_or_delete, c.edit_or_delete) << c.selected;
    }

    batch.selected_line = 1;
    // Moving swaps the line with its neighbour, and the selection follows the moved line.
    move_selected_line_down(batch);
    EXPECT_EQ(descriptions(batch), (std::vector<std::string>{"b", "a", "c"}));
    EXPECT_EQ(batch.selected_line, 2);
    move_selected_line_up(batch);
    move_selected_line_up(batch);  // already first: nothing moves
    EXPECT_EQ(descriptions(batch), (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(batch.selected_line, 1);
    // Removing row 1 leaves the selection at 1, now on "b".
    remove_selected_line(batch);
    EXPECT_EQ(descriptions(batch), (std::vector<std::string>{"b", "c"}));
    EXPECT_EQ(batch.selected_line, 1);
}

TEST(BatchLines, TotalsBySide)
{
    Batch batch;
    batch.lines = {line("in", 0, 500), line("out", 1, 300), line("out", 1, 100)};
    // Side 0 sums to income and side 1 to expense: 300 + 100 = 400.
    BatchTotals totals = batch_totals(batch);
    EXPECT_EQ(totals.income, 500);
    EXPECT_EQ(totals.expense, 400);
}

TEST(BatchCategories, NewNamesFollowTheRegisteredOnesAndAreRegisteredAtTheirNumbers)
{
    Ledger ledger = small_ledger();  // 雑益 給与 / 雑費 食費
    Batch batch;
    // With two registered expense categories (0 and 1), new names take 2, 3, ... in order; a name
    // equal to a registered one is not matched but added.
    EXPECT_EQ(add_new_category_name(batch, ledger, side_expense, "食費"), 2);  // same name: a new one all the same
    EXPECT_EQ(add_new_category_name(batch, ledger, side_expense, "交際費"), 3);
    EXPECT_EQ(add_new_category_name(batch, ledger, side_income, "賞与"), 2);
    // Choices list the registered names first, then the batch's new ones, so a choice's index is
    // its category number.
    EXPECT_EQ(category_choices(ledger, batch, side_expense),
              (std::vector<std::string>{"雑費", "食費", "食費", "交際費"}));
    EXPECT_EQ(category_name(ledger, batch, side_expense, 3), "交際費");
    EXPECT_EQ(category_name(ledger, batch, side_income, 2), "賞与");

    // Registering appends the temporary names in order, so their numbers stay the same, and then
    // empties both lists.
    register_new_categories(ledger, batch);
    EXPECT_TRUE(batch.tmp_in_bunrui.empty());
    EXPECT_TRUE(batch.tmp_out_bunrui.empty());
    ASSERT_EQ(ledger.expense_category_count, 4);
    EXPECT_EQ(ledger.expense_categories[3].name, "交際費");
    EXPECT_EQ(category_name(ledger, batch, side_expense, 3), "交際費");  // the number now names the row
    EXPECT_EQ(ledger.income_categories[2].name, "賞与");
    // With the lists emptied, nothing is appended again.
    register_new_categories(ledger, batch);  // a second attempt registers nothing again
    EXPECT_EQ(ledger.expense_category_count, 4);
}

TEST(BatchPosting, LinesGoInBatchOrderAfterEntriesOfTheSameDay)
{
    Ledger ledger = small_ledger();
    ASSERT_TRUE(insert_entry(ledger, 5, entry(10, kind_cash_expense, 50, 0, 0, "before"), true).ok());
    ASSERT_TRUE(insert_entry(ledger, 5, entry(20, kind_cash_expense, 50, 0, 0, "later"), true).ok());
    BatchBooking booking{5, 10, kind_bank_income, 1};
    // The booking gives month 5, day 10, the bank income kind base and account 1.
    PostResult result = post_batch(ledger, booking, {line("in", 0, 500, 1), line("out", 1, 300, 1)});
    ASSERT_TRUE(result.ok());
    EXPECT_EQ(result.position, 2);
    const int slot = 1;  // May with start month 4
    EXPECT_EQ(month_descriptions(ledger, slot), (std::vector<std::string>{"before", "in", "out", "later"}));
    // Account 1 receives the income line as a deposit and the expense line as a withdrawal.
    EXPECT_EQ(ledger.accounts[1].deposits, 500);
    EXPECT_EQ(ledger.accounts[1].withdrawals, 300);
    // Chain index 2 is "out": a side 1 line turns the bank income base into kind_bank_expense.
    EXPECT_EQ(ledger.entries[chain_links(ledger, slot)[2] - 1].kind, kind_bank_expense);
    expect_consistent(ledger);
}

TEST(BatchPosting, ARefusedLineLeavesTheWholeBatchUnposted)
{
    Ledger ledger = small_ledger();
    ASSERT_TRUE(insert_entry(ledger, 5, entry(1, kind_cash_income, 100), true).ok());
    const Ledger before = ledger;
    // The third line would drive the year's income below 0 (a CSV line may be negative).
    PostResult result = post_batch(ledger, {5, 2, kind_cash_income, 0},
                                   {line("a", 0, 50), line("b", 1, 70), line("c", 0, -500)});
    // The year's income would be 100 + 50 - 500 = -350, so nothing is posted, not even "a" and
    // "b".
    EXPECT_EQ(result.status, PostStatus::negative_total);
    EXPECT_EQ(ledger.entry_count, before.entry_count);
    EXPECT_EQ(ledger.months[year_row].income, before.months[year_row].income);
    EXPECT_EQ(ledger.months[year_row].expense, before.months[year_row].expense);
    EXPECT_EQ(ledger.total_balance, before.total_balance);
    expect_consistent(ledger);
}

TEST(BatchPosting, ACorrectionIntoThreeLinesKeepsThemTogetherAtTheEntrysPlace)
{
    Ledger ledger = small_ledger();
    for (const char* d : {"first", "corrected", "next"})
        ASSERT_TRUE(insert_entry(ledger, 6, entry(3, kind_cash_expense, 100, 0, 0, d), true).ok());
    const int slot = 2;
    // Index 1 picks "corrected", and the three lines take its place in June's chain.
    PostResult result = post_batch_over_entry(ledger, {6, 3, kind_cash_income, 0}, 1,
                                              {line("x", 1, 10), line("y", 1, 20), line("z", 0, 30)});
    ASSERT_TRUE(result.ok());
    EXPECT_EQ(month_descriptions(ledger, slot), (std::vector<std::string>{"first", "x", "y", "z", "next"}));
    // "corrected" leaves and x and y are added: 100 + 100 + 10 + 20 = 230 expense, and z gives 30
    // income.
    EXPECT_EQ(ledger.months[slot].expense, 230);
    EXPECT_EQ(ledger.months[slot].income, 30);
    expect_consistent(ledger);
}

// A batch is judged by the year it leaves, not line by line: a negative CSV line, or a line that takes
// the holdings past 32 bits on the way, is refused only when the whole batch ends outside the guards.
TEST(BatchPosting, ABatchIsJudgedByItsEndState)
{
    struct Case {
        const char* what;
        std::vector<BatchLine> lines;
        PostStatus status;
        int32_t income;  // the year's figures afterwards
        int32_t expense;
    };
    // Against a balance of 2,147,000,000, only 483,647 more fits in 32 bits. 200,000,000 passes
    // that midway, but the batch ends 100 up, while a lone 200,000,000 ends past it. Expenses of
    // -300 and 1000 end at 700 in either order, but 200 then -300 ends at -100.
    const Case cases[] = {
        {"negative line first", {line("a", side_expense, -300), line("b", side_expense, 1000)}, PostStatus::ok, 0, 700},
        {"negative line last", {line("b", side_expense, 1000), line("a", side_expense, -300)}, PostStatus::ok, 0, 700},
        {"ends below 0", {line("b", side_expense, 200), line("a", side_expense, -300)}, PostStatus::negative_total, 0, 0},
        {"past 32 bits on the way",
         {line("a", side_income, 200'000'000), line("b", side_income, -200'000'000), line("c", side_income, 100)},
         PostStatus::ok, 100, 0},
        {"ends past 32 bits", {line("a", side_income, 200'000'000)}, PostStatus::out_of_range, 0, 0},
    };
    for (const Case& c : cases) {
        Ledger ledger = small_ledger();
        ledger.total_balance = 2'147'000'000;  // holdings near the most 32 bits hold
        PostResult result = post_batch(ledger, {5, 2, kind_cash_income, 0}, c.lines);
        EXPECT_EQ(result.status, c.status) << c.what;
        EXPECT_EQ(ledger.months[year_row].income, c.income) << c.what;
        EXPECT_EQ(ledger.months[year_row].expense, c.expense) << c.what;
        // small_ledger starts with no entries, so a refused batch leaves the count at 0.
        EXPECT_EQ(ledger.entry_count, c.status == PostStatus::ok ? static_cast<int>(c.lines.size()) : 0) << c.what;
        expect_consistent(ledger);
    }
}

// Splitting an entry takes it out and puts the lines in its place in one step: the year without the
// entry may lie below 0 as long as the lines bring it back.
TEST(BatchPosting, ACorrectionSplitIsJudgedByItsEndState)
{
    struct Case {
        std::vector<BatchLine> lines;
        PostStatus status;
        int32_t expense;
        std::vector<std::string> june;
    };
    // The year holds 1000 - 300 = 700 expense, and without "corrected" it is -300. Lines of 200 +
    // 800 bring it back to 700, but 100 + 100 end at -100, so that split is refused and June keeps
    // its entries.
    const Case cases[] = {
        {{line("x", side_expense, 200), line("y", side_expense, 800)}, PostStatus::ok, 700, {"x", "y", "refund"}},
        {{line("x", side_expense, 100), line("y", side_expense, 100)}, PostStatus::negative_total, 700,
         {"corrected", "refund"}},
    };
    for (const Case& c : cases) {
        Ledger ledger = small_ledger();
        ASSERT_TRUE(insert_entry(ledger, 6, entry(3, kind_cash_expense, 1000, 0, 0, "corrected"), true).ok());
        ASSERT_TRUE(insert_entry(ledger, 6, entry(4, kind_cash_expense, -300, 0, 0, "refund"), true).ok());
        // Index 0 picks "corrected", the first of June's entries.
        PostResult result = post_batch_over_entry(ledger, {6, 3, kind_cash_income, 0}, 0, c.lines);
        EXPECT_EQ(result.status, c.status) << c.june.front();
        EXPECT_EQ(ledger.months[year_row].expense, c.expense) << c.june.front();
        EXPECT_EQ(month_descriptions(ledger, 2), c.june);
        expect_consistent(ledger);
    }
}
