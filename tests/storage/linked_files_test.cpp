// Data files that are symbolic links (kept on another disk or in a synced folder): saves replace the
// file behind the link and keep the link, backups hold the contents, and a link whose file is gone
// is an error rather than a missing file.
#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

#include "storage/daily_backup.h"
#include "storage/file_commit.h"
#include "storage/first_run.h"
#include "storage/files.h"
#include "storage/recovery.h"
#include "storage_support.h"

namespace tavelo {
namespace {

namespace fs = std::filesystem;
using test_support::folder_snapshot;
using test_support::read_bytes;
using test_support::TempFolder;
using test_support::write_bytes;
using Files = std::map<std::string, std::string>;

struct Crash {};

// A data folder whose zenmo.def links to a file on "another disk" by its absolute path and whose
// year file by a relative path, as users set them up.
struct LinkedFolder {
    TempFolder data;
    TempFolder disk;
    std::string def_link_text = disk.file("ledger.def");
    std::string year_link_text = "../" + fs::path(disk.path()).filename().string() + "/2005.zmo";

    LinkedFolder()
    {
        write_bytes(disk.file("ledger.def"), "old definitions");
        write_bytes(disk.file("2005.zmo"), "old year");
        fs::create_symlink(def_link_text, data.file("zenmo.def"));
        fs::create_symlink(year_link_text, data.file("2005.zmo"));
    }
    std::vector<FileReplacement> new_files() const
    {
        return {{data.file("zenmo.def"), "new definitions"}, {data.file("2005.zmo"), "new year"}};
    }
    void expect_links_kept() const
    {
        EXPECT_TRUE(fs::is_symlink(data.file("zenmo.def")));
        EXPECT_TRUE(fs::is_symlink(data.file("2005.zmo")));
        EXPECT_EQ(fs::read_symlink(data.file("zenmo.def")).string(), def_link_text);
        EXPECT_EQ(fs::read_symlink(data.file("2005.zmo")).string(), year_link_text);
        std::vector<std::string> names;
        for (const auto& item : fs::directory_iterator(data.path()))
            names.push_back(item.path().filename().string());
        std::sort(names.begin(), names.end());
        EXPECT_EQ(names, (std::vector<std::string>{"2005.zmo", "zenmo.def"}));
    }
};

TEST(LinkedDataFiles, ASaveReplacesTheFileBehindTheLinkAndKeepsTheLink)
{
    LinkedFolder folder;
    ASSERT_EQ(replace_files_atomically(folder.new_files()), std::nullopt);
    folder.expect_links_kept();
    EXPECT_EQ(folder_snapshot(folder.disk.path()), (Files{{"ledger.def", "new definitions"}, {"2005.zmo", "new year"}}));

    ASSERT_EQ(write_file_atomically(folder.data.file("2005.zmo"), "one file alone"), std::nullopt);
    folder.expect_links_kept();
    EXPECT_EQ(read_bytes(folder.disk.file("2005.zmo")), "one file alone");
}

// A crash once the record is written, then the next start: through the links the commit is
// finished when complete and dropped when not, and no temporary file is left on either disk.
TEST(LinkedDataFiles, AnInterruptedCommitIsFinishedOrDroppedBehindTheLinks)
{
    for (const bool cut_short : {false, true}) {
        SCOPED_TRACE(cut_short ? "a temporary file cut short" : "both temporary files complete");
        LinkedFolder folder;
        WriteFault stop;
        stop.before_step = [&] {
            if (test_support::file_exists_in(folder.data.path(), commit_record_name))
                throw Crash{};
        };
        EXPECT_THROW(replace_files_atomically(folder.new_files(), &stop), Crash);
        if (cut_short)
            for (const auto& item : fs::directory_iterator(folder.disk.path()))
                if (item.path().filename().string().starts_with("2005.zmo.tmp-"))
                    fs::resize_file(item.path(), 3);
        ASSERT_EQ(recover_data_folder(folder.data.path()), std::nullopt);
        folder.expect_links_kept();
        EXPECT_EQ(folder_snapshot(folder.disk.path()),
                  cut_short ? (Files{{"ledger.def", "old definitions"}, {"2005.zmo", "old year"}})
                            : (Files{{"ledger.def", "new definitions"}, {"2005.zmo", "new year"}}));
    }
}

TEST(LinkedDataFiles, ABackupHoldsTheContentsNotALink)
{
    for (const bool hard_links : {true, false}) {
        SCOPED_TRACE(hard_links ? "hard links" : "a folder without hard links");
        LinkedFolder folder;
        WriteFault no_links;
        no_links.no_hard_links = !hard_links;
        ASSERT_EQ(back_up_day(folder.data.path(), {2005, 11, 20}, &no_links), std::nullopt);
        const std::string day = folder.data.file("backup/2005-11-20");
        for (const char* name : {"zenmo.def", "2005.zmo"})
            EXPECT_FALSE(fs::is_symlink(fs::path(day) / name)) << name;
        EXPECT_EQ(folder_snapshot(day), (Files{{"zenmo.def", "old definitions"}, {"2005.zmo", "old year"}}));
        // The save that follows must not change what the backup holds.
        ASSERT_EQ(replace_files_atomically(folder.new_files()), std::nullopt);
        EXPECT_EQ(folder_snapshot(day), (Files{{"zenmo.def", "old definitions"}, {"2005.zmo", "old year"}}));
    }
}

// Data on a disk that is not mounted: the link's file is gone. That is neither a first run nor an
// empty year, either of which would be saved over the user's data once the disk is back.
TEST(LinkedDataFiles, ALinkWhoseFileIsGoneIsReportedAndNeverAFirstRun)
{
    test_support::StorageFixture fixture;
    const std::string gone = fixture.file("unmounted/zenmo.def");
    fs::create_symlink(gone, fixture.file("zenmo.def"));
    Ledger ledger;
    EXPECT_EQ(load_definitions(fixture.context, ledger).status, StorageStatus::must_end);
    EXPECT_EQ(fixture.prompts.start_settings_asked, 0);
    EXPECT_EQ(fixture.prompts.fatal_messages,
              std::vector<std::string>{"ファイル" + fixture.file("zenmo.def") + "は異常です！\nリンク先のファイルがありません（" +
                                       gone + "）"});
    EXPECT_TRUE(fs::is_symlink(fixture.file("zenmo.def")));

    fs::create_symlink("2005.zmo", fixture.file("2004.zmo"));
    fs::create_symlink("2004.zmo", fixture.file("2005.zmo"));
    const FileContents loop = read_whole_file(fixture.file("2005.zmo"));
    ASSERT_TRUE(loop.error);
    EXPECT_EQ(loop.error->message(), fixture.file("2005.zmo") +
                                         ": シンボリックリンクが循環しているか、多すぎます（Too many levels of symbolic links）");
    const auto write = write_file_atomically(fixture.file("2005.zmo"), "year");
    ASSERT_TRUE(write);
    EXPECT_EQ(write->message(), loop.error->message());
}

}  // namespace
}  // namespace tavelo
