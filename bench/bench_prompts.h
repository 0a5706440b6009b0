// Answers for storage questions in benchmarks, which never expect one: a damaged file or a fatal
// message is a broken benchmark, so it throws.
#pragma once

#include <stdexcept>

#include "storage/prompts.h"

namespace tavelo::bench {

class NoPrompts final : public StoragePrompts {
public:
    StartSettings ask_start_settings() override { return {}; }
    std::string ask_main_bank() override { return "メインバンク"; }
    DamagedYearAnswer ask_damaged_year(const std::string& message) override { throw std::runtime_error(message); }
    void report_fatal(const std::string& message) override { throw std::runtime_error(message); }
};

}  // namespace tavelo::bench
