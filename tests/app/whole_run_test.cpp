// The whole program: started on a data folder (whose name is not UTF-8), an entry registered
// through the keyboard, the process killed with SIGKILL the moment the window reports the entry
// done. The entry must be in the files, and the next start must find nothing to mend but the lock.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include "ledger/calendar.h"
#include "storage/clock.h"
#include "storage/definitions.h"
#include "storage/recovery.h"
#include "storage/year_file.h"
#include "storage/storage_support.h"

extern char** environ;

namespace tavelo {
namespace {

// An empty ledger whose fiscal year begins in April: nothing recorded, so no first-run window.
const std::string empty_definitions("ZMO\x00\x64\x00\x78\x00\x00\x00\x00\x00\x04\x00", 14);

// Runs the program with the keyboard driver; the wait status, or -1 when it did not end in time.
int run_program(const std::string& data_folder, const std::string& home)
{
    std::vector<std::string> settings = {
        "QT_QPA_PLATFORM=offscreen",
        "TAVELO_DATA_DIR=" + data_folder,
        "HOME=" + home,
        "LD_PRELOAD=" TAVELO_KEYBOARD_DRIVER,
        // The driver library comes before the sanitizer runtime in the load order; that is fine here.
        "ASAN_OPTIONS=detect_leaks=0:verify_asan_link_order=0",
    };
    if (const char* path = std::getenv("PATH"))
        settings.push_back(std::string("PATH=") + path);
    std::vector<char*> environment;
    for (std::string& setting : settings)
        environment.push_back(setting.data());
    environment.push_back(nullptr);
    char program[] = TAVELO_PROGRAM;
    char* arguments[] = {program, nullptr};
    pid_t child = 0;
    if (::posix_spawn(&child, program, nullptr, nullptr, arguments, environment.data()) != 0)
        return -1;
    for (int waited = 0; waited < 1200; ++waited) {
        int status = 0;
        if (::waitpid(child, &status, WNOHANG) == child)
            return status;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    return -1;
}

TEST(WholeRun, AnEntryIsOnDiskTheMomentTheWindowReportsItDone)
{
    test_support::TempFolder home;
    const std::string data = home.file("家計\xff\xfe");
    ASSERT_TRUE(std::filesystem::create_directory(data));
    test_support::write_bytes(data + "/zenmo.def", empty_definitions);

    const int status = run_program(data, home.path());
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "wait status " << status;

    // What the next start reads.
    ASSERT_EQ(recover_data_folder(data), std::nullopt);
    const Date today = SystemClock().today();
    Ledger ledger;
    ASSERT_EQ(read_definitions_file(data + "/zenmo.def", today, ledger), std::nullopt);
    const int fiscal_year = fiscal_year_of(ledger, today.year, today.month);
    ASSERT_EQ(read_year_file(data, fiscal_year, ledger), std::nullopt);
    ASSERT_EQ(ledger.entry_count, 1);
    EXPECT_EQ(ledger.entries[0].description, "kill test");
    EXPECT_EQ(ledger.entries[0].amount, 1234);
    EXPECT_EQ(ledger.entries[0].day, today.day);
    EXPECT_EQ(ledger.total_balance, 1234);

    std::vector<std::string> names;
    for (const auto& item : std::filesystem::directory_iterator(data))
        names.push_back(item.path().filename().string());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{last_four_digits(fiscal_year) + ".zmo", "backup", "tavelo.lock",
                                               "zenmo.def"}));
}

}  // namespace
}  // namespace tavelo
