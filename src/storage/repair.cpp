#include "storage/repair.h"

#include <algorithm>
#include <limits>

#include "ledger/calendar.h"
#include "ledger/cp932.h"
#include "ledger/posting.h"
#include "storage/daily_backup.h"
#include "storage/definitions.h"
#include "storage/file_commit.h"
#include "storage/file_stamps.h"
#include "storage/flow_tables.h"
#include "storage/year_reading.h"
#include "storage/year_records.h"

namespace tavelo {

namespace {

constexpr const char* adjustment_description = "不明";

// The file's lines decoded one by one, so that bytes that are not CP932 spoil only their own line;
// such a line becomes one that no record can be read from.
std::vector<std::string> decode_lines(std::string_view bytes)
{
    std::vector<std::string> lines;
    for (std::string_view raw : split_lines(bytes)) {
        auto line = from_cp932(raw);
        lines.push_back(line ? std::move(*line) : std::string("\x01"));
    }
    return lines;
}

enum class Rebuild { done, no_room };

// Posts every record that can still be used; the others are dropped.
Rebuild post_usable_records(StorageContext& context, Ledger& ledger, const std::vector<std::string>& lines)
{
    LineCursor cursor("");
    cursor.lines.assign(lines.begin(), lines.end());
    const MainBankQuestion ask_main_bank = main_bank_question(context.prompts);
    while (!cursor.at_end()) {
        auto record = parse_record(read_record(cursor));
        if (!record)
            continue;
        const EntryRecord& entry = record->entry;
        ask_main_bank_once(ledger, entry, ask_main_bank);
        if (record_out_of_range(ledger, record->month, entry))
            continue;
        PostResult posted = insert_entry(ledger, record->month, entry, false);
        if (lacks_room(posted.status))
            return Rebuild::no_room;
    }
    return Rebuild::done;
}

// Today when it lies in the repaired year, else the year's last day.
Date repair_date(const Ledger& ledger, const Date& today)
{
    if (fiscal_year_of(ledger, today.year, today.month) == ledger.shown_year)
        return today;
    const int month = last_month_of_fiscal_year(ledger);
    const int year = calendar_year_of(ledger, ledger.shown_year, month);
    return {year, month, days_in_month(year, month)};
}

// Makes a total meet its stored sum: adjustment entries for a shortfall, a raised sum for a surplus.
PostStatus reconcile(Ledger& ledger, const Date& date, int32_t total, int32_t& stored, int16_t kind, int16_t account)
{
    if (total > stored) {
        stored = total;
        return PostStatus::ok;
    }
    int64_t missing = int64_t{stored} - total;
    while (missing > 0) {
        EntryRecord adjustment;
        adjustment.day = static_cast<int16_t>(date.day);
        adjustment.description = adjustment_description;
        adjustment.kind = kind;
        adjustment.account = account;
        adjustment.amount = static_cast<int32_t>(std::min<int64_t>(missing, std::numeric_limits<int32_t>::max()));
        PostResult posted = insert_entry(ledger, date.month, adjustment, false);
        if (!posted.ok())
            return posted.status;
        missing -= adjustment.amount;
    }
    return PostStatus::ok;
}

// The stored sums are written back only when every one is met.
PostStatus reconcile_year(Ledger& ledger, const Date& date)
{
    // Each adjustment moves only the total it is posted for, so the totals are read once.
    const YearFlows totals = loaded_year_flows(ledger);
    YearFlows stored = stored_year_flows(ledger, ledger.shown_year);
    PostStatus status = reconcile(ledger, date, totals.cash.in, stored.cash.in, kind_cash_income, 0);
    if (status == PostStatus::ok)
        status = reconcile(ledger, date, totals.cash.out, stored.cash.out, kind_cash_expense, 0);
    for (int16_t a = 0; a < ledger.account_count && status == PostStatus::ok; ++a) {
        const YearFlow& total = totals.accounts[static_cast<size_t>(a)];
        YearFlow& flow = stored.accounts[static_cast<size_t>(a)];
        status = reconcile(ledger, date, total.in, flow.in, kind_deposit, a);
        if (status == PostStatus::ok)
            status = reconcile(ledger, date, total.out, flow.out, kind_withdrawal, a);
    }
    if (status == PostStatus::ok)
        store_year_flows(ledger, ledger.shown_year, stored);
    return status;
}

// The damaged file gets the backup's name as a second name (an older backup goes first); the year
// file's name keeps a whole file throughout, until the commit renames the patch over it.
std::optional<FileError> keep_damaged_file(const std::string& year_path, const std::string& backup_path,
                                           const WriteFault* fault)
{
    if (!file_exists(year_path))
        return std::nullopt;
    if (file_exists(backup_path)) {
        if (auto error = remove_file(backup_path, fault))
            return error;
    }
    if (auto error = link_or_copy(year_path, backup_path, fault))
        return error;
    return sync_folder(folder_of(year_path), fault);
}

}  // namespace

StorageResult repair_year(StorageContext& context, Ledger& ledger)
{
    if (!context.read_only.empty())
        return {StorageStatus::save_failed,
                {year_file_path_for(context.data_folder, ledger.shown_year), view_only_line(context.read_only)}};
    clear_year(ledger);
    const std::string year_path = year_file_path_for(context.data_folder, ledger.shown_year);
    const std::string patch_path = year_file_path_for(context.data_folder, ledger.shown_year, "_patch.zmo");
    const std::string backup_path = year_file_path_for(context.data_folder, ledger.shown_year, ".bak");
    ledger.year_file_path = year_path;

    FileContents file = read_whole_file(year_path);
    if (file.error)
        return {StorageStatus::save_failed, *file.error};
    const YearFlows stored_before = stored_year_flows(ledger, ledger.shown_year);
    if (post_usable_records(context, ledger, decode_lines(file.bytes)) == Rebuild::no_room)
        return report_and_end(context, std::string(post_status_message(PostStatus::no_room)));

    switch (reconcile_year(ledger, repair_date(ledger, context.clock.today()))) {
    case PostStatus::ok:
        break;
    case PostStatus::no_room:
    case PostStatus::year_full:
        return report_and_end(context, std::string(post_status_message(PostStatus::no_room)));
    case PostStatus::out_of_range:
    case PostStatus::negative_total:
        // The stored sums cannot be met within 32-bit figures: leave every file as it is.
        return {StorageStatus::cancelled, {}};
    }

    // A repair that cannot be written leaves the stored sums as the files have them.
    auto fail = [&](FileError error) {
        store_year_flows(ledger, ledger.shown_year, stored_before);
        return StorageResult{StorageStatus::save_failed, std::move(error)};
    };
    YearFileBytes patch = year_file_bytes(ledger);
    if (patch.error)
        return fail({patch_path, *patch.error});
    const std::string def_path = definitions_path(context.data_folder);
    DefinitionsBytes definitions = definitions_bytes(ledger, context.clock.today());
    if (definitions.error)
        return fail({def_path, *definitions.error});
    if (auto error = changed_since_read(ledger, def_path, {}))
        return fail(*error);
    back_up_before_save(context);
    if (auto error = keep_damaged_file(year_path, backup_path, context.write_fault))
        return fail(*error);
    // The patch file is the year file's temporary file: created only where no patch file is (one
    // left by a crash is never overwritten), then committed with the definition file. Files in
    // place whose folder could not be synced count as written: the year is repaired either way.
    const std::vector<FileReplacement> files{{def_path, std::move(definitions.bytes), {}},
                                             {year_path, std::move(patch.bytes), patch_path}};
    std::vector<FileIdentity> written;
    auto error = replace_files_atomically(files, context.write_fault, &written);
    if (error && !error->replaced)
        return fail(*error);
    stamp_written_files(ledger, files, written);
    return {};
}

}  // namespace tavelo
