// Which dates the entry windows accept: none after today, none before the oldest year the flow
// tables can hold or more than 254 fiscal years before today's, and only real calendar days.
#pragma once

#include "ledger/calendar.h"
#include "ledger/ledger.h"

namespace tavelo {

bool entry_date_allowed(const Ledger& ledger, const Date& date, const Date& today);

// Whether the definition file can keep the sums of a fiscal year: its 255 years run back at most 254
// years from today's fiscal year, and the year after today's is the one a run may pass into.
bool fiscal_year_storable(const Ledger& ledger, int fiscal_year, const Date& today);

}  // namespace tavelo
