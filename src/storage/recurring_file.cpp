/*
 * Reads and writes the recurring-entries file as UTF-8 text: a version line "tavelo-recurring\t1",
 * then one line of eleven tab-separated fields per entry. Saving goes recurring_file_bytes, then
 * unwritable, then recurring_text, then replace_file. Loading goes read_whole_file, a UTF-8 check,
 * parse_recurring, and read_entry for each non-empty line. recurring_problem judges every entry
 * both before it is written and after it is read, so a file this code saved passes its own
 * reading. A missing file reads as no entries and no error, while any bad line fails the whole
 * read.
 */
#include "storage/recurring_file.h"

#include <charconv>
#include <cstdio>

#include "ledger/text_encoding.h"

namespace tavelo {

namespace {

constexpr std::string_view version_line = "tavelo-recurring\t1";
constexpr std::string_view version_prefix = "tavelo-recurring\t";
// This count must match the eleven Field enumerators, which give each field's index in an entry
// line.
constexpr size_t entry_fields = 11;

enum Field {
    field_tag,
    field_description,
    field_kind,
    field_category,
    field_account,
    field_amount,
    field_day,
    field_every,
    field_first,
    field_last,
    field_last_recorded,
};

// Every tab splits: "a\t\tb" gives "a", "", "b", a trailing tab gives an empty last field, and an
// empty line gives one empty field.
std::vector<std::string_view> tab_fields(std::string_view line)
{
    std::vector<std::string_view> fields;
    for (;;) {
        const size_t tab = line.find('\t');
        fields.push_back(line.substr(0, tab));
        if (tab == std::string_view::npos)
            return fields;
        line.remove_prefix(tab + 1);
    }
}

// Plain decimal digits within 0..most.
std::optional<int32_t> read_number(std::string_view text, int32_t most)
{
    int32_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars accepts a leading '-', so it is refused here; overflow, trailing bytes and values
    // above most fail as well. Examples: "12" with most 12 gives 12, "13" gives nullopt, and "012"
    // gives 12.
    if (text.empty() || text[0] == '-' || error != std::errc() || end != text.data() + text.size() || value > most)
        return std::nullopt;
    return value;
}

std::string date_text(const Date& date)
{
    char text[16];
    // The modulos bound each part to its width, so that "2026-01-27" fits the buffer; read_date
    // reads the same ten-byte form back.
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", date.year % 10000, date.month % 100, date.day % 100);
    return text;
}

std::string optional_date_text(const std::optional<Date>& date) { return date ? date_text(*date) : std::string(); }

// "2026-01-27"; the calendar check is recurring_problem's.
std::optional<Date> read_date(std::string_view text)
{
    // Only the digit ranges are checked here, so a month or day of 0 passes.
    if (text.size() != 10 || text[4] != '-' || text[7] != '-')
        return std::nullopt;
    const auto year = read_number(text.substr(0, 4), 9999);
    const auto month = read_number(text.substr(5, 2), 12);
    const auto day = read_number(text.substr(8, 2), 31);
    if (!year || !month || !day)
        return std::nullopt;
    return Date{*year, *month, *day};
}

// An empty field is no date; nullopt in the outer optional when the text is not a date.
std::optional<std::optional<Date>> read_optional_date(std::string_view text)
{
    // Three results: an empty field gives a present outer value with no date, a date gives both,
    // and bad text gives nullopt.
    if (text.empty())
        return std::optional<Date>();
    if (auto date = read_date(text))
        return std::optional<Date>(*date);
    return std::nullopt;
}

std::string entry_line(const RecurringEntry& entry)
{
    std::string line = "entry\t" + entry.description + "\t" + std::to_string(entry.kind) + "\t" + entry.category +
                       "\t" + entry.account + "\t";
    // "varies" stands for no fixed amount and "end" for recurring_month_end; read_entry reads back
    // these same literals.
    line += entry.amount ? std::to_string(*entry.amount) : "varies";
    line += "\t";
    line += entry.day == recurring_month_end ? "end" : std::to_string(entry.day);
    line += "\t" + std::to_string(entry.every_months) + "\t" + date_text(entry.first) + "\t" +
            optional_date_text(entry.last) + "\t" + optional_date_text(entry.last_recorded) + "\n";
    return line;
}

std::optional<std::string> read_entry(const std::vector<std::string_view>& fields, RecurringEntry& entry)
{
    // A wrong field count or tag is reported as a whole-line error, before any field is looked at.
    if (fields.size() != entry_fields || fields[field_tag] != "entry")
        return "定期の行を読めません";
    entry.description = fields[field_description];
    const auto kind = read_number(fields[field_kind], kind_count);
    if (!kind)
        return "種類を読めません（" + std::string(fields[field_kind]) + "）";
    entry.kind = static_cast<int16_t>(*kind);
    entry.category = fields[field_category];
    entry.account = fields[field_account];
    // For "varies", entry.amount keeps the value of the fresh entry that parse_recurring passes
    // in.
    if (fields[field_amount] != "varies") {
        entry.amount = read_number(fields[field_amount], INT32_MAX);
        if (!entry.amount)
            return "金額を読めません（" + std::string(fields[field_amount]) + "）";
    }
    const auto day = fields[field_day] == "end" ? std::optional<int32_t>(recurring_month_end)
                                                : read_number(fields[field_day], 31);
    if (!day)
        return "日を読めません（" + std::string(fields[field_day]) + "）";
    entry.day = static_cast<int16_t>(*day);
    const auto every = read_number(fields[field_every], 12);
    if (!every)
        return "何か月ごとかを読めません（" + std::string(fields[field_every]) + "）";
    entry.every_months = static_cast<int16_t>(*every);
    const auto first = read_date(fields[field_first]);
    const auto last = read_optional_date(fields[field_last]);
    const auto last_recorded = read_optional_date(fields[field_last_recorded]);
    // All three dates are checked together and share one message.
    if (!first || !last || !last_recorded)
        return std::string("日付を読めません");
    entry.first = *first;
    entry.last = *last;
    entry.last_recorded = *last_recorded;
    // This is the same check unwritable makes before saving, so what saves also reads back.
    return recurring_problem(entry);
}

std::string line_error(size_t line_number, const std::string& reason)
{
    return std::to_string(line_number) + "行目: " + reason;
}

// Why the entries could not be read back from their text, or nullopt.
std::optional<std::string> unwritable(const std::vector<RecurringEntry>& entries)
{
    for (const RecurringEntry& entry : entries) {
        // A tab, CR or LF inside a text would shift the fields or split the line, so such an entry
        // is refused before anything is written.
        for (const std::string* text : {&entry.description, &entry.category, &entry.account})
            if (text->find_first_of("\t\r\n") != std::string::npos)
                return "「" + *text + "」は書けません";
        if (auto problem = recurring_problem(entry))
            return "「" + entry.description + "」: " + *problem;
    }
    return std::nullopt;
}

}  // namespace

std::string recurring_text(const std::vector<RecurringEntry>& entries)
{
    std::string text(version_line);
    text += "\n";
    for (const RecurringEntry& entry : entries)
        text += entry_line(entry);
    return text;
}

RecurringRead parse_recurring(std::string_view text)
{
    RecurringRead read;
    const std::vector<std::string_view> lines = split_any_line_ends(text);
    // A line such as "tavelo-recurring\t2" passes this test and then fails the next one with
    // "読めない版です（2）".
    if (lines.empty() || !lines[0].starts_with(version_prefix)) {
        read.error = line_error(1, "定期のファイルではありません");
        return read;
    }
    if (lines[0] != version_line) {
        read.error = line_error(1, "読めない版です（" + std::string(lines[0].substr(version_prefix.size())) + "）");
        return read;
    }
    for (size_t i = 1; i < lines.size(); ++i) {
        // Blank lines are skipped, including an empty last piece after the final newline.
        if (lines[i].empty())
            continue;
        RecurringEntry entry;
        if (auto problem = read_entry(tab_fields(lines[i]), entry)) {
            read.error = line_error(i + 1, *problem);
            // Entries read before the bad line are discarded, so a failed read always returns no
            // entries.
            read.entries.clear();
            return read;
        }
        read.entries.push_back(std::move(entry));
    }
    return read;
}

RecurringRead load_recurring(const std::string& data_folder)
{
    const std::string path = join_path(data_folder, recurring_file_name);
    FileContents contents = read_whole_file(path);
    RecurringRead read;
    // A missing file is not an error: it means no recurring entries yet.
    if (contents.missing)
        return read;
    if (contents.error) {
        read.error = contents.error->message();
        return read;
    }
    // The bytes are checked as UTF-8 before parsing, so a file in another encoding is reported
    // rather than read.
    if (!is_valid_utf8(contents.bytes)) {
        read.error = path + ": UTF-8として読めません";
        return read;
    }
    read = parse_recurring(contents.bytes);
    if (read.error)
        read.error = path + ": " + *read.error;
    return read;
}

RecurringFileBytes recurring_file_bytes(const std::string& data_folder, const std::vector<RecurringEntry>& entries)
{
    RecurringFileBytes bytes;
    bytes.file.path = join_path(data_folder, recurring_file_name);
    // An entry that could not be read back makes the whole save fail with that reason, and nothing
    // is written.
    if (auto problem = unwritable(entries)) {
        bytes.error = FileError{bytes.file.path, *problem};
        return bytes;
    }
    bytes.file.bytes = recurring_text(entries);
    return bytes;
}

std::optional<FileError> save_recurring(const std::string& data_folder, const std::vector<RecurringEntry>& entries,
                                        const WriteFault* fault)
{
    RecurringFileBytes bytes = recurring_file_bytes(data_folder, entries);
    if (bytes.error)
        return bytes.error;
    return replace_file(bytes.file, fault);
}

}  // namespace tavelo
