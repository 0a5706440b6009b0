/*
 * Checks the daily backup made by save_year and back_up_day. The first save of a day hard-links
 * every data file, as it stood before the save, into a folder named by the date. Later saves that
 * day leave that folder alone. Only the fourteen newest day folders are kept. A backup that cannot
 * be made is reported once while the saves themselves still succeed.
 */
#include "storage/daily_backup.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>

#include "ledger/posting.h"
#include "ledger/registry.h"
#include "storage/definitions.h"
#include "storage/flow_tables.h"
#include "storage/year_file.h"
#include "storage_support.h"
#include "support/ledger_check.h"

namespace tavelo {
namespace {

using test_support::folder_snapshot;
using test_support::read_bytes;
using test_support::StorageFixture;
using test_support::write_bytes;

ino_t inode_of(const std::string& path)
{
    // Returns 0 when stat fails; equal nonzero inodes mean the two names are hard links to one
    // file.
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 ? info.st_ino : 0;
}

// A ledger of fiscal year 2005 with one entry, ready to save; the folder also holds year 2004.
Ledger changed_year(StorageFixture& fixture)
{
    // An empty year file for 2004, so the folder holds a data file before the first save.
    write_bytes(fixture.file("2004.zmo"), "");
    Ledger ledger;
    ledger.start_month = 4;
    reset_registry(ledger);
    note_entry_year(ledger, 2004, 2005);
    ledger.shown_year = 2005;
    EXPECT_TRUE(insert_entry(ledger, 5, test_support::entry(2, kind_cash_expense, 800, 0, 0, "昼食"), true).ok());
    // A nonzero data_changed marks the ledger for writing; each save in these tests sets it again
    // first.
    ledger.data_changed = 1;
    return ledger;
}

TEST(DailyBackup, TheDaysFirstSaveKeepsEveryDataFileAsItStood)
{
    StorageFixture fixture;
    Ledger ledger = changed_year(fixture);
    ASSERT_TRUE(save_year(fixture.context, ledger).ok());
    // The very first save found only 2004.zmo to keep.
    const std::string day = fixture.file("backup/2005-11-20");
    EXPECT_EQ(folder_snapshot(day), (std::map<std::string, std::string>{{"2004.zmo", ""}}));

    const auto before_second_day = folder_snapshot(fixture.folder.path());
    // Moving the clock to the next day makes the next save the first of a new day, so it makes a
    // new backup.
    fixture.clock.set({2005, 11, 21});
    ASSERT_TRUE(insert_entry(ledger, 5, test_support::entry(3, kind_cash_expense, 500, 0, 0, "夕食"), true).ok());
    ledger.data_changed = 1;
    ASSERT_TRUE(save_year(fixture.context, ledger).ok());
    const std::string next_day = fixture.file("backup/2005-11-21");
    EXPECT_EQ(folder_snapshot(next_day), before_second_day);
    // Hard links: the backup costs no copy, and the save replaced the names, not the files behind them.
    EXPECT_EQ(inode_of(next_day + "/2004.zmo"), inode_of(fixture.file("2004.zmo")));
    EXPECT_NE(inode_of(next_day + "/2005.zmo"), inode_of(fixture.file("2005.zmo")));

    // Later saves of the same day leave its backup alone.
    ledger.data_changed = 1;
    ASSERT_TRUE(save_year(fixture.context, ledger).ok());
    EXPECT_EQ(folder_snapshot(next_day), before_second_day);
}

TEST(DailyBackup, KeepsTheFourteenMostRecentDays)
{
    StorageFixture fixture;
    write_bytes(fixture.file("zenmo.def"), "definitions");
    // Fifteen October folders plus today's make sixteen; pruning to fourteen removes 1 and 2
    // October, so 3 October is the oldest left.
    for (int day = 1; day <= 15; ++day)
        std::filesystem::create_directories(fixture.file("backup/" + backup_day_name({2005, 10, day})));
    ASSERT_EQ(back_up_day(fixture.folder.path(), {2005, 11, 20}), std::nullopt);
    std::vector<std::string> days;
    for (const auto& item : std::filesystem::directory_iterator(fixture.file("backup")))
        days.push_back(item.path().filename().string());
    std::sort(days.begin(), days.end());
    ASSERT_EQ(days.size(), 14u);
    EXPECT_EQ(days.front(), "2005-10-03");
    EXPECT_EQ(days.back(), "2005-11-20");
}

TEST(DailyBackup, AFailedBackupNeverStopsTheSaveAndIsReportedOnce)
{
    StorageFixture fixture;
    BackupLog log;
    fixture.context.backups = &log;
    Ledger ledger = changed_year(fixture);
    // A plain file where the backup folder should be makes every attempt to create it fail.
    write_bytes(fixture.file("backup"), "a file where the backup folder belongs");
    // Two saves both fail to back up, yet the failure is shown only once.
    for (int save = 0; save < 2; ++save) {
        ledger.data_changed = 1;
        ASSERT_TRUE(save_year(fixture.context, ledger).ok());
    }
    ASSERT_EQ(fixture.prompts.backup_failures.size(), 1u);
    EXPECT_EQ(fixture.prompts.backup_failures[0],
              "今日のバックアップを作れませんでした。\n" + fixture.file("backup") +
                  ": 途中の名前がフォルダではありません（Not a directory）\nデータの保存は続けます。");
    // Both files written by the saves can be read back, so the failed backup did not affect the
    // data.
    Ledger saved;
    ASSERT_EQ(read_definitions_file(fixture.file("zenmo.def"), fixture.clock.today(), saved), std::nullopt);
    EXPECT_EQ(read_year_file(fixture.folder.path(), 2005, saved), std::nullopt);
}

}  // namespace
}  // namespace tavelo
