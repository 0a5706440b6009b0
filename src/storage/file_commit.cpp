#include "storage/file_commit.h"

#include <algorithm>
#include <cstdint>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

namespace tavelo {

namespace {

// Records of the first kind name only the new contents; the second kind also what each target
// held before (its size and hash, or "-" when it did not exist), so that recovery can tell a
// target that something else replaced since (a backup copied back) from the one the commit left.
constexpr std::string_view record_header_v1 = "tavelo commit 1\n";
constexpr std::string_view record_header = "tavelo commit 2\n";
constexpr std::string_view absent = "-";
constexpr std::string_view record_end = "end\n";
// The temporary name of a file the commit removes (it has none); such an entry's new contents are
// "absent".
constexpr std::string_view no_temp = "-";
// A record names a handful of files; anything larger is not one.
constexpr size_t max_record_bytes = 64 * 1024;

// What a file holds, as far as a commit needs to know: whether it exists, its size and hash.
struct ContentsId {
    bool exists = false;
    uint64_t size = 0;
    uint64_t hash = 0;
    bool operator==(const ContentsId&) const = default;
};

ContentsId id_of(std::string_view bytes) { return {true, bytes.size(), content_hash(bytes)}; }

// The contents at path now; unreadable contents match nothing a record names.
std::optional<ContentsId> contents_at(const std::string& path)
{
    FileContents file = read_whole_file(path);
    if (file.missing)
        return ContentsId{};
    if (file.error)
        return std::nullopt;
    return id_of(file.bytes);
}

// One file of a commit: where its new contents wait, what they are, and (records of the second
// kind) what the target held before.
struct CommitEntry {
    std::string target;  // names within the folder
    std::string temp;    // beside the file the target name leads to
    ContentsId contents;
    std::optional<ContentsId> replaced;
    bool removes() const { return !contents.exists; }
};

std::string id_text(const ContentsId& id)
{
    if (!id.exists)
        return std::string(absent) + "\t" + std::string(absent);
    return std::to_string(id.size) + "\t" + std::to_string(id.hash);
}

std::string record_text(const std::vector<CommitEntry>& entries)
{
    std::string text(record_header);
    for (const CommitEntry& entry : entries)
        text += entry.target + "\t" + entry.temp + "\t" + id_text(entry.contents) + "\t" +
                id_text(entry.replaced.value_or(ContentsId{})) + "\n";
    text += record_end;
    return text;
}

// A plain name, not a path: a record never reaches outside its folder.
bool plain_name(std::string_view name)
{
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string_view::npos &&
           name.find('\0') == std::string_view::npos;
}

std::optional<uint64_t> read_number(std::string_view text)
{
    if (text.empty() || text.size() > 20)
        return std::nullopt;
    uint64_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            return std::nullopt;
        value = value * 10 + static_cast<uint64_t>(c - '0');
    }
    return value;
}

std::optional<ContentsId> parse_id(std::string_view size_text, std::string_view hash_text)
{
    if (size_text == absent && hash_text == absent)
        return ContentsId{};
    auto size = read_number(size_text);
    auto hash = read_number(hash_text);
    if (!size || !hash)
        return std::nullopt;
    return ContentsId{true, *size, *hash};
}

std::optional<CommitEntry> parse_entry(std::string_view line, bool with_replaced)
{
    std::vector<std::string_view> fields;
    size_t start = 0;
    for (size_t tab = line.find('\t'); tab != std::string_view::npos; tab = line.find('\t', start)) {
        fields.push_back(line.substr(start, tab - start));
        start = tab + 1;
    }
    fields.push_back(line.substr(start));
    if (fields.size() != (with_replaced ? 6u : 4u) || !plain_name(fields[0]) || !plain_name(fields[1]))
        return std::nullopt;
    auto contents = parse_id(fields[2], fields[3]);
    // Only records of the second kind remove files.
    if (!contents || contents->exists != (fields[1] != no_temp) || (!contents->exists && !with_replaced))
        return std::nullopt;
    CommitEntry entry{std::string(fields[0]), std::string(fields[1]), *contents, std::nullopt};
    if (!with_replaced)
        return entry;
    entry.replaced = parse_id(fields[4], fields[5]);
    if (!entry.replaced)
        return std::nullopt;
    return entry;
}

// The entries of a record, or nullopt when it is not a whole record.
std::optional<std::vector<CommitEntry>> parse_record_text(std::string_view text)
{
    const bool second_kind = text.starts_with(record_header);
    if ((!second_kind && !text.starts_with(record_header_v1)) ||
        text.size() < record_header.size() + record_end.size() || !text.ends_with(record_end))
        return std::nullopt;
    std::string_view body = text.substr(record_header.size(), text.size() - record_header.size() - record_end.size());
    std::vector<CommitEntry> entries;
    while (!body.empty()) {
        const size_t end = body.find('\n');
        if (end == std::string_view::npos)
            return std::nullopt;
        auto entry = parse_entry(body.substr(0, end), second_kind);
        if (!entry)
            return std::nullopt;
        entries.push_back(std::move(*entry));
        body.remove_prefix(end + 1);
    }
    return entries;
}


// The previous file of a target, kept under a second name until all renames are done, so that a
// failed later rename can put it back.
struct PreviousFile {
    std::string target;
    std::string kept;  // empty when the target did not exist
};

std::optional<FileError> keep_previous(const std::string& target, const WriteFault* fault, PreviousFile& previous)
{
    previous = {target, {}};
    if (!file_exists(target))
        return std::nullopt;
    std::string kept;
    for (int attempt = 0; kept.empty() || file_exists(kept); ++attempt)
        kept = target + ".prev-" + std::to_string(::getpid()) + "-" + std::to_string(attempt);
    if (auto error = link_or_copy(target, kept, fault))
        return FileError{target, error->reason};
    previous.kept = std::move(kept);
    return std::nullopt;
}

void restore_previous(const PreviousFile& previous)
{
    if (previous.kept.empty())
        ::unlink(previous.target.c_str());
    else
        ::rename(previous.kept.c_str(), previous.target.c_str());
}

// Everything a commit in progress has made besides the targets, removed after it ends either way.
struct CommitLeftovers {
    std::vector<StagedFile> staged;
    std::vector<PreviousFile> previous;
    std::string record;

