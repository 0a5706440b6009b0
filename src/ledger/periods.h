// Which fiscal years and months a window can show (the period lists). Plain rows computed from the
// ledger and today; windows only show them, and the year switch turns a position into a year.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "ledger/calendar.h"
#include "ledger/ledger.h"

namespace tavelo {

enum class PeriodListKind { years, months };

struct PeriodItem {
    std::string text;       // "2000年度(2000年 4月～2001年 3月)" or "2001年 3月分"
    int16_t fiscal_year = 0;
    int16_t slot = -1;      // fiscal month slot 0..11 for a month list; −1 in a year list
};

struct PeriodList {
    PeriodListKind kind = PeriodListKind::years;
    std::vector<PeriodItem> items;  // position p is items[p]; empty while nothing is recorded
    // The position a window selects when it opens: the last one (−1 for an empty list).
    int last_position() const { return static_cast<int>(items.size()) - 1; }
};

// The last year the lists offer: today's fiscal year, or the oldest year when the clock stands before it.
int last_listed_year(const Ledger& ledger, const Date& today);
// One item per fiscal year from oldest_year to today's fiscal year, oldest first.
PeriodList year_list(const Ledger& ledger, const Date& today);
// Twelve items for each fiscal year from oldest_year to the year before today's, then the months of
// today's fiscal year up to today's month.
PeriodList month_list(const Ledger& ledger, const Date& today);
// The month list's item: last four characters of the calendar year, "年", the month two wide, "月分".
std::string month_text(const Ledger& ledger, int fiscal_year, int slot);

// The fiscal year and slot a list position stands for (slot −1 for a year list).
int period_fiscal_year(const Ledger& ledger, PeriodListKind kind, int position);
int period_slot(PeriodListKind kind, int position);

// The navigation buttons beside a period list: "≪" "＜" "＞" "≫".
enum class PeriodMove { year_back, month_back, month_forward, year_forward };
// The position a button moves the list to: in a month list 12 or 1 positions, in a year list one
// position for "≪" and "≫" (the month buttons do not move a year list). −1 when the move would leave
// the list's count positions: the button is then disabled.
int period_move_target(PeriodListKind kind, int position, int count, PeriodMove move);

}  // namespace tavelo
