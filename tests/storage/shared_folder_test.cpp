// A data folder two computers use (a synced folder): a save never writes over a data file that was
// changed elsewhere after the run read it, and saves the run made itself never count as such.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "ledger/posting.h"
#include "ledger/registry.h"
#include "storage/first_run.h"
#include "storage/flow_tables.h"
#include "storage/recovery.h"
#include "storage/year_file.h"
#include "storage_support.h"
#include "support/entry_record.h"

namespace tavelo {
namespace {

using test_support::entry;
using test_support::folder_snapshot;
using test_support::read_bytes;
using test_support::StorageFixture;
using test_support::write_bytes;

// Fiscal year 2005 (April start) with one entry, saved.
void save_first_year(StorageFixture& fixture)
{
    Ledger ledger;
    ledger.start_month = 4;
    reset_registry(ledger);
    note_entry_year(ledger, 2005, 2005);
    ledger.shown_year = 2005;
    ASSERT_TRUE(insert_entry(ledger, 5, entry(2, kind_cash_expense, 800, 0, 0, "昼食"), true).ok());
    ledger.data_changed = 1;
    ASSERT_TRUE(save_year(fixture.context, ledger).ok());
}

// A run that has read the definition file and fiscal_year's file.
Ledger loaded(StorageFixture& fixture, int fiscal_year)
{
    Ledger ledger;
    EXPECT_TRUE(load_definitions(fixture.context, ledger).ok());
    note_entry_year(ledger, fiscal_year, 2005);
    ledger.shown_year = static_cast<int16_t>(fiscal_year);
    EXPECT_TRUE(load_year(fixture.context, ledger).ok());
    return ledger;
}

void post(Ledger& ledger, int amount)
{
    ASSERT_TRUE(insert_entry(ledger, 6, entry(15, kind_cash_expense, amount, 0, 0, "ここで登録"), true).ok());
    ledger.data_changed = 1;
}

TEST(SharedFolder, ASaveNeverWritesOverAFileChangedElsewhere)
{
    struct Case {
        const char* name;
        int fiscal_year;
        const char* changed;
        std::function<void(StorageFixture&)> change;
    };
    const Case cases[] = {
        {"the year file saved by another computer", 2005, "2005.zmo",
         [](StorageFixture& f) {
             write_bytes(f.file("2005.zmo"), read_bytes(f.file("2005.zmo")) + "\"05/03\",\"よそで\",2,0,0,1\r\n");
         }},
        {"the definition file saved by another computer", 2005, "zenmo.def",
         [](StorageFixture& f) {
             ASSERT_EQ(write_file_atomically(f.file("zenmo.def"), read_bytes(f.file("zenmo.def")) + "x"), std::nullopt);
         }},
        {"a year file of the same size with other contents", 2005, "2005.zmo",
         [](StorageFixture& f) {
             std::string year = read_bytes(f.file("2005.zmo"));
             year[year.find("800")] = '9';
             ASSERT_EQ(write_file_atomically(f.file("2005.zmo"), year), std::nullopt);
         }},
        {"a year file made where none was read", 2004, "2004.zmo",
         [](StorageFixture& f) { write_bytes(f.file("2004.zmo"), "\"04/01\",\"よそで\",2,0,0,1\r\n"); }},
        {"the year file removed", 2005, "2005.zmo",
         [](StorageFixture& f) { std::filesystem::remove(f.file("2005.zmo")); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StorageFixture fixture;
        save_first_year(fixture);
        Ledger ledger = loaded(fixture, c.fiscal_year);
        post(ledger, 1234);
        c.change(fixture);
        const auto after_change = folder_snapshot(fixture.folder.path());

        const StorageResult result = save_year(fixture.context, ledger);
        ASSERT_EQ(result.status, StorageStatus::save_failed);
        EXPECT_TRUE(result.error.changed_elsewhere);
        EXPECT_EQ(result.error.message(),
                  fixture.file(c.changed) +
                      ": このTaveloが読み込んだ後で、ほかの場所（別のコンピュータなど）で変更されています");
        EXPECT_EQ(folder_snapshot(fixture.folder.path()), after_change);
        EXPECT_EQ(ledger.data_changed, 1);
    }
}

TEST(SharedFolder, TheRunsOwnSavesAndACopyWithTheSameContentsAreNoConflict)
{
    StorageFixture fixture;
    save_first_year(fixture);
    Ledger ledger = loaded(fixture, 2005);
    for (int amount : {100, 200}) {
        post(ledger, amount);
        ASSERT_TRUE(save_year(fixture.context, ledger).ok()) << amount;
    }
    // A sync tool writes the same bytes anew: another file number and time, the same contents.
    for (const char* name : {"zenmo.def", "2005.zmo"})
        ASSERT_EQ(write_file_atomically(fixture.file(name), read_bytes(fixture.file(name))), std::nullopt);
    post(ledger, 300);
    EXPECT_TRUE(save_year(fixture.context, ledger).ok());

    // Another run that saves into another year changes the definition file this run read.
    Ledger other = loaded(fixture, 2004);
    post(other, 400);
    ASSERT_TRUE(save_year(fixture.context, other).ok());
    post(ledger, 500);
    const StorageResult stale = save_year(fixture.context, ledger);
    EXPECT_TRUE(stale.error.changed_elsewhere) << stale.error.message();
}

// Two computers changed the same file at once, and the sync tool kept the other one's file under
// another name: the start names it, and nothing reads it as data.
TEST(SharedFolder, ConflictCopiesAreNamedAtTheStartAndNeverRead)
{
    StorageFixture fixture;
    save_first_year(fixture);
    const std::string syncthing = "2005.sync-conflict-20261213-104800-ABCDEFG.zmo";
    const std::string nextcloud = "zenmo (conflicted copy 2026-12-13 104800).def";
    for (const std::string& name : {syncthing, nextcloud, std::string("notes (conflicted copy).txt"), std::string("2005.bak")})
        write_bytes(fixture.file(name), "garbage");
    std::vector<std::string> notices;
    ASSERT_EQ(recover_data_folder(fixture.folder.path(), nullptr, &notices), std::nullopt);
    EXPECT_EQ(notices, std::vector<std::string>{
                           "データフォルダに、同期ツールが作った競合コピーがあります（別のコンピュータと同時に"
                           "変更されたファイルです）。\nTaveloはこれらをデータとして読みません。"
                           "必要な変更があれば、内容を確かめてから登録し直してください。\n\n" +
                           fixture.file(syncthing) + "\n" + fixture.file(nextcloud)});
    Ledger ledger = loaded(fixture, 2005);
    EXPECT_EQ(ledger.entry_count, 1);
    EXPECT_TRUE(fixture.prompts.damaged_messages.empty());
    EXPECT_TRUE(test_support::file_exists_in(fixture.folder.path(), syncthing));
}

}  // namespace
}  // namespace tavelo
