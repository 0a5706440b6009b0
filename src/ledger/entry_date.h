// Which dates the entry windows accept: none after today, none before the oldest year the flow
// tables can hold or more than 254 fiscal years before today's, and only real calendar days.
#pragma once

#include "ledger/calendar.h"
#include "ledger/ledger.h"

namespace tavelo {

bool entry_date_allowed(const Ledger& ledger, const Date& date, const Date& today);

}  // namespace tavelo