    void remove_temporaries() const
    {
        for (const StagedFile& file : staged)
            if (!file.temp.empty())
                ::unlink(file.temp.c_str());
    }
    void remove_previous() const
    {
        for (const PreviousFile& kept : previous)
            if (!kept.kept.empty())
                ::unlink(kept.kept.c_str());
    }
};

std::optional<FileError> write_record(const std::string& folder, const std::vector<FileReplacement>& files,
                                      const std::vector<StagedFile>& staged, const WriteFault* fault,
                                      std::string& record_path)
{
    std::vector<CommitEntry> entries;
    for (size_t i = 0; i < staged.size(); ++i) {
        const bool removal = i >= files.size();
        const std::optional<ContentsId> replaced = contents_at(staged[i].target);
        if (!replaced)
            return read_whole_file(staged[i].target).error.value_or(FileError{staged[i].target, reason_of(EIO)});
        if (removal)
            entries.push_back({name_of(staged[i].target), std::string(no_temp), ContentsId{}, replaced});
        else
            entries.push_back({name_of(files[i].path), name_of(staged[i].temp), id_of(files[i].bytes), replaced});
    }
    StagedFile record;
    if (auto error = stage_file({join_path(folder, commit_record_name), record_text(entries), {}}, fault, record))
        return error;
    if (auto error = rename_staged(record, fault)) {
        ::unlink(record.temp.c_str());
        return error;
    }
    record_path = record.target;
    return sync_folder(folder, fault);
}

// The data folder, and the folders that files behind symbolic links were renamed in.
std::optional<FileError> sync_folders_after_renames(const std::string& folder, const std::vector<StagedFile>& staged,
                                                    const WriteFault* fault)
{
    std::vector<std::string> folders{folder};
    for (const StagedFile& file : staged)
        if (std::find(folders.begin(), folders.end(), folder_of(file.target)) == folders.end())
            folders.push_back(folder_of(file.target));
    for (const std::string& each : folders)
        if (auto error = sync_after_renames(each, fault))
            return error;
    return std::nullopt;
}

// The file a record's target name leads to (through symbolic links), and its temporary file beside it;
// the name itself and no temporary file for a file the commit removes.
StagedFile staged_file_of(const std::string& folder, const CommitEntry& entry)
{
    if (entry.removes())
        return {join_path(folder, entry.target), {}};
    const std::string target = follow_links(join_path(folder, entry.target)).path;
    return {target, join_path(folder_of(target), entry.temp)};
}

// A removal is the last step of its file: the name goes (a name already gone is fine).
std::optional<FileError> remove_target(const StagedFile& staged, const WriteFault* fault)
{
    reach_step(fault);
    if (::unlink(staged.target.c_str()) != 0 && errno != ENOENT)
        return FileError{staged.target, reason_of(errno)};
    return std::nullopt;
}

// The commit itself: the files replaced, then the names in `removed` removed, after one record.
std::optional<FileError> commit_files(const std::vector<FileReplacement>& files, const std::vector<std::string>& removed,
                                      const WriteFault* fault, std::vector<FileIdentity>* written)
{
    const std::string folder = folder_of(files.empty() ? removed.front() : files.front().path);
    CommitLeftovers made;
    made.staged.resize(files.size() + removed.size());
    made.previous.resize(files.size() + removed.size());
    for (size_t i = 0; i < removed.size(); ++i)
        made.staged[files.size() + i].target = removed[i];
    auto give_up = [&](FileError error) {
        made.remove_temporaries();
        made.remove_previous();
        if (!made.record.empty()) {
            ::unlink(made.record.c_str());
            (void)sync_folder(folder);
        }
        return std::optional<FileError>(std::move(error));
    };
    for (size_t i = 0; i < files.size(); ++i)
        if (auto error = stage_file(files[i], fault, made.staged[i]))
            return give_up(*error);
    for (size_t i = 0; i < made.staged.size(); ++i)
        if (auto error = keep_previous(made.staged[i].target, fault, made.previous[i]))
            return give_up(*error);
    if (auto error = write_record(folder, files, made.staged, fault, made.record))
        return give_up(*error);

    for (size_t i = 0; i < made.staged.size(); ++i) {
        auto error = i < files.size() ? rename_staged(made.staged[i], fault) : remove_target(made.staged[i], fault);
        if (error) {
            for (size_t done = i; done-- > 0;)
                restore_previous(made.previous[done]);
            for (size_t done = 0; done < i; ++done)
                made.staged[done].temp.clear();
            return give_up(*error);
        }
    }
    for (size_t i = 0; i < files.size() && written; ++i)
        (*written)[i] = made.staged[i].identity;
    for (StagedFile& file : made.staged)
        file.temp.clear();
    made.remove_previous();
    if (auto error = sync_folders_after_renames(folder, made.staged, fault))
        return error;
    reach_step(fault);
    ::unlink(made.record.c_str());
    return std::nullopt;
}

}  // namespace

