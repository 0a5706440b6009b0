#include "storage/file_commit.h"

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string_view>
#include <unistd.h>

namespace tavelo {

namespace {

constexpr std::string_view record_header = "tavelo commit 1\n";
constexpr std::string_view record_end = "end\n";
// A record names a handful of files; anything larger is not one.
constexpr size_t max_record_bytes = 64 * 1024;

// Tells a complete file from a cut-off or different one. Not cryptographic: it guards against
// crashes, not against an adversary.
uint64_t content_hash(std::string_view bytes)
{
    uint64_t hash = 0x9E3779B97F4A7C15ULL ^ bytes.size();
    size_t i = 0;
    for (; i + 8 <= bytes.size(); i += 8) {
        uint64_t word = 0;
        std::memcpy(&word, bytes.data() + i, 8);
        hash = (hash ^ word) * 0xFF51AFD7ED558CCDULL;
        hash ^= hash >> 29;
    }
    for (; i < bytes.size(); ++i)
        hash = (hash ^ static_cast<unsigned char>(bytes[i])) * 0x100000001B3ULL;
    hash ^= hash >> 32;
    return hash * 0xC4CEB9FE1A85EC53ULL;
}

// One file of a commit: where its new contents wait, and what they are.
struct CommitEntry {
    std::string target;  // names within the folder
    std::string temp;
    uint64_t size = 0;
    uint64_t hash = 0;
};

std::string record_text(const std::vector<CommitEntry>& entries)
{
    std::string text(record_header);
    for (const CommitEntry& entry : entries)
        text += entry.target + "\t" + entry.temp + "\t" + std::to_string(entry.size) + "\t" +
                std::to_string(entry.hash) + "\n";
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

std::optional<CommitEntry> parse_entry(std::string_view line)
{
    std::vector<std::string_view> fields;
    size_t start = 0;
    for (size_t tab = line.find('\t'); tab != std::string_view::npos; tab = line.find('\t', start)) {
        fields.push_back(line.substr(start, tab - start));
        start = tab + 1;
    }
    fields.push_back(line.substr(start));
    if (fields.size() != 4 || !plain_name(fields[0]) || !plain_name(fields[1]))
        return std::nullopt;
    auto size = read_number(fields[2]);
    auto hash = read_number(fields[3]);
    if (!size || !hash)
        return std::nullopt;
    return CommitEntry{std::string(fields[0]), std::string(fields[1]), *size, *hash};
}

// The entries of a record, or nullopt when it is not a whole record.
std::optional<std::vector<CommitEntry>> parse_record_text(std::string_view text)
{
    if (text.substr(0, record_header.size()) != record_header || text.size() < record_header.size() + record_end.size() ||
        text.substr(text.size() - record_end.size()) != record_end)
        return std::nullopt;
    std::string_view body = text.substr(record_header.size(), text.size() - record_header.size() - record_end.size());
    std::vector<CommitEntry> entries;
    while (!body.empty()) {
        const size_t end = body.find('\n');
        if (end == std::string_view::npos)
            return std::nullopt;
        auto entry = parse_entry(body.substr(0, end));
        if (!entry)
            return std::nullopt;
        entries.push_back(std::move(*entry));
        body.remove_prefix(end + 1);
    }
    return entries;
}

bool holds(const std::string& path, const CommitEntry& entry)
{
    FileContents file = read_whole_file(path);
    return file.ok() && file.bytes.size() == entry.size && content_hash(file.bytes) == entry.hash;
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
    for (size_t i = 0; i < files.size(); ++i)
        entries.push_back({name_of(files[i].path), name_of(staged[i].temp), files[i].bytes.size(),
                           content_hash(files[i].bytes)});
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

}  // namespace

std::optional<FileError> replace_files_atomically(const std::vector<FileReplacement>& files, const WriteFault* fault)
{
    if (files.empty())
        return std::nullopt;
    if (files.size() == 1)
        return replace_file(files[0], fault);
    const std::string folder = folder_of(files.front().path);
    CommitLeftovers made;
    made.staged.resize(files.size());
    made.previous.resize(files.size());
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
    for (size_t i = 0; i < files.size(); ++i)
        if (auto error = keep_previous(files[i].path, fault, made.previous[i]))
            return give_up(*error);
    if (auto error = write_record(folder, files, made.staged, fault, made.record))
        return give_up(*error);

    for (size_t i = 0; i < files.size(); ++i) {
        if (auto error = rename_staged(made.staged[i], fault)) {
            for (size_t done = i; done-- > 0;)
                restore_previous(made.previous[done]);
            for (size_t done = 0; done < i; ++done)
                made.staged[done].temp.clear();
            return give_up(*error);
        }
    }
    for (StagedFile& file : made.staged)
        file.temp.clear();
    made.remove_previous();
    if (auto error = sync_after_renames(folder, fault))
        return error;
    reach_step(fault);
    ::unlink(made.record.c_str());
    return std::nullopt;
}

std::optional<FileError> finish_interrupted_commit(const std::string& folder, const WriteFault* fault)
{
    const std::string record_path = join_path(folder, commit_record_name);
    FileContents record = read_whole_file(record_path, max_record_bytes);
    if (record.missing)
        return std::nullopt;
    const auto entries = record.ok() ? parse_record_text(record.bytes) : std::nullopt;
    // Complete: each file's new contents are whole, in its temporary file or already in place.
    bool complete = entries.has_value();
    for (const CommitEntry& entry : entries.value_or(std::vector<CommitEntry>{})) {
        const std::string temp = join_path(folder, entry.temp);
        complete = complete && (file_exists(temp) ? holds(temp, entry) : holds(join_path(folder, entry.target), entry));
    }
    for (const CommitEntry& entry : entries.value_or(std::vector<CommitEntry>{})) {
        const std::string temp = join_path(folder, entry.temp);
        if (!file_exists(temp))
            continue;
        if (!complete) {
            ::unlink(temp.c_str());
            continue;
        }
        if (auto error = rename_staged({join_path(folder, entry.target), temp}, fault))
            return error;
    }
    if (auto error = sync_folder(folder, fault))
        return error;
    if (auto error = remove_file(record_path, fault))
        return error;
    return sync_folder(folder, fault);
}

void remove_leftover_temporaries(const std::string& folder)
{
    auto is_temporary = [](const std::string& name) {
        const size_t tmp = name.rfind(".tmp-");
        if (tmp != std::string::npos && tmp > 0 && name.size() == tmp + 5 + 6)
            return true;
        const size_t prev = name.rfind(".prev-");
        if (prev == std::string::npos || prev == 0)
            return false;
        const std::string_view tail = std::string_view(name).substr(prev + 6);
        const size_t dash = tail.find('-');
        return dash != std::string_view::npos && read_number(tail.substr(0, dash)) &&
               read_number(tail.substr(dash + 1));
    };
    std::error_code error;
    for (const auto& item : std::filesystem::directory_iterator(folder, error)) {
        const std::string name = item.path().filename().string();
        if (item.is_regular_file(error) && is_temporary(name))
            ::unlink(item.path().c_str());
    }
}

}  // namespace tavelo
