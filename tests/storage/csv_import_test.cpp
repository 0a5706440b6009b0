/*
 * Tests the CSV import layer by layer. get_csv_cell cuts one cell off the front of a line by the
 * quote rules and leaves the rest in place. read_csv_line turns one line into a description, side
 * and amount, or into a reason for refusal. parse_csv_bytes picks UTF-8 or Shift_JIS, splits the
 * lines and refuses the whole file at the first bad line, giving its line number. read_csv_file
 * does the same starting from a path on disk.
 */
#include "storage/csv_import.h"

#include <gtest/gtest.h>

#include <string>

#include "storage/files.h"

namespace tavelo {
namespace {

const std::string data_folder = TAVELO_TEST_DATA "/csv";

struct CellCase {
    const char* line;
    std::vector<std::string> cells;  // three calls in a row
    const char* rest;                // what is left of the line
};

TEST(GetCsvCell, ReadsCellsByTheQuoteRules)
{
    // Leading spaces are dropped but trailing ones kept. Once the line runs out, each further call
    // returns "". Inside quotes a doubled quote becomes one. Text after a closing quote is
    // appended ("qtail"), a quote in mid-cell is literal, and an unclosed quote runs to the end of
    // the line.
    const CellCase cases[] = {
        {"a,b,c", {"a", "b", "c"}, ""},
        {"a,b,c,d,e", {"a", "b", "c"}, "d,e"},
        {"a", {"a", "", ""}, ""},
        {"   lead, trail  ,x", {"lead", "trail  ", "x"}, ""},
        {"  \"text, with comma\",1,2", {"text, with comma", "1", "2"}, ""},
        {"\"say \"\"hi\"\"\",0,1", {"say \"hi\"", "0", "1"}, ""},
        {"ab\"c,0,1", {"ab\"c", "0", "1"}, ""},
        {"\"q\"tail,0,1", {"qtail", "0", "1"}, ""},
        {"\"open, never closed", {"open, never closed", "", ""}, ""},
        {"x,1,\"1,200\"", {"x", "1", "1,200"}, ""},
        {"x,1,1,200", {"x", "1", "1"}, "200"},
        {"\u3000全角,0,1", {"\u3000全角", "0", "1"}, ""},
        {"\"\",0,1", {"", "0", "1"}, ""},
    };
    for (const CellCase& c : cases) {
        // get_csv_cell changes its argument, so each case works on a copy whose remainder is
        // checked after three calls.
        std::string line = c.line;
        for (const std::string& expected : c.cells)
            EXPECT_EQ(get_csv_cell(line), expected) << c.line;
        EXPECT_EQ(line, c.rest) << c.line;
    }
}

struct LineCase {
    const char* line;
    int16_t side;
    int32_t amount;
    const char* problem;  // nullptr: the record is good
};

TEST(ReadCsvLine, SideAndAmountReadingsAndWhyALineIsRefused)
{
    // The side is the leading number of its cell, rounded half to even: "0.5" gives 0, "abc" gives
    // 0, and "1,5" quoted gives 1. The amount rounds the same way: 2.5 gives 2 and 3.5 gives 4.
    // The amount may carry trailing text, as in "12yen", but must start with a number. 2147483647
    // is accepted and 2147483648 is too large.
    const LineCase cases[] = {
        {"a,,1", 0, 1, nullptr},
        {"a,1,1", 1, 1, nullptr},
        {"a, 1 ,1", 1, 1, nullptr},
        {"a,0.5,1", 0, 1, nullptr},          // half to even
        {"a,\"1,5\",1", 1, 1, nullptr},      // a quoted comma still ends the side's number
        {"a,abc,1", 0, 1, nullptr},          // no leading number reads 0
        {"a,0,\"1,200\"", 0, 1200, nullptr},
        {"a,0,-300", 0, -300, nullptr},
        {"a,0,2.5", 0, 2, nullptr},
        {"a,0,3.5", 0, 4, nullptr},
        {"a,0,12yen", 0, 12, nullptr},
        {"a,0,2147483647", 0, 2147483647, nullptr},
        {"a,2,1", 0, 0, "入出金の区分が0でも1でもありません"},
        {"a,1.5,1", 0, 0, "入出金の区分が0でも1でもありません"},
        {"a,99999999999999,1", 0, 0, "入出金の区分が0でも1でもありません"},
        {"a,0,0", 0, 0, "金額が0です"},
        {"a,0,yen", 0, 0, "金額が数字ではありません"},
        {"a,0,", 0, 0, "金額が数字ではありません"},
        {"a,0", 0, 0, "金額が数字ではありません"},
        {"a,0,2147483648", 0, 0, "金額が大きすぎます"},
        {"a,0,1,", 0, 1, nullptr},  // a final comma adds no cell
        {"摘要,0,1,200", 0, 0, "セルが4つあります（3つまでです）"},
        {"a,1,▲10,000円,", 0, 0, "セルが4つあります（3つまでです）"},
        {"a,1,2,3,4", 0, 0, "セルが5つあります（3つまでです）"},
        {"", 0, 0, "空の行です"},
        {"   ", 0, 0, "空の行です"},
        {"絵文字😀,0,1", 0, 0, "摘要にShift_JISで表せない文字があります"},
    };
    // For refused lines only the reason is checked; side and amount in those cases are
    // placeholders.
    for (const LineCase& c : cases) {
        const CsvLine line = read_csv_line(c.line);
        if (c.problem) {
            EXPECT_EQ(line.problem, c.problem) << c.line;
            continue;
        }
        ASSERT_FALSE(line.problem) << c.line << ": " << *line.problem;
        EXPECT_EQ(line.record.side, c.side) << c.line;
        EXPECT_EQ(line.record.amount, c.amount) << c.line;
    }
}

std::vector<int32_t> amounts_of(const CsvFileRead& read)
{
    // Collects the amounts in record order so a whole file can be compared in one check.
    std::vector<int32_t> amounts;
    for (const CsvRecord& record : read.records)
        amounts.push_back(record.amount);
    return amounts;
}

TEST(ParseCsvBytes, AnyOfCrLfLfAndCrEndsARecord)
{
    const std::vector<int32_t> three = {100, 1200, 1};
    // Four layouts of the same three records: CR LF, LF, CR and a mix without a final line end all
    // give the same amounts.
    for (const char* bytes : {"a,0,100\r\nb,1,\"1,200\"\r\nc,1,1\r\n", "a,0,100\nb,1,\"1,200\"\nc,1,1\n",
                              "a,0,100\rb,1,\"1,200\"\rc,1,1\r", "a,0,100\nb,1,\"1,200\"\r\nc,1,1"}) {
        const CsvFileRead read = parse_csv_bytes(bytes);
        ASSERT_TRUE(read.ok()) << *read.problem;
        EXPECT_EQ(amounts_of(read), three) << bytes;
    }
    // Empty input is a valid file with no records.
    const CsvFileRead empty = parse_csv_bytes("");
    EXPECT_TRUE(empty.ok());
    EXPECT_TRUE(empty.records.empty());
}

TEST(ParseCsvBytes, ReadsUtf8WithOrWithoutByteOrderMarkAndCp932)
{
    const std::string utf8 = "食費,1,\"1,200\"\n表示,0,5\n";
    const std::string cp932 = "\x90\x48\x94\xEF,1,\"1,200\"\r\n\x95\x5C\x8E\xA6,0,5\r\n";  // 食費, 表示
    // The same two records read from UTF-8, from UTF-8 with a byte order mark, and from CP932 must
    // give equal descriptions and amounts.
    for (const std::string& bytes : {utf8, "\xEF\xBB\xBF" + utf8, cp932}) {
        const CsvFileRead read = parse_csv_bytes(bytes);
        ASSERT_TRUE(read.ok()) << *read.problem;
        ASSERT_EQ(read.records.size(), 2u);
        EXPECT_EQ(read.records[0].description, "食費");
        EXPECT_EQ(read.records[0].side, 1);
        EXPECT_EQ(read.records[0].amount, 1200);
        EXPECT_EQ(read.records[1].description, "表示");
    }
    // A byte order mark before plain ASCII.
    const CsvFileRead ascii = parse_csv_bytes("\xEF\xBB\xBF" "a,0,7");
    ASSERT_TRUE(ascii.ok());
    EXPECT_EQ(ascii.records[0].description, "a");
    // With a byte order mark, plain ASCII reports utf8, while the same text without the mark
    // reports shift_jis, as the last case of the next test shows.
    EXPECT_EQ(ascii.encoding, TextEncoding::utf8);
}

TEST(ParseCsvBytes, SaysWhichEncodingItReadAndPrefersTheJapaneseReading)
{
    const struct {
        std::string bytes;
        TextEncoding encoding;
        const char* description;
    } cases[] = {
        {"\xCA\xB2\xD4\xB0,1,2400\r\n", TextEncoding::shift_jis, "ﾊｲﾔｰ"},  // valid UTF-8 too, as ʲ԰
        {"ﾊｲﾔｰ,1,2400\n", TextEncoding::utf8, "ﾊｲﾔｰ"},
        {"\x95\x5C\x8E\xA6,1,2400\r\n", TextEncoding::shift_jis, "表示"},
        {"taxi,1,2400\n", TextEncoding::shift_jis, "taxi"},  // plain ASCII reads the same either way
    };
    // When bytes read as both encodings, Shift_JIS is reported, so UTF-8 is chosen only when the
    // bytes fail as Shift_JIS.
    for (const auto& c : cases) {
        const CsvFileRead read = parse_csv_bytes(c.bytes);
        ASSERT_TRUE(read.ok()) << *read.problem;
        EXPECT_EQ(read.encoding, c.encoding) << c.description;
        EXPECT_EQ(read.records.at(0).description, c.description);
    }
}

TEST(ParseCsvBytes, TheFirstBadRecordRefusesTheWholeFileWithItsLineAndReason)
{
    const struct {
        const char* bytes;
        const char* problem;
    } cases[] = {
        {"a,0,100\r\nb,1,200\r\nc,1,yen\r\n", "CSVファイルは異常です。\n3行目: 金額が数字ではありません"},
        {"a,0,100\n\nb,1,200", "CSVファイルは異常です。\n2行目: 空の行です"},
        {"a,0,100\r\n\r\n", "CSVファイルは異常です。\n2行目: 空の行です"},
        {"a,0,100\n\r", "CSVファイルは異常です。\n2行目: 空の行です"},  // LF then CR: two line ends
        {"a,2,100", "CSVファイルは異常です。\n1行目: 入出金の区分が0でも1でもありません"},
        {"a,0,100\nb,1,1,200\n", "CSVファイルは異常です。\n2行目: セルが4つあります（3つまでです）"},
        {"a,0,1\rb,0,0", "CSVファイルは異常です。\n2行目: 金額が0です"},
        {"摘要,種別,金額\r\na,0,1", "CSVファイルは異常です。\n1行目: 金額が数字ではありません"},
        {"abc,1,100\r\n\x85\x40,1,100\r\n", "CSVファイルは異常です。\n2行目: Shift_JISとして読めない文字があります"},
        {"\xEF\xBB\xBF" "a,0,1\n\x95\x5C,0,1\n", "CSVファイルは異常です。\n2行目: UTF-8として読めない文字があります"},
    };
    // A refusal drops every record, including the good lines before the bad one.
    for (const auto& c : cases) {
        const CsvFileRead read = parse_csv_bytes(c.bytes);
        ASSERT_FALSE(read.ok()) << c.bytes;
        EXPECT_EQ(*read.problem, c.problem);
        EXPECT_TRUE(read.records.empty());
    }
}

TEST(ReadCsvFile, DecodesTheWholeFileBeforeSplittingCells)
{
    // The file is decoded as a whole and only then cut into cells, so both descriptions come out
    // whole.
    CsvFileRead read = read_csv_file(data_folder + "/table_and_so.csv");
    ASSERT_TRUE(read.ok()) << *read.problem;
    ASSERT_EQ(read.records.size(), 2u);
    EXPECT_EQ(read.records[0].description, "表示");
    EXPECT_EQ(read.records[0].side, 1);
    EXPECT_EQ(read.records[0].amount, 1200);
    EXPECT_EQ(read.records[1].description, "ソフト代");
    EXPECT_EQ(read.records[1].amount, 500);
}

TEST(ReadCsvFile, RefusesUnreadableAndInvalidFiles)
{
    const struct {
        std::string name;
        std::string problem;
    } cases[] = {
        {"missing.csv", "CSVファイルは異常です。\n" + data_folder + "/missing.csv: ファイルがありません"},
        {"not_cp932.csv", "CSVファイルは異常です。\n2行目: Shift_JISとして読めない文字があります"},
        {"side_out_of_range.csv", "CSVファイルは異常です。\n2行目: 入出金の区分が0でも1でもありません"},
    };
    for (const auto& c : cases) {
        CsvFileRead read = read_csv_file(data_folder + "/" + c.name);
        ASSERT_FALSE(read.ok()) << c.name;
        EXPECT_EQ(*read.problem, c.problem);
        EXPECT_TRUE(read.records.empty());
    }
}

}  // namespace
}  // namespace tavelo
