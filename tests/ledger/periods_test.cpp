// The navigation buttons' moves: a button is enabled exactly when its move stays inside the list.
#include <gtest/gtest.h>

#include "ledger/periods.h"

using namespace tavelo;

namespace {

struct MoveCase {
    PeriodListKind kind;
    int position;
    int count;
    // Targets of "≪", "＜", "＞", "≫"; −1 = disabled.
    int year_back, month_back, month_forward, year_forward;
};

}  // namespace

TEST(PeriodMoves, StayInsideTheList)
{
    using enum PeriodListKind;
    const MoveCase cases[] = {
        // A month list of 33 positions (two whole years and nine months).
        {months, 32, 33, 20, 31, -1, -1},  // the last position: nothing forward
        {months, 21, 33, 9, 20, 22, -1},   // n − 12: "≫" still disabled
        {months, 20, 33, 8, 19, 21, 32},   // n − 13: "≫" reaches the last position
        {months, 12, 33, 0, 11, 13, 24},   // "≪" reaches position 0
        {months, 11, 33, -1, 10, 12, 23},
        {months, 0, 33, -1, -1, 1, 12},
        {months, 0, 1, -1, -1, -1, -1},    // only today's month
        // Year lists: "≪" and "≫" move one year; "＜" and "＞" never move.
        {years, 2, 3, 1, -1, -1, -1},
        {years, 1, 3, 0, -1, -1, 2},
        {years, 0, 3, -1, -1, -1, 1},
        {years, 0, 1, -1, -1, -1, -1},
        // No selection.
        {months, -1, 5, -1, -1, -1, -1},
    };
    for (const MoveCase& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.kind == months ? "months " : "years ") << c.position << " of " << c.count);
        EXPECT_EQ(period_move_target(c.kind, c.position, c.count, PeriodMove::year_back), c.year_back);
        EXPECT_EQ(period_move_target(c.kind, c.position, c.count, PeriodMove::month_back), c.month_back);
        EXPECT_EQ(period_move_target(c.kind, c.position, c.count, PeriodMove::month_forward), c.month_forward);
        EXPECT_EQ(period_move_target(c.kind, c.position, c.count, PeriodMove::year_forward), c.year_forward);
    }
}
