#include "storage/files.h"

#include <cstdlib>
#include <optional>

#include <gtest/gtest.h>

#include "storage_support.h"

namespace tavelo {
namespace {

using test_support::folder_snapshot;
using test_support::TempFolder;

TEST(AtomicWrite, AWriteThatFailsMidwayLeavesThePreviousFileWhole)
{
    TempFolder folder;
    const std::string path = folder.file("2005.zmo");
    ASSERT_FALSE(write_file_atomically(path, "previous contents"));
    for (auto stage : {WriteFault::Stage::data, WriteFault::Stage::rename}) {
        const WriteFault fault{"2005.zmo", stage, 4, 28};
        auto error = write_file_atomically(path, "new contents that are longer", &fault);
        ASSERT_TRUE(error);
        EXPECT_EQ(error->path, path) << "the file the user knows, not its temporary file";
        EXPECT_EQ(error->reason, "No space left on device");
        EXPECT_EQ(folder_snapshot(folder.path()), (std::map<std::string, std::string>{{"2005.zmo", "previous contents"}}))
            << "no temporary file is left either";
    }
    // A fault for another file does not touch this one.
    const WriteFault other{"zenmo.def", WriteFault::Stage::data, 0, 28};
    EXPECT_FALSE(write_file_atomically(path, "new", &other));
    EXPECT_EQ(test_support::read_bytes(path), "new");
}

TEST(AtomicWrite, AFailedLaterRenameGivesTheEarlierFilesBack)
{
    TempFolder folder;
    ASSERT_FALSE(write_file_atomically(folder.file("zenmo.def"), "old definitions"));
    const WriteFault fault{"2005.zmo", WriteFault::Stage::rename, 0, 5};
    auto error = replace_files_atomically({{folder.file("zenmo.def"), "new definitions"},
                                           {folder.file("2005.zmo"), "new year"}},
                                          &fault);
    ASSERT_TRUE(error);
    EXPECT_EQ(error->path, folder.file("2005.zmo"));
    EXPECT_EQ(folder_snapshot(folder.path()), (std::map<std::string, std::string>{{"zenmo.def", "old definitions"}}));

    // A target that did not exist before is removed again.
    const WriteFault second{"zenmo.def", WriteFault::Stage::rename, 0, 5};
    ASSERT_TRUE(replace_files_atomically({{folder.file("2004.zmo"), "a"}, {folder.file("zenmo.def"), "b"}}, &second));
    EXPECT_EQ(folder_snapshot(folder.path()), (std::map<std::string, std::string>{{"zenmo.def", "old definitions"}}));

    ASSERT_FALSE(replace_files_atomically({{folder.file("zenmo.def"), "b"}, {folder.file("2004.zmo"), "a"}}));
    EXPECT_EQ(folder_snapshot(folder.path()),
              (std::map<std::string, std::string>{{"zenmo.def", "b"}, {"2004.zmo", "a"}}));
}

TEST(AtomicWrite, WithoutHardLinksThePreviousFilesAreKeptByCopies)
{
    TempFolder folder;
    const std::string definitions = folder.file("zenmo.def");
    const std::string year = folder.file("2005.zmo");
    ASSERT_FALSE(replace_files_atomically({{definitions, "old definitions"}, {year, "old year"}}));
    const std::map<std::string, std::string> old_files{{"zenmo.def", "old definitions"}, {"2005.zmo", "old year"}};

    // The year's rename fails after the definition file was replaced: its copy is put back.
    WriteFault fault{"2005.zmo", WriteFault::Stage::rename, 0, 5};
    fault.no_hard_links = true;
    auto error = replace_files_atomically({{definitions, "new definitions"}, {year, "new year"}}, &fault);
    ASSERT_TRUE(error);
    EXPECT_EQ(error->path, year);
    EXPECT_EQ(folder_snapshot(folder.path()), old_files) << "no copy or temporary file is left either";

    const WriteFault no_links{.no_hard_links = true};
    ASSERT_FALSE(replace_files_atomically({{definitions, "new definitions"}, {year, "new year"}}, &no_links));
    EXPECT_EQ(folder_snapshot(folder.path()),
              (std::map<std::string, std::string>{{"zenmo.def", "new definitions"}, {"2005.zmo", "new year"}}));
}

TEST(AtomicWrite, ReportsTheSystemsReasonWithThePath)
{
    TempFolder folder;
    auto error = write_file_atomically(folder.file("missing/zenmo.def"), "x");
    ASSERT_TRUE(error);
    EXPECT_EQ(error->path, folder.file("missing/zenmo.def"));
    EXPECT_EQ(error->reason, "No such file or directory");
}

// Sets environment variables for one test and restores them afterwards.
class ScopedEnvironment {
public:
    void set(const char* name, const char* value)
    {
        const char* old = std::getenv(name);
        saved_.push_back({name, old ? std::optional<std::string>(old) : std::nullopt});
        if (value)
            ::setenv(name, value, 1);
        else
            ::unsetenv(name);
    }
    ~ScopedEnvironment()
    {
        for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) {
            if (it->second)
                ::setenv(it->first.c_str(), it->second->c_str(), 1);
            else
                ::unsetenv(it->first.c_str());
        }
    }

private:
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

TEST(MoveFile, NeverReplacesATargetAndReportsAMissingSource)
{
    TempFolder folder;
    test_support::write_bytes(folder.file("a"), "A");
    test_support::write_bytes(folder.file("b"), "B");
    auto refused = move_file(folder.file("a"), folder.file("b"));
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->path, folder.file("b"));
    auto missing = move_file(folder.file("none"), folder.file("c"));
    ASSERT_TRUE(missing);
    EXPECT_EQ(missing->path, folder.file("none"));
    EXPECT_FALSE(move_file(folder.file("a"), folder.file("c")));
    EXPECT_EQ(folder_snapshot(folder.path()), (std::map<std::string, std::string>{{"b", "B"}, {"c", "A"}}));
}

TEST(DataFolder, TakesTheVariableThenTheXdgFolderThenHome)
{
    struct Case {
        const char* data_dir;
        const char* xdg;
        const char* expected;
    };
    const Case cases[] = {
        {"/srv/ledger", "/xdg", "/srv/ledger"},
        {"", "/xdg", "/xdg/tavelo"},
        {nullptr, "/xdg/", "/xdg/tavelo"},
        {nullptr, nullptr, "/home/user/.local/share/tavelo"},
    };
    for (const Case& c : cases) {
        ScopedEnvironment environment;
        environment.set("TAVELO_DATA_DIR", c.data_dir);
        environment.set("XDG_DATA_HOME", c.xdg);
        environment.set("HOME", "/home/user");
        EXPECT_EQ(data_folder_from_environment(), c.expected);
    }
    EXPECT_EQ(join_path("/data/", "zenmo.def"), "/data/zenmo.def");
}

}  // namespace
}  // namespace tavelo
