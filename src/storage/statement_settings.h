// The statement import's settings in the data folder: the user's rules and the named mappings
// (presets) with the one used last. Small UTF-8 text files of our own, one item per line with
// tab-separated fields, replaced atomically. A file that cannot be read is reported, never half-read.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ledger/statement_preview.h"
#include "ledger/statement_rules.h"
#include "storage/files.h"

namespace tavelo {

inline constexpr const char* statement_rules_file = "statement_rules.txt";
inline constexpr const char* statement_presets_file = "statement_presets.txt";

// One line per rule: text, kind text ("預金引出"), category, account. Tabs, line breaks, "#" and
// backslashes inside a field are written \t, \r, \n, \# and \\; lines beginning with "#" are comments.
std::string statement_rules_text(const std::vector<StatementRule>& rules);
struct RulesRead {
    std::vector<StatementRule> rules;
    std::optional<std::string> error;  // "3行目: 種別がありません"; then rules is empty
};
RulesRead parse_statement_rules(std::string_view text);
// A missing file is no rules. The error of a damaged file starts with its path: a caller that saves
// after it replaces the file.
RulesRead load_statement_rules(const std::string& data_folder);
// Refuses (nothing written) a rule that could not be read back: see rule_problem.
std::optional<FileError> save_statement_rules(const std::string& data_folder, const std::vector<StatementRule>& rules,
                                              const WriteFault* fault = nullptr);

struct StatementPreset {
    std::string name;  // "ゆうちょ銀行", "楽天カード"
    StatementMapping mapping;
    bool operator==(const StatementPreset&) const = default;
};
struct StatementPresets {
    std::vector<StatementPreset> presets;  // in the order they were first saved
    std::string last_used;                 // the name of the preset used last; empty when none
    bool operator==(const StatementPresets&) const = default;
};

// Saves the mapping under the name (replacing a preset of that name) and makes it the last used one.
void remember_preset(StatementPresets& presets, const std::string& name, const StatementMapping& mapping);
// The preset to preselect: the last used one, or nullptr.
const StatementPreset* last_used_preset(const StatementPresets& presets);

// "preset", the name, then key=value fields (columns counted from 1, 0 for none); "last" and a name.
std::string statement_presets_text(const StatementPresets& presets);
struct PresetsRead {
    StatementPresets presets;
    std::optional<std::string> error;
};
PresetsRead parse_statement_presets(std::string_view text);
PresetsRead load_statement_presets(const std::string& data_folder);
// Refuses (nothing written) a preset without a name.
std::optional<FileError> save_statement_presets(const std::string& data_folder, const StatementPresets& presets,
                                                const WriteFault* fault = nullptr);

}  // namespace tavelo
