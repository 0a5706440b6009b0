#include "storage/year_records.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <functional>
#include <limits>

#include "ledger/calendar.h"
#include "ledger/cp932.h"
#include "ledger/posting.h"
#include "ledger/registry.h"
#include "ledger/text.h"
#include "storage/files.h"
#include "storage/flow_tables.h"

namespace tavelo {

namespace {

constexpr std::string_view crlf = "\r\n";

bool is_record_special(char c) { return c == '"' || c == ',' || c == '\\'; }

// The next field buffer of a record, emptied; buffers are reused from record to record.
std::string& next_field(std::vector<std::string>& fields, size_t index)
{
    if (index == fields.size())
        fields.emplace_back();
    fields[index].clear();
    return fields[index];
}

// Reads one line of a record into the fields; true while a quoted field is still open at its end.
bool read_record_line(std::string_view line, std::vector<std::string>& fields, size_t& field, bool in_quotes)
{
    std::string* current = &fields[field];
    for (size_t k = 0; k < line.size(); ++k) {
        const char c = line[k];
        if (c == '"' && current->empty() && !in_quotes) {
            in_quotes = true;
        }
        else if (c == ',' && !in_quotes) {
            current = &next_field(fields, ++field);
        }
        else if (c == '"' && in_quotes) {
            if (k + 1 < line.size() && line[k + 1] == '"') {
                current->push_back('"');
                ++k;
            }
            else {
                in_quotes = false;
            }
        }
        else if (c == '\\') {
            ++k;
            if (k >= line.size())
                break;
            if (line[k] == 'n')
                *current += crlf;
            else
                current->push_back(line[k]);
        }
        else {
            // A run of ordinary characters goes in at once.
            size_t end = k + 1;
            while (end < line.size() && !is_record_special(line[end]))
                ++end;
            current->append(line.substr(k, end - k));
            k = end - 1;
        }
    }
    return in_quotes;
}

template <typename Int>
bool fits(int64_t value)
{
    return value >= std::numeric_limits<Int>::min() && value <= std::numeric_limits<Int>::max();
}

// The whole text as a number: an optional minus, then digits only. Blanks, fractions and signs
// elsewhere are damage.
bool parse_number(std::string_view text, int64_t& value)
{
    const char* p = text.data();
    const char* end = text.data() + text.size();
    return read_record_number(p, end, value) && p == end;
}

// The number made by the leading digits of text[from, from + 2); 0 when there are none.
int leading_number(std::string_view text, size_t from)
{
    int value = 0;
    for (size_t i = from; i < from + 2 && i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9')
            break;
        value = value * 10 + (text[i] - '0');
    }
    return value;
}

// Byte offset of the n-th character of a UTF-8 text (its size when there are fewer).
size_t character_offset(std::string_view text, size_t n)
{
    size_t offset = 0;
    for (size_t i = 0; i < n && offset < text.size(); ++i) {
        ++offset;
        while (offset < text.size() && (static_cast<unsigned char>(text[offset]) & 0xC0) == 0x80)
            ++offset;
    }
    return offset;
}

std::string replace_line_breaks(std::string text)
{
    if (text.find(crlf) == std::string::npos)
        return text;
    std::string result;
    result.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text.compare(i, crlf.size(), crlf) == 0) {
            result.push_back(' ');
            ++i;
        }
        else {
            result.push_back(text[i]);
        }
    }
    return result;
}

bool must_quote(std::string_view text)
{
    return text.find_first_of(",\r\n\"") != std::string_view::npos;
}

constexpr std::string_view yen_sign = "\u00A5";

// The first byte of a character append_escaped changes: a quote, a backslash, CR, LF, or ¥'s lead byte.
bool needs_escape(char c) { return c == '"' || c == '\\' || c == '\r' || c == '\n' || c == yen_sign[0]; }

