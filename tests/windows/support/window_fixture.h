// Test support: a ledger, a fixed clock, scripted dialogs and prompts and a temporary data
// folder, gathered into the AppContext the windows receive.
#pragma once

#include <QTemporaryDir>
#include <functional>

#include "ledger/ledger.h"
#include "storage/clock.h"
#include "storage/prompts.h"
#include "support/scripted_dialogs.h"
#include "windows/app_context.h"

namespace tavelo::test_support {

// Prompts that answer from fixed values and record what was asked.
class ScriptedPrompts final : public StoragePrompts {
public:
    StartSettings ask_start_settings() override
    {
        ++start_settings_asked;
        return start_settings;
    }
    std::string ask_main_bank() override
    {
        ++main_bank_asked;
        return main_bank;
    }
    DamagedYearAnswer ask_damaged_year(const std::string& message) override
    {
        damaged_messages.push_back(message);
        if (when_damaged)
            when_damaged(message);
        return damaged_answer;
    }
    void report_fatal(const std::string& message) override { fatal_messages.push_back(message); }

    StartSettings start_settings;
    std::string main_bank = "みずほ";
    DamagedYearAnswer damaged_answer = DamagedYearAnswer::cancel;
    // Runs while the damaged-file question is up, to change the folder at that moment.
    std::function<void(const std::string&)> when_damaged;
    int start_settings_asked = 0;
    int main_bank_asked = 0;
    std::vector<std::string> damaged_messages;
    std::vector<std::string> fatal_messages;
};

struct WindowFixture {
    WindowFixture() : context{ledger, clock, folder.path().toStdString(), dialogs, prompts} {}

    QTemporaryDir folder;
    Ledger ledger;
    FixedClock clock{Date{2026, 12, 12}};
    ScriptedDialogs dialogs;
    ScriptedPrompts prompts;
    AppContext context;
};

}  // namespace tavelo::test_support
