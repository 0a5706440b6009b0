/*
 * Decides whether a date may carry an entry. It must fall from first_year up to today, be a real
 * calendar day, and lie in a fiscal year within the range the ledger stores.
 */
#include "ledger/entry_date.h"

namespace tavelo {

bool entry_date_allowed(const Ledger& ledger, const Date& date, const Date& today)
{
    // A first_year of 0 sets no lower bound.
    if (date.year > today.year || (ledger.first_year > 0 && date.year < ledger.first_year))
        return false;
    if (date.month < 1 || date.month > 12)
        return false;
    if (date.year == today.year && date.month > today.month)
        return false;
    if (date.day < 1 || date.day > days_in_month(date.year, date.month))
        return false;
    if (!fiscal_year_storable(ledger, fiscal_year_of(ledger, date.year, date.month), today))
        return false;
    // In today's year and month, a later day is refused.
    return !(date.year == today.year && date.month == today.month && date.day > today.day);
}

bool fiscal_year_storable(const Ledger& ledger, int fiscal_year, const Date& today)
{
    const int today_fiscal_year = fiscal_year_of(ledger, today.year, today.month);
    // Accepts from 254 years before today's fiscal year to one after it: with today in fiscal
    // 2024, 1770 through 2025.
    return fiscal_year >= today_fiscal_year - 254 && fiscal_year <= today_fiscal_year + 1;
}

}  // namespace tavelo