void append_escaped(std::string& out, std::string_view text)
{
    // Most texts hold none of those: they go in at once.
    if (std::none_of(text.begin(), text.end(), needs_escape)) {
        out += text;
        return;
    }
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '"')
            out += "\"\"";
        else if (c == '\\')
            out += "\\\\";
        else if (c == yen_sign[0] && text.substr(i, yen_sign.size()) == yen_sign) {
            // ¥ is the backslash's byte in CP932: escaped like it, or the file would change meaning.
            out += "\\\\";
            i += yen_sign.size() - 1;
        }
        else if (c == '\r') {
            if (i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
            out += "\\n";
        }
        else if (c == '\n')
            out += "\\n";
        else
            out.push_back(c);
    }
}

}  // namespace

bool read_record_number(const char*& p, const char* end, int64_t& value)
{
    const bool negative = p != end && *p == '-';
    p += negative ? 1 : 0;
    const char* digits = p;
    int64_t magnitude = 0;
    for (; p != end && static_cast<unsigned char>(*p - '0') <= 9; ++p) {
        magnitude = magnitude * 10 + (*p - '0');
        if (magnitude > (int64_t{1} << 32))
            return false;
    }
    value = negative ? -magnitude : magnitude;
    return p != digits;
}

LineCursor::LineCursor(std::string_view text) : lines(split_lines(text)) {}

void DecodingCursor::find_line()
{
    decoded_ = false;
    have_line_ = next_ < bytes_.size();
    if (!have_line_)
        return;
    line_begin_ = next_;
    const size_t cr = bytes_.find('\r', next_);
    if (cr == std::string_view::npos) {
        line_end_ = next_ = bytes_.size();
        return;
    }
    line_end_ = cr;
    next_ = cr + 1 < bytes_.size() && bytes_[cr + 1] == '\n' ? cr + 2 : cr + 1;
}

std::string_view DecodingCursor::line()
{
    if (!decoded_ && !failed_) {
        const auto size = from_cp932_into(raw_line(), buffer_);
        failed_ = !size;
        text_size_ = size.value_or(0);
        decoded_ = true;
    }
    return failed_ ? std::string_view() : std::string_view(buffer_.data(), text_size_);
}

bool DecodingCursor::rest_decodes() const
{
    // Line by line, as the reader would go on: no room for the whole rest decoded at once.
    DecodingCursor rest = *this;
    for (; !rest.at_end(); rest.advance())
        rest.line();
    return !rest.failed();
}

namespace {

// The general reader over any source of lines (LineCursor, DecodingCursor): each line is read into the
// fields before the next one is asked for.
template <class Lines>
void read_record_from(Lines& lines, std::vector<std::string>& fields)
{
    size_t field = 0;
    next_field(fields, 0);
    bool in_quotes = false;
    while (!lines.at_end()) {
        in_quotes = read_record_line(lines.line(), fields, field, in_quotes);
        lines.advance();
        if (!in_quotes || lines.at_end())
            break;
        fields[field] += crlf;
    }
    fields.resize(field + 1);
}

}  // namespace

void read_record(LineCursor& cursor, std::vector<std::string>& fields) { read_record_from(cursor, fields); }

void read_record(DecodingCursor& lines, std::vector<std::string>& fields) { read_record_from(lines, fields); }

std::vector<std::string> read_record(LineCursor& cursor)
{
    std::vector<std::string> fields;
    read_record(cursor, fields);
    return fields;
}

void write_record(std::string& out, const std::array<std::string, 6>& values, const std::array<bool, 6>& quoted)
{
    for (size_t i = 0; i < values.size(); ++i) {
        const bool quote = quoted[i] || must_quote(values[i]);
        if (quote)
            out.push_back('"');
        append_escaped(out, values[i]);
        if (quote)
            out.push_back('"');
        if (i + 1 < values.size())
            out.push_back(',');
    }
    out += crlf;
}

