/*
 * Checks the budget file end to end: a save and load give back the same budgets, the saved text
 * has a fixed layout, and a damaged file is refused whole with its line number and no budgets
 * kept. It also checks that budgets which could not be read back are never written, that the daily
 * backup carries the file, that a failed write leaves the old file, and how set_budget orders,
 * replaces and drops rows. parse_budgets checks every row against the categories of the ledger
 * passed in, so the same text can be good for one ledger and refused for another.
 */
#include "storage/budget_file.h"

#include <gtest/gtest.h>

#include "storage/daily_backup.h"
#include "storage_support.h"
#include "support/ledger_builder.h"

using namespace tavelo;
using namespace tavelo::test_support;

namespace {

// Rows: income 0 雑益, 1 給与; expense 0 雑費, 1 食費, 2 住居費.
Ledger two_sided_ledger()
{
    // Per the row list above, income has rows 0 and 1 and expense has rows 0 to 2, so expense row
    // 3 and income row 2 are missing from this ledger.
    return loaded_year({.fiscal_year = 2005, .expense_categories = {"食費", "住居費"}});
}

MonthBudgets every_month(int32_t amount)
{
    // Every month slot of the array is set to the same amount.
    MonthBudgets months;
    months.fill(amount);
    return months;
}

Budgets some_budgets()
{
    Budgets budgets;
    MonthBudgets rent{};
    // The array index is the calendar month minus one: index 3 is saved as month 4 and index 11 as
    // month 12, as the expected text below shows.
    rent[3] = 80000;  // April
    rent[11] = 0;     // December: a budget of nothing is still a budget
    // The first field picks the side: true is written as "expense" and false as "income"; the
    // second is the ledger row.
    set_budget(budgets, {true, 2, "住居費", rent});
    set_budget(budgets, {true, 1, "食費", every_month(30000)});
    MonthBudgets salary{};
    salary[5] = 250000;
    set_budget(budgets, {false, 1, "給与", salary});
    // Index 0 of month_totals is written as the line "total\t1\t150000".
    budgets.month_totals[0] = 150000;
    return budgets;
}

// The magic word and format version 1; a file claiming version 2 is refused.
constexpr const char* budget_lines_head = "tavelo-budget\t1\n";

}  // namespace

TEST(BudgetFile, SaveAndLoadGiveTheSameBudgets)
{
    StorageFixture f;
    const Ledger ledger = two_sided_ledger();
    // A missing file is not an error: it reads as no budgets at all.
    const BudgetsRead none = load_budgets(f.folder.path(), ledger);
    EXPECT_EQ(none.error, std::nullopt);
    EXPECT_EQ(none.budgets, Budgets{});  // no file: no budgets

    ASSERT_EQ(save_budgets(f.folder.path(), some_budgets()), std::nullopt);
    const BudgetsRead read = load_budgets(f.folder.path(), ledger);
    EXPECT_EQ(read.error, std::nullopt);
    EXPECT_EQ(read.budgets, some_budgets());

    const std::string text = read_bytes(f.file("budget.txt"));
    // Income rows come before expense rows, and only months that were set are written: salary has
    // only month 6 and food has month 1 first.
    EXPECT_TRUE(text.starts_with(std::string(budget_lines_head) + "category\tincome\t1\t給与\t6\t250000\n"
                                 "category\texpense\t1\t食費\t1\t30000\n"))
        << text;
    // Rent writes months 4 and 12 only; December's explicit 0 is written, while its unset months
    // are not. The total lines come last.
    EXPECT_TRUE(text.ends_with("category\texpense\t2\t住居費\t4\t80000\n"
                               "category\texpense\t2\t住居費\t12\t0\n"
                               "total\t1\t150000\n"))
        << text;
}

TEST(BudgetFile, ADamagedFileIsRefusedWholeWithItsLine)
{
    const Ledger ledger = two_sided_ledger();
    const struct {
        const char* text;
        const char* error;
    } cases[] = {
        {"", "1行目: 予算のファイルではありません"},
        {"category\texpense\t1\t食費\t4\t100\n", "1行目: 予算のファイルではありません"},
        {"tavelo-budget\t2\n", "1行目: 読めない版です（2）"},
        {"tavelo-budget\t1\ncategory\texpense\t1\t食費\t4\t100\ncategory\texpense\t1\t食費\t4\t200\n",
         "3行目: 4月が二度あります"},
        {"tavelo-budget\t1\ncategory\texpense\t1\t外食\t4\t100\n",
         "2行目: 分類の名前が合いません（支出の1番は「食費」、予算は「外食」）"},
        {"tavelo-budget\t1\ncategory\texpense\t3\t光熱費\t4\t100\n", "2行目: 分類がありません（支出の3番）"},
        {"tavelo-budget\t1\ncategory\tincome\t2\t賞与\t4\t100\n", "2行目: 分類がありません（収入の2番）"},
        {"tavelo-budget\t1\ncategory\tsavings\t1\t食費\t4\t100\n", "2行目: 予算の行を読めません"},
        {"tavelo-budget\t1\ncategory\texpense\t1\t食費\t13\t100\n", "2行目: 月を読めません（13）"},
        {"tavelo-budget\t1\ncategory\texpense\t1\t食費\t0\t100\n", "2行目: 月を読めません（0）"},
        {"tavelo-budget\t1\ncategory\texpense\t1\t食費\t4\t-100\n", "2行目: 金額を読めません（-100）"},
        {"tavelo-budget\t1\ncategory\texpense\t1\t食費\t4\t100000000\n", "2行目: 金額を読めません（100000000）"},
        {"tavelo-budget\t1\ncategory\texpense\t1\t食費\t4\t1,000\n", "2行目: 金額を読めません（1,000）"},
        {"tavelo-budget\t1\ntotal\t4\n", "2行目: 予算の行を読めません"},
        {"tavelo-budget\t1\ntotal\t4\t100\ncategory\texpense\t1\t食費\t4\n", "3行目: 予算の行を読めません"},
    };
    // Any error leaves the result empty, so earlier good lines are never kept.
    for (const auto& c : cases) {
        const BudgetsRead read = parse_budgets(c.text, ledger);
        EXPECT_EQ(read.error, c.error) << c.text;
        EXPECT_EQ(read.budgets, Budgets{}) << c.text;
    }
    // Blank lines and any line end are read.
    const BudgetsRead read = parse_budgets("tavelo-budget\t1\r\n\r\ntotal\t4\t100\rtotal\t5\t200", ledger);
    EXPECT_EQ(read.error, std::nullopt);
    EXPECT_EQ(read.budgets.month_totals[3], 100);
    EXPECT_EQ(read.budgets.month_totals[4], 200);
}

