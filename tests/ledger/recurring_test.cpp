/*
 * Checks the recurring-entry rules. These cover the dates a RecurringEntry falls due up to a given
 * today, which definitions are refused and never fall due, and where the last_recorded mark moves
 * after the user's choices. monthly builds a bank-expense template of 80000 on a given day.
 * dates_text joins due dates into one year-month-day string, so each case compares a single text.
 */
#include "ledger/recurring.h"

#include <gtest/gtest.h>

using namespace tavelo;

namespace {

// every defaults to 1, a run every month.
RecurringEntry monthly(int16_t day, Date first, int16_t every = 1)
{
    RecurringEntry entry;
    entry.description = "家賃";
    entry.kind = kind_bank_expense;
    entry.category = "住居費";
    entry.account = "ゆうちょ";
    entry.amount = 80000;
    entry.day = day;
    entry.every_months = every;
    entry.first = first;
    return entry;
}

// The space separator is added only before the second and later dates.
std::string dates_text(const std::vector<Date>& dates)
{
    std::string text;
    for (const Date& d : dates)
        text += (text.empty() ? "" : " ") + std::to_string(d.year) + "-" + std::to_string(d.month) + "-" +
                std::to_string(d.day);
    return text;
}

}  // namespace

TEST(Recurring, DueDatesWithAFixedToday)
{
    Ledger ledger;  // start month 4
    ledger.first_year = 2020;
    // Returns a copy with an end date, leaving the template untouched.
    auto ending = [](RecurringEntry e, Date last) {
        e.last = last;
        return e;
    };
    auto recorded = [](RecurringEntry e, Date mark) {
        e.last_recorded = mark;
        return e;
    };
    struct Case {
        const char* what;
        RecurringEntry entry;
        Date today;
        const char* due;
    };
    // A day past a month's end falls on its last day: 31 gives 28 in February and 29 in 2028. The
    // run starts at first, or after last_recorded when that is set, stops at last, and includes
    // today. For every 2 months from 2019-11-5, the 2019 date is dropped and the step of two
    // months is kept.
    const Case cases[] = {
        {"across a month end", monthly(25, {2026, 1, 25}), {2026, 2, 3}, "2026-1-25"},
        {"due on today itself", monthly(3, {2026, 1, 3}), {2026, 2, 3}, "2026-1-3 2026-2-3"},
        {"not before the first date", monthly(10, {2026, 1, 20}), {2026, 3, 15}, "2026-2-10 2026-3-10"},
        {"the 31st in February and April", monthly(31, {2026, 1, 31}), {2026, 4, 30},
         "2026-1-31 2026-2-28 2026-3-31 2026-4-30"},
        {"the 31st in a leap February", monthly(31, {2028, 1, 31}), {2028, 2, 29}, "2028-1-31 2028-2-29"},
        {"month end", monthly(recurring_month_end, {2026, 1, 1}), {2026, 3, 30}, "2026-1-31 2026-2-28"},
        {"every 3 months", monthly(15, {2025, 11, 15}, 3), {2026, 8, 14}, "2025-11-15 2026-2-15 2026-5-15"},
        {"an end date", ending(monthly(1, {2026, 1, 1}), {2026, 2, 28}), {2026, 6, 1}, "2026-1-1 2026-2-1"},
        {"three months without a run", recorded(monthly(25, {2025, 1, 25}), {2026, 1, 25}), {2026, 4, 26},
         "2026-2-25 2026-3-25 2026-4-25"},
        {"nothing since the mark", recorded(monthly(25, {2025, 1, 25}), {2026, 4, 25}), {2026, 5, 24}, ""},
        {"across the fiscal year's start", recorded(monthly(31, {2025, 1, 31}), {2026, 2, 28}), {2026, 4, 30},
         "2026-3-31 2026-4-30"},
        {"never before the ledger's first year", monthly(5, {2019, 11, 5}, 2), {2020, 3, 6}, "2020-1-5 2020-3-5"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(dates_text(due_dates(c.entry, ledger, c.today)), c.due) << c.what;
}

// Each malformed definition gets its problem text from recurring_problem and yields no due dates
// at all.
TEST(Recurring, ADefinitionThatCannotBeKeptFallsNeverDue)
{
    struct Case {
        const char* what;
        RecurringEntry entry;
        const char* problem;
    };
    RecurringEntry no_account = monthly(1, {2026, 1, 1});
    no_account.account.clear();
    RecurringEntry every_zero = monthly(1, {2026, 1, 1}, 0);
    RecurringEntry bad_day = monthly(32, {2026, 1, 1});
    // 2025 is not a leap year, so this first date does not exist.
    RecurringEntry bad_first = monthly(1, {2025, 2, 29});
    RecurringEntry ends_before = monthly(1, {2026, 1, 1});
    ends_before.last = Date{2025, 12, 31};
    const Case cases[] = {
        {"no account for a bank kind", no_account, "口座がありません"},
        {"every 0 months", every_zero, "何か月ごとかがありません"},
        {"day 32", bad_day, "日がありません"},
        {"29 February of a common year", bad_first, "最初の日付がありません"},
        {"last before first", ends_before, "最後の日付が最初の日付より前です"},
    };
    Ledger ledger;
    for (const Case& c : cases) {
        EXPECT_EQ(recurring_problem(c.entry), std::optional<std::string>(c.problem)) << c.what;
        EXPECT_TRUE(due_dates(c.entry, ledger, {2026, 6, 1}).empty()) << c.what;
    }
    // A cash kind needs no account and may leave the amount unset.
    RecurringEntry cash = monthly(1, {2026, 1, 1});
    cash.kind = kind_cash_expense;
    cash.account.clear();
    cash.amount.reset();  // varies
    EXPECT_EQ(recurring_problem(cash), std::nullopt);
}

// The mark advances over the leading run of recorded or skipped dates and stops before the first
// later. With all later it stays at 2026-1-25.
TEST(Recurring, TheMarkMovesOverRecordedAndSkippedDatesOnly)
{
    RecurringEntry entry = monthly(25, {2026, 1, 25});
    entry.last_recorded = Date{2026, 1, 25};
    const std::vector<Date> dates{{2026, 2, 25}, {2026, 3, 25}, {2026, 4, 25}};
    using enum DueChoice;
    struct Case {
        std::vector<DueChoice> choices;
        Date mark;
    };
    for (const Case& c : {Case{{record, record, record}, {2026, 4, 25}}, Case{{record, skip, later}, {2026, 3, 25}},
                          Case{{skip, later, later}, {2026, 2, 25}}, Case{{later, later, later}, {2026, 1, 25}}}) {
        const MarkAfterChoices mark = mark_after_choices(entry, dates, c.choices);
        EXPECT_EQ(mark.refusal, std::nullopt);
        EXPECT_EQ(mark.last_recorded, std::optional<Date>(c.mark));
    }
    // Recording April while March is left for later is refused as a whole, and the mark stays
    // where it was.
    const MarkAfterChoices gap = mark_after_choices(entry, dates, {record, later, record});
    EXPECT_EQ(gap.refusal, std::optional<std::string>("「家賃」は前の日付の分を残したまま後の分を記録できません"));
    EXPECT_EQ(gap.last_recorded, entry.last_recorded);
}
