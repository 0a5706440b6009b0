/*
 * Builds the year and month period lists from oldest_year to today's fiscal year, and maps list
 * positions back to years and slots. A month list holds twelve items for every year but the last.
 * So position p stands for year oldest_year + p / 12 and slot p % 12, and only the end of the list
 * is cut short.
 */
#include "ledger/periods.h"

#include <algorithm>

namespace tavelo {

namespace {

int today_fiscal_year(const Ledger& ledger, const Date& today)
{
    return fiscal_year_of(ledger, today.year, today.month);
}

}  // namespace

int last_listed_year(const Ledger& ledger, const Date& today)
{
    // When the clock reads a fiscal year before oldest_year, the lists still end at oldest_year
    // rather than becoming empty.
    return std::max<int>(today_fiscal_year(ledger, today), ledger.oldest_year);
}

PeriodList year_list(const Ledger& ledger, const Date& today)
{
    PeriodList list{PeriodListKind::years, {}};
    // oldest_year 0 means nothing is recorded, so the list stays empty.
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
    // The last year stops at today's month slot only when it is today's fiscal year. When it is
    // oldest_year ahead of the clock, all twelve slots are listed.
    const int last_slot = last == today_fiscal_year(ledger, today) ? slot_of_month(ledger, today.month) : 11;
    for (int year = ledger.oldest_year; year <= last; ++year) {
        // With last_slot 2, the last year gives three items, slots 0 to 2.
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

int period_move_target(PeriodListKind kind, int position, int count, PeriodMove move)
{
    int step = 0;
    switch (move) {
    case PeriodMove::year_back:
        step = kind == PeriodListKind::months ? -12 : -1;
        break;
    case PeriodMove::month_back:
        step = kind == PeriodListKind::months ? -1 : 0;
        break;
    case PeriodMove::month_forward:
        step = kind == PeriodListKind::months ? 1 : 0;
        break;
    case PeriodMove::year_forward:
        step = kind == PeriodListKind::months ? 12 : 1;
        break;
    }
    const int target = position + step;
    // Step 0 (a month button on a year list) and position −1 (nothing selected) give −1, as a move
    // past either end does. Position 5 in a month list with year_back targets −7, which gives −1.
    if (step == 0 || position < 0 || target < 0 || target >= count)
        return -1;
    return target;
}

}  // namespace tavelo
