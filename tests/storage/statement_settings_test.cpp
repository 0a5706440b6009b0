/*
 * Checks the two text files that import settings are kept in: the rules file and the named presets
 * file. Each is written with a save function, read back with a load function or parsed from text,
 * and the tests pin the exact file layout, the escapes for tabs, backslashes and line ends, and
 * the rule that any bad line refuses the whole file. Saves that are refused or fail partway leave
 * the earlier file as it was, and remember_preset keeps one preset per name along with the one
 * used last.
 */
#include "storage/statement_settings.h"

#include <gtest/gtest.h>

#include "storage_support.h"

using namespace tavelo;
using namespace tavelo::test_support;

namespace {

// Each rule holds the text to find in the description, a kind, a category and an account. The last
// text is written in the file as \#1\tタブ\\改行\n, with the leading # escaped so the line is not read
// as a comment.
const std::vector<StatementRule> some_rules = {
    {"ATM", kind_withdrawal, "", ""},
    {"ATM", kind_deposit, "", "ゆうちょ"},
    {"給与", kind_bank_income, "給与", ""},
    {"#1\tタブ\\改行\n", kind_cash_expense, "雑費", ""},  // every character that needs escaping
};

TEST(StatementRules, SaveAndLoadGiveTheSameRules)
{
    StorageFixture f;
    EXPECT_EQ(load_statement_rules(f.folder.path()).rules, std::vector<StatementRule>{});  // none saved yet
    ASSERT_EQ(save_statement_rules(f.folder.path(), some_rules), std::nullopt);
    const RulesRead read = load_statement_rules(f.folder.path());
    EXPECT_EQ(read.error, std::nullopt);
    EXPECT_EQ(read.rules, some_rules);
    // One heading comment, then one tab-separated line per rule, with the kind written as its name
    // and empty category or account fields kept.
    EXPECT_EQ(read_bytes(f.file("statement_rules.txt")),
              "# Tavelo 明細読込の規則: 摘要に含まれる文字, 種別, 分類, 金融機関\n"
              "ATM\t預金引出\t\t\n"
              "ATM\t預金預入\t\tゆうちょ\n"
              "給与\t自動振込\t給与\t\n"
              "\\#1\\tタブ\\\\改行\\n\t出金\t雑費\t\n");
}

TEST(StatementRules, ADamagedFileIsRefusedWhole)
{
    const struct {
        const char* text;
        const char* error;
    } cases[] = {
        {"ATM\t預金引出\nx\t振替\n", "2行目: 規則を読めません"},
        {"ATM\n", "1行目: 規則を読めません"},
        {"a\t出金\tb\tc\td\n", "1行目: 規則を読めません"},
        {"a\\q\t出金\n", "1行目: 規則を読めません"},
        {"\t出金\n", "1行目: 探す文字がありません"},
        {"a\t出金\t食費食費食費食費食費食\n", "1行目: 分類: 名前は20バイトまでです"},
    };
    for (const auto& c : cases) {
        const RulesRead read = parse_statement_rules(c.text);
        EXPECT_EQ(read.error, c.error) << c.text;
        EXPECT_TRUE(read.rules.empty());
    }
    // Comments and blank lines are skipped, any line end is read.
    EXPECT_EQ(parse_statement_rules("# x\r\n\r\nATM\t預金引出\rb\t出金\t食費").rules.size(), 2u);

    StorageFixture f;
    // Loading a file that is not UTF-8 fails with the file's path in front of the message, and a
    // parse error read from disk gets the same prefix.
    write_bytes(f.file("statement_rules.txt"), "ATM\t\x97\x61\x8B\xE0\n");  // not UTF-8
    EXPECT_EQ(load_statement_rules(f.folder.path()).error, f.file("statement_rules.txt") + ": UTF-8として読めません");
    write_bytes(f.file("statement_rules.txt"), "ATM\t預金引出\nx\n");
    EXPECT_EQ(load_statement_rules(f.folder.path()).error, f.file("statement_rules.txt") + ": 2行目: 規則を読めません");
}

TEST(StatementRules, ASaveThatFailsOrCouldNotBeReadBackLeavesTheFileAsItWas)
{
    StorageFixture f;
    ASSERT_EQ(save_statement_rules(f.folder.path(), some_rules), std::nullopt);
    const std::string before = read_bytes(f.file("statement_rules.txt"));

    // A rule with no search text is refused before anything is written; the message counts rules
    // from one.
    const std::optional<FileError> refused = save_statement_rules(f.folder.path(), {{"", kind_cash_expense, "", ""}});
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->message(), f.file("statement_rules.txt") + ": 1番目の規則: 探す文字がありません");

    // A fault injected into the data stage of writing statement_rules.txt makes the save of an
    // empty list fail.
    const WriteFault fault{"statement_rules.txt", WriteFault::Stage::data, 10};
    EXPECT_TRUE(save_statement_rules(f.folder.path(), {}, &fault));
    // After both the refused save and the failed one, the file still holds the rules saved first.
    EXPECT_EQ(read_bytes(f.file("statement_rules.txt")), before);
}

