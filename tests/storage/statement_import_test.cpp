/*
 * Checks reading bank and card statements into an import preview. Bytes come in through
 * read_statement_file or parse_statement_bytes, which choose an encoding and split lines into rows
 * of cells. preview_statement then cuts header and footer lines, reads each row through a
 * StatementMapping and the rules, and compares it with the ledger and the saved year files in the
 * data folder. Each expected line is the text shown() builds, so one comparison covers status,
 * date, description, kind, category, account, amount and tick. The fixture's fixed today decides
 * which dates count as future.
 */
#include "storage/statement_import.h"

#include <gtest/gtest.h>

#include "ledger/registry.h"
#include "storage/year_file.h"
#include "storage_support.h"
#include "support/ledger_check.h"

using namespace tavelo;
using namespace tavelo::test_support;

namespace {

// Fixed today for every preview here; the card case's 2026/12/20 line comes after it, so it shows
// 未来の日付 and is not ticked.
const Date today{2026, 12, 12};

std::string statement(const std::string& name) { return std::string(TAVELO_TEST_DATA) + "/statements/" + name; }

// One preview line as the window would list it.
std::string shown(const PreviewLine& line)
{
    // Starts with the file line number and status text; an unreadable line has no date or amount
    // to show, so only its reason follows, as in "6 読めない行 金額がありません".
    std::string text = std::to_string(line.line_number) + " " + std::string(line_status_text(line.status));
    if (line.status == LineStatus::unreadable)
        return text + " " + line.reason;
    // The date is written without zero padding (2026/11/1), and category and account are joined by
    // a slash, so an empty account leaves "雑費/"; ✓ marks a line ticked for import.
    text += " " + std::to_string(line.date.year) + "/" + std::to_string(line.date.month) + "/" +
            std::to_string(line.date.day) + " " + line.description + " " + std::string(kind_text(line.kind)) + " " +
            line.category + "/" + line.account + " " + std::to_string(line.amount) + (line.ticked ? " ✓" : "");
    // Only rejoined and skipped lines add their reason here; a duplicate line's reason is checked
    // on its own in the duplicate test.
    if (line.status == LineStatus::joined || line.status == LineStatus::skipped)
        text += " " + line.reason;
    return text;
}

std::vector<std::string> shown(const std::vector<PreviewLine>& lines)
{
    std::vector<std::string> out;
    for (const PreviewLine& line : lines)
        out.push_back(shown(line));
    return out;
}

// One test statement: the file, the encoding automatic detection must choose, the mapping and
// rules to read it with, the expected lines, and how many lines the preview reports as skipped; in
// every case below that count equals the mapping's header plus footer lines.
struct StatementCase {
    const char* file;
    TextEncoding encoding;
    StatementMapping mapping;
    std::vector<StatementRule> rules;
    std::vector<std::string> preview;
    int skipped_lines = 0;
};

// Column numbers are zero-based cell indexes, and no_column leaves a column unused; one_column
// cases pass an amount column, separate_columns cases pass expense and income. Fields not passed,
// such as the date and description columns, keep StatementMapping's defaults.
StatementMapping mapping(int header, int footer, AmountLayout layout, int amount, int expense, int income,
                         MoneyPlace place, const char* account)
{
    StatementMapping m;
    m.header_lines = header;
    m.footer_lines = footer;
    m.amount_layout = layout;
    m.amount_column = amount;
    m.expense_column = expense;
    m.income_column = income;
    m.place = place;
    m.account = account;
    return m;
}

// Replaces the default description column with the listed cells, for statements whose description
// is split over more than one cell.
StatementMapping with_description(StatementMapping m, std::vector<int> columns)
{
    m.description_columns = std::move(columns);
    return m;
}

// Flips the sign so that positive amounts are money out; the card case then reads charges as 出金
// and the refund as 入金.
StatementMapping plus_is_out(StatementMapping m)
{
    m.sign = AmountSign::plus_is_out;
    return m;
}

TEST(StatementImport, EachTestStatementReadsIntoTheExpectedPreview)
{
    const StatementCase cases[] = {
        {"yucho_shift_jis.csv",
         TextEncoding::shift_jis,
         mapping(2, 1, AmountLayout::separate_columns, no_column, 2, 3, MoneyPlace::bank, "ゆうちょ"),
         {{"ATM", kind_withdrawal, "", ""},
          {"ATM", kind_deposit, "", ""},
          {"給与", kind_bank_income, "給与", ""},
          {"電気", kind_bank_expense, "光熱費", ""}},
         {"3 OK 2026/11/1 ｶｰﾄﾞ ATM 預金引出 /ゆうちょ 10000 ✓", "4 OK 2026/11/5 給与振込 自動振込 給与/ゆうちょ 250000 ✓",
          "5 OK 2026/11/10 電気料金 自動引出 光熱費/ゆうちょ 8450 ✓", "6 OK 2026/11/25 ATM入金 預金預入 /ゆうちょ 5000 ✓"},
         3},
        {"card_utf8_bom.csv",
         TextEncoding::utf8,
         mapping(1, 0, AmountLayout::separate_columns, no_column, 4, no_column, MoneyPlace::cash, ""),
         {{"スーパー", kind_cash_expense, "食費", ""}, {"amazon", kind_cash_expense, "日用品", ""}},
         {"2 重複の疑い 2026/11/3 スーパーまるや 出金 食費/ 3280", "3 OK 2026/11/15 ＡＭＡＺＯＮ．ＣＯ．ＪＰ 出金 日用品/ 12800 ✓",
          "4 OK 2026/11/20 返品 スーパーまるや 入金 雑益/ 980 ✓", "5 未来の日付 2026/12/20 予約 旅館 出金 雑費/ 20000"},
         1},
        {"bank_utf8_signed.csv",
         TextEncoding::utf8,
         mapping(1, 2, AmountLayout::one_column, 2, no_column, no_column, MoneyPlace::cash, ""),
         {},
         {"2 OK 2026/10/1 家賃 出金 雑費/ 85000 ✓", "3 OK 2026/10/25 給与 入金 雑益/ 312000 ✓",
          "4 OK 2026/10/30 利息 入金 雑益/ 12 ✓", "5 読めない行 日付を読めません（2026年2月30日）",
          "6 読めない行 金額がありません", "7 読めない行 金額を読めません（1,23,4）",
          "8 登録できない日付 2010/4/1 古い取引 入金 雑益/ 100"},
         3},
        // Amounts grouped without quotes: joined back for the user to confirm, or unreadable when
        // no joining fits (the description holds the comma there).
        {"bank_unquoted_grouped.csv",
         TextEncoding::utf8,
         mapping(1, 0, AmountLayout::one_column, 2, no_column, no_column, MoneyPlace::cash, ""),
         {},
         {"2 OK 2026/11/2 家賃 出金 雑費/ 85000 ✓",
          "3 読み直し 2026/11/5 ｺﾝﾋﾞﾆ 出金 雑費/ 1200 桁区切りのカンマを読み直しました",
          "4 読み直し 2026/11/10 給与 入金 雑益/ 250000 桁区切りのカンマを読み直しました",
          "5 読めない行 セルが5つあります（ほかの行は4つ）",
          "6 読み直し 2026/11/15 ATM 出金 雑費/ 10000 桁区切りのカンマを読み直しました"},
         1},
        // A preset with one header and one footer line too many: the entries it skips are shown.
        {"card_one_header_too_many.csv",
         TextEncoding::shift_jis,
         mapping(2, 1, AmountLayout::separate_columns, no_column, 2, no_column, MoneyPlace::cash, ""),
         {},
         {"2 読み飛ばし 2026/11/1 書店 出金 雑費/ 1500 見出しとして飛ばした行", "3 OK 2026/11/3 薬局 出金 雑費/ 980 ✓",
          "4 読み飛ばし 2026/11/4 スーパー 出金 雑費/ 2000 末尾として飛ばした行"},
         3},
        // Half-width katakana in Shift_JIS that are valid UTF-8 too: the Japanese reading wins.
        {"shift_jis_valid_utf8.csv",
         TextEncoding::shift_jis,
         mapping(1, 0, AmountLayout::one_column, 2, no_column, no_column, MoneyPlace::cash, ""),
         {},
         {"2 OK 2026/11/2 ﾊｲﾔｰ 出金 雑費/ 2400 ✓", "3 OK 2026/11/5 ﾏｲﾎｰﾑｽ 出金 雑費/ 1200 ✓"},
         1},
        // The description over 詳細１ and 詳細２; one rule serves a bank statement.
        {"bank_split_description.csv",
         TextEncoding::shift_jis,
         with_description(mapping(1, 0, AmountLayout::separate_columns, no_column, 1, 2, MoneyPlace::bank, "みどり"),
                          {3, 4}),
         {{"給与", kind_cash_income, "給与", ""}},
         {"2 OK 2026/11/4 振込 ﾔﾏﾀﾞ ﾀﾛｳ 自動引出 雑費/みどり 3300 ✓",
          "3 OK 2026/11/25 給与 カブシキガイシャ　ミ 自動振込 給与/みどり 250000 ✓",
          "4 OK 2026/11/27 口座振替 自動引出 雑費/みどり 85000 ✓"},
         1},
        // A card statement: charges positive, a refund in parentheses.
        {"card_plus_is_out.csv",
         TextEncoding::utf8,
         plus_is_out(mapping(1, 0, AmountLayout::one_column, 2, no_column, no_column, MoneyPlace::cash, "")),
         {},
         {"2 OK 2026/11/8 ドラッグストア 出金 雑費/ 1980 ✓", "3 OK 2026/11/9 書店 入金 雑益/ 1200 ✓",
          "4 OK 2026/11/12 スーパーまるや 出金 雑費/ 4500 ✓"},
         1},
    };
    StorageFixture f(today);
    Ledger ledger = small_ledger();
    ledger.shown_year = 2026;
    ASSERT_TRUE(insert_entry(ledger, 11, entry(3, kind_cash_expense, 3280, 1, 0, "スーパーまるや"), true).ok());
    for (const StatementCase& c : cases) {
        SCOPED_TRACE(c.file);
        const StatementFile file = read_statement_file(statement(c.file), TextEncoding::automatic);
        ASSERT_FALSE(file.error) << *file.error;
        EXPECT_EQ(file.encoding, c.encoding);
        // The folder path lets the preview look for duplicates in saved year files as well as in
        // the loaded ledger.
        const StatementPreview preview = preview_statement(f.folder.path(), ledger, today, file, c.mapping, c.rules);
        EXPECT_EQ(preview.notes, std::vector<std::string>{});
        EXPECT_EQ(shown(preview.lines), c.preview);
        EXPECT_EQ(preview.skipped_lines, c.skipped_lines);
    }
}

TEST(StatementImport, TheChosenEncodingOverridesDetection)
{
    const std::string utf8 = "2026/11/05,あ,-1\n";
    // UTF-8 bytes are read as Shift_JIS because the caller chose it; the row still comes back,
    // carrying a problem rather than failing the file.
    StatementFile file = parse_statement_bytes(utf8, TextEncoding::shift_jis);
    ASSERT_EQ(file.rows.size(), 1u);
    EXPECT_EQ(file.encoding, TextEncoding::shift_jis);
    // The last UTF-8 byte of あ is a CP932 lead byte with no trail byte after it.
    EXPECT_EQ(file.rows[0].problem, "Shift_JISとして読めない文字があります");

    const std::string cp932 = "2026/11/05,\x83\x70\x83\x93,-1\r\n";  // パン
    // The same choice the other way round: CP932 bytes forced to UTF-8 give a problem, while
    // automatic detection reads the cells.
    file = parse_statement_bytes(cp932, TextEncoding::utf8);
    EXPECT_EQ(file.rows[0].problem, "UTF-8として読めない文字があります");
    file = parse_statement_bytes(cp932, TextEncoding::automatic);
    EXPECT_EQ(file.rows[0].cells, (std::vector<std::string>{"2026/11/05", "パン", "-1"}));

    // A line whose bytes are wrong is one unreadable line; the others are read.
    file = parse_statement_bytes("a,1\r\n\x85\x40,2\r\nb,3", TextEncoding::automatic);
    // All three rows come back, so the lines after the bad one keep their own numbers.
    ASSERT_EQ(file.rows.size(), 3u);
    EXPECT_FALSE(file.rows[0].problem);
    EXPECT_EQ(file.rows[1].problem, "Shift_JISとして読めない文字があります");
    EXPECT_EQ(file.rows[2].cells, (std::vector<std::string>{"b", "3"}));

    // A file that cannot be opened gives an error prefixed by its path.
    EXPECT_EQ(read_statement_file(statement("missing.csv"), TextEncoding::automatic).error,
              statement("missing.csv") + ": ファイルがありません");
}

TEST(StatementImport, AutomaticDetectionPrefersTheJapaneseReading)
{
    const struct {
        std::string bytes;
        TextEncoding encoding;
    } cases[] = {
        {"2026/11/02,\xCA\xB2\xD4\xB0,-1\r\n", TextEncoding::shift_jis},  // ﾊｲﾔｰ, valid UTF-8 as ʲ԰
        {"\xEF\xBB\xBF" "2026/11/02,\xCA\xB2\xD4\xB0,-1\r\n", TextEncoding::utf8},  // a byte order mark decides
        {"2026/11/02,ﾊｲﾔｰ,-1\n", TextEncoding::utf8},  // the same katakana written in UTF-8
        {"2026/11/02,スーパー,-1\n", TextEncoding::utf8},
        {"2026/11/02,Café ドトール,-1\n", TextEncoding::utf8},  // one accented letter among Japanese
        {"2026/11/02,\x83\x70\x83\x93,-1\n", TextEncoding::shift_jis},  // パン, not UTF-8
    };
    // Shift_JIS wins where the bytes read as half-width katakana in Shift_JIS and as rare letters
    // in UTF-8, or are not UTF-8 at all; a byte order mark, katakana written in UTF-8, or Japanese
    // beside one accented letter keep UTF-8.
    for (const auto& c : cases)
        EXPECT_EQ(parse_statement_bytes(c.bytes, TextEncoding::automatic).encoding, c.encoding) << c.bytes;
}

TEST(StatementImport, AnEntryOfTheSameDateSideAndAmountIsAPossibleDuplicate)
{
    StorageFixture f(today);
    Ledger ledger = small_ledger();
    ledger.shown_year = 2026;
    ASSERT_TRUE(insert_entry(ledger, 11, entry(3, kind_cash_expense, 3280, 0, 0, "まるや"), true).ok());
    const StatementFile file = parse_statement_bytes(
        "2026/11/03,スーパーまるや,-3280\n2026/11/03,返金,3280\n2026/11/03,まるや,-3280\n2026/11/04,まるや,-3280\n",
        TextEncoding::utf8);
    // An empty mapping reads date, description and one signed amount, with minus as money out, and
    // gives 雑費 or 雑益 as the category.
    const StatementPreview preview = preview_statement(f.folder.path(), ledger, today, file, {}, {});
    EXPECT_EQ(shown(preview.lines), (std::vector<std::string>{"1 重複の可能性 2026/11/3 スーパーまるや 出金 雑費/ 3280",
                                                              "2 OK 2026/11/3 返金 入金 雑益/ 3280 ✓",
                                                              "3 重複の疑い 2026/11/3 まるや 出金 雑費/ 3280",
                                                              "4 OK 2026/11/4 まるや 出金 雑費/ 3280 ✓"}));
    EXPECT_EQ(preview.lines[0].reason, "同じ日付・金額の記帳「まるや」があります");
}

TEST(StatementImport, ALineOfAnotherCellCountIsNeverOk)
{
    // The body's most common count decides when no header line says it; a final comma is a cell.
    const std::string text = "2026/11/01,a,-100,\n2026/11/02,b,-1,200,\n2026/11/03,c,-300,\n2026/11/04,d,-4\n";
    const StatementFile file = parse_statement_bytes(text, TextEncoding::utf8);
    StorageFixture f(today);
    const StatementPreview preview = preview_statement(f.folder.path(), small_ledger(), today, file, {}, {});
    EXPECT_EQ(shown(preview.lines),
              (std::vector<std::string>{"1 OK 2026/11/1 a 出金 雑費/ 100 ✓",
                                        "2 読み直し 2026/11/2 b 出金 雑費/ 1200 桁区切りのカンマを読み直しました",
                                        "3 OK 2026/11/3 c 出金 雑費/ 300 ✓", "4 読めない行 セルが3つあります（ほかの行は4つ）"}));

    // Separate columns: the one column whose joined cells read as a grouped amount takes them.
    StatementMapping separate;
    separate.amount_layout = AmountLayout::separate_columns;
    separate.expense_column = 2;
    separate.income_column = 3;
    const StatementFile two = parse_statement_bytes(
        "日付,摘要,出金,入金\n2026/11/05,e,,12,000\n2026/11/06,f,1,2,3\n2026/11/07,g,1,000,2,000\n", TextEncoding::utf8);
    separate.header_lines = 1;
    const StatementPreview joined = preview_statement(f.folder.path(), small_ledger(), today, two, separate, {});
    EXPECT_EQ(shown(joined.lines),
              (std::vector<std::string>{"2 読み直し 2026/11/5 e 入金 雑益/ 12000 桁区切りのカンマを読み直しました",
                                        "3 読めない行 セルが5つあります（ほかの行は4つ）",
                                        "4 読めない行 セルが6つあります（ほかの行は4つ）"}));

    // Under a header line, the blank cells a final comma leaves past its names hold nothing.
    StatementMapping headed;
    headed.header_lines = 1;
    const StatementFile trailing =
        parse_statement_bytes("日付,摘要,金額\n2026/11/08,h,-800,\n2026/11/09,i,-1,500,\n", TextEncoding::utf8);
    EXPECT_EQ(shown(preview_statement(f.folder.path(), small_ledger(), today, trailing, headed, {}).lines),
              (std::vector<std::string>{"2 OK 2026/11/8 h 出金 雑費/ 800 ✓",
                                        "3 読み直し 2026/11/9 i 出金 雑費/ 1500 桁区切りのカンマを読み直しました"}));
}

TEST(StatementBody, HeaderFooterAndBlankLinesAreLeftOut)
{
    const StatementFile file = parse_statement_bytes("h1\nh2\na\n\n b \n\u3000\nf1\nf2\n\n  \n", TextEncoding::utf8);
    const auto lines_of = [](const std::vector<StatementRow>& rows) {
        std::vector<int> numbers;
        for (const StatementRow& row : rows)
            numbers.push_back(row.line_number);
        return numbers;
    };
    // Footer lines are counted back from the last line with text, so the trailing blank lines do
    // not use up the two footer lines, and f1 and f2 are the ones cut.
    EXPECT_EQ(lines_of(statement_body(file.rows, 2, 2)), (std::vector<int>{3, 5}));
    EXPECT_EQ(lines_of(statement_body(file.rows, 0, 0)), (std::vector<int>{1, 2, 3, 5, 7, 8}));
    // More header or footer lines than the file holds give an empty body, not an error.
    EXPECT_EQ(lines_of(statement_body(file.rows, 9, 0)), (std::vector<int>{}));
    EXPECT_EQ(lines_of(statement_body(file.rows, 0, 99)), (std::vector<int>{}));
}

TEST(StatementImport, DuplicatesAreFoundInYearFilesThatAreNotLoaded)
{
    StorageFixture f(today);
    // Fiscal 2025 is saved with a 700 expense at 書店 on 31 March 2026 and then cleared from memory,
    // so that year exists only on disk.
    Ledger ledger = ledger_with_saved_year(f);
    // A damaged 2024 file must not stop the preview; it becomes a note instead.
    write_bytes(f.file("2024.zmo"), "damaged\r\n");
    const auto files_before = folder_snapshot(f.folder.path());
    const StatementFile file = parse_statement_bytes(
        "2026/03/31,書店,-700\n2026/03/30,書店,-700\n2025/01/10,古本,-1\n", TextEncoding::automatic);
    const StatementPreview preview = preview_statement(f.folder.path(), ledger, today, file, {}, {});
    EXPECT_EQ(shown(preview.lines), (std::vector<std::string>{"1 重複の疑い 2026/3/31 書店 出金 雑費/ 700",
                                                              "2 OK 2026/3/30 書店 出金 雑費/ 700 ✓",
                                                              "3 OK 2025/1/10 古本 出金 雑費/ 1 ✓"}));
    EXPECT_EQ(preview.notes, std::vector<std::string>{"重複を確かめられません: ファイル" + f.file("2024.zmo") + "は異常です！"});
    // Reading other year files leaves the shown year and every file in the folder as they were.
    EXPECT_EQ(ledger.shown_year, 2026);
    EXPECT_EQ(folder_snapshot(f.folder.path()), files_before);
}

TEST(StatementImport, AMappingThatCannotBeUsedGivesNoLines)
{
    StorageFixture f(today);
    StatementMapping m;
    // A bank statement needs an account; without one the preview gives no lines and a note asking
    // for it.
    m.place = MoneyPlace::bank;
    const StatementFile file = parse_statement_bytes("2026/1/1,a,1", m.encoding);
    const StatementPreview preview = preview_statement(f.folder.path(), small_ledger(), today, file, m, {});
    EXPECT_TRUE(preview.lines.empty());
    EXPECT_EQ(preview.notes, std::vector<std::string>{"金融機関を選ぶか入力してください"});
}

}  // namespace
