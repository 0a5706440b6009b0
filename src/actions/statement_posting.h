// Posting the ticked lines of a statement preview: one fiscal year after another, each through the
// entry windows' year switch and as one all-or-nothing step, stopping at the first year that fails.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "actions/change_result.h"
#include "actions/posting_across_years.h"
#include "ledger/ledger.h"
#include "ledger/statement_preview.h"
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
    // What record_statement came to, its commit included.
    ChangeResult result;
    bool ok() const { return !failure; }
};

// "5件を登録しました。" and the months ("2026年11月 3件" a line); empty when nothing was posted.
std::string statement_posting_text(const StatementPosting& posting);

// Posts every ticked line (never an unreadable one), each on its own date. The caller has checked
// that the registry has room for unregistered_names and asked for confirmation.
StatementPosting post_statement(StorageContext& context, Ledger& ledger, const std::vector<PreviewLine>& lines);

// Refused with "これ以上登録できません！" when the lines' new names would not fit the definition file.
ChangeResult judge_statement(const Ledger& ledger, const std::vector<PreviewLine>& lines);

// The statement use case, for the statement window and the command line alike: judges the new
// names, posts the ticked lines as post_statement does and commits what was posted (also when a
// later year failed). The result tells a failed year as a single entry's would be told.
StatementPosting record_statement(StorageContext& context, Ledger& ledger, const std::vector<PreviewLine>& lines);

}  // namespace tavelo
