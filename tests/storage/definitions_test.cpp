/*
 * Tests the definition file codec and its loader: the big-endian integer and counted CP932 name
 * primitives, definitions_bytes and parse_definitions on fixed bytes and round trips, and
 * load_definitions and read_definitions_file on files in a StorageFixture folder. Ledgers are
 * built with reset_registry, the add_ helpers and size_flow_tables, and flow rows are indexed from
 * first_year, so row 5 with first_year 2000 is the year 2005. Reader calls take a today date
 * because the years kept depend on it. Loader tests check the prompts and fatal messages the
 * fixture records, and that the folder is left as it was.
 */
#include "storage/definitions.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include "ledger/cp932.h"
#include "ledger/registry.h"
#include "storage/first_run.h"
#include "storage_support.h"
#include "support/ledger_check.h"

namespace tavelo {
namespace {

using test_support::StorageFixture;

// Turns each int into one char, keeping only its low byte, so byte tables can be written as plain
// numbers, zeros included.
std::string bytes_of(std::initializer_list<int> values)
{
    std::string bytes;
    for (int v : values)
        bytes.push_back(static_cast<char>(v));
    return bytes;
}

// The smallest ledger: the two defaults, no account, oldest year 2005, April start, mode 0.
Ledger defaults_only()
{
    // reset_registry supplies the two default categories, and first_year 2000 with span 6 makes
    // row 5 the year 2005; the reader later gives total_balance 250000 - 180000 = 70000.
    Ledger ledger;
    reset_registry(ledger);
    ledger.start_month = 4;
    ledger.oldest_year = 2005;
    size_flow_tables(ledger, 2000, 6);
    ledger.cash_flows[5] = {250000, 180000};
    return ledger;
}

// The whole file that defaults_only() must give for today 2005-11-20; the writer test compares
// against it and the reader test parses it back.
const std::string twenty_two_bytes = bytes_of({0x5A, 0x4D, 0x4F, 0x00, 0x64, 0x00, 0x78, 0x00, 0x00, 0x00, 0x07, 0xD5,
                                               0x04, 0x01, 0x00, 0x03, 0xD0, 0x90, 0x00, 0x02, 0xBF, 0x20});

TEST(BigEndianCodec, ReadsWidthsAndRefusesATopBitInFourBytes)
{
    // One row per read: the input bytes, the width asked for, whether the read succeeds and the
    // value left in the output.
    struct Case {
        std::string bytes;
        int width;
        bool ok;
        int32_t value;
    };
    // In the failing rows the output keeps what was gathered before the stop: three bytes 80 00 00
    // give 0x800000, and the two bytes 00 01 give 1.
    const Case cases[] = {
        {bytes_of({0x07, 0xD5}), 2, true, 2005},
        {bytes_of({0xFF}), 1, true, 255},
        {bytes_of({0xFF, 0xFF}), 2, true, 65535},
        {bytes_of({0x7F, 0xFF, 0xFF, 0xFF}), 4, true, 2147483647},
        {bytes_of({0x80, 0x00, 0x00, 0x00}), 4, false, 0x800000},
        {bytes_of({0x00, 0x01}), 4, false, 1},  // ends early
    };
    for (const Case& c : cases) {
        ByteReader reader{c.bytes};
        // Starts at -1 so that every row, failing ones too, shows that the reader wrote the
        // output.
        int32_t value = -1;
        EXPECT_EQ(read_be_int(reader, value, c.width), c.ok) << c.width;
        EXPECT_EQ(value, c.value);
    }
    // Writing does not check the range: width 1 keeps only the low byte of 0x1FF, and the three
    // writes are appended one after another.
    std::string out;
    write_be_int(out, 2005, 2);
    write_be_int(out, 0x12345678, 4);
    write_be_int(out, 0x1FF, 1);  // the high byte is dropped
    EXPECT_EQ(out, bytes_of({0x07, 0xD5, 0x12, 0x34, 0x56, 0x78, 0xFF}));
}

TEST(FixedText, ReadsCountedCp932Names)
{
    // 表示 is 95 5C 8E A6: the 0x5C is a trail byte, not a backslash.
    std::string bytes = bytes_of({4, 0x95, 0x5C, 0x8E, 0xA6, 21});
    // The first read consumes the count byte 4 and four name bytes, leaving the 21 for the second
    // read.
    ByteReader reader{bytes};
    std::string text;
    ASSERT_TRUE(read_fixed_text(reader, text, 20));
    EXPECT_EQ(text, "表示");
    EXPECT_FALSE(read_fixed_text(reader, text, 20)) << "a length over 20";

    // The count says 3 but only two bytes follow.
    std::string cut = bytes_of({3, 'a', 'b'});
    ByteReader short_reader{cut};
    EXPECT_FALSE(read_fixed_text(short_reader, text, 20));
    // Two bytes that do not decode as CP932 are refused even though the length is in range.
    std::string invalid = bytes_of({2, 0x85, 0x40});
    ByteReader invalid_reader{invalid};
    EXPECT_FALSE(read_fixed_text(invalid_reader, text, 20));
}

TEST(DefinitionsWriter, WritesTheTwentyTwoByteExampleExactly)
{
    Ledger ledger = defaults_only();
    DefinitionsBytes file = definitions_bytes(ledger, {2005, 11, 20});
    ASSERT_FALSE(file.error);
    EXPECT_EQ(file.bytes, twenty_two_bytes);
}

TEST(DefinitionsReader, ReadsTheExampleBack)
{
    // A default-constructed ledger: the loaded names are expected at index 0, which shows
    // parse_definitions fills the ledger without the two defaults before them.
    Ledger ledger;
    ASSERT_EQ(parse_definitions(twenty_two_bytes, {2005, 11, 20}, ledger).status, DefinitionsStatus::ok);
    EXPECT_EQ(ledger.income_category_count, 1);
    EXPECT_EQ(ledger.income_categories[0].name, "雑益");
    EXPECT_EQ(ledger.expense_category_count, 1);
    EXPECT_EQ(ledger.expense_categories[0].name, "雑費");
    EXPECT_EQ(ledger.account_count, 0);
    EXPECT_EQ(ledger.oldest_year, 2005);
    // first_year and year_span are not in the checks of defaults_only's sizing; the reader
    // restores the same 2000 and 6.
    EXPECT_EQ(ledger.first_year, 2000);
    EXPECT_EQ(ledger.year_span, 6);
    EXPECT_EQ(ledger.start_month, 4);
    EXPECT_EQ(ledger.year_display_mode, 0);
    EXPECT_EQ(ledger.cash_flows[5], (YearFlow{250000, 180000}));
    EXPECT_EQ(ledger.total_balance, 70000);
}

// oldest year 2003, today in 2005, two accounts: Y = 3 and 72 bytes of sums.
Ledger two_accounts()
{
    // Mode 1 and start month 1 make the round trip show settings that differ from defaults_only.
    Ledger ledger;
    reset_registry(ledger);
    ledger.start_month = 1;
    ledger.year_display_mode = 1;
    add_income_category(ledger, "給与");
    // Comma, quote and backslash in a name go through as ordinary bytes.
    add_expense_category(ledger, "ｶﾞｽ代,電気\"代\\");
    add_expense_category(ledger, "表表表表表表表表表表");  // exactly 20 bytes, every second byte 0x5C
    ledger.oldest_year = 2003;
    size_flow_tables(ledger, 1998, 8);
    add_account(ledger, "みずほ");
    add_account(ledger, "");
    // Rows 5 to 7 are the years 2003 to 2005. Cash has 1000/100, 2000/200 and 3000/300; account 0
    // has 500..502 in and 50..52 out; account 1 has 7 in each year and 70..72 out.
    for (int i = 0; i < 3; ++i) {
        ledger.cash_flows[5 + i] = {1000 * (i + 1), 100 * (i + 1)};
        ledger.account_flows[0][5 + i] = {500 + i, 50 + i};
        ledger.account_flows[1][5 + i] = {7, 70 + i};
    }
    return ledger;
}

TEST(DefinitionsFile, RoundTripRebuildsNamesSettingsSumsAndBalances)
{
    const Date today{2004, 6, 1};  // fiscal year 2005 in mode 1
    Ledger written = two_accounts();
    DefinitionsBytes file = definitions_bytes(written, today);
    ASSERT_FALSE(file.error);
    // header 7; incomes 1 + (1 + 4); expenses 1 + (1 + 14) + (1 + 20); accounts 1 + (1 + 6) + (1 + 0)
    const size_t names = 7 + 6 + 37 + 9;
    // 72 bytes of sums are 3 years × 3 rows (cash and two accounts) × 2 values × 4 bytes.
    EXPECT_EQ(file.bytes.size(), names + 2 + 1 + 1 + 72);

    Ledger read;
    ASSERT_EQ(parse_definitions(file.bytes, today, read).status, DefinitionsStatus::ok);
    ASSERT_EQ(read.expense_category_count, 3);
    EXPECT_EQ(read.expense_categories[1].name, "ｶﾞｽ代,電気\"代\\");
    EXPECT_EQ(read.expense_categories[2].name, "表表表表表表表表表表");
    EXPECT_EQ(read.accounts[0].name, "みずほ");
    EXPECT_EQ(read.accounts[1].name, "");
    EXPECT_EQ(read.start_month, 1);
    EXPECT_EQ(read.year_display_mode, 1);
    EXPECT_EQ(read.first_year, 1998);
    EXPECT_EQ(read.year_span, 8);
    EXPECT_EQ(read.cash_flows, written.cash_flows);
    EXPECT_EQ(read.account_flows, written.account_flows);
    // Balances are rebuilt from the sums: cash 6000 - 600, account 0 1503 - 153, account 1 21 -
    // 213, and bank_balance is the sum of the two account balances, 1350 - 192 = 1158.
    EXPECT_EQ(read.total_balance, 6000 - 600);
    EXPECT_EQ(read.accounts[0].balance, 1503 - 153);
    EXPECT_EQ(read.accounts[1].balance, 21 - 213);
    EXPECT_EQ(read.bank_balance, 1350 - 192);
    // Written again, the same bytes.
    EXPECT_EQ(definitions_bytes(read, today).bytes, file.bytes);
}

TEST(DefinitionsFile, KeepsYearsWrittenAfterTodayWhenTheClockWasSetBack)
{
    Ledger written = two_accounts();
    // Written on 2004-06-01, which is fiscal 2005 in mode 1, so the file holds the years 2003 to
    // 2005.
    const std::string bytes = definitions_bytes(written, {2004, 6, 1}).bytes;  // years 2003..2005
    Ledger read;
    ASSERT_EQ(parse_definitions(bytes, {2002, 6, 1}, read).status, DefinitionsStatus::ok);  // today in 2003
    // Read with today in 2003, the tables are still sized to at least the 8 rows that reach 2005.
    EXPECT_GE(read.year_span, 8);
    // Row 7 is 1998 + 7 = 2005, the last year written, with i = 2: cash 3000/300 and account 1
    // 7/72.
    EXPECT_EQ(read.cash_flows[7], (YearFlow{3000, 300}));
    EXPECT_EQ(read.account_flows[1][7], (YearFlow{7, 72}));
    // The writer keeps the later years too.
    EXPECT_EQ(definitions_bytes(read, {2002, 6, 1}).bytes, bytes);
}

TEST(DefinitionsFile, RefusesWhatItCouldNotReadBack)
{
    struct Case {
        const char* what;
        void (*change)(Ledger&);
    };
    // Each change makes something the writer must refuse rather than write as a file the reader
    // would reject.
    const Case cases[] = {
        {"21-byte name", [](Ledger& l) { add_account(l, "あいうえおかきくけこa"); }},
        {"no CP932 form", [](Ledger& l) { add_income_category(l, "😀"); }},
        {"negative sum", [](Ledger& l) { l.account_flows[0][6].out = -1; }},
    };
    for (const Case& c : cases) {
        // A fresh two_accounts() for each case, so only that case's change is present when the
        // writer runs.
        Ledger ledger = two_accounts();
        c.change(ledger);
        EXPECT_TRUE(definitions_bytes(ledger, {2004, 6, 1}).error) << c.what;
    }
}

TEST(DefinitionsReader, TellsDamageFromAnotherVersionAndFromNoMagic)
{
    const std::string good = definitions_bytes(two_accounts(), {2004, 6, 1}).bytes;
    // Returns a copy of the good file with the byte at one offset replaced.
    auto with = [&](size_t at, int byte) {
        std::string bytes = good;
        bytes[at] = static_cast<char>(byte);
        return bytes;
    };
    // The sums are the last 72 bytes, and the settings byte sits two bytes before them.
    const size_t settings_at = good.size() - 72 - 2;
    const size_t oldest_at = settings_at - 2;
    // Rewriting such a file would drop its sums: the first entry sets the oldest year anew.
    const std::string oldest_year_zero = with(oldest_at, 0).replace(oldest_at + 1, 1, 1, '\0');
    struct Case {
        const char* what;
        std::string bytes;
        DefinitionsStatus status;
    };
    const Case cases[] = {
        {"empty", "", DefinitionsStatus::no_magic},
        {"two bytes", "ZM", DefinitionsStatus::no_magic},
        {"wrong magic", with(0, 'z'), DefinitionsStatus::no_magic},
        {"version 101", with(4, 101), DefinitionsStatus::unsupported_version},
        {"cut in the header", good.substr(0, 6), DefinitionsStatus::damaged},
        {"cut in the names", good.substr(0, 12), DefinitionsStatus::damaged},
        {"cut in the year block", good.substr(0, good.size() - 9), DefinitionsStatus::damaged},
        {"cut one byte short", good.substr(0, good.size() - 1), DefinitionsStatus::damaged},
        {"name of 21 bytes", with(7, 21), DefinitionsStatus::damaged},
        {"sum with its top bit set", with(good.size() - 4, 0x80), DefinitionsStatus::damaged},
        {"settings 0", with(settings_at, 0), DefinitionsStatus::damaged},
        {"settings 13", with(settings_at, 13), DefinitionsStatus::damaged},
        {"settings 100", with(settings_at, 100), DefinitionsStatus::damaged},
        {"settings 113", with(settings_at, 113), DefinitionsStatus::damaged},
        {"oldest year above 32767", with(oldest_at, 0x80), DefinitionsStatus::damaged},
        {"oldest year 0 with sums", oldest_year_zero, DefinitionsStatus::damaged},
        {"extra bytes after the sums", good + "garbage", DefinitionsStatus::ok},
    };
    for (const Case& c : cases) {
        Ledger ledger;
        // Every case is read into a fresh ledger.
        EXPECT_EQ(parse_definitions(c.bytes, {2004, 6, 1}, ledger).status, c.status) << c.what;
        if (c.status != DefinitionsStatus::ok) {
            // A refused file leaves no accounts in the ledger.
            EXPECT_EQ(ledger.account_count, 0) << c.what;
        }
    }
}

TEST(DefinitionsReader, RefusesBalancesBeyondThirtyTwoBits)
{
    // Rows 4 and 5 both take in 2147483647; each fits in 4 bytes, but their total is over the
    // int32 range.
    Ledger ledger = defaults_only();
    ledger.oldest_year = 2004;
    ledger.cash_flows[4] = {2147483647, 0};
    ledger.cash_flows[5] = {2147483647, 0};
    // The writer's error flag is not checked here; only the reader's refusal of the total is
    // tested.
    const std::string bytes = definitions_bytes(ledger, {2005, 11, 20}).bytes;
    Ledger read;
    EXPECT_EQ(parse_definitions(bytes, {2005, 11, 20}, read).status, DefinitionsStatus::damaged);
}

TEST(VersionRefusal, NamesTheWriterVersion)
{
    // The version number is shown as major and two-digit minor: 135 becomes 1.35 and 120 becomes
    // 1.20.
    EXPECT_EQ(version_refusal_message(135),
              "このプログラムでは読めません。\rプログラムバージョン1.35以降を御使用ください。");
    EXPECT_EQ(version_refusal_message(120),
              "このプログラムでは読めません。\rプログラムバージョン1.20以降を御使用ください。");
}

TEST(LoadDefinitions, ReadsAHandMadeFile)
{
    // The fixture supplies a temporary folder, the context load_definitions reads from and a
    // record of the prompts it shows.
    StorageFixture fixture;
    test_support::copy_fixture("hand_made", fixture.folder.path());
    Ledger ledger;
    ASSERT_TRUE(load_definitions(fixture.context, ledger).ok());
    EXPECT_EQ(ledger.def_file_path, fixture.file("zenmo.def"));
    // A file that reads cleanly asks for no start settings.
    EXPECT_EQ(fixture.prompts.start_settings_asked, 0);
    ASSERT_EQ(ledger.income_category_count, 2);
    EXPECT_EQ(ledger.income_categories[1].name, "給与");
    ASSERT_EQ(ledger.expense_category_count, 3);
    EXPECT_EQ(ledger.expense_categories[2].name, "住居費");
    ASSERT_EQ(ledger.account_count, 2);
    EXPECT_EQ(ledger.accounts[0].name, "みずほ銀行");
    EXPECT_EQ(ledger.oldest_year, 2004);
    // The balances come from the fixture's sums: 193000 + 10000 gives the bank balance 203000.
    EXPECT_EQ(ledger.total_balance, 228700);
    EXPECT_EQ(ledger.accounts[0].balance, 193000);
    EXPECT_EQ(ledger.accounts[1].balance, 10000);
    EXPECT_EQ(ledger.bank_balance, 203000);
}

TEST(LoadDefinitions, FirstRunWithoutFileOrMagicAsksTheSettingsAndWritesNothing)
{
    // A file without the magic is an old definition file; three empty name lists here.
    for (const char* contents : {static_cast<const char*>(nullptr), "\0\0\0"}) {
        StorageFixture fixture;
        if (contents)
            test_support::write_bytes(fixture.file("zenmo.def"), std::string(contents, 3));
        const auto before = test_support::folder_snapshot(fixture.folder.path());
        // The answers the settings prompt returns; start_month must come back as the 1 given here.
        fixture.prompts.start_settings = {1, 0};
        Ledger ledger;
        ASSERT_TRUE(load_definitions(fixture.context, ledger).ok());
        EXPECT_EQ(fixture.prompts.start_settings_asked, 1);
        EXPECT_EQ(ledger.start_month, 1);
        EXPECT_EQ(ledger.income_category_count, 1);
        EXPECT_EQ(ledger.expense_category_count, 1);
        EXPECT_EQ(ledger.account_count, 0);
        // With no years recorded, oldest_year stays 0.
        EXPECT_EQ(ledger.oldest_year, 0);
        // The snapshot taken before loading proves a first run creates and rewrites nothing.
        EXPECT_EQ(test_support::folder_snapshot(fixture.folder.path()), before);
    }
}

TEST(LoadDefinitions, RefusedVersionAndDamageEndTheProgramWithTheirMessage)
{
    const std::string good = definitions_bytes(two_accounts(), {2004, 6, 1}).bytes;
    // Byte 4 set to 101 makes the file unsupported, and byte 6 set to 135 names the writer version
    // that the message must show.
    std::string version = good;
    version[4] = 101;
    version[6] = 135;
    struct Case {
        std::string bytes;
        bool version_message;
    };
    // The second case cuts three bytes off the end, which is damage, not a version problem.
    for (const Case& c : {Case{version, true}, Case{good.substr(0, good.size() - 3), false}}) {
        StorageFixture fixture;
        test_support::write_bytes(fixture.file("zenmo.def"), c.bytes);
        Ledger ledger;
        EXPECT_EQ(load_definitions(fixture.context, ledger).status, StorageStatus::must_end);
        ASSERT_EQ(fixture.prompts.fatal_messages.size(), 1u);
        EXPECT_EQ(fixture.prompts.fatal_messages[0], c.version_message
                                                         ? version_refusal_message(135)
                                                         : "ファイル" + fixture.file("zenmo.def") + "は異常です！");
        EXPECT_EQ(fixture.prompts.start_settings_asked, 0);
        // The file is left exactly as it was found.
        EXPECT_EQ(test_support::read_bytes(fixture.file("zenmo.def")), c.bytes);
    }
}

TEST(LoadDefinitions, AFileWithoutTheMagicIsTheOlderLayoutOnlyWhenItReadsExactlySo)
{
    const std::string good = definitions_bytes(two_accounts(), {2004, 6, 1}).bytes;
    // An older-layout file: one income name of 4 bytes, the CP932 form of 給与, then two zero
    // counts.
    const std::string older_layout = std::string("\x01\x04", 2) + *to_cp932("給与") + std::string(2, '\0');
    struct Case {
        const char* what;
        std::string bytes;
        bool first_run;
    };
    const Case cases[] = {
        {"the older layout", older_layout, true},
        {"a file whose first bytes were zeroed", std::string(3, '\0') + good.substr(3), false},
        {"the older layout and a byte more", older_layout + '\0', false},
        {"a name with a control character", std::string("\x01\x02\x41\x07\0\0", 6), false},
        {"an empty file", "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StorageFixture fixture;
        test_support::write_bytes(fixture.file("zenmo.def"), c.bytes);
        Ledger ledger;
        const StorageResult result = load_definitions(fixture.context, ledger);
        EXPECT_EQ(fixture.prompts.start_settings_asked, c.first_run ? 1 : 0);
        if (c.first_run) {
            EXPECT_TRUE(result.ok());
            EXPECT_EQ(ledger.income_categories[1].name, "給与");
        } else {
            EXPECT_EQ(result.status, StorageStatus::must_end);
            EXPECT_EQ(fixture.prompts.fatal_messages,
                      std::vector<std::string>{"ファイル" + fixture.file("zenmo.def") + "は異常です！"});
        }
        // In every case the folder keeps only the file as written.
        EXPECT_EQ(test_support::folder_snapshot(fixture.folder.path()),
                  (std::map<std::string, std::string>{{"zenmo.def", c.bytes}}));
    }
}

TEST(LoadDefinitions, AFifoInItsPlaceEndsTheProgramAtOnceWithTheReason)
{
    StorageFixture fixture;
    // A named pipe where the definition file belongs must be refused without waiting for a writer.
    ASSERT_EQ(::mkfifo(fixture.file("zenmo.def").c_str(), 0600), 0);
    Ledger ledger;
    EXPECT_EQ(load_definitions(fixture.context, ledger).status, StorageStatus::must_end);
    // The pipe case adds the reason on a second line after the damage message.
    EXPECT_EQ(fixture.prompts.fatal_messages,
              std::vector<std::string>{"ファイル" + fixture.file("zenmo.def") + "は異常です！\n名前付きパイプです"});
}

TEST(ReadDefinitionsFile, ReportsInsteadOfAsking)
{
    StorageFixture fixture;
    Ledger ledger;
    // A missing file gives a message naming the file instead of the first-run prompt.
    auto missing = read_definitions_file(fixture.file("zenmo.def"), {2005, 11, 20}, ledger);
    ASSERT_TRUE(missing);
    EXPECT_NE(missing->find("zenmo.def"), std::string::npos);
    // Without the magic, this reader reports damage, where load_definitions would treat it as a
    // first run.
    test_support::write_bytes(fixture.file("zenmo.def"), "no magic");
    EXPECT_EQ(read_definitions_file(fixture.file("zenmo.def"), {2005, 11, 20}, ledger),
              "ファイル" + fixture.file("zenmo.def") + "は異常です！");
    EXPECT_EQ(fixture.prompts.start_settings_asked, 0);
    // A good file gives no message and fills the ledger.
    EXPECT_FALSE(read_definitions_file(test_support::fixture_path("hand_made/zenmo.def"), {2005, 11, 20}, ledger));
    EXPECT_EQ(ledger.account_count, 2);
}

}  // namespace
}  // namespace tavelo
