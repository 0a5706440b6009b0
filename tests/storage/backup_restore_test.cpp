// Going back to a backup set from the program: what the sets hold, what a restore would change, the
// files as they were kept first, a damaged set refused, and a kill at any step of the restore.
#include "storage/backup_restore.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "storage/daily_backup.h"
#include "storage/first_run.h"
#include "storage/recovery.h"
#include "storage/year_file.h"
#include "storage_support.h"

namespace tavelo {
namespace {

using test_support::folder_snapshot;
using test_support::read_bytes;
using test_support::StorageFixture;
using test_support::write_bytes;
using Files = std::map<std::string, std::string>;

namespace fs = std::filesystem;

// Fiscal year 2005 with three entries, kept as the backup of 19 November; then today one more entry
// in 2005 and a new year file for 2004 (today's own backup holds the three-entry state as well).
void prepare(StorageFixture& f)
{
    test_support::save_old_year(f);
    ASSERT_EQ(back_up_day(f.folder.path(), {2005, 11, 19}), std::nullopt);
    ASSERT_TRUE(test_support::post_and_save(f.context, 2005));
    ASSERT_TRUE(test_support::post_and_save(f.context, 2004));
}

std::string set_path(const StorageFixture& f, const std::string& name)
{
    return f.file(backup_folder_name) + "/" + name;
}

TEST(BackupRestore, ListsTheWholeSetsNewestFirstWithTheEntriesOfEachYear)
{
    StorageFixture f;
    prepare(f);
    fs::create_directories(set_path(f, "unfinished-save-1"));
    fs::create_directories(set_path(f, "notes"));
    const Files live = folder_snapshot(f.folder.path());

    const std::vector<BackupSet> sets = list_backup_sets(f.folder.path(), f.clock.today());
    ASSERT_EQ(sets.size(), 2u);
    EXPECT_EQ(sets[0].name, "2005-11-20");
    EXPECT_EQ(sets[1].name, "2005-11-19");
    for (const BackupSet& set : sets) {
        EXPECT_EQ(set.contents.refusal, std::nullopt);
        EXPECT_EQ(set.contents.years, (std::vector<YearEntries>{{2005, 3}}));
    }
    const DataSet now = read_data_set(f.folder.path(), f.clock.today());
    EXPECT_EQ(now.years, (std::vector<YearEntries>{{2004, 1}, {2005, 4}}));
    EXPECT_EQ(folder_snapshot(f.folder.path()), live);
}

TEST(BackupRestore, TheDifferencesNameEachYearAndFile)
{
    StorageFixture f;
    prepare(f);
    write_bytes(set_path(f, "2005-11-19") + "/budget.txt", "");
    const DataSet now = read_data_set(f.folder.path(), f.clock.today());
    const DataSet day = read_data_set(set_path(f, "2005-11-19"), f.clock.today());

    const RestoreDifferences differences = compare_data_sets(now, day);
    EXPECT_EQ(differences.years, (std::vector<YearDifference>{{2004, 1, std::nullopt, true}, {2005, 4, 3, true}}));
    EXPECT_EQ(differences.added, std::vector<std::string>{"budget.txt"});
    EXPECT_EQ(differences.removed, std::vector<std::string>{"2004.zmo"});
    EXPECT_EQ(differences.changed, (std::vector<std::string>{"2005.zmo", "zenmo.def"}));
    EXPECT_FALSE(compare_data_sets(day, day).any());
}

TEST(BackupRestore, KeepsTheCurrentFilesThenPutsTheSetInPlaceAndCanBeUndone)
{
    StorageFixture f;
    prepare(f);
    const Files before = folder_snapshot(f.folder.path());
    const Files day = folder_snapshot(set_path(f, "2005-11-19"));

    const RestoreOutcome restored = restore_backup_set(f.context, "2005-11-19");
    EXPECT_EQ(restored.refusal, std::nullopt);
    EXPECT_EQ(restored.error, std::nullopt);
    EXPECT_EQ(restored.kept_as, "before-restore-2005-11-20");
    EXPECT_EQ(folder_snapshot(f.folder.path()), day);
    EXPECT_EQ(folder_snapshot(set_path(f, restored.kept_as)), before);

    Ledger ledger;
    ASSERT_TRUE(load_definitions(f.context, ledger).ok());
    ledger.shown_year = 2005;
    ASSERT_TRUE(load_year(f.context, ledger).ok());
    EXPECT_EQ(ledger.entry_count, 3);
    test_support::expect_consistent(ledger);
    EXPECT_TRUE(f.prompts.damaged_messages.empty());

    // The kept set is listed first and brings the files back; the second keep of the day is "-2".
    EXPECT_EQ(backup_set_names(f.folder.path()).front(), "before-restore-2005-11-20");
    const RestoreOutcome undone = restore_backup_set(f.context, "before-restore-2005-11-20");
    EXPECT_EQ(undone.error, std::nullopt);
    EXPECT_EQ(undone.kept_as, "before-restore-2005-11-20-2");
    EXPECT_EQ(folder_snapshot(f.folder.path()), before);
}

TEST(BackupRestore, ADamagedOrMissingSetIsRefusedBeforeAnythingChanges)
{
    struct Case {
        const char* name;
        const char* set;
        std::function<void(const std::string& set_folder)> damage;
        std::string reason;  // after the set folder's path
    };
    const Case cases[] = {
        {"a year file with a cut-off record", "2005-11-19",
         [](const std::string& folder) { write_bytes(folder + "/2005.zmo", read_bytes(folder + "/2005.zmo") + "\"06/01\",\"garbled"); },
         "ファイル{}/2005.zmoは異常です！"},
        {"a definition file cut short", "2005-11-19",
         [](const std::string& folder) { write_bytes(folder + "/zenmo.def", read_bytes(folder + "/zenmo.def").substr(0, 20)); },
         "ファイル{}/zenmo.defは異常です！"},
        {"no definition file", "2005-11-19", [](const std::string& folder) { fs::remove(folder + "/zenmo.def"); },
         "{}/zenmo.def: ファイルがありません"},
        {"no such set", "2005-11-18", [](const std::string&) {}, "そのバックアップはありません。"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StorageFixture f;
        prepare(f);
        const std::string folder = set_path(f, c.set);
        c.damage(folder);
        const Files before = folder_snapshot(f.folder.path());
        std::string reason = c.reason;
        if (const size_t at = reason.find("{}"); at != std::string::npos)
            reason.replace(at, 2, folder);

        const RestoreOutcome outcome = restore_backup_set(f.context, c.set);
        EXPECT_EQ(outcome.refusal, "「" + std::string(c.set) + "」のバックアップからは戻せません。データファイルはそのままです。\n" + reason);
        EXPECT_EQ(folder_snapshot(f.folder.path()), before);
        EXPECT_FALSE(fs::exists(set_path(f, "before-restore-2005-11-20")));
    }
}

// The kept set, when there is one, holds exactly the files as they were.
void expect_kept_set_whole(const StorageFixture& f, const Files& before)
{
    for (const auto& item : fs::directory_iterator(f.file(backup_folder_name))) {
        const std::string name = item.path().filename().string();
        if (name.starts_with(before_restore_prefix)) {
            EXPECT_EQ(name, "before-restore-2005-11-20");
            EXPECT_EQ(folder_snapshot(item.path().string()), before);
        }
    }
}

TEST(BackupRestore, AKillAtAnyStepLeavesTheOldSetOrTheRestoredOne)
{
    int old_seen = 0;
    int restored_seen = 0;
    int step = 1;
    for (;; ++step) {
        SCOPED_TRACE("killed before step " + std::to_string(step));
        StorageFixture f;
        prepare(f);
        const Files before = folder_snapshot(f.folder.path());
        const Files day = folder_snapshot(set_path(f, "2005-11-19"));
        const bool killed = test_support::killed_before_step(step, [&](const WriteFault& fault) {
            StorageContext context = f.context;
            context.write_fault = &fault;
            const RestoreOutcome outcome = restore_backup_set(context, "2005-11-19");
            return !outcome.refusal && !outcome.error;
        });
        ASSERT_EQ(recover_data_folder(f.folder.path()), std::nullopt);
        const Files after = folder_snapshot(f.folder.path());
        old_seen += after == before;
        restored_seen += after == day;
        EXPECT_TRUE(after == before || after == day);
        expect_kept_set_whole(f, before);
        if (!killed)
            break;
    }
    EXPECT_GE(step, 10) << "the restore passed few steps: is the step hook wired?";
    EXPECT_GT(old_seen, 0);
    EXPECT_GT(restored_seen, 0);
}

}  // namespace
}  // namespace tavelo