bool take_record_numbers(std::string_view date, const std::array<int64_t, 4>& numbers, StoredRecord& record)
{
    if (!fits<int16_t>(numbers[0]) || !fits<int16_t>(numbers[1]) || !fits<int16_t>(numbers[2]) ||
        !fits<int32_t>(numbers[3]))
        return false;
    const auto digit = [](char c) { return static_cast<unsigned char>(c - '0') <= 9; };
    if (date.size() == 5 && digit(date[0]) && digit(date[1]) && static_cast<unsigned char>(date[2]) < 0x80 &&
        digit(date[3]) && digit(date[4])) {
        // "04/01", as every written date is: the rule below gives these two numbers.
        record.month = (date[0] - '0') * 10 + (date[1] - '0');
        record.entry.day = static_cast<int16_t>((date[3] - '0') * 10 + (date[4] - '0'));
    }
    else {
        record.month = leading_number(date, 0);
        // Characters, not bytes: the day is the fourth and fifth character of the date field.
        record.entry.day = static_cast<int16_t>(leading_number(date, character_offset(date, 3)));
    }
    record.entry.kind = static_cast<int16_t>(numbers[0]);
    record.entry.category = static_cast<int16_t>(numbers[1]);
    record.entry.account = static_cast<int16_t>(numbers[2]);
    record.entry.amount = static_cast<int32_t>(numbers[3]);
    return true;
}

bool parse_record(std::vector<std::string>& fields, bool keep_line_breaks, StoredRecord& record)
{
    if (fields.size() != 6)
        return false;
    std::array<int64_t, 4> numbers{};
    for (size_t i = 0; i < numbers.size(); ++i)
        if (!parse_number(fields[i + 2], numbers[i]))
            return false;
    if (!take_record_numbers(fields[0], numbers, record))
        return false;
    record.entry.description.swap(fields[1]);
    if (!keep_line_breaks)
        record.entry.description = replace_line_breaks(std::move(record.entry.description));
    return true;
}

std::optional<StoredRecord> parse_record(const std::vector<std::string>& fields, bool keep_line_breaks)
{
    std::vector<std::string> copy = fields;
    StoredRecord record;
    if (!parse_record(copy, keep_line_breaks, record))
        return std::nullopt;
    return record;
}

bool record_out_of_range(const Ledger& ledger, int month, const EntryRecord& entry)
{
    if (month < 1 || month > 12 || entry.day > most_days_in_month(month))
        return true;
    if (entry.kind < 1 || entry.kind > kind_count)
        return true;
    if (is_income_kind(entry.kind) && (entry.category < 0 || entry.category >= ledger.income_category_count))
        return true;
    if (is_expense_kind(entry.kind) && (entry.category < 0 || entry.category >= ledger.expense_category_count))
        return true;
    return is_bank_kind(entry.kind) && (entry.account < 0 || entry.account >= ledger.account_count);
}

void clear_year(Ledger& ledger)
{
    ledger.entries.clear();
    ledger.entry_count = 0;
    ledger.months = {};
    for (auto& account : ledger.accounts) {
        account.count = 0;
        account.deposits = 0;
        account.withdrawals = 0;
    }
    for (auto* table : {&ledger.income_categories, &ledger.expense_categories}) {
        for (auto& category : *table) {
            category.amounts = {};
            category.counts = {};
        }
    }
}

std::string year_file_path_for(const std::string& data_folder, int fiscal_year, std::string_view suffix)
{
    return join_path(data_folder, last_four_digits(fiscal_year) + std::string(suffix));
}

std::string year_file_text(const Ledger& ledger)
{
    std::string out;
    out.reserve(static_cast<size_t>(ledger.entry_count) * 48);
    static constexpr std::array<bool, 6> quoted{true, true, false, false, false, false};
    std::array<std::string, 6> values;
    for (int slot = 0; slot < 12; ++slot) {
        const std::string month = two_digits(month_of_slot(ledger, slot)) + "/";
        for (int link = ledger.months[slot].head; link != 0;) {
            const EntryRecord& entry = entry_at_link(ledger, link);
            values[0] = month + two_digits(entry.day);
            values[1] = entry.description;
            values[2] = std::to_string(entry.kind);
            values[3] = std::to_string(entry.category);
            values[4] = std::to_string(entry.account);
            values[5] = std::to_string(entry.amount);
            write_record(out, values, quoted);
            link = entry.next;
        }
    }
    return out;
}

namespace {

// A number as std::to_string writes it, at p; the end of it. There is room for any int.
char* put_number(char* p, int value) { return std::to_chars(p, p + 11, value).ptr; }

// The error for a year whose text has no CP932 form: the first description without one, by row.
std::string uncodable_year_message(const Ledger& ledger)
{
    for (const EntryRecord& entry : ledger.entries)
        if (!has_cp932_form(entry.description))
            return "摘要「" + entry.description + "」はShift_JISにない文字を含みます";
    return "Shift_JISにない文字を含みます";
}

}  // namespace

