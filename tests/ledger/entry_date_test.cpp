#include "ledger/entry_date.h"

#include <gtest/gtest.h>

using namespace tavelo;

TEST(EntryDate, NothingAfterTodayNothingBeforeTheFlowTables)
{
    Ledger ledger;
    ledger.first_year = 2019;
    const Date today{2026, 12, 12};
    struct Case {
        Date date;
        bool allowed;
    };
    for (Case c : {Case{{2026, 12, 12}, true}, Case{{2026, 12, 13}, false}, Case{{2026, 11, 30}, true},
                   Case{{2027, 1, 1}, false}, Case{{2025, 12, 31}, true}, Case{{2019, 1, 1}, true},
                   Case{{2018, 12, 31}, false}, Case{{2024, 2, 29}, true}, Case{{2025, 2, 29}, false},
                   Case{{2026, 13, 1}, false}, Case{{2026, 4, 0}, false}}) {
        EXPECT_EQ(entry_date_allowed(ledger, c.date, today), c.allowed)
            << c.date.year << "-" << c.date.month << "-" << c.date.day;
    }
    // The month after today's within today's year, even at a lower day.
    EXPECT_FALSE(entry_date_allowed(ledger, {2026, 12, 1}, {2026, 11, 30}));
    // No data yet (first_year 0): any past year is allowed.
    ledger.first_year = 0;
    EXPECT_TRUE(entry_date_allowed(ledger, {1990, 5, 5}, today));
    // ...as far as the definition file's 255 years reach (start month 4: fiscal 2026 is today's).
    EXPECT_TRUE(entry_date_allowed(ledger, {1772, 4, 1}, today));
    EXPECT_FALSE(entry_date_allowed(ledger, {1772, 3, 31}, today));
}
