/*
 * Carries report lines to a printer or to a CP932 file. The printer channel counts lines against a
 * capacity taken from the device's heights and passes a break on only when another line arrives;
 * the file channel gathers encoded bytes and writes them once, at finish.
 */
#include "reports/output_channel.h"

#include <climits>
#include <cmath>

#include "ledger/cp932.h"
#include "storage/files.h"

namespace tavelo {

int lines_per_page(double page_height, double text_height)
{
    // A zero, negative or NaN text height returns INT_MAX, so pages never break.
    if (!(text_height > 0))
        return INT_MAX;
    // A page height of 100 and a text height of 4 give 25 − 5 = 20; values beyond int are clamped.
    const double lines = std::trunc(page_height / text_height - 5);
    if (!(lines < INT_MAX))
        return INT_MAX;
    if (!(lines > INT_MIN))
        return INT_MIN;
    return static_cast<int>(lines);
}

void PrinterChannel::print_line(std::string_view moji)
{
    if (break_pending_) {
        device_.new_page();
        break_pending_ = false;
    }
    const int per_page = lines_per_page(device_.page_height(), device_.text_height());
    device_.print_line(moji);
    ++page_line_count_;
    // The test is >, so with per_page 20 the break is set after the 21st line.
    if (!no_page_break_ && page_line_count_ > per_page) {
        break_pending_ = true;
        page_line_count_ = 0;
    }
}

std::optional<std::string> PrinterChannel::finish()
{
    break_pending_ = false;
    return device_.end_document();
}

void FileChannel::print_line(std::string_view moji)
{
    ++line_count_;
    std::optional<std::string> encoded = to_cp932(moji);
    if (!encoded) {
        // Only the first failing line is kept.
        if (!unencodable_line_)
            unencodable_line_ = line_count_;
        return;
    }
    bytes_ += *encoded;
    bytes_ += "\r\n";
}

std::optional<std::string> FileChannel::finish()
{
    if (unencodable_line_)
        return path_ + ": line " + std::to_string(*unencodable_line_) +
               " holds a character that Shift_JIS cannot store; nothing was written";
    if (std::optional<FileError> error = write_export_atomically(path_, bytes_))
        return error->message();
    return std::nullopt;
}

void write_report(const ReportLines& report, OutputChannel& channel)
{
    for (size_t i = 0; i < report.lines.size(); ++i) {
        if (i == report.closing_line)
            channel.set_no_page_break();
        channel.print_line(report.lines[i]);
    }
}

}  // namespace tavelo