std::optional<FileError> replace_files_atomically(const std::vector<FileReplacement>& files, const WriteFault* fault,
                                                  std::vector<FileIdentity>* written)
{
    if (files.empty())
        return std::nullopt;
    if (written)
        written->assign(files.size(), FileIdentity{});
    if (files.size() == 1)
        return replace_file(files[0], fault, written ? &written->front() : nullptr);
    return commit_files(files, {}, fault, written);
}

std::optional<FileError> replace_and_remove_files_atomically(const std::vector<FileReplacement>& files,
                                                             const std::vector<std::string>& removed,
                                                             const WriteFault* fault)
{
    if (removed.empty())
        return replace_files_atomically(files, fault);
    return commit_files(files, removed, fault, nullptr);
}

namespace {

enum class CommitFate {
    finish,     // every new file is whole and every target is still what the commit found: finish it
    drop,       // cut off before all new files were whole: the targets are the old files
    set_aside,  // complete, but a target was replaced since (a backup copied back): keep the targets
};

// What the next start does with a record, decided from the files alone.
CommitFate fate_of(const std::string& folder, const std::optional<std::vector<CommitEntry>>& entries)
{
    if (!entries)
        return CommitFate::drop;
    bool complete = true;
    bool targets_unchanged = true;
    for (const CommitEntry& entry : *entries) {
        const StagedFile staged = staged_file_of(folder, entry);
        const std::optional<ContentsId> target = contents_at(staged.target);
        if (entry.removes()) {
            targets_unchanged = targets_unchanged && (target == entry.contents || target == entry.replaced);
        } else if (file_exists(staged.temp)) {
            complete = complete && contents_at(staged.temp) == entry.contents;
            if (entry.replaced)
                targets_unchanged = targets_unchanged && target == entry.replaced;
        } else if (target != entry.contents) {
            // Renamed already and changed since. Records of the first kind cannot tell that from a
            // commit cut off, and are dropped as before.
            if (entry.replaced)
                targets_unchanged = false;
            else
                complete = false;
        }
    }
    if (!complete)
        return CommitFate::drop;
    return targets_unchanged ? CommitFate::finish : CommitFate::set_aside;
}

std::optional<std::vector<CommitEntry>> read_record(const std::string& folder, bool& present)
{
    FileContents record = read_whole_file(join_path(folder, commit_record_name), max_record_bytes);
    present = !record.missing;
    if (!record.ok())
        return std::nullopt;
    return parse_record_text(record.bytes);
}

// A free folder name in the backup folder for a commit set aside.
std::string aside_folder(const std::string& folder)
{
    const std::string backups = join_path(folder, "backup");
    for (int n = 1;; ++n) {
        const std::string path = join_path(backups, "unfinished-save-" + std::to_string(n));
        if (!file_exists(path))
            return path;
    }
}

// The new files of a commit that will not be finished are kept under their targets' names, with
// the record, in backup/unfinished-save-N/ of the data folder, where a user can still find them.
std::optional<FileError> set_commit_aside(const std::string& folder, const std::vector<CommitEntry>& entries,
                                          const WriteFault* fault, std::string& kept_in)
{
    kept_in = aside_folder(folder);
    if (auto error = make_folder(folder_of(kept_in)))
        return error;
    if (auto error = make_folder(kept_in))
        return error;
    for (const CommitEntry& entry : entries) {
        const StagedFile staged = staged_file_of(folder, entry);
        if (!file_exists(staged.temp))
            continue;
        if (auto error = link_or_copy(staged.temp, join_path(kept_in, entry.target), fault))
            return error;
    }
    if (auto error = link_or_copy(join_path(folder, commit_record_name), join_path(kept_in, commit_record_name), fault))
        return error;
    if (auto error = sync_folder(kept_in, fault))
        return error;
    for (const CommitEntry& entry : entries)
        ::unlink(staged_file_of(folder, entry).temp.c_str());
    return std::nullopt;
}

std::string set_aside_notice(const std::string& kept_in)
{
    return "前回の保存は途中で終わっていましたが、そのあとでデータファイルが置き換えられています"
           "（バックアップから戻したときなど）。\n置き換えられたファイルをそのまま使います。"
           "仕上げなかった保存のファイルは次のフォルダに残しました。\n" +
           kept_in;
}

}  // namespace

