// The fast year reader against the general one: every line a run takes gives the general reader's
// record, and a run stops before every line it must leave to that reader.
#include "storage/plain_run.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>

#include "ledger/cp932.h"

namespace tavelo {
namespace {

// Each line through a run and, when the run takes it, through the general reader too.
TEST(PlainRun, TakesALineAsTheGeneralReaderReadsItOrLeavesItToThatReader)
{
    struct Case {
        std::string line;
        bool taken;
    };
    const Case cases[] = {
        {"\"04/01\",\"表ソ能\",6,2,1,-80000", true},  // 0x5C inside double-byte characters
        {"\"04/01\",\"ｶﾞｽ代\",1,0,0,5", true},
        {"\"04,01\",\"a,b\",1,0,0,5", true},
        {"\"\",\"\",1,0,0,5", true},
        {"\"04/01\",\"a\nb\",1,0,0,5", true},  // a lone LF is no line end
        {"\"04/01\",\"\"\"ATM\"\" 引出\",4,0,1,5", true},
        {"\"04/01\",\"a\"\"\",1,0,0,5", true},
        {"\"04/01\",\"\"\"\"\"\",1,0,0,5", true},
        {"\"04/01\",\"a\\\\b\",1,0,0,5", false},
        {"\"04/01\",\"¥\",1,0,0,5", false},  // the backslash's byte, written unescaped
        {"\"０４/01\",\"a\",1,0,0,5", false},
        {"\"04/01\",\"a\"\"b\"c\",1,0,0,5", false},  // a lone quote inside
        {"\"04\"\"01\",\"a\",1,0,0,5", false},         // only the description may hold pairs
        {"04/01,\"a\",1,0,0,5", false},
        {"\"04/01\",a,1,0,0,5", false},
        {"\"04/01\",\"a\",1,0,0", false},
        {"\"04/01\",\"a\",1,0,0,5,6", false},
        {"\"04/01\",\"a\",1,0,0,1.5", false},
        {"\"04/01\",\"a\",1,0,0,\"5\"", false},
        {"\"04/01\",\"a\",1,0,0,99999", true},
        {"\"04/01\",\"a\",40000,0,0,5", false},  // beyond 16 bits
        {"\"04/01\",\"open", false},
        {"\"04/01\",\"a\"\"", false},
    };
    for (const Case& c : cases) {
        const std::string bytes = *to_cp932(c.line);
        DecodingCursor lines(bytes);
        PlainRun run;
        StoredRecord fast;
        ASSERT_EQ(run.fill(lines) && run.take(fast), c.taken) << c.line;
        EXPECT_EQ(lines.at_end(), c.taken) << c.line;
        if (!c.taken)
            continue;
        LineCursor general(c.line);
        auto parsed = parse_record(read_record(general));
        ASSERT_TRUE(parsed) << c.line;
        EXPECT_EQ(general.next, 1u) << c.line;
        EXPECT_EQ(std::tie(fast.month, fast.entry.day, fast.entry.description, fast.entry.kind, fast.entry.category,
                           fast.entry.account, fast.entry.amount),
                  std::tie(parsed->month, parsed->entry.day, parsed->entry.description, parsed->entry.kind,
                           parsed->entry.category, parsed->entry.account, parsed->entry.amount))
            << c.line;
    }
}

TEST(PlainRun, EndsBeforeALineItCannotTakeAndLeavesTheCursorOnIt)
{
    const std::string plain = *to_cp932("\"04/01\",\"表\",1,0,0,5\r\n");
    const std::string stops[] = {
        "\"04/02\",\"a\\\\b\",1,0,0,6",  // an escape
        "\"04/02\",\"\x85\x40\",1,0,0,6",  // no such character
        "\"04/02\",\"\x88\",1,0,0,6",      // a lead byte without its second byte
    };
    for (const std::string& stop : stops) {
        std::string bytes;
        for (int i = 0; i < 300; ++i)
            bytes += plain;
        bytes += stop + "\r\n" + plain;
        DecodingCursor lines(bytes);
        PlainRun run;
        StoredRecord record;
        int taken = 0;
        while (run.fill(lines))
            for (; run.take(record); ++taken)
                ASSERT_EQ(record.entry.description, "表");
        EXPECT_EQ(taken, 300) << stop;
        ASSERT_FALSE(lines.at_end());
        EXPECT_EQ(lines.raw_line(), stop);
    }
}

}  // namespace
}  // namespace tavelo
