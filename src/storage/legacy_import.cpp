#include "storage/legacy_import.h"

#include "ledger/calendar.h"
#include "ledger/cp932.h"
#include "ledger/posting.h"
#include "ledger/registry.h"
#include "storage/definitions.h"
#include "storage/file_commit.h"
#include "storage/flow_tables.h"
#include "storage/year_reading.h"
#include "storage/year_records.h"

namespace tavelo {

namespace {

struct Failure {
    std::string message;
};

// What the posted legacy records tell about the data's year.
struct DataYear {
    int start = 0;       // s: month of the first record (0 until one is read)
    int last = 0;        // month of the last record
    int last_slot = 0;   // its slot counted from start
    bool later = false;  // a record lies after today within the data's year
};

int slot_from(int month, int start) { return (month - start + 12) % 12; }

// The older layout holds one run of at most twelve months: a record whose month comes before the
// previous record's (counted from the first) starts a thirteenth month, and its year is unknown.
std::string out_of_order_message(const std::string& path, int number, int month, const EntryRecord& entry)
{
    return damaged_file_message(path) + "\n" + std::to_string(number) + "件目の記録（" + std::to_string(month) +
           "月" + std::to_string(entry.day) + "日 " + entry.description + "）で12か月を越えています。";
}

// Posts every legacy record into slots counted from the month of the first one.
std::optional<Failure> post_legacy_records(StorageContext& context, Ledger& work, std::string_view text,
                                           const Date& today, const std::string& path, DataYear& data)
{
    const MainBankQuestion ask_main_bank = main_bank_question(context.prompts);
    LineCursor cursor(text);
    for (int number = 1; !cursor.at_end(); ++number) {
        auto record = parse_record(read_record(cursor), true);
        if (!record)
            return Failure{damaged_file_message(path)};
        const int month = record->month;
        const EntryRecord& entry = record->entry;
        if (data.start == 0) {
            data.start = month;
            work.start_month = static_cast<int16_t>(month);
        }
        const int slot = slot_from(month, data.start);
        if (slot < data.last_slot)
            return Failure{out_of_order_message(path, number, month, entry)};
        data.last_slot = slot;
        const int today_slot = slot_from(today.month, data.start);
        data.later = data.later || slot > today_slot || (slot == today_slot && entry.day > today.day);
        data.last = month;
        ask_main_bank_once(work, entry, ask_main_bank);
        if (record_out_of_range(work, month, entry))
            return Failure{damaged_file_message(path)};
        PostResult posted = insert_entry(work, month, entry, false);
        if (lacks_room(posted.status))
            return Failure{std::string(post_status_message(posted.status))};
        if (!posted.ok())
            return Failure{damaged_file_message(path)};
    }
    return std::nullopt;
}

// One fiscal year's share of the legacy records: the slots first_slot .. 11 or 0 .. k − 1.
struct YearPart {
    int fiscal_year;
    int first_slot;
    int end_slot;  // one past the last
};

// Which fiscal years under the chosen start month the records belong to.
std::vector<YearPart> split_into_years(const DataYear& data, int chosen_start, const Date& today, int today_year)
{
    const int k = slot_from(chosen_start, data.start);
    const int last = slot_from(data.last, data.start);
    const int t = slot_from(today.month, data.start);
    if (data.start == chosen_start)
        return {{data.later ? today_year - 1 : today_year, 0, 12}};
    if (k > last)
        return {{!data.later && k > t ? today_year : today_year - 1, 0, 12}};
    const int newer = data.later && k <= t ? today_year - 1 : today_year;
    return {{newer - 1, 0, k}, {newer, k, 12}};
}

// A ledger holding only the part's entries, in the same chain order, for writing its year file.
Ledger part_ledger(const Ledger& work, const YearPart& part)
{
    Ledger year = work;
    clear_year(year);
    for (int slot = part.first_slot; slot < part.end_slot; ++slot)
        for (int16_t link : chain_links(work, slot))
            insert_entry(year, month_of_slot(work, slot), entry_at_link(work, link), false);
    return year;
}

// The new definition file: the names, the chosen settings and the sums of every part.
Ledger definitions_ledger(const Ledger& work, const std::vector<Ledger>& parts, const std::vector<YearPart>& years,
                          const Ledger& settings, int today_year)
{
    Ledger out;
    copy_names(work, out);
    out.start_month = settings.start_month;
    out.year_display_mode = settings.year_display_mode;
    out.oldest_year = static_cast<int16_t>(years.front().fiscal_year);
    const int first = out.oldest_year - years_before_oldest;
    size_flow_tables(out, first, today_year - first + 1);
    for (size_t p = 0; p < years.size(); ++p)
        store_year_flows(out, years[p].fiscal_year, loaded_year_flows(parts[p]));
    return out;
}

LegacyImport fail(StorageContext& context, const Failure& failure)
{
    context.prompts.report_fatal(failure.message);
    return LegacyImport::must_end;
}

}  // namespace

LegacyImport import_legacy_data(StorageContext& context, Ledger& ledger)
{
    const Date today = context.clock.today();
    const int today_year = fiscal_year_of(ledger, today.year, today.month);
    const std::string def_path = definitions_path(context.data_folder);
    const std::string data_path = join_path(context.data_folder, legacy_data_file_name);

    Ledger work;
    reset_registry(work);
    FileContents old_definitions = read_whole_file(def_path);
    if (old_definitions.error || (!old_definitions.missing && !read_legacy_name_lists(old_definitions.bytes, work)))
        return fail(context, {damaged_file_message(def_path)});

    FileContents data_file = read_whole_file(data_path);
    if (data_file.missing) {
        if (old_definitions.missing)
            return LegacyImport::nothing_to_import;
        // The old names are kept rather than dropped: the next save writes them in the new layout.
        copy_names(work, ledger);
        return LegacyImport::names_kept;
    }
    auto text = data_file.error ? std::nullopt : from_cp932(data_file.bytes);
    if (!text)
        return fail(context, {damaged_file_message(data_path)});

    DataYear data;
    work.start_month = ledger.start_month;
    if (auto failure = post_legacy_records(context, work, *text, today, data_path, data))
        return fail(context, *failure);
    if (data.start == 0)
        data = {ledger.start_month, ledger.start_month, false};

    const std::vector<YearPart> years = split_into_years(data, ledger.start_month, today, today_year);
    std::vector<Ledger> parts;
    std::vector<FileReplacement> files;
    for (const YearPart& year : years) {
        parts.push_back(part_ledger(work, year));
        const std::string path = year_file_path_for(context.data_folder, year.fiscal_year);
        YearFileBytes bytes = year_file_bytes(parts.back());
        if (bytes.error)
            return fail(context, {damaged_file_message(path)});
        files.push_back({path, std::move(bytes.bytes)});
    }
    DefinitionsBytes definitions =
        definitions_bytes(definitions_ledger(work, parts, years, ledger, today_year), today);
    if (definitions.error)
        return fail(context, {damaged_file_message(files.back().path)});
    files.push_back({def_path, std::move(definitions.bytes)});

    // Every new file is in place before the legacy data file is set aside; the old definition file
    // is kept as zenmo.def.bak and replaced by the new one under the same name.
    if (auto error = keep_older_layout_file(context))
        return fail(context, {error->message()});
    if (auto error = replace_files_atomically(files, context.write_fault))
        return fail(context, {damaged_file_message(error->path)});
    // A zenmo.dat.bak already there is never overwritten: zenmo.dat then stays under its own name,
    // which is harmless, as the new definition file ends the import for good.
    if (file_exists(data_path + ".bak"))
        return LegacyImport::imported;
    if (auto error = move_file(data_path, data_path + ".bak"))
        return fail(context, {damaged_file_message(data_path) + "\n" + error->reason});
    return LegacyImport::imported;
}

}  // namespace tavelo
