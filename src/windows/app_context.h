// What every window receives from the program: the ledger, today's date, the data folder and the
// ways to ask the user. Windows reach nothing else, so a test can hand them a ledger of its own.
#pragma once

#include <string>

#include "ledger/ledger.h"
#include "storage/clock.h"
#include "storage/prompts.h"
#include "windows/ui/dialogs.h"

namespace tavelo {

struct AppContext {
    Ledger& ledger;
    const Clock& clock;
    std::string data_folder;
    Dialogs& dialogs;
    StoragePrompts& prompts;
};

}  // namespace tavelo
