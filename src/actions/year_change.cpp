#include "actions/year_change.h"

#include "storage/year_switch.h"

namespace tavelo {

YearChange change_shown_year(StorageContext& context, Ledger& ledger, PeriodListKind kind, int position,
                             int16_t& good_index)
{
    const SwitchResult switched = switch_year(context, ledger, kind, position, good_index);
    YearChange change;
    change.result.error = switched.error;
    switch (switched.outcome) {
    case SwitchOutcome::shown:
        return change;
    case SwitchOutcome::emptied:
        change.result.outcome = Outcome::refused;
        return change;
    case SwitchOutcome::moved_back:
        change.result.outcome = Outcome::refused;
        change.list = ListAfterSwitch::moved_back;
        return change;
    case SwitchOutcome::save_failed:
        change.result.outcome = Outcome::file_failed;
        change.list = ListAfterSwitch::unchanged;
        return change;
    case SwitchOutcome::must_end:
        change.result.outcome = Outcome::must_end;
        change.list = ListAfterSwitch::unchanged;
        return change;
    }
    return change;
}

}  // namespace tavelo
