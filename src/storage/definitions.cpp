/*
 * Reads and writes the binary definition file. parse_definitions resets the ledger, checks the
 * magic and the format version, then parse_body reads the three name lists, the oldest year, the
 * settings byte and the yearly sums; it sizes the flow tables and adds the sums up into balances.
 * definitions_bytes writes the same fields in the same order, and first refuses anything the
 * reader could not read back. read_definitions_at_start and read_definitions_file turn a parse
 * status into a start-up outcome or an error text. keep_older_layout_file copies a file without
 * the magic aside before it is replaced.
 */
#include "storage/definitions.h"

#include <algorithm>
#include <limits>

#include "ledger/cp932.h"
#include "ledger/registry.h"
#include "ledger/text.h"
#include "storage/file_stamps.h"
#include "storage/flow_tables.h"

namespace tavelo {

namespace {

constexpr std::string_view magic = "ZMO";
// The count of stored years takes one byte in the file, so at most 255 years fit.
constexpr int max_stored_years = 255;
// The largest file the writer makes is about 530 KB (255 names in each list, 255 years for 255
// accounts); readers ignore bytes after the year block, so some room is left beyond that.
constexpr size_t max_definitions_bytes = size_t{1} << 20;

// Gives the byte under the position and advances past it; at the end it returns false and leaves
// both byte and position alone.
bool read_byte(ByteReader& reader, unsigned char& byte)
{
    if (reader.at_end())
        return false;
    byte = static_cast<unsigned char>(reader.bytes[reader.position++]);
    return true;
}

bool fits_int32(int64_t value)
{
    return value >= std::numeric_limits<int32_t>::min() && value <= std::numeric_limits<int32_t>::max();
}

// Reads Y pairs of 4-byte sums into flows from index 5 on; adds in − out to the running sum.
bool read_sums(ByteReader& reader, std::vector<YearFlow>& flows, int years, int64_t& running)
{
    // Stored year i is oldest_year + i, and parse_body sets first = oldest_year −
    // years_before_oldest, so that year lands at index years_before_oldest + i of the table.
    for (int i = 0; i < years; ++i) {
        YearFlow& flow = flows[static_cast<size_t>(years_before_oldest + i)];
        if (!read_be_int(reader, flow.in, 4) || !read_be_int(reader, flow.out, 4))
            return false;
        // In and out are widened to 64 bits before subtracting, so no single year's difference can
        // overflow; the caller checks that the final sum fits 32 bits.
        running += int64_t{flow.in} - flow.out;
    }
    return true;
}

DefinitionsStatus parse_body(ByteReader& reader, const Date& today, Ledger& ledger)
{
    // Names are registered into the ledger as they are read; if a later step fails,
    // parse_definitions resets the ledger again.
    if (!read_name_lists(reader, ledger))
        return DefinitionsStatus::damaged;
    int32_t oldest = 0;
    int32_t settings = 0;
    int32_t years = 0;
    if (!read_be_int(reader, oldest, 2) || !read_be_int(reader, settings, 1))
        return DefinitionsStatus::damaged;
    // A year or a setting the ledger cannot hold is damage, not something to guess at.
    const bool mode0 = settings >= 1 && settings <= 12;
    const bool mode1 = settings >= 101 && settings <= 112;
    if (oldest > std::numeric_limits<int16_t>::max() || !(mode0 || mode1))
        return DefinitionsStatus::damaged;
    ledger.oldest_year = static_cast<int16_t>(oldest);
    // Example: settings 104 gives mode 1 and start month 4, and settings 4 gives mode 0 and start
    // month 4; values such as 0, 13 or 100 were already refused as damage.
    ledger.year_display_mode = mode1 ? 1 : 0;
    ledger.start_month = static_cast<int16_t>(mode1 ? settings - 100 : settings);
    if (!read_be_int(reader, years, 1))
        return DefinitionsStatus::damaged;
    // Oldest year 0 means nothing is recorded yet: sums of years would have no year to belong to.
    if (oldest == 0 && years > 0)
        return DefinitionsStatus::damaged;

    // Sized from today, and wide enough for every stored year even when the file was written in a
    // later fiscal year than today's (the clock was set back).
    const int first = oldest - years_before_oldest;
    const int today_year = fiscal_year_of(ledger, today.year, today.month);
    // Example: oldest year 2005 with 3 stored years and today's fiscal year 2006. The first term
    // reaches 2006, the second reaches 2007 (the last stored year), and the larger one wins.
    const int span = std::max(today_year - first + 1, years_before_oldest + years);
    size_flow_tables(ledger, first, std::max(span, 0));

    int64_t total = 0;
    if (!read_sums(reader, ledger.cash_flows, years, total))
        return DefinitionsStatus::damaged;
    int64_t bank = 0;
    for (auto& account : ledger.accounts) {
        // The account's index, which is also its row in account_flows.
        const auto row = static_cast<size_t>(&account - ledger.accounts.data());
        int64_t balance = 0;
        if (!read_sums(reader, ledger.account_flows[row], years, balance))
            return DefinitionsStatus::damaged;
        // Each balance must fit on its own before it is stored; bank, the 64-bit sum over all
        // accounts, is checked once after the loop.
        if (!fits_int32(balance))
            return DefinitionsStatus::damaged;
        account.balance = static_cast<int32_t>(balance);
        bank += balance;
    }
    // Balances are 32-bit: sums that add up beyond that cannot come from this ledger.
    if (!fits_int32(total) || !fits_int32(bank))
        return DefinitionsStatus::damaged;
    ledger.total_balance = static_cast<int32_t>(total);
    ledger.bank_balance = static_cast<int32_t>(bank);
    return DefinitionsStatus::ok;
}

// The years the writer stores: oldest_year through today's fiscal year, or further when a later
// year holds sums; none while nothing is recorded.
int years_to_store(const Ledger& ledger, const Date& today)
{
    // Nothing recorded means no sums are written, which matches the reader's rule that oldest year
    // 0 has no years.
    if (ledger.oldest_year == 0)
        return 0;
    int last = std::max<int>(fiscal_year_of(ledger, today.year, today.month), ledger.oldest_year);
    // Scans from the newest index down; the first year whose in or out is non-zero, for the ledger
    // or for any account, ends the search, and index maps to year first_year + index. Example:
    // oldest 2003, today's fiscal year 2005 and sums held in 2006 give last 2006, so four years
    // are stored.
    for (int index = static_cast<int>(ledger.cash_flows.size()) - 1; index >= 0; --index) {
        bool held = ledger.cash_flows[static_cast<size_t>(index)] != YearFlow{};
        for (const auto& flows : ledger.account_flows)
            held = held || (static_cast<size_t>(index) < flows.size() && flows[static_cast<size_t>(index)] != YearFlow{});
        if (held) {
            last = std::max(last, ledger.first_year + index);
            break;
        }
    }
    return last - ledger.oldest_year + 1;
}

std::optional<std::string> append_names(std::string& out, const std::vector<CategoryTotals>& rows, size_t from)
{
    // from skips the leading rows: 1 for the category lists, whose default rows parse_definitions
    // gets from its reset rather than from the file, and 0 for accounts.
    out.push_back(static_cast<char>(rows.size() - from));
    for (size_t i = from; i < rows.size(); ++i) {
        auto bytes = to_cp932(rows[i].name);
        if (!bytes)
            return "名前「" + rows[i].name + "」はShift_JISにない文字を含みます";
        // The limit is checked on the CP932 bytes, not on the UTF-8 text, because the reader's
        // limit counts stored bytes.
        if (bytes->size() > static_cast<size_t>(name_max_bytes))
            return "名前「" + rows[i].name + "」が20バイトを超えています";
        out.push_back(static_cast<char>(bytes->size()));
        out += *bytes;
    }
    return std::nullopt;
}

std::optional<std::string> append_sums(std::string& out, const std::vector<YearFlow>& flows, const Ledger& ledger,
                                       int years)
{
    for (int i = 0; i < years; ++i) {
        YearFlow flow = year_flow(flows, ledger, ledger.oldest_year + i);
        // The reader cannot read a 4-byte value with its top bit set.
        if (flow.in < 0 || flow.out < 0)
            return std::to_string(ledger.oldest_year + i) + "年度の合計が負です";
        write_be_int(out, flow.in, 4);
        write_be_int(out, flow.out, 4);
    }
    return std::nullopt;
}

// The fatal message is shown here, so a caller that gets must_end shows nothing more.
DefinitionsLoad report_and_stop(StorageContext& context, const std::string& message)
{
    context.prompts.report_fatal(message);
    return DefinitionsLoad::must_end;
}

// Only the name is set, since append_names reads names alone.
std::vector<CategoryTotals> account_names(const Ledger& ledger)
{
    std::vector<CategoryTotals> names;
    for (const auto& account : ledger.accounts)
        names.push_back({account.name, {}, {}});
    return names;
}

}  // namespace

void reset_definitions(Ledger& ledger)
{
    // Entries and months are cleared too, so a reset ledger holds nothing from an earlier read;
    // the fiscal settings are left as they were.
    ledger.entries.clear();
    ledger.entry_count = 0;
    ledger.months = {};
    reset_registry(ledger);
    ledger.oldest_year = 0;
    ledger.first_year = 0;
    ledger.year_span = 0;
    ledger.cash_flows.clear();
    ledger.total_balance = 0;
    ledger.bank_balance = 0;
    ledger.data_changed = 0;
}

bool read_be_int(ByteReader& reader, int32_t& value, int width)
{
    value = 0;
    for (int i = 0; i < width; ++i) {
        unsigned char byte = 0;
        if (!read_byte(reader, byte))
            return false;
        // Checked before each shift, because a value above 0x7FFFFF would leave the int32 range
        // once multiplied by 256. Only the fourth byte of a 4-byte read can trip it: 80 00 00 00
        // holds 0x800000 after three bytes and is refused, while 7F FF FF FF reads as 2147483647.
        if (value > 0x7FFFFF)
            return false;
        value = value * 256 + byte;
    }
    return true;
}

void write_be_int(std::string& out, int32_t value, int width)
{
    // Example: 100 at width 2 gives the bytes 00 64; any bits above the width are dropped.
    for (int shift = (width - 1) * 8; shift >= 0; shift -= 8)
        out.push_back(static_cast<char>((static_cast<uint32_t>(value) >> shift) & 0xFF));
}

bool read_fixed_text(ByteReader& reader, std::string& text, int max_bytes)
{
    unsigned char length = 0;
    // length counts stored bytes, so a double-byte character uses two of them.
    if (!read_byte(reader, length) || length > max_bytes)
        return false;
    std::string bytes;
    for (int n = 0; n < length;) {
        unsigned char c = 0;
        if (!read_byte(reader, c))
            return false;
        bytes.push_back(static_cast<char>(c));
        ++n;
        // A CP932 lead byte is read together with its trail byte, so a character is never split;
        // both bytes count toward length.
        if (!is_cp932_lead_byte(c))
            continue;
        unsigned char trail = 0;
        if (!read_byte(reader, trail))
            return false;
        bytes.push_back(static_cast<char>(trail));
        ++n;
    }
    auto decoded = from_cp932(bytes);
    if (!decoded)
        return false;
    text = std::move(*decoded);
    return true;
}

bool read_name_lists(ByteReader& reader, Ledger& ledger)
{
    // The lists come in the file's order: income categories, then expense categories, then
    // accounts.
    for (auto add : {add_income_category, add_expense_category, add_account}) {
        int32_t count = 0;
        if (!read_be_int(reader, count, 1))
            return false;
        for (int32_t i = 0; i < count; ++i) {
            std::string name;
            if (!read_fixed_text(reader, name, name_max_bytes))
                return false;
            add(ledger, name);
        }
    }
    return true;
}

bool read_legacy_name_lists(std::string_view bytes, Ledger& ledger)
{
    ByteReader reader{bytes};
    // The older layout holds nothing after the lists, so any bytes left over mean this is not such
    // a file.
    if (!read_name_lists(reader, ledger) || !reader.at_end())
        return false;
    auto has_control_character = [](const std::string& name) {
        // Works on the decoded UTF-8 text. Where char is signed, the bytes of multi-byte
        // characters are negative and never count as control characters.
        return std::any_of(name.begin(), name.end(), [](char c) { return (c >= 0 && c < 0x20) || c == 0x7F; });
    };
    for (const auto* rows : {&ledger.income_categories, &ledger.expense_categories})
        for (const CategoryTotals& row : *rows)
            if (has_control_character(row.name))
                return false;
    for (const AccountState& account : ledger.accounts)
        if (has_control_character(account.name))
            return false;
    return true;
}

std::string damaged_file_message(const std::string& path)
{
    return "ファイル" + path + "は異常です！";
}

std::string version_refusal_message(int32_t writer_version)
{
    // Example: writer version 135 is shown as "1.35".
    return "このプログラムでは読めません。\rプログラムバージョン" + format_two_decimals(writer_version / 100.0) +
           "以降を御使用ください。";
}

std::string definitions_path(const std::string& data_folder)
{
    return join_path(data_folder, definitions_file_name);
}

DefinitionsParse parse_definitions(std::string_view bytes, const Date& today, Ledger& ledger)
{
    // The reset comes first so that every early return, including the magic and version ones,
    // leaves the ledger holding defaults only.
    reset_definitions(ledger);
    // A file shorter than the magic, an empty one included, gives a shorter prefix and so counts
    // as having no magic.
    if (bytes.substr(0, magic.size()) != magic)
        return {DefinitionsStatus::no_magic, 0};
    ByteReader reader{bytes, magic.size()};
    int32_t format = 0;
    int32_t writer = 0;
    if (!read_be_int(reader, format, 2) || !read_be_int(reader, writer, 2))
        return {DefinitionsStatus::damaged, 0};
    // The writer version is returned with this status so that the refusal message can name the
    // program that wrote the file.
    if (format != definitions_format_version)
        return {DefinitionsStatus::unsupported_version, writer};
    DefinitionsStatus status = parse_body(reader, today, ledger);
    // parse_body may have registered names and sums before it failed; resetting again leaves the
    // ledger with defaults only.
    if (status != DefinitionsStatus::ok)
        reset_definitions(ledger);
    return {status, writer};
}

DefinitionsBytes definitions_bytes(const Ledger& ledger, const Date& today)
{
    DefinitionsBytes result;
    std::string& out = result.bytes;
    // Both limits are checked before any byte is written. A failure later, inside the lists or the
    // sums, leaves the bytes cut off partway, so callers use the bytes only when there is no
    // error.
    if (!registry_has_room(ledger, 0, 0, 0)) {
        result.error = "名前が255を超えています";
        return result;
    }
    const int years = years_to_store(ledger, today);
    if (years > max_stored_years) {
        result.error = "年度が255を超えています";
        return result;
    }
    out += magic;
    write_be_int(out, definitions_format_version, 2);
    write_be_int(out, definitions_writer_version, 2);
    // Each assignment is tested as it is made, so the first error stops the writing and stays in
    // result.error.
    if ((result.error = append_names(out, ledger.income_categories, 1)) ||
        (result.error = append_names(out, ledger.expense_categories, 1)) ||
        (result.error = append_names(out, account_names(ledger), 0)))
        return result;
    write_be_int(out, ledger.oldest_year, 2);
    // Example: display mode 1 with start month 4 writes 104, which parse_body splits back into
    // mode and month.
    write_be_int(out, ledger.year_display_mode * 100 + ledger.start_month, 1);
    write_be_int(out, years, 1);
    // The ledger's sums come first, then one block per account in account order, which is the
    // order parse_body reads them in.
    if ((result.error = append_sums(out, ledger.cash_flows, ledger, years)))
        return result;
    for (const auto& flows : ledger.account_flows)
        if ((result.error = append_sums(out, flows, ledger, years)))
            return result;
    return result;
}

std::optional<FileError> keep_older_layout_file(const StorageContext& context)
{
    const std::string path = definitions_path(context.data_folder);
    FileContents file = read_whole_file(path, max_definitions_bytes);
    // There is nothing to keep when the file is missing or already has the magic. An unreadable
    // file is not taken for the older layout: its error is returned instead.
    if (file.missing || (file.ok() && file.bytes.substr(0, magic.size()) == magic))
        return std::nullopt;
    if (file.error)
        return file.error;
    auto error = write_file_atomically(path + ".bak", file.bytes, context.write_fault);
    if (error && error->replaced)
        return std::nullopt;
    return error;
}

DefinitionsLoad read_definitions_at_start(StorageContext& context, Ledger& ledger)
{
    ledger.def_file_path = definitions_path(context.data_folder);
    FileContents file = read_whole_file(path_to_read(context, ledger.def_file_path), max_definitions_bytes);
    if (file.error)
        return report_and_stop(context, damaged_file_message(ledger.def_file_path) + "\n" + file.error->reason);
    // A missing file gives empty bytes, which parse as no_magic, so the ledger is left reset for
    // the first run.
    DefinitionsParse parse = parse_definitions(file.bytes, context.clock.today(), ledger);
    ledger.def_file_stamp = stamp_of_read(file);
    if (file.missing)
        return DefinitionsLoad::first_run;
    switch (parse.status) {
    case DefinitionsStatus::ok:
        return DefinitionsLoad::read;
    case DefinitionsStatus::no_magic:
        // Only the older layout may lack the magic; a damaged file must not be taken for a first run,
        // whose setup would write a new file over every name and sum.
        if (Ledger names; read_legacy_name_lists(file.bytes, names))
            return DefinitionsLoad::first_run;
        break;
    case DefinitionsStatus::unsupported_version:
        return report_and_stop(context, version_refusal_message(parse.writer_version));
    case DefinitionsStatus::damaged:
        break;
    }
    return report_and_stop(context, damaged_file_message(ledger.def_file_path));
}

std::optional<std::string> read_definitions_file(const std::string& path, const Date& today, Ledger& ledger)
{
    FileContents file = read_whole_file(path, max_definitions_bytes);
    if (file.missing)
        return path + ": ファイルがありません";
    if (file.error)
        return file.error->message();
    DefinitionsParse parse = parse_definitions(file.bytes, today, ledger);
    switch (parse.status) {
    case DefinitionsStatus::ok:
        return std::nullopt;
    case DefinitionsStatus::unsupported_version:
        return version_refusal_message(parse.writer_version);
    // Unlike at start-up, a file without the magic counts as damage here, because this path never
    // takes the first run.
    case DefinitionsStatus::no_magic:
    case DefinitionsStatus::damaged:
        return damaged_file_message(path);
    }
    // Reached only for a status outside the listed enumerators.
    return damaged_file_message(path);
}

}  // namespace tavelo
