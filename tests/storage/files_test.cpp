/*
 * Tests the file layer: write_file_atomically and replace_files_atomically replace data files
 * through temporary files and renames, giving back the earlier files when a step fails, and leave
 * a commit record so finish_interrupted_commit can finish or set aside a save cut short by a
 * crash. WriteFault injects a failure at one stage for one file name, fakes a folder without hard
 * links or runs a hook before each step. Other tests cover file modes under different umasks,
 * exports, read_whole_file's refusals, removal of leftover temporaries, move_file, the data folder
 * taken from the environment and the Japanese error reasons.
 */
#include "storage/files.h"
#include "storage/file_commit.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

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
    // A null optional means success, so the earlier contents are laid down first.
    ASSERT_FALSE(write_file_atomically(path, "previous contents"));
    for (auto stage : {WriteFault::Stage::data, WriteFault::Stage::rename}) {
        // The fault names the file by its base name and stage; the last field is the system error
        // whose reason the message must carry.
        const WriteFault fault{"2005.zmo", stage, 4, 28};
        auto error = write_file_atomically(path, "new contents that are longer", &fault);
        ASSERT_TRUE(error);
        EXPECT_EQ(error->path, path) << "the file the user knows, not its temporary file";
        EXPECT_EQ(error->reason, "ディスクの空きがありません");
        EXPECT_EQ(folder_snapshot(folder.path()), (std::map<std::string, std::string>{{"2005.zmo", "previous contents"}}))
            << "no temporary file is left either";
    }
    // A folder that takes no new names says so, not "permission denied".
    for (int error : {EROFS, EACCES}) {
        const WriteFault read_only{"2005.zmo", WriteFault::Stage::rename, 0, error};
        // EROFS and EACCES at the rename stage both give the read-only message.
        EXPECT_EQ(write_file_atomically(path, "new", &read_only)->message(), path + ": 読み取り専用です");
    }
    // A fault for another file does not touch this one.
    const WriteFault other{"zenmo.def", WriteFault::Stage::data, 0, 28};
    // The fault for zenmo.def leaves this write untouched, so it succeeds and replaces the file.
    EXPECT_FALSE(write_file_atomically(path, "new", &other));
    EXPECT_EQ(test_support::read_bytes(path), "new");
}

TEST(AtomicWrite, AFailedLaterRenameGivesTheEarlierFilesBack)
{
    TempFolder folder;
    ASSERT_FALSE(write_file_atomically(folder.file("zenmo.def"), "old definitions"));
    const WriteFault fault{"2005.zmo", WriteFault::Stage::rename, 0, 5};
    // zenmo.def is renamed into place before 2005.zmo's rename fails; it must be put back to its
    // old contents.
    auto error = replace_files_atomically({{folder.file("zenmo.def"), "new definitions"},
                                           {folder.file("2005.zmo"), "new year"}},
                                          &fault);
    ASSERT_TRUE(error);
    EXPECT_EQ(error->path, folder.file("2005.zmo"));
    EXPECT_EQ(folder_snapshot(folder.path()), (std::map<std::string, std::string>{{"zenmo.def", "old definitions"}}));

    // A target that did not exist before is removed again.
    const WriteFault second{"zenmo.def", WriteFault::Stage::rename, 0, 5};
    // 2004.zmo did not exist before and is renamed first; when zenmo.def fails, 2004.zmo is
    // removed rather than left new.
    ASSERT_TRUE(replace_files_atomically({{folder.file("2004.zmo"), "a"}, {folder.file("zenmo.def"), "b"}}, &second));
    EXPECT_EQ(folder_snapshot(folder.path()), (std::map<std::string, std::string>{{"zenmo.def", "old definitions"}}));

    // Without a fault, both files are replaced, showing the list order alone was not the failure.
    ASSERT_FALSE(replace_files_atomically({{folder.file("zenmo.def"), "b"}, {folder.file("2004.zmo"), "a"}}));
    EXPECT_EQ(folder_snapshot(folder.path()),
              (std::map<std::string, std::string>{{"zenmo.def", "b"}, {"2004.zmo", "a"}}));
}