TEST(BudgetFile, ADamagedFileIsReportedWithItsPathAndLeftAsItWas)
{
    StorageFixture f;
    const Ledger ledger = two_sided_ledger();
    const std::string damaged = "tavelo-budget\t1\ncategory\texpense\t1\t食費\t4\t3万\n";
    write_bytes(f.file("budget.txt"), damaged);
    // The snapshot shows that a refused load writes nothing, not even a repaired file.
    const auto before = folder_snapshot(f.folder.path());
    const BudgetsRead read = load_budgets(f.folder.path(), ledger);
    EXPECT_EQ(read.error, f.file("budget.txt") + ": 2行目: 金額を読めません（3万）");
    EXPECT_EQ(read.budgets, Budgets{});
    EXPECT_EQ(folder_snapshot(f.folder.path()), before);

    // Unlike the CSV import, the budget file is read as UTF-8 only, so these bytes are refused
    // instead of being decoded another way.
    write_bytes(f.file("budget.txt"), "tavelo-budget\t1\ncategory\texpense\t1\t\x90\x48\x94\xef\t4\t1\n");  // CP932
    EXPECT_EQ(load_budgets(f.folder.path(), ledger).error, f.file("budget.txt") + ": UTF-8として読めません");
}

TEST(BudgetFile, ABudgetThatCouldNotBeReadBackIsNotWritten)
{
    StorageFixture f;
    Budgets over = some_budgets();
    // One past the largest amount the reader accepts, so the file could not be read back.
    over.month_totals[2] = max_budget_amount + 1;
    Budgets tab_name;
    // A tab inside the name would split it into two fields on reading.
    set_budget(tab_name, {true, 1, "食\t費", every_month(1)});
    for (const Budgets& budgets : {over, tab_name}) {
        const std::optional<FileError> error = save_budgets(f.folder.path(), budgets);
        ASSERT_TRUE(error.has_value());
        EXPECT_EQ(error->path, f.file("budget.txt"));
        // The file is not created at all, so both checks happen before anything is written.
        EXPECT_FALSE(file_exists_in(f.folder.path(), "budget.txt"));
    }
}

TEST(BudgetFile, KeptInTheDailyBackupAndAFailedWriteLeavesTheOldFile)
{
    StorageFixture f;
    ASSERT_EQ(save_budgets(f.folder.path(), some_budgets()), std::nullopt);
    ASSERT_EQ(back_up_day(f.folder.path(), {2005, 11, 21}), std::nullopt);
    // The backup holds the same bytes as the live budget file.
    EXPECT_EQ(read_bytes(f.file("backup/2005-11-21/budget.txt")), read_bytes(f.file("budget.txt")));

    // The fault makes the write of budget.txt fail; the earlier budgets must still load unchanged
    // afterwards.
    WriteFault fault;
    fault.file_name = "budget.txt";
    const std::optional<FileError> error = save_budgets(f.folder.path(), Budgets{}, &fault);
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(error->path, f.file("budget.txt"));
    EXPECT_EQ(load_budgets(f.folder.path(), two_sided_ledger()).budgets, some_budgets());
}

TEST(Budgets, SetBudgetKeepsSideAndRowOrderAndDropsAnEmptyOne)
{
    Budgets budgets;
    // Rows are added out of order on purpose: the list ends up income first, then expense rows by
    // row number.
    set_budget(budgets, {true, 2, "住居費", every_month(1)});
    set_budget(budgets, {false, 0, "雑益", every_month(2)});
    set_budget(budgets, {true, 1, "食費", every_month(3)});
    // Setting the same side and row again replaces the months instead of adding a row, so the
    // count stays at three and months[0] becomes 4.
    set_budget(budgets, {true, 2, "住居費", every_month(4)});
    ASSERT_EQ(budgets.categories.size(), 3u);
    EXPECT_EQ(budgets.categories[0].name, "雑益");
    EXPECT_EQ(budgets.categories[1].name, "食費");
    EXPECT_EQ(budgets.categories[2].months[0], 4);
    // find_budget returns a pointer into categories, or nullptr when that side and row have no
    // budget.
    EXPECT_EQ(find_budget(budgets, true, 1), &budgets.categories[1]);
    EXPECT_EQ(find_budget(budgets, false, 1), nullptr);
    // A budget with no months set is removed instead of kept empty.
    set_budget(budgets, {true, 1, "食費", {}});
    EXPECT_EQ(find_budget(budgets, true, 1), nullptr);
    EXPECT_EQ(budgets.categories.size(), 2u);
}
