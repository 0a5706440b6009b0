/*
 * Tests the statement import. build_statement_preview turns parsed rows into PreviewLine values
 * with a status, reason, kind, category, account and amount, and only ok lines start ticked. Later
 * steps mark duplicates against the loaded year, check a column mapping, and let the user change a
 * line's kind or category. Ticked lines are then grouped by fiscal year and posted one year at a
 * time through post_statement_year, which keeps all or nothing. The tests share a fixed today and
 * small_ledger, with start month 4.
 */
#include "ledger/statement_preview.h"

#include <gtest/gtest.h>

#include "support/ledger_check.h"

using namespace tavelo;
using namespace tavelo::test_support;

namespace {

// A fixed today keeps the future-date checks off the clock, so 2026/12/13 is one day later.
const Date today{2026, 12, 12};

// The third member is left empty. Row 12 fills it with a read error instead of cells.
StatementRow row(int line_number, std::vector<std::string> cells) { return {line_number, std::move(cells), {}}; }

StatementMapping one_column_cash() { return {}; }  // date, description, signed amount; cash

// A bank statement with money out in column 2 and money in in column 3, booked on the named
// account.
StatementMapping separate_columns_on(const std::string& account)
{
    StatementMapping mapping;
    mapping.amount_layout = AmountLayout::separate_columns;
    mapping.expense_column = 2;
    mapping.income_column = 3;
    mapping.place = MoneyPlace::bank;
    mapping.account = account;
    return mapping;
}

// The defaults describe an ok line with an empty reason, so each case lists only the fields it
// needs.
struct Expected {
    LineStatus status = LineStatus::ok;
    const char* reason = "";
    int16_t kind = 0;  // the rest is not compared for an unreadable line
    const char* category = "";
    const char* account = "";
    int32_t amount = 0;
};

// ticked follows the status: an ok line must start ticked and any other must not.
void expect_line(const PreviewLine& line, const Expected& e)
{
    SCOPED_TRACE("line " + std::to_string(line.line_number));
    EXPECT_EQ(line.status, e.status);
    EXPECT_EQ(line.reason, e.reason);
    EXPECT_EQ(line.ticked, e.status == LineStatus::ok);
    if (e.status == LineStatus::unreadable)
        return;
    EXPECT_EQ(line.kind, e.kind);
    EXPECT_EQ(line.category, e.category);
    EXPECT_EQ(line.account, e.account);
    EXPECT_EQ(line.amount, e.amount);
}

TEST(StatementPreview, StatusesAndReasonsOfEachLine)
{
    Ledger ledger = small_ledger();  // first_year 2021
    // The rows cover each reason a line is not ok: 2026/02/30 does not exist, 1,23,4 is badly
    // grouped, 0 is no amount, an emoji cannot be stored, and a single cell has no amount column.
    const std::vector<StatementRow> rows = {
        row(1, {"2026/11/05", "パン屋", "-480"}),
        row(2, {"2026/11/06", "返金", "1,000"}),
        row(3, {"2026/12/13", "明日", "-1"}),
        row(4, {"2020/12/31", "古い", "-1"}),
        row(5, {"2026/02/30", "二月", "-1"}),
        row(6, {"", "日付なし", "-1"}),
        row(7, {"2026/11/05", "金額なし", ""}),
        row(8, {"2026/11/05", "区切り", "1,23,4"}),
        row(9, {"2026/11/05", "ゼロ", "0"}),
        row(10, {"2026/11/05", "絵文字😀", "-1"}),
        row(11, {"2026/11/05"}),
        {12, {}, "Shift_JISとして読めない文字があります"},
        row(13, {"2027/04/01", "来年度", "-1"}),  // the fiscal year a run may pass into
        row(14, {"2028/04/01", "再来年度", "-1"}),
        row(15, {"1772/03/31", "255年前", "-1"}),  // fiscal year 1771: the definition file cannot hold it
        row(16, {"1772/04/01", "254年前", "-1"}),
    };
    // In one signed column a negative amount is money out, so -480 becomes a cash expense of 480
    // and 1,000 a cash income. With no rules, the default categories are used.
    const std::vector<PreviewLine> lines = build_statement_preview(rows, one_column_cash(), {}, ledger, today);
    ASSERT_EQ(lines.size(), rows.size());
    // A future date stays readable only up to the fiscal year after today's. Fiscal 1771 is
    // unreadable, while 1772/04/01 is only before the first date.
    const Expected expected[] = {
        {LineStatus::ok, "", kind_cash_expense, "雑費", "", 480},
        {LineStatus::ok, "", kind_cash_income, "雑益", "", 1000},
        {LineStatus::future_date, "今日より後の日付です", kind_cash_expense, "雑費", "", 1},
        {LineStatus::before_first_date, "この家計簿に登録できる日付より前です", kind_cash_expense, "雑費", "", 1},
        {LineStatus::unreadable, "日付を読めません（2026/02/30）"},
        {LineStatus::unreadable, "日付がありません"},
        {LineStatus::unreadable, "金額がありません"},
        {LineStatus::unreadable, "金額を読めません（1,23,4）"},
        {LineStatus::unreadable, "金額が0です"},
        {LineStatus::unreadable, "摘要にShift_JISで表せない文字があります"},
        {LineStatus::unreadable, "金額がありません"},
        {LineStatus::unreadable, "Shift_JISとして読めない文字があります"},
        {LineStatus::future_date, "今日より後の日付です", kind_cash_expense, "雑費", "", 1},
        {LineStatus::unreadable, "この家計簿に登録できない日付です"},
        {LineStatus::unreadable, "この家計簿に登録できない日付です"},
        {LineStatus::before_first_date, "この家計簿に登録できる日付より前です", kind_cash_expense, "雑費", "", 1},
    };
    for (size_t i = 0; i < lines.size(); ++i)
        expect_line(lines[i], expected[i]);
    EXPECT_EQ(lines[0].date, (Date{2026, 11, 5}));
    EXPECT_EQ(lines[0].description, "パン屋");
    EXPECT_EQ(lines[11].line_number, 12);
    // A future-dated line can still be ticked by hand, but an unreadable one cannot.
    EXPECT_TRUE(can_tick(lines[2]));
    EXPECT_FALSE(can_tick(lines[4]));
}

TEST(StatementPreview, SeparateColumnsRulesAndTheAccount)
{
    Ledger ledger = small_ledger();
    const std::vector<StatementRule> rules = {
        {"ATM", kind_withdrawal, "", ""},
        {"給与", kind_bank_income, "給与", ""},
        {"電気", kind_bank_expense, "光熱費", ""},
    };
    const std::vector<StatementRow> rows = {
        row(1, {"R08.11.01", "ｶｰﾄﾞ ATM", "10000", ""}),
        row(2, {"R08.11.05", "給与振込", "", "250,000"}),
        row(3, {"R08.11.10", "電気料金", "8,450", "0"}),  // 0 in the other column is no amount
        row(4, {"R08.11.11", "手数料戻し", "-110", ""}),  // a negative charge brings money in
        row(5, {"R08.11.12", "両方", "1", "1"}),
        row(6, {"R08.11.12", "どちらも空", "", " "}),
        row(7, {"R08.11.12", "入金が変", "", "abc"}),
    };
    const std::vector<PreviewLine> lines =
        build_statement_preview(rows, separate_columns_on("新しい銀行"), rules, ledger, today);
    // The ATM rule gives a withdrawal with no category, and -110 in the out column becomes a bank
    // income of 110 in the default category. Every line carries the statement's account even
    // though it is not registered.
    const Expected expected[] = {
        {LineStatus::ok, "", kind_withdrawal, "", "新しい銀行", 10000},
        {LineStatus::ok, "", kind_bank_income, "給与", "新しい銀行", 250000},
        {LineStatus::ok, "", kind_bank_expense, "光熱費", "新しい銀行", 8450},
        {LineStatus::ok, "", kind_bank_income, "雑益", "新しい銀行", 110},
        {LineStatus::unreadable, "出金と入金の両方に金額があります"},
        {LineStatus::unreadable, "金額がありません"},
        {LineStatus::unreadable, "入金を読めません（abc）"},
    };
    for (size_t i = 0; i < lines.size(); ++i)
        expect_line(lines[i], expected[i]);

    // Only the new expense category and the new account are missing. new_names counts them per
    // table.
    const UnregisteredNames names = unregistered_names(ledger, lines);
    EXPECT_EQ(names.income_categories, std::vector<std::string>{});  // 給与 and 雑益 exist
    EXPECT_EQ(names.expense_categories, std::vector<std::string>{"光熱費"});
    EXPECT_EQ(names.accounts, std::vector<std::string>{"新しい銀行"});
    const NewNames counts = new_names(names);
    EXPECT_EQ(std::vector<int>({counts.income, counts.expense, counts.accounts}), std::vector<int>({0, 1, 1}));
}

// The ideographic and ordinary spaces at both ends are dropped. The text is then cut to fit
// without splitting a two-byte character.
TEST(StatementPreview, DescriptionsAreTrimmedAndCutAtACharacterBoundary)
{
    Ledger ledger = small_ledger();
    const std::vector<PreviewLine> lines = build_statement_preview(
        {row(1, {"2026/11/05", "\u3000 ｱｲｳｴｵ表示表示表示表示表示表示表示表示 ", "-1"})}, one_column_cash(), {}, ledger,
        today);
    EXPECT_EQ(lines[0].description, "ｱｲｳｴｵ表示表示表示表示表示");  // 5 + 20 bytes; one more 表 would make 27
}

// The duplicate key is date, amount and description. The same date and amount under another
// description is only a possible duplicate.
TEST(StatementPreview, LikelyDuplicatesOfTheLoadedYear)
{
    Ledger ledger = small_ledger();
    ledger.shown_year = 2026;
    ASSERT_TRUE(insert_entry(ledger, 11, entry(5, kind_cash_expense, 480, 0, 0, "パン屋"), true).ok());
    ASSERT_TRUE(insert_entry(ledger, 2, entry(3, kind_cash_expense, 700, 0, 0, "書店"), true).ok());  // 2027-02-03
    std::vector<PreviewLine> lines = build_statement_preview(
        {row(1, {"2026/11/05", "パン屋", "-480"}), row(2, {"2026/11/05", "パン屋", "-481"}),
         row(3, {"2026/11/06", "パン屋", "-480"}), row(4, {"2025/11/05", "パン屋", "-480"}),
         row(5, {"2026/11/05", "パン", "-480"}), row(6, {"2026/12/13", "パン屋", "-480"})},
        one_column_cash(), {}, ledger, today);
    ExistingEntries existing;
    // Each entry of the loaded year is keyed as year/month/day|amount|description, without zero
    // padding.
    add_loaded_year(existing, ledger);
    EXPECT_TRUE(existing.keys.contains("2027/2/3|700|書店"));
    mark_likely_duplicates(lines, existing);
    EXPECT_EQ(lines[0].status, LineStatus::likely_duplicate);
    EXPECT_EQ(lines[0].reason, "同じ日付・金額・摘要の記帳がすでにあります");
    EXPECT_FALSE(lines[0].ticked);
    // A different amount, date or year each breaks the match.
    for (size_t i = 1; i < 4; ++i)
        EXPECT_EQ(lines[i].status, LineStatus::ok) << i;
    // Same date, side and amount, another description: the user decides.
    EXPECT_EQ(lines[4].status, LineStatus::possible_duplicate);
    EXPECT_EQ(lines[4].reason, "同じ日付・金額の記帳「パン屋」があります");
    EXPECT_FALSE(lines[4].ticked);
    EXPECT_EQ(lines[5].status, LineStatus::future_date);  // a future date stays what it is
}

// The default mapping is complete. Each change exposes one problem: a missing date or amount
// column, separate columns with neither chosen, and a bank place with no account or a name over 20
// bytes.
TEST(StatementPreview, MappingProblems)
{
    StatementMapping m;
    EXPECT_EQ(mapping_problem(m), std::nullopt);
    m.date_column = no_column;
    EXPECT_EQ(mapping_problem(m), "日付の列を選んでください");
    m = {};
    m.amount_column = no_column;
    EXPECT_EQ(mapping_problem(m), "金額の列を選んでください");
    m.amount_layout = AmountLayout::separate_columns;
    EXPECT_EQ(mapping_problem(m), "出金か入金の列を選んでください");
    m.income_column = 3;
    EXPECT_EQ(mapping_problem(m), std::nullopt);
    m.place = MoneyPlace::bank;
    EXPECT_EQ(mapping_problem(m), "金融機関を選ぶか入力してください");
    m.account = "とても長い名前の銀行の支店口座";  // 30 bytes
    EXPECT_EQ(mapping_problem(m), "金融機関: 名前は20バイトまでです");
}

// Builds ticked cash-expense lines numbered from 1, with amounts 100, 200 and so on.
std::vector<PreviewLine> dated_lines(const std::vector<Date>& dates)
{
    std::vector<PreviewLine> lines;
    for (const Date& date : dates) {
        PreviewLine line;
        line.line_number = static_cast<int>(lines.size()) + 1;
        line.date = date;
        line.description = "明細" + std::to_string(line.line_number);
        line.kind = kind_cash_expense;
        line.category = "雑費";
        line.amount = 100 * line.line_number;
        line.ticked = true;
        lines.push_back(line);
    }
    return lines;
}

TEST(TickedLinesByYear, OldestYearFirstInFileOrderAndOnlyTickedReadableLines)
{
    Ledger ledger = small_ledger();  // start month 4
    std::vector<PreviewLine> lines =
        dated_lines({{2026, 4, 2}, {2026, 3, 31}, {2026, 5, 1}, {2025, 4, 1}, {2026, 3, 1}, {2026, 4, 1}});
    lines[2].ticked = false;
    lines[5].status = LineStatus::unreadable;  // never posted, even when ticked
    const std::vector<StatementYear> years = ticked_lines_by_year(ledger, lines);
    ASSERT_EQ(years.size(), 2u);
    EXPECT_EQ(years[0].fiscal_year, 2025);
    EXPECT_EQ(years[0].lines, (std::vector<size_t>{1, 3, 4}));
    EXPECT_EQ(years[1].fiscal_year, 2026);
    EXPECT_EQ(years[1].lines, (std::vector<size_t>{0}));
    EXPECT_EQ(year_split_note(years), "2025年度 3件、2026年度 1件に分けて、年度ごとに登録します。");
    // A single year needs no note.
    EXPECT_EQ(year_split_note({years[1]}), "");
    EXPECT_EQ(fiscal_years_of_lines(ledger, lines), (std::vector<int>{2025, 2026}));
}

// Posts three lines of fiscal 2026, registering the new expense category and account as needed,
// and places each line on its own date.
TEST(PostStatementYear, EachLineOnItsOwnDateAndNamesRegisteredWithThem)
{
    Ledger ledger = small_ledger();
    ledger.shown_year = 2026;
    std::vector<PreviewLine> lines = dated_lines({{2026, 11, 20}, {2026, 5, 1}, {2026, 11, 3}});
    lines[0].category = "光熱費";
    lines[1].kind = kind_withdrawal;
    lines[1].category.clear();
    lines[1].account = "新しい銀行";
    // Fiscal year 2026 and the indices of the lines to post.
    const PostResult result = post_statement_year(ledger, lines, {2026, {0, 1, 2}});
    ASSERT_TRUE(result.ok());
    EXPECT_EQ(ledger.entry_count, 3);
    ASSERT_EQ(ledger.expense_category_count, 3);
    EXPECT_EQ(ledger.expense_categories[2].name, "光熱費");
    EXPECT_EQ(ledger.expense_categories[2].amounts[year_row], 100);
    ASSERT_EQ(ledger.account_count, 3);
    EXPECT_EQ(ledger.accounts[2].name, "新しい銀行");
    EXPECT_EQ(ledger.accounts[2].withdrawals, 200);
    // November: the 3rd before the 20th.
    std::vector<int16_t> days;
    for (int16_t link : chain_links(ledger, slot_of_month(ledger, 11)))
        days.push_back(ledger.entries[link - 1].day);
    EXPECT_EQ(days, (std::vector<int16_t>{3, 20}));
    expect_consistent(ledger);

    // Counts the given lines per calendar month, in date order.
    const std::vector<MonthCount> counts = count_by_month(lines, {0, 1, 2});
    EXPECT_EQ(counts, (std::vector<MonthCount>{{2026, 5, 1}, {2026, 11, 2}}));
    EXPECT_EQ(month_counts_text(counts), "2026年5月 1件\n2026年11月 2件");
}

TEST(PostStatementYear, ARefusedLinePostsAndRegistersNothing)
{
    Ledger ledger = small_ledger();
    ledger.shown_year = 2026;
    std::vector<PreviewLine> lines = dated_lines({{2026, 11, 20}, {2026, 11, 22}, {2026, 11, 21}});
    lines[0].category = "光熱費";
    lines[1].kind = kind_withdrawal;
    lines[1].category.clear();
    lines[1].account = "新しい銀行";
    lines[2].amount = 2147483647;
    lines[2].kind = kind_cash_income;
    ASSERT_TRUE(insert_entry(ledger, 10, entry(1, kind_cash_income, 1, 0, 0, "x"), true).ok());
    const Ledger before = ledger;
    const PostResult result = post_statement_year(ledger, lines, {2026, {0, 1, 2}});
    EXPECT_EQ(result.status, PostStatus::out_of_range);
    EXPECT_EQ(ledger.entry_count, before.entry_count);
    EXPECT_EQ(ledger.total_balance, before.total_balance);
    // The names the lines brought are taken back with them.
    EXPECT_EQ(ledger.expense_category_count, before.expense_category_count);
    EXPECT_EQ(ledger.expense_categories.size(), before.expense_categories.size());
    EXPECT_EQ(ledger.account_count, before.account_count);
    EXPECT_EQ(ledger.accounts.size(), before.accounts.size());
    EXPECT_EQ(ledger.account_flows, before.account_flows);
    expect_consistent(ledger);

    // Posted again without the refused line, the names are registered once.
    ASSERT_TRUE(post_statement_year(ledger, lines, {2026, {0, 1}}).ok());
    EXPECT_EQ(ledger.expense_category_count, before.expense_category_count + 1);
    EXPECT_EQ(ledger.account_count, before.account_count + 1);
    expect_consistent(ledger);
}

}  // namespace

