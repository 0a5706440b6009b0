/*
 * Maps switch_year's outcome onto the common result and the period list's next place. A refusal
 * after the previous year was restored moves the list back. A save failure or must_end leaves it
 * unchanged. Anything else shows it.
 */
#include "actions/year_change.h"

#include "storage/year_switch.h"

namespace tavelo {

YearChange change_shown_year(StorageContext& context, Ledger& ledger, PeriodListKind kind, int position,
                             int16_t& good_index)
{
    const SwitchResult switched = switch_year(context, ledger, kind, position, good_index);
    YearChange change;
    change.result.outcome = switched.outcome;
    change.result.error = switched.error;
    if (switched.outcome == Outcome::refused && switched.fallback == YearFallback::restored)
        change.list = ListAfterSwitch::moved_back;
    else if (switched.outcome == Outcome::file_failed || switched.outcome == Outcome::must_end)
        change.list = ListAfterSwitch::unchanged;
    return change;
}

}  // namespace tavelo
