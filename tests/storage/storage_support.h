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

#include "ledger/posting.h"
#include "storage/storage_context.h"
#include "storage/year_file.h"
#include "support/ledger_check.h"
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

// The statement tests' folder: fiscal year 2025 saved with one entry of 31 March 2026; 2026 loaded.
inline Ledger ledger_with_saved_year(StorageFixture& f)
{
    Ledger ledger = small_ledger();
    ledger.oldest_year = 2024;
    ledger.shown_year = 2025;
    EXPECT_TRUE(insert_entry(ledger, 3, entry(31, kind_cash_expense, 700, 0, 0, "書店"), true).ok());
    ledger.data_changed = 1;
    EXPECT_TRUE(save_year(f.context, ledger).ok());
    clear_year(ledger);
    ledger.shown_year = 2026;
    return ledger;
}

}  // namespace tavelo::test_support