std::optional<FileError> finish_interrupted_commit(const std::string& folder, const WriteFault* fault,
                                                   std::vector<std::string>* notices)
{
    bool present = false;
    const auto entries = read_record(folder, present);
    if (!present)
        return std::nullopt;
    const CommitFate fate = fate_of(folder, entries);
    std::vector<std::string> folders{folder};
    for (const CommitEntry& entry : entries.value_or(std::vector<CommitEntry>{})) {
        const StagedFile staged = staged_file_of(folder, entry);
        if (std::find(folders.begin(), folders.end(), folder_of(staged.target)) == folders.end())
            folders.push_back(folder_of(staged.target));
        if (entry.removes() && fate == CommitFate::finish) {
            if (auto error = remove_target(staged, fault))
                return error;
            continue;
        }
        if (!file_exists(staged.temp))
            continue;
        switch (fate) {
        case CommitFate::finish:
            if (auto error = rename_staged(staged, fault))
                return error;
            break;
        case CommitFate::drop:
            ::unlink(staged.temp.c_str());
            break;
        case CommitFate::set_aside:
            break;
        }
    }
    if (fate == CommitFate::set_aside) {
        std::string kept_in;
        if (auto error = set_commit_aside(folder, *entries, fault, kept_in))
            return error;
        if (notices)
            notices->push_back(set_aside_notice(kept_in));
    }
    for (const std::string& each : folders)
        if (auto error = sync_folder(each, fault))
            return error;
    if (auto error = remove_file(join_path(folder, commit_record_name), fault))
        return error;
    return sync_folder(folder, fault);
}

