// The batch window's CSV files: one record per line with three cells (description, side, amount)
// and no header line. Reads and checks a whole file; the batch takes its records only when every
// record is valid, and a refused file says which line is wrong and why.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ledger/text_encoding.h"

namespace tavelo {

struct CsvRecord {
    std::string description;  // UTF-8, any length
    int16_t side = 0;         // 0 income, 1 expense
    int32_t amount = 0;       // never 0; may be negative
};

// The first line of every refusal; the lines after it say where and why.
inline constexpr std::string_view csv_refused = "CSVファイルは異常です。";

// Takes the next cell from the front of csv_str (UTF-8) and removes it together with its closing
// comma. Blanks before the first other character are dropped; a leading double quote opens a quoted
// part in which commas are text and a doubled quote is one quote; a quoted part ends with the line.
std::string get_csv_cell(std::string& csv_str);

// One record of a line, or why it is refused ("金額が数字ではありません").
struct CsvLine {
    CsvRecord record;
    std::optional<std::string> problem;
};
// A line of more than three cells is refused: an amount written 1,200 without quotes would otherwise
// be read as 1.
// Side: the cell's leading number (blanks ignored, a comma ends it, none reads 0), rounded half to
// even; it must be 0 or 1. Amount: the cell read as a number with group separators (its leading
// number when it is not one as a whole), rounded half to even; it must not be 0 and must fit 32 bits.
// The description must have a CP932 form, since it is stored as such.
CsvLine read_csv_line(std::string line);

struct CsvFileRead {
    std::vector<CsvRecord> records;
    // Why the file was refused: csv_refused, a line break, then "3行目: 金額が数字ではありません" or the
    // path and reason of a failed read. Empty when every record is good.
    std::optional<std::string> problem;
    TextEncoding encoding = TextEncoding::shift_jis;  // the encoding the file was read in
    bool ok() const { return !problem; }
};

// Every record of a file's bytes, in UTF-8 or CP932 as detect_encoding decides. Any of CR LF, LF and
// CR ends a record; the first record that cannot be read refuses the whole file.
CsvFileRead parse_csv_bytes(std::string_view bytes);
CsvFileRead read_csv_file(const std::string& path);

}  // namespace tavelo
