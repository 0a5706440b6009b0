// Which fiscal years and months a window can show (the period lists), and the one way every window
// changes the loaded year: save the changed year, load the other one, fall back when that fails.
// The lists are plain rows computed from the ledger and today; windows only show them.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "ledger/calendar.h"
#include "ledger/ledger.h"
#include "storage/storage_context.h"

namespace tavelo {

enum class PeriodListKind { years, months };

struct PeriodItem {
    std::string text;       // "2000年度(2000年 4月～2001年 3月)" or "2001年 3月分"
    int16_t fiscal_year = 0;
    int16_t slot = -1;      // fiscal month slot 0..11 for a month list; −1 in a year list
};

struct PeriodList {
    PeriodListKind kind = PeriodListKind::years;
    std::vector<PeriodItem> items;  // position p is items[p]; empty while nothing is recorded
    // The position a window selects when it opens: the last one (−1 for an empty list).
    int last_position() const { return static_cast<int>(items.size()) - 1; }
};

// One item per fiscal year from oldest_year to today's fiscal year, oldest first.
// The last year the lists offer: today's fiscal year, or the oldest year when the clock stands before it.
int last_listed_year(const Ledger& ledger, const Date& today);
PeriodList year_list(const Ledger& ledger, const Date& today);
// Twelve items for each fiscal year from oldest_year to the year before today's, then the months of
// today's fiscal year up to today's month.
PeriodList month_list(const Ledger& ledger, const Date& today);
// The month list's item: last four characters of the calendar year, "年", the month two wide, "月分".
std::string month_text(const Ledger& ledger, int fiscal_year, int slot);

// The fiscal year and slot a list position stands for (slot −1 for a year list).
int period_fiscal_year(const Ledger& ledger, PeriodListKind kind, int position);
int period_slot(PeriodListKind kind, int position);

enum class SwitchOutcome {
    shown,        // the chosen year is loaded (or already was): redraw. good_index is now the position.
    moved_back,   // the chosen year could not be loaded; the previous year is loaded again: move the list
                  // back to good_index and end the handler without redrawing
    emptied,      // the chosen year could not be loaded and there was no good position: the year part is
                  // empty and shown_year is 0; redraw the empty year
    save_failed,  // the changed year could not be saved, so nothing was loaded: show `error`, then move
                  // the list back to good_index (a window with no good position has nothing to show)
    must_end,     // report_fatal was called: end the program
};

struct SwitchResult {
    SwitchOutcome outcome = SwitchOutcome::shown;
    // For save_failed; also set for moved_back / emptied when a repair could not be written.
    std::optional<FileError> error;
};

// The windows' year switch, run in the period list's selection handler. good_index is the window's
// m_good_index: the list position at which it last loaded a year, −1 when none.
SwitchResult switch_year(StorageContext& context, Ledger& ledger, PeriodListKind kind, int position,
                         int16_t& good_index);

enum class EntrySwitchOutcome {
    ready,        // fiscal_year is loaded: post the entry now
    abandoned,    // it could not be loaded; the previous year is loaded again (or the year is empty when
                  // there was none): keep the input, post nothing
    save_failed,  // the changed year could not be saved; nothing was loaded: show `error`, post nothing
    must_end,
};
struct EntrySwitchResult {
    EntrySwitchOutcome outcome = EntrySwitchOutcome::ready;
    std::optional<FileError> error;
};

// The entry windows' switch, before an entry of fiscal_year is posted (call note_entry_year first).
EntrySwitchResult switch_year_for_entry(StorageContext& context, Ledger& ledger, int fiscal_year);

}  // namespace tavelo
