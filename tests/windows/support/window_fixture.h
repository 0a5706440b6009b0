// Test support: a ledger, a fixed clock, scripted dialogs and prompts and a temporary data
// folder, gathered into the AppContext the windows receive.
#pragma once

#include <QTemporaryDir>

#include "ledger/ledger.h"
#include "storage/clock.h"
#include "support/scripted_dialogs.h"
#include "support/scripted_prompts.h"
#include "windows/app_context.h"

namespace tavelo::test_support {

struct WindowFixture {
    WindowFixture() : context{ledger, clock, folder.path().toStdString(), dialogs, prompts}
    {
        prompts.start_settings = {};
        prompts.main_bank = "みずほ";
    }

    QTemporaryDir folder;
    Ledger ledger;
    FixedClock clock{Date{2026, 12, 12}};
    ScriptedDialogs dialogs;
    ScriptedPrompts prompts;
    AppContext context;
};

}  // namespace tavelo::test_support
