/*
 * Writes and reads the two UTF-8 settings files of statement import. The rules file has one line
 * each of text, kind, category and account. The presets file has one preset line of key=value
 * fields per named statement mapping, with an optional last line naming the preset used last.
 * Fields are escaped so that a backslash, tab, line end or '#' in a text survives the round trip.
 * Parsing takes the whole text or nothing: the first bad line stops it with its number and clears
 * what was read, and load_settings puts the path in front. Saving first refuses what the parser
 * would refuse, then writes through write_file_atomically.
 */
#include "storage/statement_settings.h"

#include <algorithm>
#include <charconv>

#include "ledger/text_encoding.h"

namespace tavelo {

namespace {

constexpr std::string_view rules_heading = "# Tavelo 明細読込の規則: 摘要に含まれる文字, 種別, 分類, 金融機関\n";
constexpr std::string_view presets_heading = "# Tavelo 明細読込の設定\n";

// Example: a, tab, b, # is written a\tb\# with the backslashes as text; every other byte passes
// unchanged.
std::string escaped(std::string_view field)
{
    std::string out;
    for (char c : field) {
        switch (c) {
        case '\\': out += "\\\\"; break;
        case '#': out += "\\#"; break;  // so that no line begins like a comment
        case '\t': out += "\\t"; break;
        case '\r': out += "\\r"; break;
        case '\n': out += "\\n"; break;
        default: out += c;
        }
    }
    return out;
}

std::optional<std::string> unescaped(std::string_view field)
{
    std::string out;
    for (size_t i = 0; i < field.size(); ++i) {
        if (field[i] != '\\') {
            out += field[i];
            continue;
        }
        // A backslash that ends the field, or that stands before anything but \\, #, t, r or n,
        // makes the whole field unreadable.
        if (++i == field.size())
            return std::nullopt;
        switch (field[i]) {
        case '\\': out += '\\'; break;
        case '#': out += '#'; break;
        case 't': out += '\t'; break;
        case 'r': out += '\r'; break;
        case 'n': out += '\n'; break;
        default: return std::nullopt;
        }
    }
    return out;
}

// The tab-separated fields of a line, unescaped; nullopt when an escape is broken.
std::optional<std::vector<std::string>> fields_of(std::string_view line)
{
    std::vector<std::string> fields;
    for (;;) {
        // Splitting on raw tabs is sound because escaped leaves no tab in a field. A line that
        // reads yields at least one field, so fields[0] needs no size check.
        const size_t tab = line.find('\t');
        std::optional<std::string> field = unescaped(line.substr(0, tab));
        if (!field)
            return std::nullopt;
        fields.push_back(std::move(*field));
        if (tab == std::string_view::npos)
            return fields;
        line.remove_prefix(tab + 1);
    }
}

// The headings that both text functions write begin with '#', so they are read as comments.
bool is_skipped(std::string_view line) { return line.empty() || line.starts_with('#'); }

std::string line_error(size_t line_number, const std::string& reason)
{
    return std::to_string(line_number) + "行目: " + reason;
}

std::optional<int16_t> kind_of_text(std::string_view text)
{
    // This is the reverse of kind_text over kinds 1 to kind_count, so rule lines read back the
    // words that statement_rules_text writes.
    for (int16_t kind = 1; kind <= kind_count; ++kind)
        if (kind_text(kind) == text)
            return kind;
    return std::nullopt;
}

// Reads a settings file of the data folder; a missing file is an empty text.
template <class Read>
Read load_settings(const std::string& data_folder, const char* name, Read (*parse)(std::string_view))
{
    const std::string path = join_path(data_folder, name);
    FileContents contents = read_whole_file(path);
    // A missing file is a default Read: nothing read and no error.
    if (contents.missing)
        return {};
    Read read;
    if (contents.error) {
        read.error = contents.error->message();
        return read;
    }
    if (!is_valid_utf8(contents.bytes)) {
        read.error = path + ": UTF-8として読めません";
        return read;
    }
    read = parse(contents.bytes);
    // A parse error gains the path in front of its line number, as in path: 3行目: 規則を読めません.
    if (read.error)
        read.error = path + ": " + *read.error;
    return read;
}

// Columns are held from 0 with no_column for none, and written from 1 with 0 for none. So column 2
// is written 3, and read_column turns 3 back into 2.
std::string column_text(int column) { return std::to_string(column == no_column ? 0 : column + 1); }

std::optional<int> read_count(std::string_view text)
{
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be a decimal int. Empty text, a leading + or space, trailing characters,
    // a negative value or an overflow all give nullopt.
    if (error != std::errc() || end != text.data() + text.size() || value < 0)
        return std::nullopt;
    return value;
}

std::optional<int> read_column(std::string_view text)
{
    std::optional<int> number = read_count(text);
    if (!number)
        return std::nullopt;
    return *number == 0 ? no_column : *number - 1;
}

std::string_view encoding_key(TextEncoding encoding)
{
    switch (encoding) {
    case TextEncoding::automatic:
        return "auto";
    case TextEncoding::shift_jis:
        return "shift_jis";
    case TextEncoding::utf8:
        return "utf8";
    }
    return {};
}

// The number fields of a preset line: a column (counted from 1 in the file, 0 for none) or a count.
struct NumberField {
    std::string_view key;
    int StatementMapping::*field;
    bool column;
};
// One table drives both preset_line and set_preset_field, so each field listed here is written and
// read under the same key.
constexpr NumberField number_fields[] = {
    {"date", &StatementMapping::date_column, true},
    {"amount", &StatementMapping::amount_column, true},
    {"expense", &StatementMapping::expense_column, true},
    {"income", &StatementMapping::income_column, true},
    {"header", &StatementMapping::header_lines, false},
    {"footer", &StatementMapping::footer_lines, false},
};

// "2,3": the columns counted from 1; "0" for none.
std::string columns_text(const std::vector<int>& columns)
{
    // An empty list is written 0, which read_columns reads back as an empty list because a 0
    // column is dropped.
    if (columns.empty())
        return "0";
    std::string text;
    for (int column : columns)
        text += (text.empty() ? "" : ",") + column_text(column);
    return text;
}

std::optional<std::vector<int>> read_columns(std::string_view text)
{
    std::vector<int> columns;
    for (;;) {
        const size_t comma = text.find(',');
        // Each piece must read: "2,3" gives columns 1 and 2, and "0,2" gives column 1. An empty
        // text, or an empty piece as in "2,,3", refuses the whole field.
        const std::optional<int> column = read_column(text.substr(0, comma));
        if (!column)
            return std::nullopt;
        if (*column != no_column)
            columns.push_back(*column);
        if (comma == std::string_view::npos)
            return columns;
        text.remove_prefix(comma + 1);
    }
}

std::string preset_line(const StatementPreset& preset)
{
    const StatementMapping& m = preset.mapping;
    std::string line = "preset\t" + escaped(preset.name);
    for (const NumberField& number : number_fields) {
        const int value = m.*number.field;
        line += "\t" + std::string(number.key) + "=" + (number.column ? column_text(value) : std::to_string(value));
    }
    line += "\tdescription=" + columns_text(m.description_columns);
    // Each enum is written by a single test, so any value but the first one named is written as
    // the second.
    line += std::string("\tlayout=") + (m.amount_layout == AmountLayout::one_column ? "one" : "separate");
    line += std::string("\tsign=") + (m.sign == AmountSign::minus_is_out ? "minus_is_out" : "plus_is_out");
    line += "\tencoding=" + std::string(encoding_key(m.encoding));
    line += std::string("\tplace=") + (m.place == MoneyPlace::cash ? "cash" : "bank");
    line += "\taccount=" + escaped(m.account);
    return line + "\n";
}

// Sets one key=value field of a preset; false for an unknown key or a value it cannot take.
bool set_preset_field(StatementMapping& m, std::string_view key, std::string_view value)
{
    for (const NumberField& number : number_fields) {
        if (key != number.key)
            continue;
        // A value that does not read leaves the field as it was and fails the whole line.
        const std::optional<int> read = number.column ? read_column(value) : read_count(value);
        if (read)
            m.*number.field = *read;
        return read.has_value();
    }
    if (key == "account") {
        m.account = value;
        return true;
    }
    if (key == "description") {
        std::optional<std::vector<int>> columns = read_columns(value);
        if (columns)
            m.description_columns = std::move(*columns);
        return columns.has_value();
    }
    if (key == "sign" && (value == "minus_is_out" || value == "plus_is_out")) {
        m.sign = value == "minus_is_out" ? AmountSign::minus_is_out : AmountSign::plus_is_out;
        return true;
    }
    if (key == "layout" && (value == "one" || value == "separate")) {
        m.amount_layout = value == "one" ? AmountLayout::one_column : AmountLayout::separate_columns;
        return true;
    }
    if (key == "place" && (value == "cash" || value == "bank")) {
        m.place = value == "cash" ? MoneyPlace::cash : MoneyPlace::bank;
        return true;
    }
    // Only the encoding key can match here, so an unknown key, or a known one with a value it does
    // not take, ends at false.
    for (TextEncoding encoding : {TextEncoding::automatic, TextEncoding::shift_jis, TextEncoding::utf8})
        if (key == "encoding" && value == encoding_key(encoding)) {
            m.encoding = encoding;
            return true;
        }
    return false;
}

std::optional<std::string> read_preset(const std::vector<std::string>& fields, StatementPresets& presets)
{
    // Keys left out keep the mapping's defaults, and a key given twice keeps its last value.
    if (fields.size() < 2 || fields[1].empty())
        return "設定の名前がありません";
    StatementPreset preset{fields[1], {}};
    for (size_t i = 2; i < fields.size(); ++i) {
        // The field splits at its first '=', so account=a=b sets the account to a=b.
        const size_t equals = fields[i].find('=');
        const std::string_view field = fields[i];
        if (equals == std::string::npos ||
            !set_preset_field(preset.mapping, field.substr(0, equals), field.substr(equals + 1)))
            return "項目を読めません（" + fields[i] + "）";
    }
    // Names are not checked for repeats: a name given twice yields two presets, and
    // remember_preset and last_used_preset act on the first.
    presets.presets.push_back(std::move(preset));
    return std::nullopt;
}

}  // namespace

std::string statement_rules_text(const std::vector<StatementRule>& rules)
{
    std::string text(rules_heading);
    for (const StatementRule& rule : rules)
        text += escaped(rule.text) + "\t" + std::string(kind_text(rule.kind)) + "\t" + escaped(rule.category) + "\t" +
                escaped(rule.account) + "\n";
    return text;
}

RulesRead parse_statement_rules(std::string_view text)
{
    RulesRead read;
    const std::vector<std::string_view> lines = split_any_line_ends(text);
    for (size_t i = 0; i < lines.size(); ++i) {
        if (is_skipped(lines[i]))
            continue;
        std::optional<std::vector<std::string>> fields = fields_of(lines[i]);
        std::optional<int16_t> kind = fields && fields->size() >= 2 ? kind_of_text((*fields)[1]) : std::nullopt;
        if (!fields || fields->size() > 4 || !kind) {
            read.error = line_error(i + 1, "規則を読めません");
            break;
        }
        // A category and account left out become empty, so a line of text and kind alone is a rule
        // with an empty category and account.
        fields->resize(4);
        StatementRule rule{(*fields)[0], *kind, (*fields)[2], (*fields)[3]};
        if (std::optional<std::string> problem = rule_problem(rule)) {
            read.error = line_error(i + 1, *problem);
            break;
        }
        read.rules.push_back(std::move(rule));
    }
    // On any error no rule is kept, not even those read before the bad line.
    if (read.error)
        read.rules.clear();
    return read;
}

RulesRead load_statement_rules(const std::string& data_folder)
{
    return load_settings(data_folder, statement_rules_file, parse_statement_rules);
}

std::optional<FileError> save_statement_rules(const std::string& data_folder, const std::vector<StatementRule>& rules,
                                              const WriteFault* fault)
{
    const std::string path = join_path(data_folder, statement_rules_file);
    // The first rule that fails, numbered from 1, stops the save before the file is touched.
    for (size_t i = 0; i < rules.size(); ++i)
        if (std::optional<std::string> problem = rule_problem(rules[i]))
            return FileError{path, std::to_string(i + 1) + "番目の規則: " + *problem};
    return write_file_atomically(path, statement_rules_text(rules), fault);
}

void remember_preset(StatementPresets& presets, const std::string& name, const StatementMapping& mapping)
{
    auto same_name = [&](const StatementPreset& preset) { return preset.name == name; };
    auto found = std::find_if(presets.presets.begin(), presets.presets.end(), same_name);
    // An existing name keeps its place in the list with the new mapping, and a new name goes at
    // the end. Either way it becomes last_used.
    if (found != presets.presets.end())
        found->mapping = mapping;
    else
        presets.presets.push_back({name, mapping});
    presets.last_used = name;
}

const StatementPreset* last_used_preset(const StatementPresets& presets)
{
    // Returns nullptr when no preset has that name, as when a last line names a preset not in the
    // list. The pointer points into presets.presets.
    for (const StatementPreset& preset : presets.presets)
        if (preset.name == presets.last_used)
            return &preset;
    return nullptr;
}

std::string statement_presets_text(const StatementPresets& presets)
{
    std::string text(presets_heading);
    for (const StatementPreset& preset : presets.presets)
        text += preset_line(preset);
    // The last line follows every preset and is left out for an empty name. The reader takes it
    // anywhere, and a later one wins.
    if (!presets.last_used.empty())
        text += "last\t" + escaped(presets.last_used) + "\n";
    return text;
}

PresetsRead parse_statement_presets(std::string_view text)
{
    PresetsRead read;
    const std::vector<std::string_view> lines = split_any_line_ends(text);
    for (size_t i = 0; i < lines.size() && !read.error; ++i) {
        if (is_skipped(lines[i]))
            continue;
        std::optional<std::vector<std::string>> fields = fields_of(lines[i]);
        if (fields && (*fields)[0] == "preset") {
            if (std::optional<std::string> problem = read_preset(*fields, read.presets))
                read.error = line_error(i + 1, *problem);
        } else if (fields && (*fields)[0] == "last" && fields->size() == 2) {
            // The name is not checked against the presets read.
            read.presets.last_used = (*fields)[1];
        } else {
            read.error = line_error(i + 1, "設定を読めません");
        }
    }
    if (read.error)
        read.presets = {};
    return read;
}

PresetsRead load_statement_presets(const std::string& data_folder)
{
    return load_settings(data_folder, statement_presets_file, parse_statement_presets);
}

std::optional<FileError> save_statement_presets(const std::string& data_folder, const StatementPresets& presets,
                                                const WriteFault* fault)
{
    const std::string path = join_path(data_folder, statement_presets_file);
    // An empty name is refused because read_preset rejects one, which would leave the whole file
    // unreadable on the next load.
    for (const StatementPreset& preset : presets.presets)
        if (preset.name.empty())
            return FileError{path, "名前のない設定は保存できません"};
    return write_file_atomically(path, statement_presets_text(presets), fault);
}

}  // namespace tavelo
