/*
 * Tests posting a bank statement. preview_of parses UTF-8 statement text into preview lines, and
 * post_statement posts them one fiscal year at a time, loading each year in turn and ending with
 * the shown year loaded again. statement_posting_text sums up what was posted by calendar month.
 * The cases are a statement across the fiscal year start, a year refused for overflow that stops
 * later years, and a damaged year file that stops everything.
 */
#include "actions/statement_posting.h"

#include <gtest/gtest.h>

#include "ledger/registry.h"
#include "storage/statement_import.h"
#include "storage/storage_support.h"
#include "storage/year_file.h"
#include "support/ledger_check.h"

using namespace tavelo;
using namespace tavelo::test_support;

namespace {

const Date today{2026, 12, 12};

std::vector<PreviewLine> preview_of(const Ledger& ledger, const std::string& text)
{
    return build_statement_preview(parse_statement_bytes(text, TextEncoding::utf8).rows, {}, {}, ledger, today);
}

std::vector<std::string> descriptions_of_year(StorageFixture& f, const Ledger& names, int fiscal_year)
{
    // The copy carries the definitions needed to read the year file, and its entries are then
    // replaced by that file's.
    Ledger year = names;
    EXPECT_EQ(read_year_file(f.folder.path(), fiscal_year, year), std::nullopt);
    std::vector<std::string> out;
    for (const EntryRecord& e : year.entries)
        out.push_back(e.description);
    return out;
}

TEST(PostStatement, AStatementAcrossTheFiscalYearEndIsPostedYearByYear)
{
    StorageFixture f(today);
    Ledger ledger = ledger_with_saved_year(f);
    ledger.data_changed = 1;
    const std::vector<PreviewLine> lines =
        preview_of(ledger, "2026/04/01,四月,-100\n2026/03/30,三月,-200\n2026/04/02,四月二日,300\n");
    const StatementPosting posting = post_statement(f.context, ledger, lines);
    ASSERT_TRUE(posting.ok());
    // 30 March belongs to fiscal 2025 and both April lines to 2026, so 2025 is posted first.
    EXPECT_EQ(posting.posted_years, (std::vector<int>{2025, 2026}));
    EXPECT_EQ(posting.posted_count, 3);
    // Counted by calendar month: one line in March and two in April.
    EXPECT_EQ(posting.months, (std::vector<MonthCount>{{2026, 3, 1}, {2026, 4, 2}}));
    EXPECT_EQ(statement_posting_text(posting), "3件を登録しました。\n2026年3月 1件\n2026年4月 2件");
    EXPECT_EQ(ledger.shown_year, 2026);
    EXPECT_EQ(ledger.data_changed, 1);
    expect_consistent(ledger);
    ASSERT_TRUE(save_year(f.context, ledger).ok());
    // 三月 on 30 March is placed before the existing 31 March entry.
    EXPECT_EQ(descriptions_of_year(f, ledger, 2025), (std::vector<std::string>{"三月", "書店"}));
    EXPECT_EQ(descriptions_of_year(f, ledger, 2026), (std::vector<std::string>{"四月", "四月二日"}));
}

TEST(PostStatement, AYearThatIsRefusedPostsNothingOfItselfOrOfLaterYears)
{
    StorageFixture f(today);
    Ledger ledger = ledger_with_saved_year(f);
    // 2026 cannot take a second income of 2,147,483,647.
    ASSERT_TRUE(insert_entry(ledger, 5, entry(1, kind_cash_income, 2147483647, 0, 0, "x"), true).ok());
    ledger.data_changed = 1;
    std::vector<PreviewLine> lines =
        preview_of(ledger, "2026/03/30,三月,-200\n2026/05/02,多すぎる,2147483647\n2026/05/03,五月,-5\n");
    // A new category on the line that will be refused.
    lines[1].category = "新しい分類";
    const StatementPosting posting = post_statement(f.context, ledger, lines);
    EXPECT_FALSE(posting.ok());
    EXPECT_EQ(posting.failed_year, 2026);
    ASSERT_TRUE(posting.failure);
    EXPECT_EQ(posting.failure->outcome, Outcome::ok);
    EXPECT_EQ(posting.failure->post.status, PostStatus::out_of_range);
    // 2025 was posted before 2026 was refused, and 五月 in that refused year is not posted either.
    EXPECT_EQ(posting.posted_years, std::vector<int>{2025});
    EXPECT_EQ(statement_posting_text(posting), "1件を登録しました。\n2026年3月 1件");
    EXPECT_EQ(ledger.shown_year, 2026);
    // Only the entry "x" remains in 2026.
    EXPECT_EQ(ledger.entry_count, 1);
    EXPECT_EQ(ledger.income_category_count, 2);  // the refused year's new name is not registered
    expect_consistent(ledger);
}

TEST(PostStatement, AYearThatCannotBeLoadedStopsThePostingAndKeepsTheLoadedYear)
{
    StorageFixture f(today);
    Ledger ledger = ledger_with_saved_year(f);
    write_bytes(f.file("2025.zmo"), "damaged\r\n");  // the damaged-file question is answered with cancel
    const std::vector<PreviewLine> lines = preview_of(ledger, "2026/03/30,三月,-200\n2026/04/02,四月,-5\n");
    const StatementPosting posting = post_statement(f.context, ledger, lines);
    ASSERT_TRUE(posting.failure);
    EXPECT_EQ(posting.failure->outcome, Outcome::refused);
    // The failure comes at 2025, the first year to load, so nothing is posted at all.
    EXPECT_EQ(posting.failed_year, 2025);
    EXPECT_EQ(posting.posted_count, 0);
    EXPECT_EQ(statement_posting_text(posting), "");
    EXPECT_EQ(f.prompts.damaged_messages.size(), 1u);
    EXPECT_EQ(ledger.shown_year, 2026);
    EXPECT_EQ(ledger.entry_count, 0);
}

}  // namespace
