// Switching the loaded year from a window's period list, as a use case: save the changed year, load
// the chosen one, fall back when that fails (storage/year_switch.h does the work). The result is the
// common one; where the list must go afterwards is the switch's own extra.
#pragma once

#include <cstdint>

#include "actions/change_result.h"
#include "ledger/ledger.h"
#include "ledger/periods.h"
#include "storage/storage_context.h"

namespace tavelo {

// Where the period list stands after the switch.
enum class ListAfterSwitch {
    shown,       // at the chosen position, its year loaded (or, when emptied, nothing loaded): redraw
    moved_back,  // the chosen year could not be loaded and the previous one is loaded again: back to
                 // good_index, without a redraw
    unchanged,   // nothing was loaded (the changed year could not be saved): back to the loaded year
};

struct YearChange {
    // ok when the chosen year is shown; refused when it could not be loaded (error set when a
    // repair could not be written); file_failed when the changed year could not be saved; must_end.
    ChangeResult result;
    ListAfterSwitch list = ListAfterSwitch::shown;
};

// good_index is the window's m_good_index: the list position at which it last loaded a year, −1 when
// none; it moves with a successful switch.
YearChange change_shown_year(StorageContext& context, Ledger& ledger, PeriodListKind kind, int position,
                             int16_t& good_index);

}  // namespace tavelo