TEST(AtomicWrite, AFolderThatCannotBeSyncedAfterTheRenamesStillHasTheNewFiles)
{
    TempFolder folder;
    ASSERT_FALSE(write_file_atomically(folder.file("zenmo.def"), "old"));
    WriteFault fault;
    fault.stage = WriteFault::Stage::folder_sync;
    fault.error = 5;  // EIO
    auto error = replace_files_atomically({{folder.file("zenmo.def"), "new definitions"}, {folder.file("2005.zmo"), "new year"}},
                                          &fault);
    ASSERT_TRUE(error);
    // replaced says the new files are in place although the call reports an error.
    EXPECT_TRUE(error->replaced);
    EXPECT_EQ(error->message(), folder.path() + ": ディスクの読み書きに失敗しました（Input/output error）");
    // The record stays until the next start, which finds the files complete and only clears it.
    EXPECT_TRUE(test_support::file_exists_in(folder.path(), commit_record_name));
    // With the files already complete, the next start only removes the record.
    ASSERT_EQ(finish_interrupted_commit(folder.path()), std::nullopt);
    EXPECT_EQ(folder_snapshot(folder.path()),
              (std::map<std::string, std::string>{{"zenmo.def", "new definitions"}, {"2005.zmo", "new year"}}));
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
    // Without hard links the earlier files are kept as copies, and the snapshot shows no copy is
    // left after the rollback.
    fault.no_hard_links = true;
    auto error = replace_files_atomically({{definitions, "new definitions"}, {year, "new year"}}, &fault);
    ASSERT_TRUE(error);
    EXPECT_EQ(error->path, year);
    EXPECT_EQ(folder_snapshot(folder.path()), old_files) << "no copy or temporary file is left either";

    WriteFault no_links;
    no_links.no_hard_links = true;
    ASSERT_FALSE(replace_files_atomically({{definitions, "new definitions"}, {year, "new year"}}, &no_links));
    EXPECT_EQ(folder_snapshot(folder.path()),
              (std::map<std::string, std::string>{{"zenmo.def", "new definitions"}, {"2005.zmo", "new year"}}));
}

TEST(AtomicWrite, KeepsTheReplacedFilesModeAndGivesNewFilesTheOwnersOnly)
{
    struct Case {
        mode_t umask;
        std::optional<mode_t> before;
        mode_t expected;
    };
    // New files are 0600 under any umask, even 0277 which would deny the owner writing; a replaced
    // file keeps its mode.
    const Case cases[] = {
        {022, std::nullopt, 0600}, {077, std::nullopt, 0600}, {0277, std::nullopt, 0600},
        {022, 0644, 0644},         {077, 0640, 0640},
    };
    for (const Case& c : cases) {
        TempFolder folder;
        const std::string path = folder.file("zenmo.def");
        if (c.before) {
            test_support::write_bytes(path, "old");
            ASSERT_EQ(::chmod(path.c_str(), *c.before), 0);
        }
        // umask is process-wide, so it is restored right after the call, before any assertion can
        // leave the test.
        const mode_t saved = ::umask(c.umask);
        auto error = replace_files_atomically({{path, "new"}, {folder.file("2005.zmo"), "year"}});
        ::umask(saved);
        ASSERT_EQ(error, std::nullopt);
        struct stat info {};
        ASSERT_EQ(::stat(path.c_str(), &info), 0);
        EXPECT_EQ(info.st_mode & 07777, c.expected) << std::oct << c.umask;
    }
}

// A report, a PDF or a chart image the user exports is created as any program creates a file.
TEST(AtomicWrite, AnExportFollowsTheUmask)
{
    struct Case {
        mode_t umask;
        std::optional<mode_t> before;
        mode_t expected;
    };
    // Exports take 0666 masked by the umask: 022 gives 0644, 002 gives 0664 and 077 gives 0600; an
    // existing file keeps its 0600.
    const Case cases[] = {{022, std::nullopt, 0644}, {002, std::nullopt, 0664}, {077, std::nullopt, 0600},
                          {022, 0600, 0600}};
    for (const Case& c : cases) {
        TempFolder folder;
        const std::string path = folder.file("kessan.txt");
        if (c.before) {
            test_support::write_bytes(path, "old");
            ASSERT_EQ(::chmod(path.c_str(), *c.before), 0);
        }
        const mode_t saved = ::umask(c.umask);
        auto error = write_export_atomically(path, "report");
        ::umask(saved);
        ASSERT_EQ(error, std::nullopt);
        struct stat info {};
        ASSERT_EQ(::stat(path.c_str(), &info), 0);
        EXPECT_EQ(info.st_mode & 07777, c.expected) << std::oct << c.umask;
    }
}

