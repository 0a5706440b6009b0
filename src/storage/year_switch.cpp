#include "storage/year_switch.h"

#include <algorithm>

#include "ledger/text.h"
#include "storage/year_file.h"

namespace tavelo {

namespace {

int today_fiscal_year(const Ledger& ledger, const Date& today)
{
    return fiscal_year_of(ledger, today.year, today.month);
}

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

int last_listed_year(const Ledger& ledger, const Date& today)
{
    return std::max<int>(today_fiscal_year(ledger, today), ledger.oldest_year);
}

PeriodList year_list(const Ledger& ledger, const Date& today)
{
    PeriodList list{PeriodListKind::years, {}};
    if (ledger.oldest_year == 0)
        return list;
    for (int year = ledger.oldest_year; year <= last_listed_year(ledger, today); ++year)
        list.items.push_back({fiscal_year_label(ledger, year), static_cast<int16_t>(year), -1});
    return list;
}

PeriodList month_list(const Ledger& ledger, const Date& today)
{
    PeriodList list{PeriodListKind::months, {}};
    if (ledger.oldest_year == 0)
        return list;
    const int last = last_listed_year(ledger, today);
    const int last_slot = last == today_fiscal_year(ledger, today) ? slot_of_month(ledger, today.month) : 11;
    for (int year = ledger.oldest_year; year <= last; ++year) {
        const int slots = year == last ? last_slot + 1 : 12;
        for (int slot = 0; slot < slots; ++slot)
            list.items.push_back({month_text(ledger, year, slot), static_cast<int16_t>(year), static_cast<int16_t>(slot)});
    }
    return list;
}

std::string month_text(const Ledger& ledger, int fiscal_year, int slot)
{
    const int month = month_of_slot(ledger, slot);
    return last_four_digits(calendar_year_of(ledger, fiscal_year, month)) + "年" + two_wide_month(month) + "月分";
}

int period_fiscal_year(const Ledger& ledger, PeriodListKind kind, int position)
{
    switch (kind) {
    case PeriodListKind::years:
        return ledger.oldest_year + position;
    case PeriodListKind::months:
        return ledger.oldest_year + position / 12;
    }
    return ledger.oldest_year;
}

int period_slot(PeriodListKind kind, int position)
{
    switch (kind) {
    case PeriodListKind::years:
        return -1;
    case PeriodListKind::months:
        return position % 12;
    }
    return -1;
}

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