YearFileBytes year_file_bytes(const Ledger& ledger)
{
    // year_file_text encoded, made without it: every byte of a record but its description is ASCII,
    // the same in CP932, so only the descriptions are converted, escaped as write_record escapes
    // them and all in one call, each ended by a LF (an escaped description holds none, and no CP932
    // character holds the byte). The records are then put together from those bytes.
    // year_file_test checks that both give the same bytes.
    YearFileBytes result;
    // Households write the same descriptions again and again: one seen lately (a small table by
    // hash) is converted once, and the records that repeat it take the same bytes.
    std::string descriptions;
    descriptions.reserve(static_cast<size_t>(ledger.entry_count) * 8);
    std::vector<uint32_t> piece_of_record;
    piece_of_record.reserve(static_cast<size_t>(ledger.entry_count));
    std::array<std::pair<const std::string*, uint32_t>, 256> seen{};
    uint32_t pieces = 0;
    for (int slot = 0; slot < 12; ++slot)
        for (int link = ledger.months[slot].head; link != 0; link = entry_at_link(ledger, link).next) {
            const std::string& text = entry_at_link(ledger, link).description;
            auto& last = seen[std::hash<std::string>{}(text) % seen.size()];
            if (last.first == nullptr || *last.first != text) {
                append_escaped(descriptions, text);
                descriptions += '\n';
                last = {&text, pieces++};
            }
            piece_of_record.push_back(last.second);
        }
    const std::optional<std::string> encoded = to_cp932(descriptions);
    if (!encoded) {
        result.error = uncodable_year_message(ledger);
        return result;
    }
    // Where each converted description begins; the next one's begin, less its LF, is its end.
    std::vector<size_t> piece_begin{0};
    piece_begin.reserve(pieces + 1);
    for (size_t lf = encoded->find('\n'); lf != std::string::npos; lf = encoded->find('\n', lf + 1))
        piece_begin.push_back(lf + 1);
    // Room for every record at its longest: its description, and 45 bytes of quotes, commas and CR
    // LF (11), the date (5: two_digits gives two characters) and four numbers (at most 6 + 6 + 6 +
    // 11). Written through a pointer, then cut to what was written.
    size_t room = 0;
    for (const uint32_t piece : piece_of_record)
        room += piece_begin[piece + 1] - piece_begin[piece] - 1 + 45;
    std::string& out = result.bytes;
    out.resize(room);
    char* p = out.data();
    size_t record = 0;
    for (int slot = 0; slot < 12; ++slot) {
        const std::string month = two_digits(month_of_slot(ledger, slot));
        for (int link = ledger.months[slot].head; link != 0;) {
            const EntryRecord& entry = entry_at_link(ledger, link);
            const std::string day = entry.day >= 0 && entry.day <= 99
                                        ? std::string{static_cast<char>('0' + entry.day / 10),
                                                      static_cast<char>('0' + entry.day % 10)}
                                        : two_digits(entry.day);
            *p++ = '"';
            p = std::copy(month.begin(), month.end(), p);
            *p++ = '/';
            p = std::copy(day.begin(), day.end(), p);
            p = std::copy_n("\",\"", 3, p);
            const uint32_t piece = piece_of_record[record++];
            p = std::copy(encoded->begin() + static_cast<std::ptrdiff_t>(piece_begin[piece]),
                          encoded->begin() + static_cast<std::ptrdiff_t>(piece_begin[piece + 1] - 1), p);
            p = std::copy_n("\",", 2, p);
            p = put_number(p, entry.kind);
            *p++ = ',';
            p = put_number(p, entry.category);
            *p++ = ',';
            p = put_number(p, entry.account);
            *p++ = ',';
            p = put_number(p, entry.amount);
            p = std::copy(crlf.begin(), crlf.end(), p);
            link = entry.next;
        }
    }
    out.resize(static_cast<size_t>(p - out.data()));
    return result;
}

}  // namespace tavelo
