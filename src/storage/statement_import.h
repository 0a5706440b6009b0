// Reading a bank or card statement file: its lines split into cells in UTF-8 or Shift_JIS, the
// header and footer left out, and the preview of its lines checked against the entries already
// recorded in every fiscal year the statement touches.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ledger/ledger.h"
#include "ledger/statement_preview.h"
#include "ledger/text_encoding.h"

namespace tavelo {

struct StatementFile {
    std::vector<StatementRow> rows;  // every line of the file; a line that cannot be decoded has a problem
    TextEncoding encoding = TextEncoding::shift_jis;  // the encoding used (the detected one for automatic)
    std::optional<std::string> error;                 // the file could not be read: its path and why
};

// Lines end at CR LF, LF or CR; cells follow the CSV cell rules of the batch window's import.
StatementFile parse_statement_bytes(std::string_view bytes, TextEncoding encoding);
StatementFile read_statement_file(const std::string& path, TextEncoding encoding);

// The rows that can hold entries: without header_lines rows at the top, without footer_lines rows at
// the bottom (counted above any blank lines that end the file), and without blank lines.
std::vector<StatementRow> statement_body(const std::vector<StatementRow>& rows, int header_lines, int footer_lines);

// The non-blank rows of a statement as header, body and footer, as statement_body divides them.
struct StatementParts {
    std::vector<StatementRow> header;
    std::vector<StatementRow> body;
    std::vector<StatementRow> footer;
};
StatementParts statement_parts(const std::vector<StatementRow>& rows, int header_lines, int footer_lines);

// The names the file gives its columns: the cells of the last header line (none without one).
std::vector<std::string> column_names(const std::vector<StatementRow>& rows, int header_lines);

// Entries recorded in the given fiscal years: the loaded year from memory, the others read from their
// files in the data folder without changing anything. A year file that cannot be read is named in
// problems, and its lines go unchecked.
struct ExistingEntriesRead {
    ExistingEntries entries;
    std::vector<std::string> problems;
};
ExistingEntriesRead existing_entries(const std::string& data_folder, const Ledger& ledger,
                                     const std::vector<int>& fiscal_years);

struct StatementPreview {
    std::vector<PreviewLine> lines;
    // What the window shows above the lines: a mapping that cannot be used (then there are no lines), year
    // files whose entries could not be checked for duplicates.
    std::vector<std::string> notes;
    int skipped_lines = 0;  // header and footer lines left out, whether shown (as skipped) or not
};
// The whole preview: the body of the file by the mapping, each line with its status, a line of
// another number of cells than the file's never ok, duplicates marked against every fiscal year the
// lines fall in, and the header and footer lines that read as entries shown as skipped, all in file
// order.
StatementPreview preview_statement(const std::string& data_folder, const Ledger& ledger, const Date& today,
                                   const StatementFile& file, const StatementMapping& mapping,
                                   const std::vector<StatementRule>& rules);

}  // namespace tavelo
