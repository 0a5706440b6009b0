// Posting from the entry windows into a loaded year: one entry into a year that already holds
// 32,766 entries (so it reaches the most a year can hold) must show no delay, well under a
// millisecond. The entry is dated before every entry of its month, so the chain walk is the
// longest there is. Compared with the same posting into a year of 3,276 entries.
#include <benchmark/benchmark.h>

#include "actions/posting_across_years.h"
#include "bench_prompts.h"
#include "ledger/batch.h"
#include "ledger/calendar.h"
#include "ledger/posting.h"
#include "ledger/registry.h"
#include "storage/clock.h"
#include "storage/flow_tables.h"
#include "support/ledger_builder.h"

using namespace tavelo;

namespace {

// A loaded fiscal year 2026 (start month 4) of n entries over twelve months, every kind, Japanese
// descriptions, days 2..28.
Ledger year_of(int n)
{
    Ledger ledger = test_support::loaded_year();
    ledger.entries.reserve(static_cast<size_t>(n) + 1);
    EntryRecord record;
    record.description = "スーパーで食料品";
    record.account = 0;
    record.category = 1;
    record.amount = 1000;
    for (int i = 0; i < n; ++i) {
        record.kind = static_cast<int16_t>(1 + i % kind_count);
        record.category = static_cast<int16_t>(record.kind == kind_deposit || record.kind == kind_withdrawal ? 0 : 1);
        record.day = static_cast<int16_t>(2 + (i / 12) % 27);
        test_support::post_or_throw(ledger, 1 + i % 12, record);
    }
    return ledger;
}

void post_one(benchmark::State& state, int entries_before)
{
    Ledger ledger = year_of(entries_before);
    FixedClock clock(Date{2026, 12, 12});
    bench::NoPrompts prompts;
    StorageContext storage{"unused", clock, prompts};
    EntryRecord record;
    record.day = 1;
    record.description = "昼食";
    record.kind = kind_cash_expense;
    record.category = 1;
    record.amount = 850;
    for (auto _ : state) {
        // What form_input does on "登録" once the user said yes.
        note_entry_year(ledger, 2026, 2026);
        YearPosting posting =
            post_into_year(storage, ledger, 2026, [&](Ledger& l) { return insert_entry(l, 6, record, true); });
        if (!posting.posted())
            state.SkipWithError("posting refused");
        benchmark::DoNotOptimize(posting);
        state.PauseTiming();
        delete_entry(ledger, 6, 0);
        state.ResumeTiming();
    }
}

}  // namespace

static void BM_PostIntoFullYear(benchmark::State& state) { post_one(state, max_entries - 1); }
BENCHMARK(BM_PostIntoFullYear)->Unit(benchmark::kMicrosecond);

static void BM_PostIntoTenthYear(benchmark::State& state) { post_one(state, 3276); }
BENCHMARK(BM_PostIntoTenthYear)->Unit(benchmark::kMicrosecond);

// A batch of five lines, judged as a whole before any of it is posted: the dearest posting a window makes.
static void BM_PostBatchIntoFullYear(benchmark::State& state)
{
    Ledger ledger = year_of(max_entries - 5);
    const std::vector<BatchLine> lines(5, BatchLine{"レシート", side_expense, 1, 120});
    const BatchBooking booking{6, 1, kind_cash_income, 0};
    for (auto _ : state) {
        PostResult result = post_batch(ledger, booking, lines);
        if (!result.ok())
            state.SkipWithError("batch refused");
        state.PauseTiming();
        for (int i = 0; i < 5; ++i)
            delete_entry(ledger, 6, 0);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_PostBatchIntoFullYear)->Unit(benchmark::kMicrosecond);
