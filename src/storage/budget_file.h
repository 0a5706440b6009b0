// The budgets in the data folder: "budget.txt", UTF-8, a version line first, then one line per
// category and month and one per month total, tab-separated, replaced atomically. A file that
// cannot be read whole is refused with its path and line, never half-read nor taken for no budgets.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "ledger/budget.h"
#include "ledger/ledger.h"
#include "storage/files.h"

namespace tavelo {

inline constexpr const char* budget_file_name = "budget.txt";

// "tavelo-budget\t1", then for example
//   category\texpense\t1\t食費\t4\t30000   side, row, name, calendar month, amount
//   total\t4\t200000                      calendar month, amount
std::string budgets_text(const Budgets& budgets);

struct BudgetsRead {
    Budgets budgets;
    std::optional<std::string> error;  // "3行目: …"; then budgets is empty
};
// Reads the text against the ledger's categories: a row it does not hold, or a name other than
// the one registered at that row, means the file belongs to other data and is refused.
BudgetsRead parse_budgets(std::string_view text, const Ledger& ledger);
// A missing file is no budgets. The error of any other failure starts with the file's path.
BudgetsRead load_budgets(const std::string& data_folder, const Ledger& ledger);
// Replaces the file atomically; the caller makes today's backup first (back_up_before_save), as for
// every save. Refuses (nothing written) a budget that could not be read back: an amount out of range,
// a tab or line end in a name.
std::optional<FileError> save_budgets(const std::string& data_folder, const Budgets& budgets,
                                      const WriteFault* fault = nullptr);

}  // namespace tavelo
