/*
 * Turns a statement file's bytes into numbered rows of CSV cells, divides the non-blank rows into
 * header, body and footer by the mapping's counts, and builds the import preview from them.
 * preview_statement drives the path: it checks the mapping, builds preview lines from the body,
 * and calls existing_entries for every fiscal year those lines fall in to mark likely duplicates.
 * Last, it wraps the header and footer lines around the body lines.
 */
#include "storage/statement_import.h"

#include <algorithm>

#include "ledger/statement_values.h"
#include "storage/csv_import.h"
#include "storage/files.h"
#include "storage/year_file.h"

namespace tavelo {

namespace {

// Every cell of a line, an empty one after a final comma too, since the number of cells tells a
// split amount. get_csv_cell takes a final comma with its cell; the line end added here becomes the
// last cell (or the end of it) and is taken off again.
std::vector<std::string> cells_of(std::string line)
{
    // With the added end, even an empty line yields one cell, left empty after the pop_back below,
    // so cells.back() always exists.
    line += '\n';
    std::vector<std::string> cells;
    while (!line.empty())
        cells.push_back(get_csv_cell(line));
    cells.back().pop_back();
    return cells;
}

bool is_blank_row(const StatementRow& row)
{
    // An undecodable line is never blank, so it keeps its place in header, body or footer and uses
    // up a header or footer count. A row with no cells is blank, since all_of holds on an empty
    // range.
    if (row.problem)
        return false;
    return std::all_of(row.cells.begin(), row.cells.end(), [](const std::string& cell) { return is_blank_cell(cell); });
}

// A year whose entries may be recorded: from the oldest year on, within the flow tables.
bool may_hold_entries(const Ledger& ledger, int fiscal_year)
{
    // An oldest_year of 0 admits no year; otherwise the range runs from oldest_year through
    // first_year + year_span, both ends included.
    return ledger.oldest_year != 0 && fiscal_year >= ledger.oldest_year &&
           fiscal_year <= ledger.first_year + ledger.year_span;
}

}  // namespace

StatementFile parse_statement_bytes(std::string_view bytes, TextEncoding encoding)
{
    StatementFile file;
    DecodedLines decoded = decode_lines(bytes, encoding);
    file.encoding = decoded.encoding;
    file.rows.reserve(decoded.lines.size());
    for (size_t i = 0; i < decoded.lines.size(); ++i) {
        StatementRow row;
        row.line_number = static_cast<int>(i) + 1;
        // An undecodable line keeps no cells, and its reason follows the encoding actually used,
        // which for automatic is the detected one.
        if (decoded.lines[i])
            row.cells = cells_of(std::move(*decoded.lines[i]));
        else
            row.problem = undecodable_line_reason(decoded.encoding);
        file.rows.push_back(std::move(row));
    }
    return file;
}

StatementFile read_statement_file(const std::string& path, TextEncoding encoding)
{
    FileContents contents = read_whole_file(path);
    if (contents.error)
        return {{}, encoding, contents.error->message()};
    if (contents.missing)
        return {{}, encoding, path + ": ファイルがありません"};
    return parse_statement_bytes(contents.bytes, encoding);
}

StatementParts statement_parts(const std::vector<StatementRow>& rows, int header_lines, int footer_lines)
{
    size_t end = rows.size();
    while (end > 0 && is_blank_row(rows[end - 1]))
        --end;
    // Negative counts act as 0, and the footer never reaches below row 0. Example: 10 rows, the
    // last 2 blank, header_lines 1, footer_lines 2 give end 8, footer_start 6 and body_start 1. So
    // row 0 is header, rows 1 to 5 are body, and rows 6 and 7 are footer.
    const size_t footer_start = end - std::min(end, static_cast<size_t>(std::max(footer_lines, 0)));
    const size_t body_start = std::min(static_cast<size_t>(std::max(header_lines, 0)), rows.size());
    StatementParts parts;
    for (size_t i = 0; i < end; ++i) {
        if (is_blank_row(rows[i]))
            continue;
        // The header test comes first, so overlapping counts favour the header. With 3 rows,
        // header_lines 2 and footer_lines 2, rows 0 and 1 are header, row 2 is footer, and there
        // is no body.
        if (i < body_start)
            parts.header.push_back(rows[i]);
        else if (i < footer_start)
            parts.body.push_back(rows[i]);
        else
            parts.footer.push_back(rows[i]);
    }
    return parts;
}

std::vector<std::string> column_names(const std::vector<StatementRow>& rows, int header_lines)
{
    const StatementParts parts = statement_parts(rows, header_lines, 0);
    if (parts.header.empty())
        return {};
    return parts.header.back().cells;
}

std::vector<StatementRow> statement_body(const std::vector<StatementRow>& rows, int header_lines, int footer_lines)
{
    return statement_parts(rows, header_lines, footer_lines).body;
}

ExistingEntriesRead existing_entries(const std::string& data_folder, const Ledger& ledger,
                                     const std::vector<int>& fiscal_years)
{
    ExistingEntriesRead read;
    for (int year : fiscal_years) {
        if (year == ledger.shown_year) {
            add_loaded_year(read.entries, ledger);
            continue;
        }
        // A year outside that range or without a file is passed over, with nothing added to
        // entries or problems.
        if (!may_hold_entries(ledger, year) || !file_exists(year_file_path_for(data_folder, year)))
            continue;
        // The year is read into a copy, so the given ledger stays unchanged.
        Ledger other = ledger;
        if (std::optional<std::string> problem = read_year_file(data_folder, year, other))
            read.problems.push_back(*problem);
        else
            add_loaded_year(read.entries, other);
    }
    return read;
}

StatementPreview preview_statement(const std::string& data_folder, const Ledger& ledger, const Date& today,
                                   const StatementFile& file, const StatementMapping& mapping,
                                   const std::vector<StatementRule>& rules)
{
    StatementPreview preview;
    if (std::optional<std::string> problem = mapping_problem(mapping)) {
        preview.notes.push_back(*problem);
        return preview;
    }
    const StatementParts parts = statement_parts(file.rows, mapping.header_lines, mapping.footer_lines);
    preview.lines = build_statement_preview(parts.body, mapping, rules, ledger, today,
                                            statement_cell_count(parts.header, parts.body));
    ExistingEntriesRead existing = existing_entries(data_folder, ledger, fiscal_years_of_lines(ledger, preview.lines));
    // Duplicates are marked while lines holds only the body, so the header and footer lines added
    // below are never marked.
    mark_likely_duplicates(preview.lines, existing.entries);
    preview.skipped_lines = static_cast<int>(parts.header.size() + parts.footer.size());
    std::vector<PreviewLine> head =
        skipped_line_preview(parts.header, "見出しとして飛ばした行", mapping, rules, ledger, today);
    preview.lines.insert(preview.lines.begin(), std::make_move_iterator(head.begin()),
                         std::make_move_iterator(head.end()));
    std::vector<PreviewLine> tail = skipped_line_preview(parts.footer, "末尾として飛ばした行", mapping, rules, ledger, today);
    preview.lines.insert(preview.lines.end(), std::make_move_iterator(tail.begin()), std::make_move_iterator(tail.end()));
    for (const std::string& problem : existing.problems)
        preview.notes.push_back("重複を確かめられません: " + problem);
    return preview;
}

}  // namespace tavelo
