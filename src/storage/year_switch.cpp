#include "storage/year_switch.h"

#include "storage/year_file.h"

namespace tavelo {

namespace {

// After a failed load: the previous year again, or an empty year when it cannot be had. Nothing when
// loading the previous year again was fatal.
std::optional<YearFallback> fall_back(StorageContext& context, Ledger& ledger, int16_t previous, bool reload)
{
    ledger.shown_year = previous;
    if (reload && previous != 0) {
        StorageResult again = load_year(context, ledger);
        if (again.status == StorageStatus::must_end)
            return std::nullopt;
        if (again.ok())
            return YearFallback::restored;
    }
    clear_year(ledger);
    ledger.shown_year = 0;
    return YearFallback::emptied;
}

// Both switches: save the loaded year if it changed, load the other one, and after a failed load
// fall back to the previous year (when reload_previous) or to an empty year.
SwitchResult change_year(StorageContext& context, Ledger& ledger, int year, bool reload_previous)
{
    SwitchResult result;
    StorageResult saved = save_year(context, ledger);
    if (!saved.ok()) {
        result.outcome = Outcome::file_failed;
        result.error = saved.error;
        return result;
    }
    const int16_t previous = ledger.shown_year;
    ledger.shown_year = static_cast<int16_t>(year);
    StorageResult loaded = load_year(context, ledger);
    if (loaded.ok())
        return result;
    if (loaded.status == StorageStatus::must_end) {
        result.outcome = Outcome::must_end;
        return result;
    }
    // A year that could not be read or repaired is told; a cancelled damaged-file question is not.
    if (loaded.status == StorageStatus::save_failed)
        result.error = loaded.error;
    const std::optional<YearFallback> fallback = fall_back(context, ledger, previous, reload_previous);
    if (!fallback)
        return {Outcome::must_end, std::nullopt, YearFallback::none};
    result.outcome = Outcome::refused;
    result.fallback = *fallback;
    return result;
}

}  // namespace

SwitchResult switch_year(StorageContext& context, Ledger& ledger, PeriodListKind kind, int position,
                         int16_t& good_index)
{
    const int year = period_fiscal_year(ledger, kind, position);
    // The loaded year is a good position too: a later failure then returns here, not to an empty year.
    const SwitchResult result =
        year == ledger.shown_year ? SwitchResult{} : change_year(context, ledger, year, good_index >= 0);
    if (result.outcome == Outcome::ok)
        good_index = static_cast<int16_t>(position);
    return result;
}

SwitchResult switch_year_for_entry(StorageContext& context, Ledger& ledger, int fiscal_year)
{
    if (fiscal_year == ledger.shown_year)
        return {};
    return change_year(context, ledger, fiscal_year, true);
}

}  // namespace tavelo
