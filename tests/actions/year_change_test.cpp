#include "actions/year_change.h"

#include <gtest/gtest.h>

#include "storage/storage_support.h"
#include "storage/year_file.h"
#include "support/ledger_check.h"

using namespace tavelo;
using namespace tavelo::test_support;

namespace {

// Fiscal years 2025 and 2026 in the year list (positions 0 and 1); 2026 loaded with a change not
// yet saved, at list position 1.
Ledger two_years()
{
    Ledger ledger = small_ledger();
    ledger.oldest_year = 2025;
    ledger.shown_year = 2026;
    EXPECT_TRUE(insert_entry(ledger, 5, entry(5, kind_cash_expense, 100, 1, 0, "a"), true).ok());
    ledger.data_changed = 1;
    return ledger;
}

}  // namespace

TEST(ChangeShownYear, EndsInTheCommonResultWithTheListsPlaceBeside)
{
    struct Case {
        const char* name;
        const char* damaged_file;  // "" for none
        const char* fault_file;    // a write that fails, or ""
        Outcome outcome;
        ListAfterSwitch list;
        int shown_year;
        int16_t good_index;
        const char* error_file;  // "" when no error is told
    };
    const Case cases[] = {
        {"loaded", "", "", Outcome::ok, ListAfterSwitch::shown, 2025, 0, ""},
        {"changed year not saved", "", "2026.zmo", Outcome::file_failed, ListAfterSwitch::unchanged, 2026, 1,
         "2026.zmo"},
        // The damaged-file question is answered with cancel; the previous year is loaded again.
        {"chosen year damaged", "2025.zmo", "", Outcome::refused, ListAfterSwitch::moved_back, 2026, 1, ""},
    };
    for (const Case& c : cases) {
        StorageFixture f({2026, 12, 12});
        Ledger ledger = two_years();
        if (*c.damaged_file)
            write_bytes(f.file(c.damaged_file), "damaged\r\n");
        const WriteFault fault{c.fault_file};
        if (*c.fault_file)
            f.context.write_fault = &fault;
        int16_t good_index = 1;
        const YearChange change = change_shown_year(f.context, ledger, PeriodListKind::years, 0, good_index);
        EXPECT_EQ(change.result.outcome, c.outcome) << c.name;
        EXPECT_EQ(change.list, c.list) << c.name;
        EXPECT_EQ(ledger.shown_year, c.shown_year) << c.name;
        EXPECT_EQ(good_index, c.good_index) << c.name;
        EXPECT_EQ(change.result.error ? change.result.error->path : "", *c.error_file ? f.file(c.error_file) : "")
            << c.name;
    }
}