// Columns are zero-based here; the file writes them one-based (date=1, description=2, expense=5),
// and the unused amount and income columns as 0.
StatementMapping card_mapping()
{
    StatementMapping m;
    m.date_column = 0;
    m.description_columns = {1};
    m.amount_layout = AmountLayout::separate_columns;
    m.amount_column = no_column;
    m.expense_column = 4;
    m.header_lines = 1;
    m.encoding = TextEncoding::utf8;
    return m;
}

StatementMapping bank_mapping()
{
    StatementMapping m;
    m.date_column = 1;
    // Description columns keep this order in the file (4,3), and the tab inside the account is
    // escaped as \t.
    m.description_columns = {3, 2};
    m.amount_column = 5;
    m.sign = AmountSign::plus_is_out;
    m.header_lines = 2;
    m.footer_lines = 1;
    m.encoding = TextEncoding::shift_jis;
    m.place = MoneyPlace::bank;
    m.account = "ゆうちょ\t本店";
    return m;
}

TEST(StatementPresets, NamedMappingsAndTheLastUsedOneAreKept)
{
    StorageFixture f;
    StatementPresets presets;
    EXPECT_EQ(last_used_preset(presets), nullptr);
    remember_preset(presets, "ゆうちょ銀行", bank_mapping());
    remember_preset(presets, "楽天カード", {});
    remember_preset(presets, "楽天カード", card_mapping());  // replaces the mapping of that name
    ASSERT_EQ(presets.presets.size(), 2u);
    // The replaced preset keeps its place at index 1, and last_used_preset returns a pointer into
    // the presets vector.
    ASSERT_EQ(last_used_preset(presets), &presets.presets[1]);
    EXPECT_EQ(last_used_preset(presets)->mapping, card_mapping());

    ASSERT_EQ(save_statement_presets(f.folder.path(), presets), std::nullopt);
    // One preset line per name with every field written out, then a last line naming the preset
    // used last.
    EXPECT_EQ(read_bytes(f.file("statement_presets.txt")),
              "# Tavelo 明細読込の設定\n"
              "preset\tゆうちょ銀行\tdate=2\tamount=6\texpense=0\tincome=0\theader=2\tfooter=1\tdescription=4,3\t"
              "layout=one\tsign=plus_is_out\tencoding=shift_jis\tplace=bank\taccount=ゆうちょ\\t本店\n"
              "preset\t楽天カード\tdate=1\tamount=0\texpense=5\tincome=0\theader=1\tfooter=0\tdescription=2\t"
              "layout=separate\tsign=minus_is_out\tencoding=utf8\tplace=cash\taccount=\n"
              "last\t楽天カード\n");
    const PresetsRead read = load_statement_presets(f.folder.path());
    EXPECT_EQ(read.error, std::nullopt);
    EXPECT_EQ(read.presets, presets);
}

TEST(StatementPresets, ADamagedFileIsRefusedWhole)
{
    const struct {
        const char* text;
        const char* error;
    } cases[] = {
        {"preset\n", "1行目: 設定の名前がありません"},
        {"preset\tA\tdate=x\n", "1行目: 項目を読めません（date=x）"},
        {"preset\tA\tdate=-1\n", "1行目: 項目を読めません（date=-1）"},
        {"preset\tA\tcolour=red\n", "1行目: 項目を読めません（colour=red）"},
        {"preset\tA\tencoding=sjis\n", "1行目: 項目を読めません（encoding=sjis）"},
        {"preset\tA\tplace\n", "1行目: 項目を読めません（place）"},
        {"preset\tA\tdescription=2,x\n", "1行目: 項目を読めません（description=2,x）"},
        {"preset\tA\tsign=plus\n", "1行目: 項目を読めません（sign=plus）"},
        {"preset\tA\n\nlast\n", "3行目: 設定を読めません"},
        {"other\tA\n", "1行目: 設定を読めません"},
    };
    for (const auto& c : cases) {
        const PresetsRead read = parse_statement_presets(c.text);
        EXPECT_EQ(read.error, c.error) << c.text;
        EXPECT_EQ(read.presets, StatementPresets{});
    }
    // Fields left out keep their defaults; a file of before the description's columns gives one.
    const PresetsRead read = parse_statement_presets("preset\tA\theader=3\tdescription=3\n");
    ASSERT_EQ(read.presets.presets.size(), 1u);
    StatementMapping expected;
    expected.header_lines = 3;
    expected.description_columns = {2};
    EXPECT_EQ(read.presets.presets[0].mapping, expected);

    StorageFixture f;
    // A preset with an empty name is refused, and no presets file is created.
    const std::optional<FileError> refused = save_statement_presets(f.folder.path(), {{{"", {}}}, ""});
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->reason, "名前のない設定は保存できません");
    EXPECT_FALSE(file_exists_in(f.folder.path(), "statement_presets.txt"));
}

}  // namespace
