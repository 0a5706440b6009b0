// The batch window's CSV files: one record per line with three cells (description, side, amount)
// and no header line. Reads and checks a whole file; the batch takes its records only when every
// record is valid.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tavelo {

struct CsvRecord {
    std::string description;  // UTF-8, any length
    int16_t side = 0;         // 0 income, 1 expense
    int32_t amount = 0;       // never 0; may be negative
};

// Takes the next cell from the front of csv_str (UTF-8) and removes it together with its closing
// comma. Blanks before the first other character are dropped; a leading double quote opens a quoted
// part in which commas are text and a doubled quote is one quote; a quoted part ends with the line.
std::string get_csv_cell(std::string& csv_str);

// Lines of a decoded file: a line ends at CR LF or at a lone CR; a lone LF stays in the line's text.
// Text after the last line end is one more line; a final line end adds no empty line.
std::vector<std::string> split_csv_lines(std::string_view text);

// The side cell's leading number (blanks ignored, a comma ends it), rounded half to even; nullopt
// unless it is 0 or 1.
std::optional<int16_t> read_csv_side(std::string_view cell);
// The amount cell read as a number with group separators, rounded half to even; nullopt for 0 or a
// number beyond the signed 32-bit range.
std::optional<int32_t> read_csv_amount(std::string_view cell);

// Every record of a decoded text, or nullopt when any record is invalid.
std::optional<std::vector<CsvRecord>> parse_csv_records(std::string_view text);

struct CsvFileRead {
    std::vector<CsvRecord> records;
    // Why the file was refused: the read failure (path and reason), "not CP932", or an invalid
    // record. Empty when the records are good.
    std::optional<std::string> problem;
    bool ok() const { return !problem; }
};

// Reads the whole file, decodes it from CP932 before splitting it (the second byte of 表 or ソ is a
// backslash, and a byte-wise split could cut a character), then parses every record.
CsvFileRead read_csv_file(const std::string& path);

}  // namespace tavelo