TEST(ReadWholeFile, RefusesWhatIsNotAPlainFileWithoutWaiting)
{
    TempFolder folder;
    const std::string fifo = folder.file("fifo.def");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::string zero = folder.file("zero.zmo");
    // A link to /dev/zero would never reach end of file if read, so it must be refused by its
    // type.
    std::filesystem::create_symlink("/dev/zero", zero);
    const std::string big = folder.file("big.zmo");
    test_support::write_bytes(big, "12345678901");
    struct Case {
        std::string path;
        size_t limit;
        std::string message;
    };
    // Each refusal names what the path is; the size refusal gives the file's size.
    const Case cases[] = {
        {fifo, max_data_file_bytes, fifo + ": 名前付きパイプです"},
        {zero, max_data_file_bytes, zero + ": デバイスです"},
        {folder.path(), max_data_file_bytes, folder.path() + ": フォルダです"},
        {big, 10, big + ": 大きすぎます（11バイト）"},
    };
    for (const Case& c : cases) {
        FileContents contents = read_whole_file(c.path, c.limit);
        ASSERT_TRUE(contents.error) << c.path;
        EXPECT_EQ(contents.error->message(), c.message);
        EXPECT_TRUE(contents.bytes.empty());
    }
    // The limit is inclusive: 11 bytes pass with a limit of 11 but not 10.
    EXPECT_TRUE(read_whole_file(big, 11).ok());
}

// A commit stopped right after its record reached the disk, as a crash would leave it: the
// temporary files and the record are there, the targets still old.
struct Crash {};
// First writes the old files with a complete save, then runs a second save whose hook throws once
// the record exists, stopping it before any later step.
void commit_until_the_record_is_written(const TempFolder& folder)
{
    ASSERT_EQ(replace_files_atomically({{folder.file("zenmo.def"), "old definitions"}, {folder.file("2005.zmo"), "old year"}}),
              std::nullopt);
    WriteFault stop;
    stop.before_step = [&] {
        if (test_support::file_exists_in(folder.path(), commit_record_name))
            throw Crash{};
    };
    EXPECT_THROW(replace_files_atomically({{folder.file("zenmo.def"), "new definitions"},
                                           {folder.file("2005.zmo"), "new year"}},
                                          &stop),
                 Crash);
}

// Finds the temporary file a stopped save left for a target by its ".tmp-" name; empty when none
// is left.
std::string temporary_of(const TempFolder& folder, const std::string& target)
{
    for (const auto& item : std::filesystem::directory_iterator(folder.path()))
        if (item.path().filename().string().starts_with(target + ".tmp-"))
            return item.path().string();
    return {};
}

TEST(CommitRecord, OnlyACompleteCommitIsFinished)
{
    const std::map<std::string, std::string> old_files{{"zenmo.def", "old definitions"}, {"2005.zmo", "old year"}};
    const std::map<std::string, std::string> new_files{{"zenmo.def", "new definitions"}, {"2005.zmo", "new year"}};
    struct Case {
        const char* name;
        std::function<void(const TempFolder&)> damage;
        std::map<std::string, std::string> after;
    };
    // A commit is finished only when the record is whole and each temporary file is complete or
    // already renamed; otherwise the old files stay.
    const Case cases[] = {
        {"both temporary files complete", [](const TempFolder&) {}, new_files},
        {"the first one already renamed",
         [](const TempFolder& f) { std::filesystem::rename(temporary_of(f, "zenmo.def"), f.file("zenmo.def")); },
         new_files},
        {"a temporary file cut short",
         [](const TempFolder& f) { std::filesystem::resize_file(temporary_of(f, "2005.zmo"), 3); }, old_files},
        {"a record without its end",
         [](const TempFolder& f) {
             const std::string path = f.file(commit_record_name);
             // Cutting 4 bytes off takes away the record's end, which turns the commit back to the
             // old files.
             std::filesystem::resize_file(path, std::filesystem::file_size(path) - 4);
         },
         old_files},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        commit_until_the_record_is_written(folder);
        c.damage(folder);
        ASSERT_EQ(finish_interrupted_commit(folder.path()), std::nullopt);
        // Clears what the rollback cases leave behind, so the snapshot shows only the data files.
        remove_leftover_temporaries(folder.path());
        EXPECT_EQ(folder_snapshot(folder.path()), c.after);
    }
}

