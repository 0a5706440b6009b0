// Test support for storage: a temporary data folder, scripted answers to the storage prompts, and a
// context that ties them to a fixed clock.
#pragma once

#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "storage/storage_context.h"

namespace tavelo::test_support {

class TempFolder {
public:
    TempFolder()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "tavelo-storage-XXXXXX").string();
        path_ = ::mkdtemp(pattern.data());
    }
    ~TempFolder() { std::filesystem::remove_all(path_); }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    const std::string& path() const { return path_; }
    std::string file(const std::string& name) const { return path_ + "/" + name; }

private:
    std::string path_;
};

inline std::string read_bytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

inline void write_bytes(const std::string& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// Every file of a folder by name, to show that an operation changed nothing on disk. Folders (the
// daily backups) are left out.
inline std::map<std::string, std::string> folder_snapshot(const std::string& folder)
{
    std::map<std::string, std::string> files;
    for (const auto& item : std::filesystem::directory_iterator(folder))
        if (!item.is_directory())
            files[item.path().filename().string()] = read_bytes(item.path().string());
    return files;
}

inline bool file_exists_in(const std::string& folder, const std::string& name)
{
    return std::filesystem::exists(std::filesystem::path(folder) / name);
}

inline std::string fixture_path(const std::string& name)
{
    return std::string(TAVELO_TEST_DATA) + "/storage/" + name;
}

inline void copy_fixture(const std::string& name, const std::string& folder)
{
    for (const auto& item : std::filesystem::directory_iterator(fixture_path(name)))
        std::filesystem::copy_file(item.path(), std::filesystem::path(folder) / item.path().filename());
}

class ScriptedPrompts final : public StoragePrompts {
public:
    StartSettings start_settings{4, 0};
    std::deque<std::string> main_banks;
    std::deque<DamagedYearAnswer> damaged_answers;  // cancel once the queue is empty

    int start_settings_asked = 0;
    int main_bank_asked = 0;
    std::vector<std::string> damaged_messages;
    std::vector<std::string> fatal_messages;

    StartSettings ask_start_settings() override
    {
        ++start_settings_asked;
        return start_settings;
    }
    std::string ask_main_bank() override
    {
        ++main_bank_asked;
        if (main_banks.empty())
            return "メインバンク";
        std::string name = main_banks.front();
        main_banks.pop_front();
        return name;
    }
    DamagedYearAnswer ask_damaged_year(const std::string& message) override
    {
        damaged_messages.push_back(message);
        if (damaged_answers.empty())
            return DamagedYearAnswer::cancel;
        DamagedYearAnswer answer = damaged_answers.front();
        damaged_answers.pop_front();
        return answer;
    }
    void report_fatal(const std::string& message) override { fatal_messages.push_back(message); }
    void report_backup_failure(const std::string& message) override { backup_failures.push_back(message); }
    std::vector<std::string> backup_failures;
};

// A data folder, today's date and scripted prompts, with the context storage functions take.
struct StorageFixture {
    TempFolder folder;
    FixedClock clock;
    ScriptedPrompts prompts;
    StorageContext context{folder.path(), clock, prompts};

    explicit StorageFixture(Date today = {2005, 11, 20}) : clock(today) {}
    std::string file(const std::string& name) const { return folder.file(name); }
};

}  // namespace tavelo::test_support
