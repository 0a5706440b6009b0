// Restoring from the program: the loaded year's unsaved change is saved (and so kept) before the set
// replaces the files, and the ledger is read again from the restored files with no year loaded.
#include "actions/restore_from_backup.h"

#include <gtest/gtest.h>

#include "storage/backup_restore.h"
#include "storage/daily_backup.h"
#include "storage/first_run.h"
#include "storage/storage_support.h"
#include "storage/year_file.h"

using namespace tavelo;
using namespace tavelo::test_support;

TEST(RestoreFromBackup, SavesTheLoadedYearFirstAndReadsTheRestoredLedger)
{
    StorageFixture f;
    save_old_year(f);
    // Takes the backup set named 2005-11-19 from the current files, before the unsaved entry
    // exists.
    ASSERT_EQ(back_up_day(f.folder.path(), {2005, 11, 19}), std::nullopt);
    Ledger ledger;
    ASSERT_TRUE(load_definitions(f.context, ledger).ok());
    ledger.shown_year = 2005;
    ASSERT_TRUE(load_year(f.context, ledger).ok());
    ASSERT_TRUE(insert_entry(ledger, 7, entry(1, kind_cash_expense, 500, 0, 0, "未保存"), true).ok());
    // Leaves an unsaved change in the loaded year, which the restore must save before replacing
    // the files.
    ledger.data_changed = 1;

    const BackupRestore done = restore_from_backup(f.context, ledger, "2005-11-19");
    ASSERT_TRUE(done.result.ok()) << done.result.reason;
    EXPECT_EQ(done.kept_as, "before-restore-2005-11-20");
    EXPECT_EQ(done.budget_error, std::nullopt);
    EXPECT_EQ(ledger.shown_year, 0);
    EXPECT_EQ(ledger.data_changed, 0);
    // After the restore no year is loaded and nothing is unsaved, and the definitions come from
    // the restored files.
    EXPECT_EQ(ledger.account_count, 1);

    const std::string kept = f.file(backup_folder_name) + "/" + done.kept_as;
    // The files replaced by the restore hold 2005 with 4 entries: the 3 saved ones and the unsaved
    // entry.
    EXPECT_EQ(read_data_set(kept, f.clock.today()).years, (std::vector<YearEntries>{{2005, 4}}));
    ledger.shown_year = 2005;
    ASSERT_TRUE(load_year(f.context, ledger).ok());
    // The restored 2005 has its 3 entries, without the entry added after the backup.
    EXPECT_EQ(ledger.entry_count, 3);
}

TEST(RestoreFromBackup, ARefusedSetLeavesTheLoadedYearAsItWas)
{
    StorageFixture f;
    save_old_year(f);
    Ledger ledger;
    ASSERT_TRUE(load_definitions(f.context, ledger).ok());
    ledger.shown_year = 2005;
    ASSERT_TRUE(load_year(f.context, ledger).ok());

    // No backup set was taken here, so the name matches none.
    const BackupRestore done = restore_from_backup(f.context, ledger, "2005-11-19");
    EXPECT_EQ(done.result.outcome, Outcome::refused);
    EXPECT_EQ(done.result.reason,
              "「2005-11-19」のバックアップからは戻せません。データファイルはそのままです。\nそのバックアップはありません。");
    EXPECT_EQ(ledger.shown_year, 2005);
    // The loaded year and its entries are untouched by the refusal.
    EXPECT_EQ(ledger.entry_count, 3);
}
