// Posting cost as a year grows: entries arriving in day order must cost O(1) each.
#include <benchmark/benchmark.h>

#include "ledger/posting.h"
#include "ledger/registry.h"

using namespace tavelo;

static void BM_PostDayOrder(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    for (auto _ : state) {
        // Building a fresh ledger and reserving room for all n entries stays outside the timing,
        // so no reallocation cost enters the per-entry measurement.
        state.PauseTiming();
        Ledger ledger;
        reset_registry(ledger);
        ledger.entries.reserve(static_cast<size_t>(n));
        state.ResumeTiming();
        EntryRecord record;
        record.kind = kind_cash_expense;
        record.amount = 1;
        record.description = "食費";
        for (int i = 0; i < n; ++i) {
            // Days only rise, from 1 to 31: for n = 3276, i = 3275 gives 1 + 101525 / 3276 = 31.
            record.day = static_cast<int16_t>(1 + i * 31 / n);
            benchmark::DoNotOptimize(insert_entry(ledger, 4, record, false));
        }
    }
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_PostDayOrder)->Arg(3276)->Arg(32767)->Unit(benchmark::kMillisecond);
