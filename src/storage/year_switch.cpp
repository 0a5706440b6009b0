#include "storage/year_switch.h"

#include "storage/year_file.h"

namespace tavelo {

namespace {

// After a failed load: the previous year again, or an empty year when it cannot be had.
enum class Fallback { restored, emptied, must_end };
Fallback fall_back(StorageContext& context, Ledger& ledger, int16_t previous, bool reload)
{
    ledger.shown_year = previous;
    if (reload && previous != 0) {
        StorageResult again = load_year(context, ledger);
        if (again.status == StorageStatus::must_end)
            return Fallback::must_end;
        if (again.ok())
            return Fallback::restored;
    }
    clear_year(ledger);
    ledger.shown_year = 0;
    return Fallback::emptied;
}

// Both switches: save the loaded year if it changed, load the other one, and after a failed load
// fall back to the previous year (when reload_previous) or to an empty year.
enum class Change { loaded, save_failed, restored, emptied, must_end };
struct ChangeResult {
    Change change;
    std::optional<FileError> error;  // a failed save, or a repair that could not be written
};

ChangeResult change_year(StorageContext& context, Ledger& ledger, int year, bool reload_previous)
{
    StorageResult saved = save_year(context, ledger);
    if (!saved.ok())
        return {Change::save_failed, saved.error};
    const int16_t previous = ledger.shown_year;
    ledger.shown_year = static_cast<int16_t>(year);
    StorageResult loaded = load_year(context, ledger);
    if (loaded.ok())
        return {Change::loaded, std::nullopt};
    if (loaded.status == StorageStatus::must_end)
        return {Change::must_end, std::nullopt};
    std::optional<FileError> error;
    if (loaded.status == StorageStatus::save_failed)
        error = loaded.error;
    switch (fall_back(context, ledger, previous, reload_previous)) {
    case Fallback::restored:
        return {Change::restored, error};
    case Fallback::emptied:
        return {Change::emptied, error};
    case Fallback::must_end:
        return {Change::must_end, std::nullopt};
    }
    return {Change::emptied, error};
}

}  // namespace

SwitchResult switch_year(StorageContext& context, Ledger& ledger, PeriodListKind kind, int position,
                         int16_t& good_index)
{
    const int year = period_fiscal_year(ledger, kind, position);
    // The loaded year is a good position too: a later failure then returns here, not to an empty year.
    if (year == ledger.shown_year) {
        good_index = static_cast<int16_t>(position);
        return {SwitchOutcome::shown, std::nullopt};
    }
    ChangeResult result = change_year(context, ledger, year, good_index >= 0);
    switch (result.change) {
    case Change::loaded:
        good_index = static_cast<int16_t>(position);
        return {SwitchOutcome::shown, std::nullopt};
    case Change::save_failed:
        return {SwitchOutcome::save_failed, result.error};
    case Change::restored:
        return {SwitchOutcome::moved_back, result.error};
    case Change::emptied:
        return {SwitchOutcome::emptied, result.error};
    case Change::must_end:
        return {SwitchOutcome::must_end, std::nullopt};
    }
    return {SwitchOutcome::must_end, std::nullopt};
}

EntrySwitchResult switch_year_for_entry(StorageContext& context, Ledger& ledger, int fiscal_year)
{
    if (fiscal_year == ledger.shown_year)
        return {EntrySwitchOutcome::ready, std::nullopt};
    ChangeResult result = change_year(context, ledger, fiscal_year, true);
    switch (result.change) {
    case Change::loaded:
        return {EntrySwitchOutcome::ready, std::nullopt};
    case Change::save_failed:
        return {EntrySwitchOutcome::save_failed, result.error};
    case Change::restored:
    case Change::emptied:
        return {EntrySwitchOutcome::abandoned, result.error};
    case Change::must_end:
        return {EntrySwitchOutcome::must_end, std::nullopt};
    }
    return {EntrySwitchOutcome::must_end, std::nullopt};
}

}  // namespace tavelo
