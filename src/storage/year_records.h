// The year data files' records: one CP932 text line per entry with six comma-separated fields, read
// and written here, and the rules for reading stored records into the ledger's year part. The bytes
// are split into lines as they are (CR and LF are never part of a double-byte character); a line is
// decoded from CP932 before it is split into fields, or only its description is, where the line has
// the plain shape of a written record (plain_run.h, read by year_reading.h). Loading and saving the
// files is year_file.h's.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ledger/ledger.h"
#include "storage/prompts.h"

namespace tavelo {

// The lines of a decoded text file and the next one to read.
struct LineCursor {
    std::vector<std::string_view> lines;
    size_t next = 0;
    explicit LineCursor(std::string_view text);
    bool at_end() const { return next >= lines.size(); }
    std::string_view line() const { return lines[next]; }
    void advance() { ++next; }
};

// The lines of a CP932 file's bytes, as split_lines gives them from the decoded text (a CR or LF byte
// is never part of a double-byte character, so the bytes split where the text would). A line is
// decoded only when line() asks for it: a reader that takes most lines from their bytes decodes little.
// Bytes that are not CP932 in a decoded line end the lines.
class DecodingCursor {
public:
    explicit DecodingCursor(std::string_view bytes) : bytes_(bytes) { find_line(); }
    bool at_end() const { return failed_ || !have_line_; }
    // The current line's bytes, undecoded.
    std::string_view raw_line() const { return bytes_.substr(line_begin_, line_end_ - line_begin_); }
    // The current line decoded; valid until the next line is asked for. Empty, and failed() true, for
    // bytes that are not CP932.
    std::string_view line();
    void advance() { find_line(); }
    // True when a decoded line held bytes that are not CP932.
    bool failed() const { return failed_; }
    // Whether the lines not yet read, the current one on, are CP932: for a reader that stops early.
    bool rest_decodes() const;

private:
    void find_line();

    std::string_view bytes_;
    size_t next_ = 0;  // where the line after the current one begins
    bool have_line_ = false;
    size_t line_begin_ = 0;
    size_t line_end_ = 0;
    bool decoded_ = false;  // whether buffer_ holds the current line
    std::string buffer_;    // room for the decoded line
    size_t text_size_ = 0;
    bool failed_ = false;
};

// Reads one record (call only when not at the end); a quoted field may run over a line end and then
// keeps the line break as CR LF. "\\n" gives CR LF, "\\" followed by another character gives that
// character, "" inside quotes gives one double quote. A blank line gives one empty field.
std::vector<std::string> read_record(LineCursor& cursor);
// The same into fields, reusing its buffers: a long file then costs no allocation per field.
void read_record(LineCursor& cursor, std::vector<std::string>& fields);
void read_record(DecodingCursor& lines, std::vector<std::string>& fields);

// Appends one record and its CR LF to out (UTF-8; the caller encodes the whole file).
void write_record(std::string& out, const std::array<std::string, 6>& values, const std::array<bool, 6>& quoted);

// A record converted to an entry: its calendar month and the entry's fields.
struct StoredRecord {
    int month = 0;
    EntryRecord entry;
};
// Converts six fields: the month and day from the date field ("04/01"; leading digits, none give 0),
// kind, category and account as 16-bit and the amount as 32-bit integers (an optional "-" then
// digits, nothing else). nullopt for a wrong number of fields or a field that is not such a number.
// Line breaks in the description become one space unless keep_line_breaks.
std::optional<StoredRecord> parse_record(const std::vector<std::string>& fields, bool keep_line_breaks = false);
// The same into record, taking the description out of fields (which is left spent); false for nullopt.
bool parse_record(std::vector<std::string>& fields, bool keep_line_breaks, StoredRecord& record);

// The rules for a record's numbers that every reader shares (the general one above and PlainRun,
// plain_run.h). read_record_number reads an optional minus and the digits after it from p up to
// end, leaving p after them; false when there is no digit or the value leaves 32 bits (leading zeros
// are digits like any other). take_record_numbers converts the date and the four numbers (kind,
// category, account, amount) as parse_record does; the description is the caller's. False when a
// number does not fit its field.
bool read_record_number(const char*& p, const char* end, int64_t& value);
bool take_record_numbers(std::string_view date, const std::array<int64_t, 4>& numbers, StoredRecord& record);

// True when the record cannot belong to this ledger: month outside 1..12, a day past the month's
// length (29 February always passes, day 0 too), kind outside 1..6, or a category or account that is
// not a row of its table for the kinds that use it (negative rows included).
bool record_out_of_range(const Ledger& ledger, int month, const EntryRecord& entry);

// Empties the year part of the ledger: entries, month totals, the category figures and the
// accounts' yearly figures. Names, balances, flow tables and settings stay.
void clear_year(Ledger& ledger);

// folder + "/" + the last four characters of the year's decimal text + ".zmo" (or another suffix:
// the repair's "_patch.zmo" and ".bak")
std::string year_file_path_for(const std::string& data_folder, int fiscal_year, std::string_view suffix = ".zmo");

// The year file's text (UTF-8) for the loaded year: fiscal month order, chain order within a month.
std::string year_file_text(const Ledger& ledger);
// The same encoded as CP932, put together without the text (the save of every change makes it); the
// error (reason only) names an entry that has no CP932 form.
struct YearFileBytes {
    std::string bytes;
    std::optional<std::string> error;
};
YearFileBytes year_file_bytes(const Ledger& ledger);

}  // namespace tavelo
