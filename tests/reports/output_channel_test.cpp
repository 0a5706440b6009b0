/*
 * Tests the two channels a report is written through: a PrinterChannel that drives a PageDevice,
 * and a FileChannel that writes a file. FakePageDevice acts as the printer: it keeps every printed
 * line on its current page and counts end_document calls, so the tests can see where page breaks
 * fall. numbered_lines builds a report whose lines are "1", "2", … and whose closing_line marks
 * where the closing lines start; page_sizes turns the recorded pages into line counts. The file
 * tests write lines, call finish, and then check either the bytes on disk or the error text.
 */
#include <gtest/gtest.h>

#include <climits>
#include <filesystem>

#include "reports/output_channel.h"
#include "reports/report_fixture.h"
#include "reports/reports.h"
#include "storage/files.h"
#include "support/temp_folder.h"

using namespace tavelo;
using tavelo::test_support::TempFolder;

namespace {

// Records what a printer would put on each page.
class FakePageDevice final : public PageDevice {
public:
    // The two heights reach lines_per_page through the PrinterChannel; the pagination cases use
    // (10, 1), which gives 5.
    FakePageDevice(double page_height, double text_height) : page_height_(page_height), text_height_(text_height) {}

    void print_line(std::string_view text) override
    {
        // A line printed before any new_page call opens the first page, so the channel never has
        // to start a document with a break.
        if (pages.empty())
            pages.emplace_back();
        pages.back().emplace_back(text);
    }
    // A break that no line follows would show up as an empty page at the end; the pagination cases
    // rely on this to prove that no blank page is added.
    void new_page() override { pages.emplace_back(); }
    std::optional<std::string> end_document() override
    {
        // Counting calls lets the tests check that finish ends the document exactly once.
        ++documents_ended;
        // Setting end_error makes finish fail, and the message comes back through the channel
        // unchanged.
        return end_error;
    }
    double page_height() const override { return page_height_; }
    double text_height() const override { return text_height_; }

    std::vector<std::vector<std::string>> pages;
    int documents_ended = 0;
    std::optional<std::string> end_error;

private:
    double page_height_;
    double text_height_;
};

// The lines are 1-based numbers as text, so the first and last printed lines show whether any line
// was dropped or reordered. closing_line is the index of the first closing line, which equals
// data_rows.
ReportLines numbered_lines(int data_rows, int closing_rows)
{
    ReportLines report;
    for (int i = 0; i < data_rows + closing_rows; ++i)
        report.lines.push_back(std::to_string(i + 1));
    report.closing_line = static_cast<size_t>(data_rows);
    return report;
}

std::vector<size_t> page_sizes(const FakePageDevice& device)
{
    std::vector<size_t> sizes;
    for (const auto& page : device.pages)
        sizes.push_back(page.size());
    return sizes;
}

}  // namespace

// 10 line heights less the five kept free gives 5. 10.9 also truncates to 5, 5 leaves 0, and 6448
// / 46.5 = 138.67 gives 138 − 5 = 133. A zero or negative text height yields INT_MAX, which means
// no break.
TEST(LinesPerPage, LeavesFiveLineHeightsFree)
{
    struct Case {
        double page_height, text_height;
        int expected;
    };
    const Case cases[] = {
        {10, 1, 5}, {10.9, 1, 5}, {5, 1, 0}, {6448, 46.5, 133}, {0, 0, INT_MAX}, {10, -1, INT_MAX},
    };
    for (const Case& c : cases)
        EXPECT_EQ(lines_per_page(c.page_height, c.text_height), c.expected) << c.page_height << "/" << c.text_height;
}

