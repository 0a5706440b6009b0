// Test support: answers to the storage prompts from fixed values, recording what was asked.
#pragma once

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "storage/prompts.h"

namespace tavelo::test_support {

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
        if (main_banks.empty())
            return main_bank;
        std::string name = main_banks.front();
        main_banks.pop_front();
        return name;
    }
    DamagedYearAnswer ask_damaged_year(const std::string& message) override
    {
        damaged_messages.push_back(message);
        if (when_damaged)
            when_damaged(message);
        if (damaged_answers.empty())
            return DamagedYearAnswer::cancel;
        const DamagedYearAnswer answer = damaged_answers.front();
        damaged_answers.pop_front();
        return answer;
    }
    void report_fatal(const std::string& message) override { fatal_messages.push_back(message); }
    void report_backup_failure(const std::string& message) override { backup_failures.push_back(message); }

    StartSettings start_settings{4, 0};
    std::deque<std::string> main_banks;  // answered in turn, then main_bank
    std::string main_bank = "メインバンク";
    std::deque<DamagedYearAnswer> damaged_answers;  // cancel once the queue is empty
    // Runs while the damaged-file question is up, to change the folder at that moment.
    std::function<void(const std::string&)> when_damaged;

    int start_settings_asked = 0;
    int main_bank_asked = 0;
    std::vector<std::string> damaged_messages;
    std::vector<std::string> fatal_messages;
    std::vector<std::string> backup_failures;
};

}  // namespace tavelo::test_support
