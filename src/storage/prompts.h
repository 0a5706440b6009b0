// What storage needs to ask the user in the middle of its work. Storage never opens a window:
// the program answers through dialogs, tests through a scripted implementation.
#pragma once

#include <cstdint>
#include <string>

namespace tavelo {

struct StartSettings {
    int16_t start_month = 1;        // calendar month 1..12 in which the fiscal year begins
    int16_t year_display_mode = 0;  // 0 前半, 1 後半
};

// The damaged-file dialog's answers; the values are those of the dialog's modal_result.
enum class DamagedYearAnswer : int16_t { cancel = 0, retry = 1, repair = 2 };

class StoragePrompts {
public:
    virtual ~StoragePrompts() = default;
    // First run: the fiscal start month and the year naming.
    virtual StartSettings ask_start_settings() = 0;
    // A stored bank entry met while no account exists: the main bank's name (never empty, at most 20 CP932 bytes).
    virtual std::string ask_main_bank() = 0;
    // The message is "ファイル" + path + "は異常です！".
    virtual DamagedYearAnswer ask_damaged_year(const std::string& message) = 0;
    // A message shown before the program must end (a damaged definition or legacy file, a failed
    // posting while a file is read). Storage then returns a result that tells its caller to end.
    virtual void report_fatal(const std::string& message) = 0;
    // Today's backup could not be made; the save went on. Shown once per run; where nobody can
    // be told (tools, benchmarks) nothing happens.
    virtual void report_backup_failure(const std::string& message) { (void)message; }
};

}  // namespace tavelo