TEST(PrinterChannel, Paginates)
{
    // lines_per_page is 5 with these heights: a page carries 6 lines before the break.
    struct Case {
        const char* what;
        int data_rows, closing_rows;
        std::vector<size_t> pages;
    };
    const Case cases[] = {
        {"the break follows the (N+1)-th line", 14, 0, {6, 6, 2}},
        {"data ending exactly at a break leaves no blank page", 12, 0, {6, 6}},
        {"closing lines stay on the last data row's page", 8, 5, {6, 7}},
        {"closing lines start the next page when the last row filled one", 6, 3, {6, 3}},
        {"a short report is one page", 3, 3, {6}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FakePageDevice device(10, 1);
        PrinterChannel channel(device);
        write_report(numbered_lines(c.data_rows, c.closing_rows), channel);
        // finish returns nullopt on success. It is also what calls end_document.
        EXPECT_EQ(channel.finish(), std::nullopt);
        EXPECT_EQ(page_sizes(device), c.pages);
        EXPECT_EQ(device.documents_ended, 1);
        EXPECT_EQ(device.pages.front().front(), "1");
        EXPECT_EQ(device.pages.back().back(), std::to_string(c.data_rows + c.closing_rows));
    }
}

TEST(PrinterChannel, PrintsTheFilesLinesInTheirOrder)
{
    const Ledger ledger = report_fixture::household();
    const PrintRequest request{report_month_summary, 0, 0};
    // 12 line heights less five is 7, and a page carries one line more than that.
    FakePageDevice device(12, 1);  // 8 lines a page
    PrinterChannel channel(device);
    print_report(ledger, request, channel);
    EXPECT_EQ(channel.finish(), std::nullopt);
    std::vector<std::string> printed;
    for (const auto& page : device.pages)
        printed.insert(printed.end(), page.begin(), page.end());
    EXPECT_EQ(printed, build_report(ledger, request).lines);
    // 17 data lines break after lines 8 and 16; the dotted line, the totals and the bottom border
    // stay with the last row.
    EXPECT_EQ(page_sizes(device), (std::vector<size_t>{8, 8, 4}));
}

TEST(PrinterChannel, ReportsTheDevicesFailure)
{
    FakePageDevice device(10, 1);
    // The device's error comes back from finish word for word.
    device.end_error = "printer went away";
    PrinterChannel channel(device);
    channel.print_line("a");
    EXPECT_EQ(channel.finish(), "printer went away");
}

TEST(FileChannel, WritesCp932WithCrLfAfterEveryLine)
{
    TempFolder folder;
    const std::string path = folder.file("report.txt");
    // The older, longer file must be replaced whole, so no tail of its bytes survives the shorter
    // write.
    ASSERT_EQ(write_file_atomically(path, "an older and much longer file"), std::nullopt);
    FileChannel channel(path);
    write_report(numbered_lines(1, 0), channel);
    channel.print_line("表│");
    channel.print_line("");
    EXPECT_EQ(channel.finish(), std::nullopt);
    const FileContents written = read_whole_file(path);
    ASSERT_TRUE(written.ok());
    // Each line is encoded to CP932 and followed by CR LF. The empty line still gets its CR LF,
    // and nothing else separates the lines.
    EXPECT_EQ(written.bytes, "1\r\n\x95\x5c\x84\xa0\r\n\r\n");
}

TEST(FileChannel, RefusesACharacterWithoutAShiftJisFormAndWritesNothing)
{
    TempFolder folder;
    const std::string path = folder.file("report.txt");
    FileChannel channel(path);
    channel.print_line("ok");
    // The emoji has no Shift_JIS form. The error names the path and the line by its 1-based
    // number, 2.
    channel.print_line("食費 😀");
    const auto error = channel.finish();
    ASSERT_TRUE(error.has_value());
    EXPECT_NE(error->find(path), std::string::npos);
    EXPECT_NE(error->find("line 2"), std::string::npos);
    // No file appears at all, not even the "ok" line: the bytes reach disk only at finish, and
    // only when every line encodes.
    EXPECT_FALSE(file_exists(path));
}

TEST(FileChannel, ReportsAWriteFailureWithThePath)
{
    TempFolder folder;
    const std::string path = folder.file("missing/report.txt");
    FileChannel channel(path);
    channel.print_line("a");
    const auto error = channel.finish();
    ASSERT_TRUE(error.has_value());
    // The parent folder does not exist, so the write fails, and the message includes the path of
    // that missing folder.
    EXPECT_NE(error->find(folder.file("missing")), std::string::npos) << *error;
}
