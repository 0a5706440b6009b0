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
        std::string line = c.line;
        for (const std::string& expected : c.cells)
            EXPECT_EQ(get_csv_cell(line), expected) << c.line;
        EXPECT_EQ(line, c.rest) << c.line;
    }
}

TEST(CsvNumbers, SideAndAmountReadings)
{
    EXPECT_EQ(read_csv_side(""), 0);
    EXPECT_EQ(read_csv_side("1"), 1);
    EXPECT_EQ(read_csv_side(" 1 "), 1);
    EXPECT_EQ(read_csv_side("0.5"), 0);   // half to even
    EXPECT_EQ(read_csv_side("1,5"), 1);   // a quoted comma still ends the number
    EXPECT_EQ(read_csv_side("abc"), 0);
    EXPECT_EQ(read_csv_side("2"), std::nullopt);
    EXPECT_EQ(read_csv_side("1.5"), std::nullopt);
    EXPECT_EQ(read_csv_side("99999999999999"), std::nullopt);

    EXPECT_EQ(read_csv_amount("1,200"), 1200);
    EXPECT_EQ(read_csv_amount("-300"), -300);
    EXPECT_EQ(read_csv_amount("2.5"), 2);
    EXPECT_EQ(read_csv_amount("3.5"), 4);
    EXPECT_EQ(read_csv_amount("12yen"), 12);
    EXPECT_EQ(read_csv_amount("0"), std::nullopt);
    EXPECT_EQ(read_csv_amount("yen"), std::nullopt);
    EXPECT_EQ(read_csv_amount(""), std::nullopt);
    EXPECT_EQ(read_csv_amount("2147483648"), std::nullopt);
    EXPECT_EQ(read_csv_amount("2147483647"), 2147483647);
}

TEST(ParseCsvRecords, LinesEndAtCrOnly)
{
    auto records = parse_csv_records("a,0,100\r\nb,1,\"1,200\"\rc,1,1,200\r\n");
    ASSERT_TRUE(records);
    ASSERT_EQ(records->size(), 3u);
    EXPECT_EQ((*records)[0].description, "a");
    EXPECT_EQ((*records)[1].amount, 1200);
    EXPECT_EQ((*records)[1].side, 1);
    EXPECT_EQ((*records)[2].amount, 1);

    // LF alone does not end a line: the whole file is one record and the rest of it is ignored.
    records = parse_csv_records("a,0,100\nb,1,200\n");
    ASSERT_TRUE(records);
    ASSERT_EQ(records->size(), 1u);
    EXPECT_EQ((*records)[0].amount, 100);

    records = parse_csv_records("");
    ASSERT_TRUE(records);
    EXPECT_TRUE(records->empty());
}

TEST(ParseCsvRecords, OneBadRecordRefusesTheFile)
{
    for (const char* text : {"a,0,100\r\n\r\nb,1,200", "a,2,100", "a,0,0", "a,0,yen", "摘要,種別,金額\r\na,0,1",
                             "a,0,100\r\n\r\n"})
        EXPECT_FALSE(parse_csv_records(text)) << text;
}

TEST(ReadCsvFile, DecodesTheWholeFileBeforeSplittingCells)
{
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
    for (const char* name : {"missing.csv", "not_cp932.csv", "side_out_of_range.csv"}) {
        CsvFileRead read = read_csv_file(data_folder + "/" + name);
        ASSERT_FALSE(read.ok()) << name;
        EXPECT_NE(read.problem->find(name), std::string::npos) << *read.problem;
        EXPECT_TRUE(read.records.empty());
    }
}

}  // namespace
}  // namespace tavelo
