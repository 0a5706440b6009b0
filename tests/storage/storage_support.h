// Test support for storage: snapshots and fixtures of a data folder, and a context that ties a
// temporary folder and scripted answers to the storage prompts to a fixed clock.
#pragma once

#include <csignal>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "ledger/posting.h"
#include "ledger/registry.h"
#include "storage/daily_backup.h"
#include "storage/first_run.h"
#include "storage/flow_tables.h"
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

// Runs work in a child process that ends with SIGKILL right before its step-th file step. True
// when the child was killed there; false when it finished first (work must then have succeeded).
inline bool killed_before_step(int step, const std::function<bool(const WriteFault&)>& work)
{
    const pid_t child = ::fork();
    if (child == 0) {
        int steps = 0;
        WriteFault fault;
        fault.before_step = [&] {
            if (++steps == step)
                ::raise(SIGKILL);
        };
        ::_exit(work(fault) ? 0 : 2);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    if (WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
        return true;
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the work failed without a kill, status " << status;
    return false;
}

// Fiscal year 2005 (April start) saved with three entries, as the old state; no backup yet today.
inline void save_old_year(StorageFixture& fixture)
{
    Ledger ledger;
    ledger.start_month = 4;
    reset_registry(ledger);
    add_account(ledger, "みずほ");
    note_entry_year(ledger, 2005, 2005);
    ledger.shown_year = 2005;
    ASSERT_TRUE(insert_entry(ledger, 4, entry(25, kind_bank_income, 250000, 0, 0, "給料"), true).ok());
    ASSERT_TRUE(insert_entry(ledger, 5, entry(2, kind_cash_expense, 800, 0, 0, "昼食"), true).ok());
    ASSERT_TRUE(insert_entry(ledger, 5, entry(26, kind_withdrawal, 30000, 0, 0, "引出"), true).ok());
    ledger.data_changed = 1;
    ASSERT_TRUE(save_year(fixture.context, ledger).ok());
    std::filesystem::remove_all(fixture.file(backup_folder_name));
}

// A fresh start that posts one entry into fiscal_year and saves.
inline bool post_and_save(StorageContext& context, int fiscal_year)
{
    Ledger ledger;
    if (!load_definitions(context, ledger).ok())
        return false;
    note_entry_year(ledger, fiscal_year, 2005);
    ledger.shown_year = static_cast<int16_t>(fiscal_year);
    if (!load_year(context, ledger).ok())
        return false;
    if (!insert_entry(ledger, 6, entry(15, kind_cash_expense, 1234, 0, 0, "停電の前"), true).ok())
        return false;
    ledger.data_changed = 1;
    return save_year(context, ledger).ok();
}

}  // namespace tavelo::test_support
