// Posting the ticked lines of a statement preview: one fiscal year after another, each through the
// entry windows' year switch and as one all-or-nothing step, stopping at the first year that fails.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "ledger/ledger.h"
#include "ledger/statement_preview.h"
#include "storage/posting_across_years.h"
#include "storage/storage_context.h"

namespace tavelo {

struct StatementPosting {
    std::vector<int> posted_years;     // fiscal years whose lines are all posted, in order
    std::vector<MonthCount> months;    // the posted entries by calendar month
    int posted_count = 0;
    // The year that failed and how: nothing of it, nor of any later year, is posted. The window
    // reports it as for a single entry; a preview built afresh then shows the posted lines as
    // likely duplicates.
    std::optional<YearPosting> failure;
    int failed_year = 0;
    bool ok() const { return !failure; }
};

// "5件を登録しました。" and the months ("2026年11月 3件" a line); empty when nothing was posted.
std::string statement_posting_text(const StatementPosting& posting);

// Posts every ticked line (never an unreadable one), each on its own date. The caller has checked
// that the registry has room for unregistered_names and asked for confirmation.
StatementPosting post_statement(StorageContext& context, Ledger& ledger, const std::vector<PreviewLine>& lines);

}  // namespace tavelo