// kinds_for_line offers kinds on the line's side of the money: money out can be a cash expense or
// a deposit, and money in a cash income or a withdrawal. An unreadable line gets none.
TEST(StatementPreview, AReadLineCanBeBookedAsAnotherKindOfItsSide)
{
    const Ledger ledger = small_ledger();
    std::vector<PreviewLine> lines = build_statement_preview(
        {row(1, {"2026/11/05", "ATM", "-10000"}), row(2, {"2026/11/06", "返金", "300"}), row(3, {"x", "a", "1"})},
        one_column_cash(), {}, ledger, today);
    EXPECT_EQ(kinds_for_line(lines[0], MoneyPlace::cash), (std::vector<int16_t>{kind_cash_expense, kind_deposit}));
    EXPECT_EQ(kinds_for_line(lines[1], MoneyPlace::cash), (std::vector<int16_t>{kind_cash_income, kind_withdrawal}));
    EXPECT_EQ(kinds_for_line(lines[2], MoneyPlace::cash), std::vector<int16_t>{});  // unreadable

    PreviewLine line = lines[0];
    // A deposit needs an account and a withdrawal is on the wrong side, so both are refused and
    // the kind stays as it was.
    EXPECT_FALSE(change_line_kind(line, kind_deposit, one_column_cash(), ""));  // which account?
    EXPECT_FALSE(change_line_kind(line, kind_withdrawal, one_column_cash(), "みずほ"));  // money in
    EXPECT_EQ(line.kind, kind_cash_expense);
    ASSERT_TRUE(change_line_kind(line, kind_deposit, one_column_cash(), "みずほ"));
    EXPECT_EQ(line.category, "");
    EXPECT_EQ(line.account, "みずほ");
    EXPECT_FALSE(change_line_category(line, "食費"));  // a move has no category
    // Back to a cash expense, the default category returns and the account is cleared.
    ASSERT_TRUE(change_line_kind(line, kind_cash_expense, one_column_cash(), "みずほ"));
    EXPECT_EQ(line.category, "雑費");
    EXPECT_EQ(line.account, "");
    EXPECT_TRUE(change_line_category(line, "交通費"));
    // A category name past the byte limit is refused, and the category stays as it was.
    EXPECT_FALSE(change_line_category(line, "二十バイトを超える長い分類の名前"));
    EXPECT_EQ(line.category, "交通費");

    // On a bank statement a move is with the statement's account.
    StatementMapping bank = separate_columns_on("ゆうちょ");
    PreviewLine income = lines[1];
    income.kind = kind_bank_income;
    // On the bank mapping, the deposit takes the statement's account even though an empty name is
    // passed.
    ASSERT_TRUE(change_line_kind(income, kind_deposit, bank, ""));
    EXPECT_EQ(income.account, "ゆうちょ");
}
