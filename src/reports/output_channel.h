// The output channel print_line writes to: a CP932 text file, or a printer document paginated by
// the line-count rule. Printers are reached through PageDevice, which the GUI implements.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "reports/print_request.h"

namespace tavelo {

// One printer document. Heights share one unit (that of the printable area).
class PageDevice {
public:
    virtual ~PageDevice() = default;
    // Prints the UTF-8 line left-aligned at the current position and moves to the next line.
    virtual void print_line(std::string_view text) = 0;
    virtual void new_page() = 0;
    // Ends the document and hands it to the printer; the failure's description, if any.
    virtual std::optional<std::string> end_document() = 0;
    // Height of the printable area.
    virtual double page_height() const = 0;
    // Height of one line of "a" in the report font.
    virtual double text_height() const = 0;
};

class OutputChannel {
public:
    virtual ~OutputChannel() = default;
    // One report line; the channel adds the line end.
    virtual void print_line(std::string_view moji) = 0;
    // From now on no page starts: the report's closing lines follow.
    virtual void set_no_page_break() = 0;
    // Completes the output (closes the document or writes the file); the failure message, if any.
    virtual std::optional<std::string> finish() = 0;
};

// Lines a page holds before the break: the integer part of page height ÷ text height − 5, so five
// line heights stay free. A device without a text height never breaks.
int lines_per_page(double page_height, double text_height);

class PrinterChannel final : public OutputChannel {
public:
    explicit PrinterChannel(PageDevice& device) : device_(device) {}
    void print_line(std::string_view moji) override;
    void set_no_page_break() override { no_page_break_ = true; }
    std::optional<std::string> finish() override;

private:
    PageDevice& device_;
    int page_line_count_ = 0;
    bool no_page_break_ = false;
    // A break is passed to the device only when a line follows it, so the document never ends
    // with a blank page.
    bool break_pending_ = false;
};

// Collects the lines as CP932 with CR LF after each and replaces the file atomically on finish.
class FileChannel final : public OutputChannel {
public:
    explicit FileChannel(std::string path) : path_(std::move(path)) {}
    void print_line(std::string_view moji) override;
    void set_no_page_break() override {}
    // Writes nothing when a line held a character without a CP932 form: a report file never
    // drops or replaces a character silently.
    std::optional<std::string> finish() override;
    const std::string& bytes() const { return bytes_; }

private:
    std::string path_;
    std::string bytes_;
    int line_count_ = 0;
    std::optional<int> unencodable_line_;  // 1-based
};

// Keeps the lines, for tests and front ends that show them in their own way.
class LineCollector final : public OutputChannel {
public:
    void print_line(std::string_view moji) override { report_.lines.emplace_back(moji); }
    void set_no_page_break() override { report_.closing_line = report_.lines.size(); }
    std::optional<std::string> finish() override { return std::nullopt; }
    ReportLines take() { return std::move(report_); }

private:
    ReportLines report_;
};

// Sends collected lines through print_line, setting no_page_break before the closing lines.
void write_report(const ReportLines& report, OutputChannel& channel);

}  // namespace tavelo