PendingCommit look_at_interrupted_commit(const std::string& folder)
{
    PendingCommit pending;
    const auto entries = read_record(folder, pending.pending);
    if (!pending.pending)
        return pending;
    pending.finishes = fate_of(folder, entries) == CommitFate::finish;
    if (!pending.finishes)
        return pending;
    for (const CommitEntry& entry : *entries) {
        const StagedFile staged = staged_file_of(folder, entry);
        if (entry.removes())
            continue;
        pending.new_files[entry.target] = file_exists(staged.temp) ? staged.temp : join_path(folder, entry.target);
    }
    return pending;
}

namespace {

// The name a write's leftover was made for ("2005.zmo" of "2005.zmo.tmp-Ab12Cd" or
// "2005.zmo.prev-812-0"), or nullopt when the name is not one a write leaves.
std::optional<std::string_view> leftover_of(std::string_view name)
{
    const size_t tmp = name.rfind(".tmp-");
    if (tmp != std::string_view::npos && tmp > 0 && name.size() == tmp + 5 + 6)
        return name.substr(0, tmp);
    const size_t prev = name.rfind(".prev-");
    if (prev == std::string_view::npos || prev == 0)
        return std::nullopt;
    const std::string_view tail = name.substr(prev + 6);
    const size_t dash = tail.find('-');
    if (dash == std::string_view::npos || !read_number(tail.substr(0, dash)) || !read_number(tail.substr(dash + 1)))
        return std::nullopt;
    return name.substr(0, prev);
}

// Removes the leftovers in folder, of any file or (when only_of is given) of that file alone.
void remove_leftovers_in(const std::string& folder, const std::optional<std::string>& only_of)
{
    std::error_code error;
    for (const auto& item : std::filesystem::directory_iterator(folder, error)) {
        const std::string name = item.path().filename().string();
        const auto made_for = leftover_of(name);
        if (made_for && (!only_of || *made_for == *only_of) && item.is_regular_file(error) && !item.is_symlink(error))
            ::unlink(item.path().c_str());
    }
}

}  // namespace

void remove_leftover_temporaries(const std::string& folder)
{
    remove_leftovers_in(folder, std::nullopt);
    // Files kept behind symbolic links get their temporary files in their own folders.
    std::error_code error;
    for (const auto& item : std::filesystem::directory_iterator(folder, error)) {
        if (!item.is_symlink(error))
            continue;
        const LinkTarget target = follow_links(item.path().string());
        if (!target.error)
            remove_leftovers_in(folder_of(target.path), name_of(target.path));
    }
}

}  // namespace tavelo
