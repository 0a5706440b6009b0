// The year data files' records: one CP932 text line per entry with six comma-separated fields, read
// and written here, and the rules for reading stored records into the ledger's year part. Text is
// decoded from CP932 before it is split into lines and fields. Loading and saving the files is
// year_file.h's.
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

// The lines of a CP932 file's bytes, as split_lines gives them from the decoded text, decoded a piece
// at a time: pieces end before a CR, and only the piece being read is held decoded. A line is a view
// that stays valid until the next line is asked for. Bytes that are not CP932 end the lines.
class DecodingCursor {
public:
    explicit DecodingCursor(std::string_view bytes, size_t piece_bytes = 16384);
    bool at_end();  // decodes the next piece when the current one is read
    std::string_view line() const { return {buffer_.data() + line_begin_, line_end_ - line_begin_}; }
    void advance() { have_line_ = false; }
    // True when bytes that are not CP932 were met.
    bool failed() const { return failed_; }
    // Whether the bytes not yet decoded are CP932, for a reader that stops before the end.
    bool rest_decodes() const;

private:
    bool find_line();
    size_t piece_end(size_t begin) const;
    bool next_piece();

    std::string_view bytes_;
    size_t piece_bytes_;
    size_t raw_next_ = 0;  // where the next piece begins in bytes_
    std::string buffer_;   // the decoded piece
    size_t text_end_ = 0;
    size_t pos_ = 0;       // where the next line begins in the piece; past text_end_ once it is read
    bool last_piece_ = false;
    bool failed_ = false;
    bool have_line_ = false;
    size_t line_begin_ = 0;
    size_t line_end_ = 0;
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

// The fast way through a year file: reads the next line straight into record when it has the shape
// every written record has ("date","description",kind,category,account,amount with no quote or
// backslash inside a field). False, consuming nothing, for any other line: read_record and
// parse_record then take it, and give the same result for a line this accepts.
bool read_plain_record(LineCursor& cursor, StoredRecord& record);
// The same for one line; with doubled_quotes also when the description holds "" (one quote each),
// as a written description with a quote has.
bool read_plain_line(std::string_view line, StoredRecord& record, bool doubled_quotes = false);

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
// The same encoded as CP932; the error (reason only) names an entry that has no CP932 form.
struct YearFileBytes {
    std::string bytes;
    std::optional<std::string> error;
};
YearFileBytes year_file_bytes(const Ledger& ledger);

// How reading a year file into the ledger ended.
enum class YearReadStatus {
    ok,
    damaged,          // a malformed or out-of-range record, bytes that are not CP932, an unreadable file,
                      // or totals that differ from the stored sums
    no_room,          // a posting failed for want of room: the program must end
    needs_main_bank,  // read-only path only: a bank entry met while no account exists
};

// Asks for the main bank's name; nullopt where nobody can be asked (the read-only path).
using MainBankQuestion = std::function<std::optional<std::string>()>;
// The question put through the storage prompts (which always answer).
MainBankQuestion main_bank_question(StoragePrompts& prompts);
// While stored entries are read into a ledger without accounts, the first bank entry asks for the
// main bank once: the answer becomes account row 0 and data_changed 1, which ends the question.
// Nothing is asked while data_changed is 1. False only when the question was refused.
bool ask_main_bank_once(Ledger& ledger, const EntryRecord& entry, const MainBankQuestion& ask_main_bank);

// Clears the year and posts every record of a year file's CP932 bytes without touching balances, then
// checks the year's totals against the stored sums of ledger.shown_year. The main bank is asked as
// ask_main_bank_once says; a refusal gives needs_main_bank. Bytes that are not CP932 anywhere in the
// file make it damaged before any question is asked and before no_room.
YearReadStatus read_year_bytes(Ledger& ledger, std::string_view bytes, const MainBankQuestion& ask_main_bank);

}  // namespace tavelo
