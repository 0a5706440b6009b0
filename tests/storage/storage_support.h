// Test support for storage: snapshots and fixtures of a data folder, and a context that ties a
// temporary folder and scripted answers to the storage prompts to a fixed clock.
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
#include "support/scripted_prompts.h"
#include "support/temp_folder.h"

namespace tavelo::test_support {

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
