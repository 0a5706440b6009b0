#include "ledger/entry_date.h"

namespace tavelo {

bool entry_date_allowed(const Ledger& ledger, const Date& date, const Date& today)
{
    if (date.year > today.year || (ledger.first_year > 0 && date.year < ledger.first_year))
        return false;
    if (date.month < 1 || date.month > 12)
        return false;
    if (date.year == today.year && date.month > today.month)
        return false;
    if (date.day < 1 || date.day > days_in_month(date.year, date.month))
        return false;
    // The definition file holds at most 255 years, from the oldest one through today's.
    if (fiscal_year_of(ledger, date.year, date.month) < fiscal_year_of(ledger, today.year, today.month) - 254)
        return false;
    return !(date.year == today.year && date.month == today.month && date.day > today.day);
}

}  // namespace tavelo
