// The one way every window changes the loaded year: save the changed year, load the other one, fall
// back when that fails. The window's period list (ledger/periods.h) names the year.
#pragma once

#include <cstdint>
#include <optional>

#include "ledger/ledger.h"
#include "ledger/periods.h"
#include "storage/storage_context.h"

namespace tavelo {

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
