// Crashes in the middle of a write: a child process is killed right before each step of a save or a
// repair in turn (every fsync, rename, link and unlink), then the next start's recovery runs. The
// folder must then hold exactly the old files or exactly the new ones, and nothing else.
#include "storage/recovery.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <functional>
#include <sys/wait.h>
#include <unistd.h>

#include "ledger/posting.h"
#include "ledger/registry.h"
#include "storage/daily_backup.h"
#include "storage/file_commit.h"
#include "storage/first_run.h"
#include "storage/flow_tables.h"
#include "storage/year_file.h"
#include "storage_support.h"
#include "support/ledger_check.h"

namespace tavelo {
namespace {

using test_support::entry;
using test_support::folder_snapshot;
using test_support::killed_before_step;
using test_support::post_and_save;
using test_support::read_bytes;
using test_support::save_old_year;
using test_support::StorageFixture;
using test_support::write_bytes;
using Files = std::map<std::string, std::string>;

// A fresh start that loads fiscal year 2005 and answers 修復.
bool repair_2005(StorageContext& context, test_support::ScriptedPrompts& prompts)
{
    // Definitions are loaded first, as at a real start; load_year reads the year with them.
    Ledger ledger;
    if (!load_definitions(context, ledger).ok())
        return false;
    ledger.shown_year = 2005;
    // Queues one answer, so the damaged-year prompt that load_year raises is answered with repair.
    prompts.damaged_answers = {DamagedYearAnswer::repair};
    return load_year(context, ledger).ok();
}

// prepare builds the folder before each run; work is the write under test and returns whether it
// succeeded.
struct CrashCase {
    const char* name;
    std::function<void(StorageFixture&)> prepare;
    std::function<bool(StorageContext&, test_support::ScriptedPrompts&)> work;
};

// Every case starts from save_old_year's files, so the old and new sets can be compared from run
// to run.
const CrashCase crash_cases[] = {
    {"a save into a year file, with the day's first backup",
     [](StorageFixture& f) { save_old_year(f); },
     [](StorageContext& c, test_support::ScriptedPrompts&) { return post_and_save(c, 2005); }},
    {"a save that creates a year file",
     [](StorageFixture& f) { save_old_year(f); },
     [](StorageContext& c, test_support::ScriptedPrompts&) { return post_and_save(c, 2004); }},
    {"a repair of a damaged year file",
     [](StorageFixture& f) {
         save_old_year(f);
         // Appends a line that stops inside a quoted field, so the year no longer reads cleanly.
         write_bytes(f.file("2005.zmo"), read_bytes(f.file("2005.zmo")) + "\"06/01\",\"garbled");
     },
     repair_2005},
    {"a repair that replaces an older backup",
     [](StorageFixture& f) {
         save_old_year(f);
         write_bytes(f.file("2005.zmo"), read_bytes(f.file("2005.zmo")) + "garbage\r\n");
         // A .bak is already present, so the repair must replace a file rather than create one.
         write_bytes(f.file("2005.bak"), "an older repair's backup\r\n");
     },
     repair_2005},
    {"a repair of a missing year file",
     [](StorageFixture& f) {
         save_old_year(f);
         std::filesystem::remove(f.file("2005.zmo"));
     },
     repair_2005},
};

// The data files, without the repair's backups (checked on their own) and the backup folder.
Files data_files(const StorageFixture& fixture)
{
    Files files = folder_snapshot(fixture.folder.path());
    std::erase_if(files, [](const auto& file) { return file.first.ends_with(".bak"); });
    return files;
}

void expect_loads_without_a_question(StorageFixture& fixture)
{
    Ledger ledger;
    ASSERT_TRUE(load_definitions(fixture.context, ledger).ok());
    // Both years are loaded: one case creates 2004 and the others rewrite 2005.
    for (int year : {2004, 2005}) {
        ledger.shown_year = static_cast<int16_t>(year);
        EXPECT_TRUE(load_year(fixture.context, ledger).ok());
        test_support::expect_consistent(ledger);
    }
    // No damaged message means recovery left no file that load_year would question.
    EXPECT_TRUE(fixture.prompts.damaged_messages.empty());
}

void expect_no_half_made_backup(const StorageFixture& fixture, const Files& old_files)
{
    const std::string backups = fixture.file(backup_folder_name);
    if (!std::filesystem::exists(backups))
        return;
    // Only a finished day folder may remain, named for the fixture's day and holding exactly the
    // files from before the save; a half-written folder fails either check.
    for (const auto& day : std::filesystem::directory_iterator(backups)) {
        EXPECT_EQ(day.path().filename().string(), "2005-11-20");
        EXPECT_EQ(folder_snapshot(day.path().string()), old_files);
    }
}

TEST(CrashRecovery, AKillAtAnyStepLeavesTheOldFilesOrTheNewOnesAndNothingElse)
{
    for (const CrashCase& crash : crash_cases) {
        SCOPED_TRACE(crash.name);
        std::vector<Files> after_kills;
        Files old_files;
        Files new_files;
        // The step number grows until a run gets through every step without being killed; that
        // last run gives the new files.
        int step = 1;
        for (;; ++step) {
            StorageFixture fixture;
            crash.prepare(fixture);
            old_files = data_files(fixture);
            const bool killed = killed_before_step(step, [&](const WriteFault& fault) {
                // The fault is set on a copy, so fixture.context keeps none for the checks that
                // follow.
                StorageContext context = fixture.context;
                context.write_fault = &fault;
                return crash.work(context, fixture.prompts);
            });
            // Recovery runs after every run, killed or not, and must report no error.
            ASSERT_EQ(recover_data_folder(fixture.folder.path()), std::nullopt);
            expect_no_half_made_backup(fixture, old_files);
            if (!killed) {
                new_files = data_files(fixture);
                expect_loads_without_a_question(fixture);
                break;
            }
            after_kills.push_back(data_files(fixture));
        }
        // The work has to change the data files, or matching "old or new" would prove nothing.
        ASSERT_NE(old_files, new_files);
        EXPECT_GE(step, 8) << "the writes passed few steps: is the step hook wired?";
        int old_seen = 0;
        int new_seen = 0;
        // Entry k was killed before step k + 1.
        for (size_t k = 0; k < after_kills.size(); ++k) {
            old_seen += after_kills[k] == old_files;
            new_seen += after_kills[k] == new_files;
            EXPECT_TRUE(after_kills[k] == old_files || after_kills[k] == new_files) << "killed before step " << k + 1;
        }
        // Both outcomes must occur: early kills leave the old files and late ones the new, so the
        // switch falls between two steps.
        EXPECT_GT(old_seen, 0);
        EXPECT_GT(new_seen, 0);
    }
}

TEST(CrashRecovery, APatchFileTakesTheYearsPlaceOnlyWhenTheYearFileIsGone)
{
    // An earlier version moved the damaged file away before moving the patch in; a crash between
    // the two left the patch as the only copy of the year.
    struct Case {
        Files before;
        Files after;
    };
    // First case: a patch with no year file becomes the year file and the .bak stays. Second: a
    // patch beside the year file is dropped. Third: temporary and previous-copy leftovers are
    // removed and the year file is kept.
    const Case cases[] = {
        {{{"2005_patch.zmo", "repaired"}, {"2005.bak", "damaged"}}, {{"2005.zmo", "repaired"}, {"2005.bak", "damaged"}}},
        {{{"2005_patch.zmo", "repaired"}, {"2005.zmo", "damaged"}}, {{"2005.zmo", "damaged"}}},
        {{{"2005.zmo.tmp-aB3dE6", "half"}, {"zenmo.def.prev-12-0", "old"}, {"2005.zmo", "y"}}, {{"2005.zmo", "y"}}},
    };
    for (const Case& c : cases) {
        test_support::TempFolder folder;
        for (const auto& [name, bytes] : c.before)
            write_bytes(folder.file(name), bytes);
        // A day folder with a temporary suffix is a half-made backup; recovery must remove it and
        // leave backup empty.
        std::filesystem::create_directories(folder.file("backup/2005-11-20.tmp-Q1w2E3"));
        ASSERT_EQ(recover_data_folder(folder.path()), std::nullopt);
        EXPECT_EQ(folder_snapshot(folder.path()), c.after);
        EXPECT_TRUE(std::filesystem::is_empty(folder.file("backup")));
    }
}

}  // namespace
}  // namespace tavelo
