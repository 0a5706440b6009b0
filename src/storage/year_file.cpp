/*
 * Loads and saves the shown fiscal year's file, and chooses which files a reader that changes
 * nothing should read. load_year reads the bytes through path_to_read, posts them with
 * read_year_bytes, and on damage loops on the user's retry, repair or cancel answer. save_year
 * first writes the loaded year's totals into the flow tables, builds the definition and year
 * bytes, takes the backup, then commits both with any extra files in one atomic replacement,
 * putting the old flows back on every failure. read_year_file does the same read with no
 * questions, and data_files_to_read uses an interrupted commit to pick between present and new
 * files.
 */
#include "storage/year_file.h"

#include "ledger/posting.h"
#include "storage/daily_backup.h"
#include "storage/definitions.h"
#include "storage/file_commit.h"
#include "storage/file_stamps.h"
#include "storage/flow_tables.h"
#include "storage/repair.h"
#include "storage/year_reading.h"

namespace tavelo {

StorageResult load_year(StorageContext& context, Ledger& ledger)
{
    if (ledger.shown_year == 0)
        return {StorageStatus::cancelled, {}};
    // Set before reading, so the damaged-file message names this path even when the read fails.
    ledger.year_file_path = year_file_path_for(context.data_folder, ledger.shown_year);
    const MainBankQuestion ask_main_bank = main_bank_question(context.prompts);
    for (;;) {
        // A name that holds no plain file, or a file that cannot be read, is nothing a repair could
        // mend: the load fails with the path and the reason.
        const FileContents file = read_whole_file(path_to_read(context, ledger.year_file_path));
        if (file.error)
            return {StorageStatus::save_failed, *file.error};
        // Taken from each read, so a retry replaces the stamp with that of the bytes then posted.
        ledger.year_file_stamp = stamp_of_read(file);
        const YearReadStatus status = read_year_bytes(ledger, file.bytes, ask_main_bank);
        switch (status) {
        case YearReadStatus::ok:
            return {};
        case YearReadStatus::no_room:
            return report_and_end(context, std::string(post_status_message(PostStatus::no_room)));
        case YearReadStatus::damaged:
        case YearReadStatus::needs_main_bank:
            break;
        }
        // Both damaged and needs_main_bank reach the same dialog.
        switch (context.prompts.ask_damaged_year(damaged_file_message(ledger.year_file_path))) {
        case DamagedYearAnswer::retry:
            continue;
        case DamagedYearAnswer::repair:
            return repair_year(context, ledger);
        case DamagedYearAnswer::cancel:
            return {StorageStatus::cancelled, {}};
        }
        // Reached only for an answer outside the three handled above.
        return {StorageStatus::cancelled, {}};
    }
}

StorageResult save_year(StorageContext& context, Ledger& ledger, std::vector<FileReplacement> also)
{
    // Only the value 1 saves; any other value returns ok and writes nothing.
    if (ledger.data_changed != 1)
        return {};
    if (!context.read_only.empty())
        return {StorageStatus::save_failed, {context.data_folder, view_only_line(context.read_only)}};
    // With shown_year 0 only the definition file is committed; year_path is still built but left
    // unused.
    const bool year_loaded = ledger.shown_year != 0;
    const std::string def_path = definitions_path(context.data_folder);
    const std::string year_path = year_file_path_for(context.data_folder, ledger.shown_year);

    // The flow tables take the loaded year's totals; on failure they get their old values back.
    std::optional<YearFlows> old_flows;
    if (year_loaded) {
        // Kept before the overwrite below, so that fail can restore exactly these values.
        old_flows = stored_year_flows(ledger, ledger.shown_year);
        store_year_flows(ledger, ledger.shown_year, loaded_year_flows(ledger));
    }
    // Every failure from here on goes through this, so the flow tables never keep totals that were
    // not saved.
    auto fail = [&](FileError error) {
        if (old_flows)
            store_year_flows(ledger, ledger.shown_year, *old_flows);
        return StorageResult{StorageStatus::save_failed, std::move(error)};
    };

    // A file changed elsewhere since it was read is never written over.
    if (auto error = changed_since_read(ledger, def_path, year_loaded ? year_path : std::string()))
        return fail(*error);

    std::vector<FileReplacement> files;
    DefinitionsBytes definitions = definitions_bytes(ledger, context.clock.today());
    if (definitions.error)
        return fail({def_path, *definitions.error});
    files.push_back({def_path, std::move(definitions.bytes)});
    if (year_loaded) {
        YearFileBytes year = year_file_bytes(ledger);
        if (year.error)
            return fail({year_path, *year.error});
        files.push_back({year_path, std::move(year.bytes)});
    }
    back_up_before_save(context);
    if (auto error = keep_older_layout_file(context))
        return fail(*error);
    // The definition file and, when loaded, the year file come first; the files of `also` follow
    // them in the same commit.
    const size_t own_files = files.size();
    for (FileReplacement& file : also)
        files.push_back(std::move(file));
    std::vector<FileIdentity> written;
    auto error = replace_files_atomically(files, context.write_fault, &written);
    // With error->replaced the new files are already in place, so their stamps are taken although
    // the result is save_failed and data_changed stays 1. Only the own files are stamped: the
    // `also` entries are cut off first.
    if (!error || error->replaced) {
        files.resize(own_files);
        written.resize(own_files);
        stamp_written_files(ledger, files, written);
    }
    if (error)
        return fail(*error);
    if (year_loaded)
        ledger.year_file_path = year_path;
    ledger.data_changed = 0;
    return {};
}

std::optional<std::string> read_year_file(const std::string& data_folder, int fiscal_year, Ledger& ledger,
                                          const std::string& path)
{
    ledger.shown_year = static_cast<int16_t>(fiscal_year);
    ledger.year_file_path = path.empty() ? year_file_path_for(data_folder, fiscal_year) : path;
    FileContents file = read_whole_file(ledger.year_file_path);
    if (file.error)
        return file.error->message();
    // A question that always gives nullopt refuses the main bank, so an unregistered account ends
    // in needs_main_bank rather than a prompt.
    switch (read_year_bytes(ledger, file.bytes, [] { return std::optional<std::string>(); })) {
    case YearReadStatus::ok:
        return std::nullopt;
    case YearReadStatus::damaged:
        return damaged_file_message(ledger.year_file_path);
    case YearReadStatus::needs_main_bank:
        return damaged_file_message(ledger.year_file_path) + " (口座が登録されていません)";
    case YearReadStatus::no_room:
        return std::string(post_status_message(PostStatus::no_room));
    }
    return damaged_file_message(ledger.year_file_path);
}

DataFilesRead data_files_to_read(const std::string& data_folder, std::optional<int> fiscal_year)
{
    DataFilesRead files;
    files.definitions = definitions_path(data_folder);
    if (fiscal_year)
        files.year = year_file_path_for(data_folder, *fiscal_year);
    // With no interrupted commit the plain paths are read and no notice is set.
    const PendingCommit pending = look_at_interrupted_commit(data_folder);
    if (!pending.pending)
        return files;
    files.commit_pending = true;
    // Taken before any path is swapped, so the notice names the data files themselves, such as
    // "2005.zmo", not the commit's new files.
    std::string names = name_of(files.definitions);
    if (fiscal_year)
        names += ", " + name_of(files.year);
    if (!pending.finishes) {
        files.notice = "前回の保存が途中で終わっています。その保存は次にTaveloを起動しても仕上げられないため、"
                       "今のファイルを読みました（" + names + "）";
        return files;
    }
    // Each non-empty path is replaced by the new file recorded under its name; a path with no
    // entry there stays as it is, and an empty year path is skipped.
    for (std::string* path : {&files.definitions, &files.year})
        if (auto found = pending.new_files.find(name_of(*path)); !path->empty() && found != pending.new_files.end())
            *path = found->second;
    files.notice = "前回の保存が途中で終わっています。次にTaveloを起動すると仕上がる、その保存の新しい内容を読みました（" +
                   names + "）";
    return files;
}

}  // namespace tavelo
