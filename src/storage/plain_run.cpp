#include "storage/plain_run.h"

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "ledger/cp932.h"

namespace tavelo {

namespace {

// The high bit of each byte of word that equals `byte`; exact up to the first such byte, which is all
// the callers use.
uint64_t bytes_equal(uint64_t word, unsigned char byte)
{
    constexpr uint64_t ones = 0x0101010101010101;
    const uint64_t x = word ^ (ones * byte);
    return (x - ones) & ~x & (ones << 7);
}

// Where a quoted field that begins at `from` closes: its next quote, or npos when the quote never
// comes or, with backslash_ends, a backslash comes first. Fields are short, so eight bytes at a time
// beats starting a library search.
size_t plain_quoted_end(std::string_view line, size_t from, bool backslash_ends = true)
{
    size_t i = from;
    // The first byte in memory must be the word's lowest for the lowest flag to be the first found.
    if constexpr (std::endian::native == std::endian::little) {
        const unsigned char stop = backslash_ends ? '\\' : '"';
        for (uint64_t word; i + sizeof word <= line.size(); i += sizeof word) {
            std::memcpy(&word, line.data() + i, sizeof word);
            if (const uint64_t found = bytes_equal(word, '"') | bytes_equal(word, stop); found != 0) {
                i += static_cast<size_t>(std::countr_zero(found)) / 8;
                return line[i] == '"' ? i : std::string_view::npos;
            }
        }
    }
    for (; i < line.size(); ++i) {
        if (line[i] == '"')
            return i;
        if (backslash_ends && line[i] == '\\')
            return std::string_view::npos;
    }
    return std::string_view::npos;
}

// The pieces of a plain line: the date, the description as written, and the four numbers.
struct PlainFields {
    std::string_view date;
    std::string_view text;
    bool doubled = false;  // the text holds "" pairs
    std::array<int64_t, 4> numbers{};
};

// Splits "date","description",kind,category,account,amount with no quote inside a field but the
// description's "" pairs, and no backslash in the date: the reader's rules then give exactly these six
// pieces. A backslash byte in the description does not end it: CP932 holds that byte inside
// double-byte characters, so the caller looks for backslash characters.
bool split_plain_line(std::string_view line, PlainFields& fields)
{
    if (line.size() < 2 || line[0] != '"')
        return false;
    const size_t date_end = plain_quoted_end(line, 1);
    if (date_end == std::string_view::npos || line.substr(date_end + 1, 2) != ",\"")
        return false;
    const size_t text_begin = date_end + 3;
    size_t text_end = plain_quoted_end(line, text_begin, false);
    while (text_end != std::string_view::npos && text_end + 1 < line.size() && line[text_end + 1] == '"') {
        fields.doubled = true;
        text_end = plain_quoted_end(line, text_end + 2, false);
    }
    if (text_end == std::string_view::npos || text_end + 1 >= line.size() || line[text_end + 1] != ',')
        return false;
    // The numbers: digits, each but the last ended by a comma, the last by the line's end.
    const char* p = line.data() + text_end + 2;
    const char* const end = line.data() + line.size();
    for (size_t i = 0; i < fields.numbers.size(); ++i) {
        if (!read_record_number(p, end, fields.numbers[i]))
            return false;
        const bool last = i + 1 == fields.numbers.size();
        if (last ? p != end : p == end || *p++ != ',')
            return false;
    }
    fields.date = line.substr(1, date_end - 1);
    fields.text = line.substr(text_begin, text_end - text_begin);
    return true;
}

// The description from its written text: of every "" pair one quote stays.
void take_description(std::string_view text, bool doubled, std::string& description)
{
    if (!doubled) {
        description.assign(text);
        return;
    }
    description.clear();
    for (size_t i = 0; i < text.size(); ++i) {
        description.push_back(text[i]);
        i += text[i] == '"' ? 1 : 0;
    }
}

// Lines in a run: enough that one decoding call serves many descriptions, few enough that the run's
// texts stay in the cache.
constexpr size_t run_lines = 128;

// Whether CP932 bytes hold a backslash character: a 0x5C byte that is not the second byte of a
// double-byte character.
bool holds_backslash(std::string_view bytes)
{
    if (bytes.find('\\') == std::string_view::npos)
        return false;
    for (size_t i = 0; i < bytes.size(); ++i) {
        const auto c = static_cast<unsigned char>(bytes[i]);
        if (is_cp932_lead_byte(c))
            ++i;
        else if (c == '\\')
            return true;
    }
    return false;
}

}  // namespace

bool PlainRun::fill(DecodingCursor& lines)
{
    if (next_ < size_)
        return true;
    next_ = size_ = 0;
    text_next_ = 0;
    const DecodingCursor start = lines;
    const size_t gathered = gather(lines);
    if (gathered == 0)
        return false;
    if (const auto decoded = from_cp932_into(raw_, text_)) {
        text_size_ = *decoded;
        size_ = gathered;
        return true;
    }
    // Bytes that are not CP932 in one of the descriptions: the run ends before its line, where the
    // general reader then meets them.
    size_ = decode_each(gathered);
    lines = start;
    for (size_t i = 0; i < size_; ++i)
        lines.advance();
    return size_ != 0;
}

// Reads the numbers of consecutive plain lines from the cursor's on, moving past them, and gathers
// their descriptions; gives how many.
size_t PlainRun::gather(DecodingCursor& lines)
{
    raw_.clear();
    size_t count = 0;
    for (; count < run_lines && !lines.at_end(); ++count, lines.advance()) {
        PlainFields fields;
        if (count == records_.size()) {
            records_.emplace_back();
            doubled_.push_back(false);
        }
        if (!split_plain_line(lines.raw_line(), fields) || !is_ascii(fields.date) ||
            holds_backslash(fields.text) || !take_record_numbers(fields.date, fields.numbers, records_[count]))
            break;
        doubled_[count] = fields.doubled;
        raw_.append(fields.text);
        raw_.push_back('\r');
    }
    return count;
}

// Decodes the gathered descriptions one at a time up to the first that is not CP932; gives how many
// decoded.
size_t PlainRun::decode_each(size_t gathered)
{
    std::string one;
    text_size_ = 0;
    size_t count = 0;
    for (size_t begin = 0; count < gathered; ++count) {
        const size_t end = raw_.find('\r', begin);
        const auto decoded = from_cp932_into(std::string_view(raw_).substr(begin, end + 1 - begin), one);
        if (!decoded)
            break;
        text_.replace(text_size_, std::string::npos, one, 0, *decoded);
        text_size_ += *decoded;
        begin = end + 1;
    }
    return count;
}

bool PlainRun::take(StoredRecord& record)
{
    if (next_ >= size_)
        return false;
    const size_t end = std::string_view(text_.data(), text_size_).find('\r', text_next_);
    const StoredRecord& taken = records_[next_];
    record.month = taken.month;
    EntryRecord& entry = record.entry;
    entry.day = taken.entry.day;
    entry.kind = taken.entry.kind;
    entry.category = taken.entry.category;
    entry.account = taken.entry.account;
    entry.amount = taken.entry.amount;
    take_description(std::string_view(text_).substr(text_next_, end - text_next_), doubled_[next_], entry.description);
    text_next_ = end + 1;
    ++next_;
    return true;
}

}  // namespace tavelo
