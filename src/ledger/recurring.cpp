/*
 * Checks a recurring definition, derives its scheduled dates, lists those due by today and turns
 * the user's choices for them into a new mark. due_dates first drops any definition
 * recurring_problem rejects, which also keeps every_months positive so its loop always moves
 * forward in time.
 */
#include "ledger/recurring.h"

#include "ledger/entry_date.h"
#include "ledger/entry_input.h"

namespace tavelo {

namespace {

bool real_date(const Date& date)
{
    return date.month >= 1 && date.month <= 12 && date.day >= 1 && date.day <= days_in_month(date.year, date.month);
}

}  // namespace

std::optional<std::string> recurring_problem(const RecurringEntry& entry)
{
    if (entry.kind < 1 || entry.kind > kind_count)
        return "種類がありません";
    if (category_side(entry.kind) && entry.category.empty())
        return "分類がありません";
    if (is_bank_kind(entry.kind) && entry.account.empty())
        return "口座がありません";
    if (entry.amount && *entry.amount < 1)
        return "金額がありません";
    // recurring_month_end is 0, so 0 passes as the month-end rule and only negative days or days
    // past 31 are refused.
    if (entry.day < recurring_month_end || entry.day > 31)
        return "日がありません";
    if (entry.every_months < 1 || entry.every_months > 12)
        return "何か月ごとかがありません";
    if (!real_date(entry.first))
        return "最初の日付がありません";
    if (entry.last && (!real_date(*entry.last) || *entry.last < entry.first))
        return "最後の日付が最初の日付より前です";
    return std::nullopt;
}

Date recurring_date(const RecurringEntry& entry, int n)
{
    // Months are counted from year 0: a first date in 2024-11, every 3 months, n = 1 gives 2024*12
    // + 10 + 3 = 24301, which splits into year 2025 and month 24301 % 12 + 1 = 2.
    const int months = entry.first.year * 12 + (entry.first.month - 1) + n * entry.every_months;
    Date date{months / 12, months % 12 + 1, 0};
    const int last_day = days_in_month(date.year, date.month);
    // In that February a day rule of 31 becomes 28, the same as the month-end rule.
    date.day = entry.day == recurring_month_end || entry.day > last_day ? last_day : entry.day;
    return date;
}

std::vector<Date> due_dates(const RecurringEntry& entry, const Ledger& ledger, const Date& today)
{
    std::vector<Date> dates;
    if (recurring_problem(entry))
        return dates;
    for (int n = 0;; ++n) {
        const Date date = recurring_date(entry, n);
        // Dates only grow with n, so the first one past today or past the last date ends the
        // search.
        if (date > today || (entry.last && date > *entry.last))
            return dates;
        // A date before the first one (n = 0 when the day rule falls earlier in that month) or one
        // already marked is passed over while the loop goes on.
        if (date < entry.first || (entry.last_recorded && date <= *entry.last_recorded))
            continue;
        if (entry_date_allowed(ledger, date, today))
            dates.push_back(date);
    }
}

MarkAfterChoices mark_after_choices(const RecurringEntry& entry, const std::vector<Date>& dates,
                                    const std::vector<DueChoice>& choices)
{
    MarkAfterChoices result{entry.last_recorded, std::nullopt};
    bool left_for_later = false;
    // Choices pair with dates by index and the longer list's tail is ignored. Example: record,
    // later, skip is refused; record, skip, later marks the second date.
    for (size_t i = 0; i < dates.size() && i < choices.size(); ++i) {
        if (choices[i] == DueChoice::later) {
            left_for_later = true;
            continue;
        }
        if (left_for_later) {
            result.refusal = "「" + entry.description + "」は前の日付の分を残したまま後の分を記録できません";
            // Drops any mark moved by earlier choices in this loop, so a refused result keeps the
            // entry's old mark.
            result.last_recorded = entry.last_recorded;
            return result;
        }
        result.last_recorded = dates[i];
    }
    return result;
}

}  // namespace tavelo
