// Recurring entries (定期): what repeats (rent, salary, automatic debits) and on which dates it falls
// due. Only dates: posting them, and asking for a varying amount, is left to the use case and the
// windows. Every function takes today as a value.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "ledger/calendar.h"
#include "ledger/ledger.h"

namespace tavelo {

// The day rule's value for "月末", the month's last day.
inline constexpr int16_t recurring_month_end = 0;

struct RecurringEntry {
    std::string description;
    int16_t kind = kind_cash_expense;
    std::string category;  // by name: a name no longer registered is registered again when posted
    std::string account;   // bank kinds only
    std::optional<int32_t> amount;  // none: the amount varies and is asked for when due
    int16_t day = 1;                // 1..31, or recurring_month_end; a day the month lacks is its last
    int16_t every_months = 1;       // 1..12
    Date first;
    std::optional<Date> last;
    std::optional<Date> last_recorded;  // posted or passed over on purpose; later dates are due
    bool operator==(const RecurringEntry&) const = default;
};

// Why the definition cannot be kept (the reason as the user reads it), or nullopt.
std::optional<std::string> recurring_problem(const RecurringEntry& entry);

// The n-th date of the schedule (n from 0), counted from the first date's month; the first of them
// may lie before the first date itself.
Date recurring_date(const RecurringEntry& entry, int n);

// The dates that fell due after the last recorded one, oldest first: from the first date, up to the
// last date and today, and only dates an entry may be posted on (entry_date_allowed: never before
// the ledger's first possible date, never after today).
std::vector<Date> due_dates(const RecurringEntry& entry, const Ledger& ledger, const Date& today);

// What the user decided for one due date.
enum class DueChoice {
    record,  // "登録": posted, then marked
    skip,    // "今回は記録しない": marked without posting
    later,   // "あとで": still due next time
};

// The mark after the choices for one entry's due dates (in due_dates order): the last date recorded
// or skipped. A date left for later before one recorded or skipped cannot be told by a single mark:
// that is refused with the reason.
struct MarkAfterChoices {
    std::optional<Date> last_recorded;
    std::optional<std::string> refusal;
};
MarkAfterChoices mark_after_choices(const RecurringEntry& entry, const std::vector<Date>& dates,
                                    const std::vector<DueChoice>& choices);

}  // namespace tavelo
