/*
 * Tests the year-file layer from single records up to whole folders. They cover the record codec
 * (write_record, read_record, parse_record), DecodingCursor, the range check, the path rule, and
 * load_year, save_year, read_year_file and clear_year. Folder tests copy the hand_made fixture
 * into a StorageFixture folder, or build a year in memory with year_of_every_kind. Folder
 * snapshots taken before and after a call show whether any file changed. The fixture's scripted
 * prompts record every damaged-year and fatal message and supply the answers to the damaged-year
 * question in order.
 */
#include "storage/year_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>
#include <tuple>

#include "ledger/cp932.h"

#include "ledger/calendar.h"
#include "ledger/posting.h"
#include "ledger/registry.h"
#include "storage/definitions.h"
#include "storage/files.h"
#include "storage/first_run.h"
#include "storage/flow_tables.h"
#include "storage_support.h"
#include "support/ledger_check.h"

namespace tavelo {
namespace {

using test_support::entry;
using test_support::StorageFixture;

// Reads only the first record of text, so a test can check how one line or one multi-line quoted
// record splits into fields.
std::vector<std::string> record_of(std::string_view text)
{
    LineCursor cursor(text);
    return read_record(cursor);
}

// The flags quote the first two fields, date and description, and leave the four numbers bare,
// matching the layout the year file uses.
std::string written(const std::array<std::string, 6>& values)
{
    std::string out;
    write_record(out, values, {true, true, false, false, false, false});
    return out;
}

TEST(RecordCodec, WritesQuotesAndEscapes)
{
    // Records end in CR LF, and quoted fields keep their text apart from escapes, so CP932 text
    // passes through unchanged.
    EXPECT_EQ(written({"03/31", "不明", "1", "0", "0", "1200"}), "\"03/31\",\"不明\",1,0,0,1200\r\n");
    // Two escape rules show here: an inner quote is doubled and a backslash becomes two
    // backslashes, while the comma stays as it is inside the quotes.
    EXPECT_EQ(written({"04/01", "a,\"b\"\\c", "1", "0", "0", "5"}), "\"04/01\",\"a,\"\"b\"\"\\\\c\",1,0,0,5\r\n");
    // CR LF, a lone CR and a lone LF each become the two characters backslash and n, so
    // "x\r\ny\rz\nw" is written as x\ny\nz\nw and a record never spans a line.
    EXPECT_EQ(written({"04/01", "x\r\ny\rz\nw", "1", "0", "0", "5"}), "\"04/01\",\"x\\ny\\nz\\nw\",1,0,0,5\r\n");
    // An empty description is still written as a pair of quotes, and a negative amount stays bare.
    EXPECT_EQ(written({"04/01", "", "1", "0", "0", "-5"}), "\"04/01\",\"\",1,0,0,-5\r\n");
    // An unquoted field is quoted when it holds a comma.
    EXPECT_EQ(written({"04/01", "", "1", "0", "0", "1,5"}), "\"04/01\",\"\",1,0,0,\"1,5\"\r\n");
}

TEST(RecordCodec, ReadsBackWhatItWrites)
{
    // 表, ソ and 能 have 0x5C as their second CP932 byte; the text is decoded before it is split.
    for (std::string description : {"表ソ能", "a,b", "say \"hi\"", "C:\\dir\\", "\\n", "\"\"", "", "x\r\ny",
                                    "ｶﾞｽ代"}) {
        // Every description must come back exactly, so the backslash-n escape is read back as CR
        // LF, as "x\r\ny" shows. A literal backslash followed by n survives because its backslash
        // was doubled on writing.
        const std::string line = written({"04/01", description, "6", "2", "1", "80000"});
        const auto fields = record_of(line);
        EXPECT_EQ(fields, (std::vector<std::string>{"04/01", description, "6", "2", "1", "80000"})) << line;
    }
}

TEST(RecordReader, FollowsTheQuotingRules)
{
    struct Case {
        std::string text;
        std::vector<std::string> fields;
    };
    // Each case is one line. The expected fields show the quote rules: a quote only opens a field
    // at its start, a doubled quote inside quotes gives one quote, and an unclosed quote takes the
    // rest of the text.
    const Case cases[] = {
        {"", {""}},                                         // a blank line: one empty field
        {"a,,b", {"a", "", "b"}},
        {"ab\"c\",d", {"ab\"c\"", "d"}},                    // a quote after text is an ordinary character
        {"\"a\"b,c", {"ab", "c"}},                          // text after the closing quote joins the field
        {"\"a\"\"\",b", {"a\"", "b"}},
        {"a\\", {"a"}},                                     // a backslash at the line end gives nothing
        {"\"open\r\nnext\",x", {"open\r\nnext", "x"}},     // a quoted field runs over the line end
        {"\"open\rnext\",x", {"open\r\nnext", "x"}},
        {"\"never closed\r\n", {"never closed"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(record_of(c.text), c.fields) << c.text;

    // Several records from one cursor: the first ends at CR LF, the second holds a quoted field
    // that runs over a line end, and a lone CR ends the third. The last record needs no line end
    // before the cursor reports at_end.
    LineCursor cursor("1,2\r\n\"a\r\nb\",3\r4");
    EXPECT_EQ(read_record(cursor), (std::vector<std::string>{"1", "2"}));
    EXPECT_EQ(read_record(cursor), (std::vector<std::string>{"a\r\nb", "3"}));
    EXPECT_EQ(read_record(cursor), (std::vector<std::string>{"4"}));
    EXPECT_TRUE(cursor.at_end());
}

TEST(RecordParser, ConvertsOnlyWholeNumbersThatFit)
{
    // The fields are, in order: date, description, kind, category, account and amount.
    auto parse = [](std::vector<std::string> fields) { return parse_record(fields); };
    // Negative account and amount values parse. Without the second argument, a CR LF in the
    // description becomes one space, so "a\r\nb" gives "a b".
    auto good = parse({"04/07", "a\r\nb", "6", "2", "-1", "-80000"});
    ASSERT_TRUE(good);
    EXPECT_EQ(good->month, 4);
    EXPECT_EQ(good->entry.day, 7);
    EXPECT_EQ(good->entry.description, "a b");
    EXPECT_EQ(good->entry.account, -1);
    EXPECT_EQ(good->entry.amount, -80000);
    // Passing true keeps the description's line break as read.
    EXPECT_EQ(parse_record({"04/07", "a\r\nb", "1", "0", "0", "1"}, true)->entry.description, "a\r\nb");

    // The date is read loosely. As these cases show, the month is the leading digits of the first
    // two characters and the day is the leading digits of the fourth and fifth. So "4/1" gives
    // month 4 and day 0, "12/3x" gives day 3, and "x" gives month 0.
    EXPECT_EQ(parse({"4/1", "", "1", "0", "0", "1"})->month, 4);
    EXPECT_EQ(parse({"4/1", "", "1", "0", "0", "1"})->entry.day, 0);  // the day's characters are "" here
    EXPECT_EQ(parse({"12/3x", "", "1", "0", "0", "1"})->entry.day, 3);
    EXPECT_EQ(parse({"x", "", "1", "0", "0", "1"})->month, 0);
    // Positions count characters, not bytes: in "月/31" the fourth and fifth characters are "1", so
    // the day is 1.
    EXPECT_EQ(parse({"月/31", "", "1", "0", "0", "1"})->entry.day, 1);  // characters, not bytes

    // These are refused: a record with five or seven fields; a number with a blank, a plus sign, a
    // fraction, a comma or no digits; a category of 32768, beyond a 16-bit field; and an amount of
    // 2147483648, beyond 32 bits.
    const std::vector<std::string> bad[] = {
        {"04/01", "", "1", "0", "0"},
        {"04/01", "", "1", "0", "0", "1", "1"},
        {"04/01", "", " 1", "0", "0", "1"},
        {"04/01", "", "1", "0", "0", "1 "},
        {"04/01", "", "1", "0", "0", "1.0"},
        {"04/01", "", "1", "0", "0", ""},
        {"04/01", "", "1", "0", "0", "+1"},
        {"04/01", "", "1", "0", "0", "-"},
        {"04/01", "", "1", "32768", "0", "1"},
        {"04/01", "", "1", "0", "0", "2147483648"},
        {"04/01", "", "1", "0", "0", "1,000"},
    };
    for (const auto& fields : bad)
        EXPECT_FALSE(parse(fields)) << fields[2] << "|" << fields[3] << "|" << fields[5];
}

// DecodingCursor decodes piece by piece, but it must yield exactly the lines that split_lines
// gives for the whole decoded text. failed() must be true exactly when decoding the whole input
// fails. The inputs mix all three line-end forms, CP932 with 0x5C trail bytes, and bad bytes at
// and before line ends.
TEST(DecodingCursor, GivesTheLinesOfTheWholeDecodedText)
{
    const std::string inputs[] = {
        "", "\r", "\r\n", "a", "a\r\n", "a\r\nb", "a\r\r\n", "\r\r\r", "a\rb\nc\r\n\r\nd", "\n\r\n\n",
        *to_cp932("表ソ\r\n能\r\nｶﾞｽ代\r\n\"\"\r\n"),
        "abc\x88",          // a lone lead byte at the end
        "ab\x88\r\ncd",     // a lead byte before a line end
        "a\r\nb\r\n\x85\x40", // no such character
    };
    for (const std::string& bytes : inputs) {
        const auto text = from_cp932(bytes);
        DecodingCursor lines(bytes);
        std::vector<std::string> got;
        // The lines are collected even when decoding fails, so failed() is checked after the
        // cursor has reached its end.
        for (; !lines.at_end(); lines.advance())
            got.emplace_back(lines.line());
        EXPECT_EQ(lines.failed(), !text) << bytes;
        if (!text)
            continue;
        const auto whole = split_lines(*text);
        EXPECT_EQ(got, std::vector<std::string>(whole.begin(), whole.end())) << bytes;
    }
}

// read_record fills the given vector and can draw a second line from the cursor for a quoted
// field. rest_decodes checks every byte not yet read.
TEST(DecodingCursor, ARecordRunsOverALineEndAndTheRestIsCheckedWhole)
{
    const std::string bytes = *to_cp932("\"04/01\",\"上\r\n下\",1,0,0,5\r\n\"04/02\",\"表\",1,0,0,6\r\n");
    DecodingCursor lines(bytes);
    std::vector<std::string> fields;
    read_record(lines, fields);
    EXPECT_EQ(fields, (std::vector<std::string>{"04/01", "上\r\n下", "1", "0", "0", "5"}));
    EXPECT_TRUE(lines.rest_decodes());
    read_record(lines, fields);
    EXPECT_EQ(fields, (std::vector<std::string>{"04/02", "表", "1", "0", "0", "6"}));
    EXPECT_TRUE(lines.at_end());
    EXPECT_TRUE(lines.rest_decodes());

    // The bad bytes sit on the third line, yet rest_decodes reports them while the cursor is still
    // on the first line.
    DecodingCursor spoilt("a\r\nb\r\n\x85\x40");
    ASSERT_FALSE(spoilt.at_end());
    EXPECT_FALSE(spoilt.rest_decodes());
}

TEST(RecordCheck, RefusesDaysKindsAndRowsOutsideTheLedger)
{
    Ledger ledger = test_support::small_ledger();  // two categories a side, two accounts
    struct Case {
        int month;
        int day;
        int kind;
        int category;
        int account;
        bool bad;
    };
    // Each case is month, day, kind, category, account and whether it is refused. The days allowed
    // follow the month's length, and 29 February is allowed. Day 0 is allowed, month 0 and month
    // 13 are not, and kinds run 1 to 6. The small ledger has categories 0 and 1 and accounts 0 and
    // 1. Category is checked under kinds 1 and 2 and ignored under kinds 3 and 4. Account is
    // checked under kinds 5 and 6 and ignored under kind 1.
    const Case cases[] = {
        {4, 30, 1, 1, 0, false}, {4, 31, 1, 1, 0, true},  {2, 29, 1, 0, 0, false}, {2, 30, 1, 0, 0, true},
        {1, 31, 1, 0, 0, false}, {1, 32, 1, 0, 0, true},  {4, 0, 1, 0, 0, false},  {0, 1, 1, 0, 0, true},
        {13, 1, 1, 0, 0, true},  {4, 1, 0, 0, 0, true},   {4, 1, 7, 0, 0, true},   {4, 1, 1, 2, 0, true},
        {4, 1, 2, 2, 0, true},   {4, 1, 5, 1, 2, true},   {4, 1, 3, 9, 1, false},  {4, 1, 1, 0, 9, false},
        {4, 1, 1, -1, 0, true},  {4, 1, 6, 0, -1, true},  {4, 1, 4, -1, 0, false},
    };
    for (const Case& c : cases) {
        // entry takes day, kind, amount, category and account in that order, then an optional
        // description.
        EXPECT_EQ(record_out_of_range(ledger, c.month, entry(c.day, c.kind, 1, c.category, c.account)), c.bad)
            << c.month << "/" << c.day << " kind " << c.kind << " category " << c.category << " account " << c.account;
    }
}

TEST(YearFilePath, UsesTheLastFourDigits)
{
    // Only the year's last four digits name the file, so 12005 gives 2005.zmo, and a folder with a
    // trailing slash gives no doubled slash.
    EXPECT_EQ(year_file_path_for("/data", 2005), "/data/2005.zmo");
    EXPECT_EQ(year_file_path_for("/data/", 12005), "/data/2005.zmo");
}

// Loads the hand-made fixture's definition file into a ledger.
Ledger hand_made(StorageFixture& fixture)
{
    // EXPECT rather than ASSERT, because gtest's ASSERT can only return from a void function. A
    // failed load still shows, and the test goes on with what was read.
    test_support::copy_fixture("hand_made", fixture.folder.path());
    Ledger ledger;
    EXPECT_TRUE(load_definitions(fixture.context, ledger).ok());
    return ledger;
}

// Slot 0 is the first month of the fiscal year, April in these ledgers, as the save test's
// months[0] shows. The descriptions come in chain order, which is the order the file keeps.
std::vector<std::string> descriptions_of_slot(const Ledger& ledger, int slot)
{
    std::vector<std::string> texts;
    for (int16_t link : chain_links(ledger, slot))
        texts.push_back(entry_at_link(ledger, link).description);
    return texts;
}

TEST(LoadYear, ReadsHandMadeFilesUnchanged)
{
    StorageFixture fixture;
    Ledger ledger = hand_made(fixture);
    // The snapshot and the total are taken before loading, to prove that a load writes no file and
    // moves no balance.
    const auto before = test_support::folder_snapshot(fixture.folder.path());
    const int32_t total = ledger.total_balance;

    ledger.shown_year = 2005;
    ASSERT_TRUE(load_year(fixture.context, ledger).ok());
    EXPECT_EQ(ledger.year_file_path, fixture.file("2005.zmo"));
    test_support::expect_consistent(ledger);
    EXPECT_EQ(ledger.entry_count, 7);
    // These descriptions cover CP932 characters with 0x5C trail bytes and text with a comma,
    // quotes and a backslash, all read back unchanged from the hand-made file.
    EXPECT_EQ(descriptions_of_slot(ledger, 0),
              (std::vector<std::string>{"給料", "ソフト", "表計算ソフト能力", "a,b \"q\" \\ c"}));
    EXPECT_EQ(descriptions_of_slot(ledger, 2), (std::vector<std::string>{"家賃 6月分"}));
    EXPECT_EQ(descriptions_of_slot(ledger, 11), (std::vector<std::string>{"年度末"}));
    // year_row is the months row that holds the whole year's totals.
    EXPECT_EQ(ledger.months[year_row].income, 251700);
    EXPECT_EQ(ledger.expense_categories[2].amounts[2], 80000);
    EXPECT_EQ(ledger.accounts[1].deposits, 10000);
    EXPECT_EQ(ledger.total_balance, total) << "loading moves no balance";

    // Lone CR line ends, a quoted description over two lines, an unquoted one and 29 February 2005.
    ledger.shown_year = 2004;
    ASSERT_TRUE(load_year(fixture.context, ledger).ok());
    test_support::expect_consistent(ledger);
    EXPECT_EQ(descriptions_of_slot(ledger, 0), (std::vector<std::string>{"賞与 (夏)"}));
    EXPECT_EQ(descriptions_of_slot(ledger, 8), (std::vector<std::string>{"食費"}));
    EXPECT_EQ(descriptions_of_slot(ledger, 10), (std::vector<std::string>{"閏日"}));
    // A good file raises no damaged prompt and leaves the ledger marked unchanged, which the
    // snapshot comparison confirms on disk.
    EXPECT_TRUE(fixture.prompts.damaged_messages.empty());
    EXPECT_EQ(ledger.data_changed, 0);
    EXPECT_EQ(test_support::folder_snapshot(fixture.folder.path()), before);
}

// A ledger whose year 2026 holds entries of every kind, with descriptions that test the codec.
Ledger year_of_every_kind()
{
    // The entries cover kinds 1 to 6 and months at both ends of an April-start year: 4 April and
    // 31 March. They include 29 February and three entries on 1 April. The descriptions carry
    // commas, quotes, backslashes, 0x5C trail bytes, half-width katakana and an empty string.
    Ledger ledger = test_support::small_ledger();
    ledger.shown_year = 2026;
    const struct {
        int month;
        EntryRecord record;
    } posts[] = {
        {4, entry(1, 1, 250000, 1, 0, "給料,4月")},
        {4, entry(1, 2, 3000, 1, 0, "表ソ能")},
        {4, entry(1, 2, 1, 0, 0, "")},
        {5, entry(10, 3, 10000, 0, 1, "\"預入\"")},
        {3, entry(31, 4, 2000, 0, 0, "C:\\引出\\")},
        {6, entry(15, 6, 80000, 1, 0, "家賃")},
        {12, entry(25, 5, 30000, 0, 1, "ﾎﾞｰﾅｽ")},
        {2, entry(29, 1, 7, 0, 0, "12345678901234567890123456")},
        {4, entry(1, 1, 5, 0, 0, "同じ日の三つ目")},
    };
    for (const auto& post : posts)
        EXPECT_TRUE(insert_entry(ledger, post.month, post.record, true).ok());
    // Set so that save_year writes; with 0 it writes nothing, as WritesNothingWhenNothingChanged
    // shows.
    ledger.data_changed = 1;
    return ledger;
}

TEST(SaveYear, SaveThenLoadGivesTheSameChainsAndTotals)
{
    StorageFixture fixture({2026, 11, 20});
    Ledger saved = year_of_every_kind();
    ASSERT_TRUE(save_year(fixture.context, saved).ok());
    EXPECT_EQ(saved.data_changed, 0);
    // The numbers agree with the posts: 280012 is the kind 1 amounts 250000, 7 and 5 plus the kind
    // 5 amount 30000. 83001 is the kind 2 amounts 3000 and 1 plus the kind 6 amount 80000. Account
    // 1's 40000 is its kind 3 amount 10000 plus its kind 5 amount 30000.
    EXPECT_EQ(saved.cash_flows[5], (YearFlow{280012, 83001}));
    EXPECT_EQ(saved.account_flows[1][5], (YearFlow{40000, 0}));

    Ledger loaded;
    // Load into a fresh ledger, so that nothing carries over in memory from the saved one.
    ASSERT_TRUE(load_definitions(fixture.context, loaded).ok());
    EXPECT_EQ(loaded.total_balance, saved.total_balance);
    EXPECT_EQ(loaded.bank_balance, saved.bank_balance);
    loaded.shown_year = 2026;
    ASSERT_TRUE(load_year(fixture.context, loaded).ok());
    test_support::expect_consistent(loaded);
    // Chains are compared position by position, so any change in order within a month fails as
    // well as a changed field.
    for (int slot = 0; slot < 12; ++slot) {
        const auto a = chain_links(saved, slot);
        const auto b = chain_links(loaded, slot);
        ASSERT_EQ(a.size(), b.size()) << slot;
        for (size_t i = 0; i < a.size(); ++i) {
            const EntryRecord& x = entry_at_link(saved, a[i]);
            const EntryRecord& y = entry_at_link(loaded, b[i]);
            EXPECT_EQ(std::tie(x.day, x.description, x.kind, x.category, x.account, x.amount),
                      std::tie(y.day, y.description, y.kind, y.category, y.account, y.amount));
        }
    }
    for (int row = 0; row <= year_row; ++row) {
        const MonthTotals& x = saved.months[row];
        const MonthTotals& y = loaded.months[row];
        EXPECT_EQ(std::tie(x.count, x.flow_count, x.income, x.expense), std::tie(y.count, y.flow_count, y.income, y.expense));
    }
    EXPECT_EQ(loaded.income_categories[1].amounts, saved.income_categories[1].amounts);
    EXPECT_EQ(loaded.accounts[1].deposits, saved.accounts[1].deposits);

    // The file holds the records in fiscal month order, same-day entries in posting order.
    const std::string text = *from_cp932(test_support::read_bytes(fixture.file("2026.zmo")));
    // April's four records come first, in posting order. "同じ日の三つ目" was posted last, after entries
    // from other months, and still ends the 1 April group.
    EXPECT_EQ(text.substr(0, text.find("\r\n\"05/")),
              "\"04/01\",\"給料,4月\",1,1,0,250000\r\n\"04/01\",\"表ソ能\",2,1,0,3000\r\n"
              "\"04/01\",\"\",2,0,0,1\r\n\"04/01\",\"同じ日の三つ目\",1,0,0,5");
    // The March record comes after the others in fiscal order, with each backslash of the path
    // doubled.
    EXPECT_NE(text.find("\"03/31\",\"C:\\\\引出\\\\\",4,0,0,2000\r\n"), std::string::npos);
}

TEST(SaveYear, LineBreaksComeBackAsOneSpace)
{
    StorageFixture fixture({2026, 11, 20});
    Ledger ledger = test_support::small_ledger();
    ledger.shown_year = 2026;
    ASSERT_TRUE(insert_entry(ledger, 4, entry(1, 1, 5, 0, 0, "上\r\n下"), true).ok());
    ledger.data_changed = 1;
    ASSERT_TRUE(save_year(fixture.context, ledger).ok());
    // The line break is stored as the backslash-n escape, and a load then turns it into one space,
    // since load keeps no line breaks in descriptions.
    EXPECT_EQ(*from_cp932(test_support::read_bytes(fixture.file("2026.zmo"))), "\"04/01\",\"上\\n下\",1,0,0,5\r\n");
    ASSERT_TRUE(load_year(fixture.context, ledger).ok());
    EXPECT_EQ(entry_at_link(ledger, ledger.months[0].head).description, "上 下");
}

TEST(SaveYear, AYenSignIsEscapedLikeTheBackslashItsByteIs)
{
    // ¥ (U+00A5) has the backslash's CP932 byte; unescaped it would swallow the closing quote.
    StorageFixture fixture({2026, 11, 20});
    Ledger ledger = test_support::small_ledger();
    ledger.shown_year = 2026;
    ASSERT_TRUE(insert_entry(ledger, 4, entry(1, 2, 100, 0, 0, "abc¥"), true).ok());
    ASSERT_TRUE(insert_entry(ledger, 4, entry(2, 2, 200, 0, 0, "¥n次"), true).ok());
    ledger.data_changed = 1;
    ASSERT_TRUE(save_year(fixture.context, ledger).ok());
    ASSERT_TRUE(load_year(fixture.context, ledger).ok());
    EXPECT_TRUE(fixture.prompts.damaged_messages.empty());
    const auto links = chain_links(ledger, 0);
    ASSERT_EQ(links.size(), 2u);
    // After saving and loading, the first description must come back as abc followed by a
    // backslash with no damaged prompt, so the ¥ has been escaped like a backslash.
    EXPECT_EQ(entry_at_link(ledger, links[0]).description, "abc\\");  // ¥ reads back as the backslash
    EXPECT_EQ(entry_at_link(ledger, links[1]).description, "\\n次");
}

TEST(YearFileBytes, AreTheYearTextEncodedWhateverTheDescriptions)
{
    // The bytes are put together without the text: every escape, a ¥, line breaks, 0x5C trail
    // bytes and half-width katakana must come out as the text encoded would have them, and so must
    // a description that repeats one before it.
    Ledger ledger = year_of_every_kind();
    const char* descriptions[] = {"abc¥", "¥n次", "上\r\n下", "前\r後", "前\n後", "\"引用\"", "a\\b",
                                  "ｶﾞｽ代,電気代", "ATM", "表計算ソフト代", "－～∥",
                                  "¥n次", "表計算ソフト代", "ATM"};
    // The day counter starts at 1 and rises with each description. The month 1 + day % 12 spreads
    // the entries over months, and amount 100 * day keeps each entry apart. Descriptions at the
    // end of the list repeat earlier ones.
    for (int day = 1; const char* description : descriptions) {
        ASSERT_TRUE(insert_entry(ledger, 1 + day % 12, entry(day, 2, 100 * day, 1, 0, description), true).ok());
        ++day;
    }
    const YearFileBytes bytes = year_file_bytes(ledger);
    ASSERT_FALSE(bytes.error);
    // year_file_bytes builds the bytes directly, and they must equal year_file_text encoded to
    // CP932 as a whole.
    EXPECT_EQ(bytes.bytes, *to_cp932(year_file_text(ledger)));
    EXPECT_NE(bytes.bytes.find("\"\\\\n\x8E\x9F\""), std::string::npos);  // ¥n次: the ¥ escaped as a backslash
}

TEST(SaveYear, WritesNothingWhenNothingChanged)
{
    StorageFixture fixture({2026, 11, 20});
    Ledger ledger = year_of_every_kind();
    ledger.data_changed = 0;
    ASSERT_TRUE(save_year(fixture.context, ledger).ok());
    // With data_changed 0 the save is skipped entirely, so the empty folder gets no definition
    // file either.
    EXPECT_TRUE(test_support::folder_snapshot(fixture.folder.path()).empty());
}

TEST(SaveYear, WithNoYearLoadedWritesTheDefinitionFileOnly)
{
    // The first run registered the main bank and nothing else.
    StorageFixture fixture({2026, 11, 20});
    // With shown_year left at its default, no year is loaded, so only zenmo.def is expected.
    Ledger ledger;
    reset_registry(ledger);
    add_account(ledger, "みずほ");
    ledger.data_changed = 1;
    ASSERT_TRUE(save_year(fixture.context, ledger).ok());
    const auto files = test_support::folder_snapshot(fixture.folder.path());
    ASSERT_EQ(files.size(), 1u);
    Ledger read;
    ASSERT_EQ(parse_definitions(files.at("zenmo.def"), {2026, 11, 20}, read).status, DefinitionsStatus::ok);
    EXPECT_EQ(read.accounts[0].name, "みずほ");
    // The definition file records no oldest year, because no entry was ever made.
    EXPECT_EQ(read.oldest_year, 0);
}

TEST(SaveYear, AFailedSaveChangesNothingInMemoryOrOnDisk)
{
    // Each fault names a file and a stage of its write. The rename fault comes after zenmo.def has
    // been replaced, yet the snapshot must still match, so the earlier definition file has to be
    // put back on disk.
    const WriteFault faults[] = {
        {"zenmo.def", WriteFault::Stage::data, 5, 28},
        {"2026.zmo", WriteFault::Stage::data, 40, 28},
        {"2026.zmo", WriteFault::Stage::rename, 0, 5},  // the definition file is already replaced then
    };
    for (const WriteFault& fault : faults) {
        StorageFixture fixture({2026, 11, 20});
        Ledger ledger = year_of_every_kind();
        // A first clean save gives the folder a known state. One more entry and data_changed then
        // make the second save write both files.
        ASSERT_TRUE(save_year(fixture.context, ledger).ok());
        const auto before = test_support::folder_snapshot(fixture.folder.path());
        ASSERT_TRUE(insert_entry(ledger, 7, entry(3, 2, 999, 1), true).ok());
        ledger.data_changed = 1;
        const auto flows = ledger.cash_flows;

        fixture.context.write_fault = &fault;
        StorageResult result = save_year(fixture.context, ledger);
        EXPECT_EQ(result.status, StorageStatus::save_failed) << fault.file_name;
        EXPECT_EQ(result.error.path, fixture.file(fault.file_name));
        EXPECT_FALSE(result.error.reason.empty());
        // A failed save keeps the ledger marked changed and its flow tables as they were, so the
        // same data can be saved again.
        EXPECT_EQ(ledger.data_changed, 1);
        EXPECT_EQ(ledger.cash_flows, flows);
        EXPECT_EQ(test_support::folder_snapshot(fixture.folder.path()), before) << fault.file_name;

        fixture.context.write_fault = nullptr;
        // The fault is cleared, and a retry with the same ledger must succeed.
        EXPECT_TRUE(save_year(fixture.context, ledger).ok()) << "a later save succeeds";
    }
}

TEST(SaveYear, RefusesADescriptionWithoutCp932Form)
{
    StorageFixture fixture({2026, 11, 20});
    Ledger ledger = year_of_every_kind();
    ASSERT_TRUE(insert_entry(ledger, 4, entry(2, 1, 5, 0, 0, "絵文字😀"), true).ok());
    StorageResult result = save_year(fixture.context, ledger);
    EXPECT_EQ(result.status, StorageStatus::save_failed);
    EXPECT_EQ(result.error.path, fixture.file("2026.zmo"));
    // A description with no CP932 form fails the save, and the reason names the text. No file is
    // written, not even zenmo.def.
    EXPECT_NE(result.error.reason.find("絵文字"), std::string::npos);
    EXPECT_TRUE(test_support::folder_snapshot(fixture.folder.path()).empty());
}

// The hand-made 2005 file with one line replaced.
std::string hand_made_2005_with(const std::string& line)
{
    // The line that starts with the 05/10 record is replaced up to, not including, its CR LF, so
    // the file's line ends stay the same.
    std::string text = *from_cp932(test_support::read_bytes(test_support::fixture_path("hand_made/2005.zmo")));
    const size_t at = text.find("\"05/10\"");
    const size_t end = text.find("\r\n", at);
    return text.substr(0, at) + line + text.substr(end);
}

TEST(LoadYear, EveryDamageAsksAndChangesNoFile)
{
    // Each line is damage of its own kind: a bad field count, a blank line, a bad kind, an
    // impossible date, an unknown account or category, or a malformed number. The last two cases
    // damage the year only by disagreeing with the sums stored in the definition file.
    const std::string cases[] = {
        "\"05/10\",\"\",3,0,1",                   // five fields
        "\"05/10\",\"\",3,0,1,10000,1",           // seven
        "",                                        // a blank line
        "\"05/10\",\"\",0,0,1,10000",             // kind 0
        "\"05/10\",\"\",7,0,1,10000",             // kind 7
        "\"04/31\",\"\",3,0,1,10000",             // 31 April
        "\"02/30\",\"\",3,0,1,10000",
        "\"01/32\",\"\",3,0,1,10000",
        "\"05/10\",\"\",3,0,2,10000",             // no account 2
        "\"05/10\",\"\",1,-1,0,10000",            // negative category
        "\"05/10\",\"\",3, 0,1,10000",            // a blank in a number
        "\"05/10\",\"\",3,0,1,10000.0",           // a fraction
        "\"05/10\",\"\",3,0,1,9999",              // totals differ from the stored sums
        "\"05/10\",\"\",3,0,1,10000\r\n\"05/11\",\"\",1,0,0,1",  // one more income than stored
    };
    for (const std::string& line : cases) {
        StorageFixture fixture;
        Ledger ledger = hand_made(fixture);
        test_support::write_bytes(fixture.file("2005.zmo"), *to_cp932(hand_made_2005_with(line)));
        const auto before = test_support::folder_snapshot(fixture.folder.path());
        ledger.shown_year = 2005;
        // Every case ends cancelled after exactly one damaged message that names the file's path,
        // and no file on disk changes.
        EXPECT_EQ(load_year(fixture.context, ledger).status, StorageStatus::cancelled) << line;
        EXPECT_EQ(fixture.prompts.damaged_messages,
                  std::vector<std::string>{"ファイル" + fixture.file("2005.zmo") + "は異常です！"}) << line;
        EXPECT_EQ(test_support::folder_snapshot(fixture.folder.path()), before) << line;
    }
}

TEST(LoadYear, BytesThatAreNotCp932AreDamage)
{
    StorageFixture fixture;
    Ledger ledger = hand_made(fixture);
    std::string bytes = test_support::read_bytes(fixture.file("2005.zmo"));
    // Offset 8 from the first date is the first byte of its description, after "04/01","; 0xA0
    // there makes the bytes fail to decode.
    bytes[bytes.find("04/01") + 8] = static_cast<char>(0xA0);
    test_support::write_bytes(fixture.file("2005.zmo"), bytes);
    ledger.shown_year = 2005;
    EXPECT_EQ(load_year(fixture.context, ledger).status, StorageStatus::cancelled);
    EXPECT_EQ(fixture.prompts.damaged_messages.size(), 1u);
}

TEST(LoadYear, RetryReadsTheFileAgainAndRepairIsHandedOn)
{
    StorageFixture fixture;
    Ledger ledger = hand_made(fixture);
    test_support::write_bytes(fixture.file("2005.zmo"), "broken\r\n");
    // Two retries on a file that stays broken mean the question is asked three times before the
    // load ends cancelled.
    fixture.prompts.damaged_answers = {DamagedYearAnswer::retry, DamagedYearAnswer::retry};
    ledger.shown_year = 2005;
    EXPECT_EQ(load_year(fixture.context, ledger).status, StorageStatus::cancelled);
    EXPECT_EQ(fixture.prompts.damaged_messages.size(), 3u);

    // A retry after the file was mended loads it.
    fixture.prompts.damaged_messages.clear();
    fixture.prompts.damaged_answers = {DamagedYearAnswer::retry};
    // Wraps the scripted prompts and copies the good fixture over the broken file each time the
    // damaged-year question is asked. A retry answer then reads the mended file.
    struct MendOnAsk final : StoragePrompts {
        test_support::ScriptedPrompts& inner;
        std::string path;
        explicit MendOnAsk(test_support::ScriptedPrompts& p, std::string f) : inner(p), path(std::move(f)) {}
        StartSettings ask_start_settings() override { return inner.ask_start_settings(); }
        std::string ask_main_bank() override { return inner.ask_main_bank(); }
        DamagedYearAnswer ask_damaged_year(const std::string& message) override
        {
            std::filesystem::copy_file(test_support::fixture_path("hand_made/2005.zmo"), path,
                                       std::filesystem::copy_options::overwrite_existing);
            return inner.ask_damaged_year(message);
        }
        void report_fatal(const std::string& message) override { inner.report_fatal(message); }
    } mending(fixture.prompts, fixture.file("2005.zmo"));
    StorageContext context{fixture.folder.path(), fixture.clock, mending};
    EXPECT_TRUE(load_year(context, ledger).ok());
    EXPECT_EQ(ledger.entry_count, 7);

    // 修復 returns what the repair returns: the repaired year is loaded.
    test_support::write_bytes(fixture.file("2005.zmo"), "broken\r\n");
    // Answering repair hands the load on to the repair. The repair's result is returned, and it
    // leaves a 2005.bak file behind.
    fixture.prompts.damaged_answers = {DamagedYearAnswer::repair};
    EXPECT_TRUE(load_year(fixture.context, ledger).ok());
    EXPECT_TRUE(test_support::file_exists_in(fixture.folder.path(), "2005.bak"));
}

TEST(LoadYear, ANameThatHoldsNoPlainFileIsRefusedWithItsReasonAndNoRepair)
{
    // Both a named pipe and a symlink to a device give a name with no plain file. Each is refused
    // as save_failed, with a reason for its file type, before any damage check, so no damaged
    // prompt appears.
    for (bool fifo : {true, false}) {
        StorageFixture fixture;
        const std::string path = fixture.file("2005.zmo");
        if (fifo)
            ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
        else
            std::filesystem::create_symlink("/dev/zero", path);
        Ledger ledger;
        // Only the state load_year needs is set: a start month, the default registry, and 2005
        // noted as a year with entries.
        ledger.start_month = 4;
        reset_registry(ledger);
        note_entry_year(ledger, 2005, 2005);
        ledger.shown_year = 2005;
        const StorageResult result = load_year(fixture.context, ledger);
        EXPECT_EQ(result.status, StorageStatus::save_failed);
        EXPECT_EQ(result.error.message(), path + (fifo ? ": 名前付きパイプです" : ": デバイスです"));
        EXPECT_TRUE(fixture.prompts.damaged_messages.empty());
    }
}

TEST(LoadYear, AMissingFileIsAnEmptyYearCheckedAgainstTheStoredSums)
{
    StorageFixture fixture;
    Ledger ledger = hand_made(fixture);
    // The 2003 sums stored in the definitions are 0 and there is no 2003 file, so the load
    // succeeds with an empty year.
    ledger.shown_year = 2003;  // stored sums 0, no file
    EXPECT_TRUE(load_year(fixture.context, ledger).ok());
    EXPECT_EQ(ledger.entry_count, 0);
    // With 2004's file removed the year reads as empty, but its stored sums are not 0, so the load
    // is damage.
    std::filesystem::remove(fixture.file("2004.zmo"));  // stored sums not 0
    ledger.shown_year = 2004;
    EXPECT_EQ(load_year(fixture.context, ledger).status, StorageStatus::cancelled);
    EXPECT_EQ(fixture.prompts.damaged_messages.size(), 1u);
    // Assigning a fresh Ledger inside the call leaves shown_year at 0, and a load with year 0 must
    // not succeed.
    EXPECT_FALSE(load_year(fixture.context, ledger = Ledger{}).ok()) << "shown_year 0 loads nothing";
}

// A definition file without accounts and a year file with bank entries.
void write_without_accounts(StorageFixture& fixture, const std::string& year_text)
{
    // The definitions are built with no accounts registered, so any bank entry in the year file
    // has no account to refer to.
    Ledger ledger;
    reset_registry(ledger);
    ledger.oldest_year = 2005;
    size_flow_tables(ledger, 2000, 6);
    test_support::write_bytes(fixture.file("zenmo.def"), definitions_bytes(ledger, {2005, 11, 20}).bytes);
    test_support::write_bytes(fixture.file("2005.zmo"), *to_cp932(year_text));
}

TEST(LoadYear, AsksOnceForTheMainBank)
{
    StorageFixture fixture;
    // Kinds 3 and 4 are bank entries on account 0. With no account registered, the load asks for a
    // main bank once, registers it as account 0, counts both entries against it and marks the data
    // changed.
    write_without_accounts(fixture, "\"04/01\",\"\",3,0,0,0\r\n\"04/02\",\"\",4,0,0,0\r\n");
    fixture.prompts.main_banks = {"三井"};
    Ledger ledger;
    ASSERT_TRUE(load_definitions(fixture.context, ledger).ok());
    ledger.shown_year = 2005;
    ASSERT_TRUE(load_year(fixture.context, ledger).ok());
    EXPECT_EQ(fixture.prompts.main_bank_asked, 1);
    ASSERT_EQ(ledger.account_count, 1);
    EXPECT_EQ(ledger.accounts[0].name, "三井");
    EXPECT_EQ(ledger.accounts[0].count, 2);
    EXPECT_EQ(ledger.data_changed, 1);

    // Account 1 is damage; the bank asked for first stays registered.
    StorageFixture second;
    // The second record names account 1. Only account 0 exists after the question, so the year is
    // damage, and the registered bank is kept rather than removed.
    write_without_accounts(second, "\"04/01\",\"\",3,0,0,0\r\n\"04/02\",\"\",4,0,1,0\r\n");
    Ledger other;
    ASSERT_TRUE(load_definitions(second.context, other).ok());
    other.shown_year = 2005;
    EXPECT_EQ(load_year(second.context, other).status, StorageStatus::cancelled);
    EXPECT_EQ(second.prompts.main_bank_asked, 1);
    EXPECT_EQ(other.account_count, 1);
}

TEST(LoadYear, OnlyABankKindAsksForTheMainBank)
{
    // Kind 7 is no bank kind: the record is damage, and nobody is asked for a bank first.
    const std::pair<std::string, StorageStatus> cases[] = {
        {"\"04/01\",\"\",1,0,0,0\r\n\"04/02\",\"\",2,0,0,0\r\n", StorageStatus::ok},
        {"\"04/01\",\"\",7,0,0,0\r\n", StorageStatus::cancelled},
    };
    for (const auto& [text, status] : cases) {
        StorageFixture fixture;
        write_without_accounts(fixture, text);
        Ledger ledger;
        ASSERT_TRUE(load_definitions(fixture.context, ledger).ok());
        ledger.shown_year = 2005;
        EXPECT_EQ(load_year(fixture.context, ledger).status, status) << text;
        EXPECT_EQ(fixture.prompts.main_bank_asked, 0) << text;
        EXPECT_EQ(ledger.account_count, 0) << text;
    }
}

TEST(LoadYear, AYearBeyondThirtyTwoThousandEntriesEndsTheProgram)
{
    StorageFixture fixture;
    Ledger ledger = hand_made(fixture);
    std::string text;
    // The loop runs max_entries + 1 times, one record more than the table holds. The load ends
    // with must_end and the out-of-memory message, and does not treat this as damage.
    for (int i = 0; i <= max_entries; ++i)
        text += "\"04/01\",\"\",1,0,0,1\r\n";
    test_support::write_bytes(fixture.file("2005.zmo"), text);
    ledger.shown_year = 2005;
    EXPECT_EQ(load_year(fixture.context, ledger).status, StorageStatus::must_end);
    EXPECT_EQ(fixture.prompts.fatal_messages, std::vector<std::string>{"メモリが足りません！"});
    EXPECT_TRUE(fixture.prompts.damaged_messages.empty());
}

// The file is decoded a piece at a time, yet bytes that are not CP932 far on still make it damaged
// before the main bank is asked for and before a year too full for the table ends the program.
TEST(LoadYear, BytesThatAreNotCp932FarOnComeBeforeEverythingElse)
{
    // Records are added until the file passes 100000 bytes, so the bad bytes at its end lie well
    // past the first piece decoded.
    std::string bank_first = "\"04/01\",\"\",3,0,0,0\r\n";
    while (bank_first.size() < 100'000)
        bank_first += "\"04/02\",\"\",1,0,0,0\r\n";
    StorageFixture asked;
    write_without_accounts(asked, bank_first);
    test_support::write_bytes(asked.file("2005.zmo"), bank_first + "\x85\x40\r\n");
    Ledger ledger;
    ASSERT_TRUE(load_definitions(asked.context, ledger).ok());
    ledger.shown_year = 2005;
    EXPECT_EQ(load_year(asked.context, ledger).status, StorageStatus::cancelled);
    // The bank entry comes first, yet the bad bytes at the end are found before the main bank is
    // asked for.
    EXPECT_EQ(asked.prompts.main_bank_asked, 0);
    EXPECT_EQ(asked.prompts.damaged_messages.size(), 1u);
    // read_year_file gives the same damage message that load_year shows.
    EXPECT_EQ(read_year_file(asked.folder.path(), 2005, ledger), "ファイル" + asked.file("2005.zmo") + "は異常です！");

    StorageFixture full;
    Ledger year = hand_made(full);
    std::string text;
    for (int i = 0; i < max_entries + 2000; ++i)
        text += "\"04/01\",\"\",1,0,0,1\r\n";
    // This year holds more records than the table can take, but its last byte fails to decode. The
    // result must be damage, not the fatal end.
    test_support::write_bytes(full.file("2005.zmo"), text + "\xA0");
    year.shown_year = 2005;
    EXPECT_EQ(load_year(full.context, year).status, StorageStatus::cancelled);
    EXPECT_TRUE(full.prompts.fatal_messages.empty());
    EXPECT_EQ(full.prompts.damaged_messages.size(), 1u);
}

TEST(ReadYearFile, LoadsWithoutAskingAndReportsDamage)
{
    StorageFixture fixture;
    test_support::copy_fixture("hand_made", fixture.folder.path());
    Ledger ledger;
    // read_definitions_file and read_year_file return nothing on success and a message on failure,
    // and never call the prompts.
    ASSERT_FALSE(read_definitions_file(fixture.file("zenmo.def"), {2005, 11, 20}, ledger));
    EXPECT_FALSE(read_year_file(fixture.folder.path(), 2005, ledger));
    EXPECT_EQ(ledger.shown_year, 2005);
    EXPECT_EQ(ledger.entry_count, 7);

    // One income record replaces the fixture's 2004 file and does not agree with the sums stored
    // for 2004, so it is reported as damage.
    test_support::write_bytes(fixture.file("2004.zmo"), "\"04/01\",\"\",1,0,0,1\r\n");
    EXPECT_EQ(read_year_file(fixture.folder.path(), 2004, ledger), "ファイル" + fixture.file("2004.zmo") + "は異常です！");

    StorageFixture no_accounts;
    write_without_accounts(no_accounts, "\"04/01\",\"\",3,0,0,0\r\n");
    Ledger bare;
    ASSERT_FALSE(read_definitions_file(no_accounts.file("zenmo.def"), {2005, 11, 20}, bare));
    // With no accounts, a bank entry gives a message rather than the main-bank question, and no
    // account is added.
    EXPECT_TRUE(read_year_file(no_accounts.folder.path(), 2005, bare));
    EXPECT_EQ(bare.account_count, 0);
    for (const StorageFixture* f : {&fixture, &no_accounts}) {
        EXPECT_EQ(f->prompts.main_bank_asked, 0);
        EXPECT_TRUE(f->prompts.damaged_messages.empty());
    }
}

TEST(ClearYear, EmptiesTheYearAndKeepsNamesBalancesAndFlows)
{
    Ledger ledger = year_of_every_kind();
    // A full copy, so that every kept value can be compared after clearing.
    const Ledger before = ledger;
    const MonthTotals zero{};
    clear_year(ledger);
    EXPECT_EQ(ledger.entry_count, 0);
    EXPECT_TRUE(ledger.entries.empty());
    // Every month row, including the year row, is zeroed, and so are its chain head and tail.
    for (const MonthTotals& month : ledger.months)
        EXPECT_EQ(std::tie(month.count, month.flow_count, month.income, month.expense, month.head, month.tail),
                  std::tie(zero.count, zero.flow_count, zero.income, zero.expense, zero.head, zero.tail));
    // Per-account deposits and counts belong to the year and are cleared. The account balance is
    // carried over from the copy and kept.
    EXPECT_EQ(ledger.accounts[1].deposits, 0);
    EXPECT_EQ(ledger.accounts[1].count, 0);
    EXPECT_EQ(ledger.accounts[1].balance, before.accounts[1].balance);
    // Category amounts are zeroed and names kept. The running total balance and the cash flow
    // table are left as they were.
    EXPECT_EQ(ledger.income_categories[1].amounts, (std::array<int32_t, 13>{}));
    EXPECT_EQ(ledger.income_categories[1].name, "給与");
    EXPECT_EQ(ledger.total_balance, before.total_balance);
    EXPECT_EQ(ledger.cash_flows, before.cash_flows);
}

}  // namespace
}  // namespace tavelo
