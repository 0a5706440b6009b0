#include "storage/year_switch.h"

#include <algorithm>

#include "storage/year_file.h"

namespace tavelo {

namespace {

std::string last_four(int value)
{
    std::string text = std::to_string(value);
    return text.size() > 4 ? text.substr(text.size() - 4) : text;
}

std::string two_wide(int value)
{
    std::string text = std::to_string(value);
    return text.size() < 2 ? " " + text : text;
}

int today_fiscal_year(const Ledger& ledger, const Date& today)
{
    return fiscal_year_of(ledger, today.year, today.month);
}

// The last year a list offers: today's fiscal year, or the oldest year when the clock stands before it.
int last_listed_year(const Ledger& ledger, const Date& today)
{
    return std::max<int>(today_fiscal_year(ledger, today), ledger.oldest_year);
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

std::optional<FileError> error_of(const StorageResult& result)
{
    if (result.status == StorageStatus::save_failed)
        return result.error;
    return std::nullopt;
}

}  // namespace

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
    return last_four(calendar_year_of(ledger, fiscal_year, month)) + "年" + two_wide(month) + "月分";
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
    StorageResult saved = save_year(context, ledger);
    if (!saved.ok())
        return {SwitchOutcome::save_failed, saved.error};
    const int16_t previous = ledger.shown_year;
    ledger.shown_year = static_cast<int16_t>(year);
    StorageResult loaded = load_year(context, ledger);
    if (loaded.ok()) {
        good_index = static_cast<int16_t>(position);
        return {SwitchOutcome::shown, std::nullopt};
    }
    if (loaded.status == StorageStatus::must_end)
        return {SwitchOutcome::must_end, std::nullopt};
    switch (fall_back(context, ledger, previous, good_index >= 0)) {
    case Fallback::restored:
        return {SwitchOutcome::moved_back, error_of(loaded)};
    case Fallback::emptied:
        return {SwitchOutcome::emptied, error_of(loaded)};
    case Fallback::must_end:
        return {SwitchOutcome::must_end, std::nullopt};
    }
    return {SwitchOutcome::emptied, error_of(loaded)};
}

EntrySwitchResult switch_year_for_entry(StorageContext& context, Ledger& ledger, int fiscal_year)
{
    if (fiscal_year == ledger.shown_year)
        return {EntrySwitchOutcome::ready, std::nullopt};
    StorageResult saved = save_year(context, ledger);
    if (!saved.ok())
        return {EntrySwitchOutcome::save_failed, saved.error};
    const int16_t previous = ledger.shown_year;
    ledger.shown_year = static_cast<int16_t>(fiscal_year);
    StorageResult loaded = load_year(context, ledger);
    if (loaded.ok())
        return {EntrySwitchOutcome::ready, std::nullopt};
    if (loaded.status == StorageStatus::must_end)
        return {EntrySwitchOutcome::must_end, std::nullopt};
    if (fall_back(context, ledger, previous, true) == Fallback::must_end)
        return {EntrySwitchOutcome::must_end, std::nullopt};
    return {EntrySwitchOutcome::abandoned, error_of(loaded)};
}

}  // namespace tavelo
