/*
 * Parses the batch window's CSV records. parse_csv_bytes decodes the bytes into lines and hands
 * each line to read_csv_line. read_csv_line pulls cells one at a time with get_csv_cell, consuming
 * the line string as it goes. The first bad line stops the read, and its 1-based number and reason
 * go into a refusal headed by csv_refused; read_csv_file only adds the file read in front.
 */
#include "storage/csv_import.h"

#include "ledger/cp932.h"
#include "ledger/text.h"
#include "ledger/text_encoding.h"
#include "storage/files.h"

namespace tavelo {

namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// Whether the lenient number reading finds a number at the start: blanks and commas are skipped
// there, then an optional sign and a digit, or a point and a digit, must follow.
bool has_leading_number(std::string_view cell)
{
    // Mirrors the lenient reading: " ,-12" and "-.5" count as numbers, while "abc" and "-" do not.
    size_t i = cell.find_first_not_of(" \t,");
    if (i == std::string_view::npos)
        return false;
    if (cell[i] == '+' || cell[i] == '-')
        ++i;
    if (i < cell.size() && cell[i] == '.')
        ++i;
    return i < cell.size() && is_digit(cell[i]);
}

// Only spaces count as blank; a line holding a tab is read as a record.
bool is_blank_line(std::string_view line) { return line.find_first_not_of(' ') == std::string_view::npos; }

std::string refusal(const std::string& detail) { return std::string(csv_refused) + "\n" + detail; }

std::string line_refusal(size_t line_number, const std::string& reason)
{
    return refusal(std::to_string(line_number) + "行目: " + reason);
}

std::optional<int16_t> read_side(std::string_view cell)
{
    // A comma cannot continue the side's number; parse_amount alone would read "1,0" as 10.
    const std::optional<int32_t> side = parse_amount(cell.substr(0, cell.find(',')));
    // Any other value, or no number at all, means the side cell is unreadable.
    if (!side || (*side != 0 && *side != 1))
        return std::nullopt;
    return static_cast<int16_t>(*side);
}

}  // namespace

// The markup characters are ASCII and never occur inside a UTF-8 multi-byte character, so the text
// can be walked byte by byte.
std::string get_csv_cell(std::string& csv_str)
{
    std::string cell;
    bool at_start = true;
    bool in_quotes = false;
    bool quote_seen = false;
    size_t i = 0;
    // Traced on "a,b",c with its quotes: the opening quote starts the quoted part, the inner comma
    // is kept, the closing quote sets quote_seen, and the next comma ends both the quoted part and
    // the cell, giving a,b and leaving c.
    for (; i < csv_str.size(); ++i) {
        const char c = csv_str[i];
        // Any character other than a quote after a single quote closes the quoted part; a quote
        // met outside quotes but not at the start is kept as text.
        if (c != '"') {
            if (quote_seen)
                in_quotes = false;
            quote_seen = false;
            if (c == ',' && !in_quotes) {
                ++i;
                break;
            }
            if (c != ' ' || !at_start) {
                at_start = false;
                cell += c;
            }
            continue;
        }
        if (at_start) {
            at_start = false;
            in_quotes = true;
        } else if (!in_quotes) {
            cell += c;
        } else if (quote_seen) {
            quote_seen = false;
            cell += c;
        } else {
            quote_seen = true;
        }
    }
    // i counts the closing comma too, so the next call starts at the following cell.
    csv_str.erase(0, i);
    return cell;
}

CsvLine read_csv_line(std::string line)
{
    CsvLine result;
    if (is_blank_line(line)) {
        result.problem = "空の行です";
        return result;
    }
    // Each call consumes its cell from line, so the three reads take description, side and amount
    // in order.
    result.record.description = get_csv_cell(line);
    if (!has_cp932_form(result.record.description)) {
        result.problem = "摘要にShift_JISで表せない文字があります";
        return result;
    }
    const std::optional<int16_t> side = read_side(get_csv_cell(line));
    if (!side) {
        result.problem = "入出金の区分が0でも1でもありません";
        return result;
    }
    result.record.side = *side;
    const std::string amount_cell = get_csv_cell(line);
    const std::optional<int32_t> amount = parse_amount(amount_cell);
    // Remaining cells are counted, so "x,1,1,200" gives four cells and is refused before the
    // amount is judged.
    int cells = 3;
    for (; !line.empty(); ++cells)
        get_csv_cell(line);
    // The checks run in this order, so a cell count error is reported before any amount error; a
    // cell with a leading number that parse_amount still rejects is reported as too large.
    if (cells > 3)
        result.problem = "セルが" + std::to_string(cells) + "つあります（3つまでです）";
    else if (!has_leading_number(amount_cell))
        result.problem = "金額が数字ではありません";
    else if (!amount)
        result.problem = "金額が大きすぎます";
    else if (*amount == 0)
        result.problem = "金額が0です";
    else
        result.record.amount = *amount;
    return result;
}

CsvFileRead parse_csv_bytes(std::string_view bytes)
{
    CsvFileRead result;
    const DecodedLines decoded = decode_lines(bytes, TextEncoding::automatic);
    result.encoding = decoded.encoding;
    for (size_t i = 0; i < decoded.lines.size(); ++i) {
        // A line that could not be decoded in the detected encoding refuses the file at that
        // line's number.
        if (!decoded.lines[i]) {
            result.problem = line_refusal(i + 1, undecodable_line_reason(decoded.encoding));
            break;
        }
        CsvLine line = read_csv_line(*decoded.lines[i]);
        if (line.problem) {
            result.problem = line_refusal(i + 1, *line.problem);
            break;
        }
        result.records.push_back(std::move(line.record));
    }
    // Records read before the bad line are dropped, so a refused file yields none.
    if (result.problem)
        result.records.clear();
    return result;
}

CsvFileRead read_csv_file(const std::string& path)
{
    FileContents contents = read_whole_file(path);
    CsvFileRead result;
    // A read error is checked before a missing file, so each failure gets its own message under
    // csv_refused.
    if (contents.error)
        result.problem = refusal(contents.error->message());
    else if (contents.missing)
        result.problem = refusal(path + ": ファイルがありません");
    else
        result = parse_csv_bytes(contents.bytes);
    return result;
}

}  // namespace tavelo
