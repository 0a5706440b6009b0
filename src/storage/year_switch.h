// The one way every window changes the loaded year: save the changed year, load the other one, fall
// back when that fails. The window's period list (ledger/periods.h) names the year.
#pragma once

#include <cstdint>
#include <optional>

#include "ledger/ledger.h"
#include "ledger/periods.h"
#include "storage/outcome.h"
#include "storage/storage_context.h"

namespace tavelo {

// What is loaded after a switch that could not load the chosen year.
enum class YearFallback {
    none,      // the chosen year is loaded, or nothing was loaded at all
    restored,  // the previous year is loaded again
    emptied,   // there was no previous year to go back to (or it failed too): the year part is empty and
               // shown_year is 0
};

struct SwitchResult {
    // ok: the chosen year is loaded (or already was). refused: it could not be loaded (a damaged-file
    // question cancelled, a repair not written: then `error`); `fallback` says what is loaded
    // instead. file_failed: the changed year could not be saved, so nothing was loaded: `error`.
    // must_end: report_fatal was called.
    Outcome outcome = Outcome::ok;
    std::optional<FileError> error;
    // The switch's own extra.
    YearFallback fallback = YearFallback::none;
};

// The windows' year switch, run in the period list's selection handler. good_index is the window's
// m_good_index: the list position at which it last loaded a year, −1 when none; it moves to the
// position when the chosen year is loaded. After a failed load the previous year is loaded again
// only when there was a good position.
SwitchResult switch_year(StorageContext& context, Ledger& ledger, PeriodListKind kind, int position,
                         int16_t& good_index);

// The entry windows' switch, before an entry of fiscal_year is posted (call note_entry_year first):
// after a failed load the previous year is loaded again (or the year is emptied when there was none).
SwitchResult switch_year_for_entry(StorageContext& context, Ledger& ledger, int fiscal_year);

}  // namespace tavelo