// The README's way back to a day: quit, copy the day's files into the folder, start again. After a
// crash in a commit, those files must not be overwritten by the commit's new ones at that start.
TEST(CommitRecord, ACommitWhoseTargetsWereReplacedSinceIsSetAsideNotFinished)
{
    const std::map<std::string, std::string> restored{{"zenmo.def", "restored definitions"},
                                                      {"2005.zmo", "restored year"}};
    struct Case {
        const char* name;
        bool first_renamed;
        std::map<std::string, std::string> kept_aside;
    };
    const Case cases[] = {
        {"restored before any rename", false,
         {{"zenmo.def", "new definitions"}, {"2005.zmo", "new year"}}},
        {"restored after the first rename", true, {{"2005.zmo", "new year"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        commit_until_the_record_is_written(folder);
        // The zenmo.def temporary is renamed by hand, as if the save had gone one rename further.
        if (c.first_renamed)
            std::filesystem::rename(temporary_of(folder, "zenmo.def"), folder.file("zenmo.def"));
        for (const auto& [name, bytes] : restored)
            test_support::write_bytes(folder.file(name), bytes);
        // Read before finishing, since the record moves into the set-aside folder along with the
        // files.
        const std::string record = test_support::read_bytes(folder.file(commit_record_name));

        std::vector<std::string> notices;
        // The second argument is null; the third collects the notice shown to the user.
        ASSERT_EQ(finish_interrupted_commit(folder.path(), nullptr, &notices), std::nullopt);
        remove_leftover_temporaries(folder.path());
        EXPECT_EQ(folder_snapshot(folder.path()), restored);
        // When zenmo.def was already renamed, only 2005.zmo's new file is still separate, so only
        // it is kept aside with the record.
        auto kept = c.kept_aside;
        kept[commit_record_name] = record;
        const std::string aside = folder.file("backup/unfinished-save-1");
        EXPECT_EQ(folder_snapshot(aside), kept);
        EXPECT_EQ(notices, std::vector<std::string>{
                               "前回の保存は途中で終わっていましたが、そのあとでデータファイルが置き換えられています"
                               "（バックアップから戻したときなど）。\n置き換えられたファイルをそのまま使います。"
                               "仕上げなかった保存のファイルは次のフォルダに残しました。\n" +
                               aside});
    }
}

// Records written before they named the replaced files are still read, and finished when complete.
TEST(CommitRecord, ARecordOfTheFirstKindIsStillFinished)
{
    TempFolder folder;
    test_support::write_bytes(folder.file("zenmo.def"), "old definitions");
    test_support::write_bytes(folder.file("2005.zmo"), "old year");
    test_support::write_bytes(folder.file("zenmo.def.tmp-Ab12Cd"), "new definitions");
    test_support::write_bytes(folder.file("2005.zmo.tmp-Ef34Gh"), "new year");
    // Builds one record line: target, temporary file, size and content hash, separated by tabs.
    auto line = [](const char* target, const char* temp, const std::string& bytes) {
        return std::string(target) + "\t" + temp + "\t" + std::to_string(bytes.size()) + "\t" +
               std::to_string(content_hash(bytes)) + "\n";
    };
    // The record has a header line, one line per file and a closing "end" line, and names no
    // replaced files.
    test_support::write_bytes(folder.file(commit_record_name),
                              "tavelo commit 1\n" + line("zenmo.def", "zenmo.def.tmp-Ab12Cd", "new definitions") +
                                  line("2005.zmo", "2005.zmo.tmp-Ef34Gh", "new year") + "end\n");
    ASSERT_EQ(finish_interrupted_commit(folder.path()), std::nullopt);
    EXPECT_EQ(folder_snapshot(folder.path()),
              (std::map<std::string, std::string>{{"zenmo.def", "new definitions"}, {"2005.zmo", "new year"}}));
}

TEST(LeftoverTemporaries, OnlyTheNamesWritesLeaveAreRemoved)
{
    TempFolder folder;
    // Each file holds its own name as contents; the list mixes the suffixes saves leave with other
    // names that carry the same endings.
    for (const char* name : {"zenmo.def.tmp-Ab12Cd", "2005.zmo.prev-4711-0", "tavelo.commit.tmp-x1y2z3",
                             "2005.zmo", "zenmo.def", "notes.tmp-abc", "memo.prev-1", "2005.bak"})
        test_support::write_bytes(folder.file(name), name);
    remove_leftover_temporaries(folder.path());
    std::vector<std::string> kept;
    for (const auto& [name, bytes] : folder_snapshot(folder.path()))
        kept.push_back(name);
    // notes.tmp-abc and memo.prev-1 stay, so the suffix alone does not decide removal; the
    // snapshot's map order gives the sorted list.
    EXPECT_EQ(kept, (std::vector<std::string>{"2005.bak", "2005.zmo", "memo.prev-1", "notes.tmp-abc", "zenmo.def"}));
}

// A file the user made read-only is a choice, not an obstacle a rename may step around.
TEST(AtomicWrite, RefusesToReplaceAFileItsOwnerMadeReadOnly)
{
    TempFolder folder;
    test_support::write_bytes(folder.file("2005.zmo"), "old year");
    ASSERT_EQ(::chmod(folder.file("2005.zmo").c_str(), 0400), 0);
    // Checks both paths; in the pair, zenmo.def is not created either, so the refusal comes before
    // anything is written.
    for (bool alone : {true, false}) {
        const auto error = alone ? write_file_atomically(folder.file("2005.zmo"), "new year")
                                 : replace_files_atomically({{folder.file("zenmo.def"), "new definitions"},
                                                             {folder.file("2005.zmo"), "new year"}});
        ASSERT_TRUE(error);
        EXPECT_EQ(error->message(), folder.file("2005.zmo") + ": 読み取り専用のファイルです（書き込みが許可されていません）");
        EXPECT_EQ(folder_snapshot(folder.path()), (std::map<std::string, std::string>{{"2005.zmo", "old year"}}));
    }
}

TEST(DataFolder, MissingFoldersAreMadeForTheOwnerOnly)
{
    TempFolder folder;
    const std::string data = folder.file("share/tavelo");
    // Both the missing parent and the folder are made, each with mode 0700.
    ASSERT_EQ(ensure_folder(data), std::nullopt);
    for (const std::string& made : {folder.file("share"), data}) {
        struct stat info {};
        ASSERT_EQ(::stat(made.c_str(), &info), 0);
        EXPECT_EQ(info.st_mode & 07777, 0700u) << made;
    }
    // A second call on an existing folder succeeds.
    EXPECT_EQ(ensure_folder(data), std::nullopt);
    test_support::write_bytes(folder.file("plain"), "x");
    // A plain file with the folder's name is an error.
    ASSERT_TRUE(ensure_folder(folder.file("plain")));
}

// Renaming over a device or a pipe would put a plain file where it was (as root, even over
// /dev/null): the report tool's --output and the print window's file output may name one.
TEST(AtomicWrite, WritesIntoANamedPipeInPlaceAndRefusesOtherSpecialFiles)
{
    TempFolder folder;
    const std::string pipe = folder.file("report.txt");
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    // Non-blocking open gives the pipe a reader without waiting for a writer, so the write into it
    // can complete.
    const int reader = ::open(pipe.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    EXPECT_EQ(write_file_atomically(pipe, "abc"), std::nullopt);
    char got[8] = {};
    EXPECT_EQ(::read(reader, got, sizeof got), 3);
    EXPECT_EQ(std::string(got, 3), "abc");
    ::close(reader);

    // Once the reader is closed, writing into the pipe fails instead of replacing it, and the
    // check after shows it is still a pipe.
    const auto unread = write_file_atomically(pipe, "abc");
    ASSERT_TRUE(unread);
    EXPECT_EQ(unread->message(), pipe + ": 読み出すプログラムのない名前付きパイプです");
    struct stat info {};
    ASSERT_EQ(::stat(pipe.c_str(), &info), 0);
    EXPECT_TRUE(S_ISFIFO(info.st_mode));

    const std::string inner = folder.file("inner");
    std::filesystem::create_directory(inner);
    const auto refused = write_file_atomically(inner, "abc");
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->message(), inner + ": フォルダです");
    EXPECT_TRUE(std::filesystem::is_directory(inner));
    const auto names = std::filesystem::directory_iterator(folder.path());
    // The folder holds only the pipe and the inner folder.
    EXPECT_EQ(std::distance(begin(names), end(names)), 2);  // no temporary file left beside them
}

TEST(AtomicWrite, ReportsTheSystemsReasonWithThePath)
{
    TempFolder folder;
    auto error = write_file_atomically(folder.file("missing/zenmo.def"), "x");
    ASSERT_TRUE(error);
    EXPECT_EQ(error->path, folder.file("missing/zenmo.def"));
    EXPECT_EQ(error->reason, "ファイルまたはフォルダがありません");
}

// The reasons a user meets most are told in Japanese alone; rarer ones in Japanese with the system's
// text after it, which is what a search for help needs; the rest with the system's text only.
TEST(FileErrorReason, ReasonsInJapaneseWithTheSystemsTextWhereItHelps)
{
    // Common reasons have Japanese only, rarer ones add the system's text in brackets, and the
    // rest get a system-error prefix.
    const std::pair<int, std::string> cases[] = {
        {ENOSPC, "ディスクの空きがありません"},
        {EDQUOT, "ディスクの使用量の上限を超えました"},
        {EACCES, "アクセスする権限がありません"},
        {EPERM, "アクセスする権限がありません"},
        {EROFS, "読み取り専用です"},
        {ENOENT, "ファイルまたはフォルダがありません"},
        {EIO, "ディスクの読み書きに失敗しました（Input/output error）"},
        {EISDIR, "フォルダです（Is a directory）"},
        {ELOOP, "シンボリックリンクが循環しているか、多すぎます（Too many levels of symbolic links）"},
        {ENOTDIR, "途中の名前がフォルダではありません（Not a directory）"},
        {ENOMSG, "システムエラー: No message of desired type"},
    };
    for (const auto& [code, reason] : cases)
        EXPECT_EQ(reason_of(code), reason) << code;
}

// Sets environment variables for one test and restores them afterwards.
class ScopedEnvironment {
public:
    // Saves the earlier value, or its absence, before changing it; a null value unsets the
    // variable.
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
        // Restores in reverse order, so a name set twice ends at the value it had before the first
        // set.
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
    // An existing target is never overwritten; the error names the target.
    auto refused = move_file(folder.file("a"), folder.file("b"));
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->path, folder.file("b"));
    // A missing source gives an error naming the source.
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
    // An empty TAVELO_DATA_DIR falls through to XDG_DATA_HOME, a trailing slash there is dropped
    // before "tavelo", and without either the path is built under HOME.
    const Case cases[] = {
        {"/srv/ledger", "/xdg", "/srv/ledger"},
        {"", "/xdg", "/xdg/tavelo"},
        {nullptr, "/xdg/", "/xdg/tavelo"},
        {nullptr, nullptr, "/home/user/.local/share/tavelo"},
    };
    for (const Case& c : cases) {
        // Created per case so each case's variables are put back before the next one.
        ScopedEnvironment environment;
        environment.set("TAVELO_DATA_DIR", c.data_dir);
        environment.set("XDG_DATA_HOME", c.xdg);
        environment.set("HOME", "/home/user");
        EXPECT_EQ(data_folder_from_environment(), c.expected);
    }
    // join_path does not double a slash already at the end of the folder.
    EXPECT_EQ(join_path("/data/", "zenmo.def"), "/data/zenmo.def");
}

}  // namespace
}  // namespace tavelo
