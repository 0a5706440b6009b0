// What every window receives from the program: the ledger, today's date, the data folder and the
// ways to ask the user. Windows reach nothing else, so a test can hand them a ledger of its own.
#pragma once

#include <map>
#include <string>

#include "ledger/ledger.h"
#include "storage/clock.h"
#include "storage/files.h"
#include "storage/prompts.h"
#include "storage/storage_context.h"
#include "windows/ui/dialogs/dialogs.h"

class QWidget;

namespace tavelo {

class Preferences;
class Printers;

struct AppContext {
    Ledger& ledger;
    const Clock& clock;
    std::string data_folder;
    Dialogs& dialogs;
    StoragePrompts& prompts;
    // Tests set this to make a file write fail; the program leaves it null.
    const WriteFault* write_fault = nullptr;
    // Set by a window when storage reported a fatal failure (its message already shown): the window
    // closes, each window that opened it closes when it is gone, and the main menu, when its child
    // window is gone, closes without saving and ends the run with exit code 1. See end_run.
    bool must_end = false;
    // Tests set printers of their own; null means the CUPS printers.
    Printers* printers = nullptr;
    // What is remembered between runs (the 表 / グラフ choices); null remembers nothing, as in tests
    // that do not look at it.
    Preferences* preferences = nullptr;
    // The run's memory of today's backup (the program sets it; see daily_backup.h).
    BackupLog* backups = nullptr;
    // Why the data folder takes no writes, when it does not: the run opens for viewing only (the
    // menu disables every change and says why; storage and the use cases refuse any that get through).
    std::string read_only = {};
    // What such a run reads in place of the data files while a cut-off save waits (StorageContext).
    std::map<std::string, std::string> read_instead = {};

    // What the storage operations (load_year, save_year, switch_year, ...) receive:
    //   StorageContext storage = context.storage(); save_year(storage, context.ledger);
    StorageContext storage() const { return StorageContext{data_folder, clock, prompts, write_fault, backups, read_only, read_instead}; }
};

// The one way a window ends the run after a result said it must end: sets must_end and closes the
// window that holds `widget`. The close is queued, as the widget may be inside its window's first
// showing or a handler that still reads it.
void end_run(AppContext& context, QWidget* widget);

}  // namespace tavelo
