#include "storage/csv_import.h"

#include "ledger/cp932.h"
#include "ledger/text.h"
#include "storage/files.h"

namespace tavelo {

// The markup characters are ASCII and never occur inside a UTF-8 multi-byte character, so the text
// can be walked byte by byte.
std::string get_csv_cell(std::string& csv_str)
{
    std::string cell;
    bool at_start = true;
    bool in_quotes = false;
    bool quote_seen = false;
    size_t i = 0;
    for (; i < csv_str.size(); ++i) {
        const char c = csv_str[i];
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
    csv_str.erase(0, i);
    return cell;
}

std::vector<std::string> split_csv_lines(std::string_view text)
{
    std::vector<std::string> lines;
    for (std::string_view line : split_lines(text))
        lines.emplace_back(line);
    return lines;
}

std::optional<int16_t> read_csv_side(std::string_view cell)
{
    // A comma cannot continue the side's number; parse_amount alone would read "1,0" as 10.
    std::optional<int32_t> side = parse_amount(cell.substr(0, cell.find(',')));
    if (!side || (*side != 0 && *side != 1))
        return std::nullopt;
    return static_cast<int16_t>(*side);
}

std::optional<int32_t> read_csv_amount(std::string_view cell)
{
    std::optional<int32_t> amount = parse_amount(cell);
    if (!amount || *amount == 0)
        return std::nullopt;
    return amount;
}

std::optional<std::vector<CsvRecord>> parse_csv_records(std::string_view text)
{
    std::vector<CsvRecord> records;
    for (std::string& line : split_csv_lines(text)) {
        CsvRecord record;
        record.description = get_csv_cell(line);
        std::optional<int16_t> side = read_csv_side(get_csv_cell(line));
        if (!side)
            return std::nullopt;
        std::optional<int32_t> amount = read_csv_amount(get_csv_cell(line));
        if (!amount)
            return std::nullopt;
        record.side = *side;
        record.amount = *amount;
        records.push_back(std::move(record));
    }
    return records;
}

CsvFileRead read_csv_file(const std::string& path)
{
    CsvFileRead result;
    FileContents contents = read_whole_file(path);
    if (contents.error) {
        result.problem = contents.error->message();
        return result;
    }
    if (contents.missing) {
        result.problem = path + ": the file does not exist";
        return result;
    }
    std::optional<std::string> text = from_cp932(contents.bytes);
    if (!text) {
        result.problem = path + ": not a CP932 text";
        return result;
    }
    std::optional<std::vector<CsvRecord>> records = parse_csv_records(*text);
    if (!records) {
        result.problem = path + ": a record is invalid";
        return result;
    }
    result.records = std::move(*records);
    return result;
}

}  // namespace tavelo
