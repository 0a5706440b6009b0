// Report cost as a month or a year fills up: computing the rows, building the lines and encoding
// them for the file channel must stay linear in the entries.
#include <benchmark/benchmark.h>

#include "ledger/posting.h"
#include "ledger/registry.h"
#include "reports/list_rows.h"
#include "reports/reports.h"
#include "support/ledger_builder.h"

using namespace tavelo;

namespace {

Ledger ledger_with_categories()
{
    return test_support::loaded_year({.fiscal_year = 2025,
                                      .oldest_year = 2024,
                                      .income_categories = {"給与", "賞与", "臨時収入"},
                                      .expense_categories = {"食費", "住居費", "光熱費", "通信費", "交通費", "医療費",
                                                             "教育費", "娯楽費"},
                                      .accounts = {"みずほ銀行"},
                                      .flow_span = 8});
}

// n entries of every kind, in day order, all in calendar month `only_month` or spread over the year.
Ledger ledger_with_entries(int n, int only_month)
{
    Ledger ledger = ledger_with_categories();
    ledger.entries.reserve(static_cast<size_t>(n));
    EntryRecord record;
    for (int i = 0; i < n; ++i) {
        // With only_month 0 the months run in fiscal order: i = 0 gives (0 + 3) % 12 + 1 = 4, and
        // the last i gives (11 + 3) % 12 + 1 = 3.
        const int month = only_month != 0 ? only_month : (i * 12 / n + 3) % 12 + 1;
        record.kind = static_cast<int16_t>(i % kind_count + 1);
        // Days rise from 1 to 28 as i grows, so every insertion follows the ones before it in day
        // order.
        record.day = static_cast<int16_t>(1 + (i * 28 / n));
        record.amount = 1000 + i % 5000;
        record.description = "スーパーで食料品の買い物";
        // Income kinds cycle through category indices 0 to 3, expense kinds through 0 to 8, and
        // other kinds take 0.
        record.category = static_cast<int16_t>(is_income_kind(record.kind)    ? i % 4
                                               : is_expense_kind(record.kind) ? i % 9
                                                                              : 0);
        // The first refused insertion ends filling, so the ledger may hold fewer than n entries
        // while the items counted stay n.
        if (!insert_entry(ledger, month, record, false).ok())
            break;
    }
    return ledger;
}

void run_report(benchmark::State& state, const Ledger& ledger, const PrintRequest& request)
{
    size_t bytes = 0;
    for (auto _ : state) {
        // A new channel per iteration keeps its byte buffer from growing across runs; the size of
        // the last run becomes the bytes counter.
        FileChannel channel("unused");
        print_report(ledger, request, channel);
        bytes = channel.bytes().size();
        benchmark::DoNotOptimize(bytes);
    }
    state.counters["bytes"] = static_cast<double>(bytes);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

}  // namespace

static void BM_ReportMonthly(benchmark::State& state)
{
    // Every entry lands in calendar month 4, so the monthly list covers one month holding all n.
    const Ledger ledger = ledger_with_entries(static_cast<int>(state.range(0)), 4);
    run_report(state, ledger, {report_monthly_list, 0, 0});
}
BENCHMARK(BM_ReportMonthly)->Arg(3276)->Arg(32767)->Unit(benchmark::kMillisecond);

// The rows alone, as a window's table model takes them.
static void BM_MonthlyListRows(benchmark::State& state)
{
    const Ledger ledger = ledger_with_entries(static_cast<int>(state.range(0)), 4);
    size_t rows = 0;
    for (auto _ : state) {
        const std::optional<MonthlyList> list = monthly_list_rows(ledger, 0);
        // Only the row count is kept, as a counter, so the rows are built but never formatted or
        // encoded.
        rows = list->rows.size();
        benchmark::DoNotOptimize(rows);
    }
    state.counters["rows"] = static_cast<double>(rows);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_MonthlyListRows)->Arg(3276)->Arg(32767)->Unit(benchmark::kMillisecond);

static void BM_ReportSettlement(benchmark::State& state)
{
    // Spreading entries over all twelve months makes the settlement read the whole year.
    const Ledger ledger = ledger_with_entries(static_cast<int>(state.range(0)), 0);
    run_report(state, ledger, {report_settlement, year_row, 0});
}
BENCHMARK(BM_ReportSettlement)->Arg(3276)->Arg(32767)->Unit(benchmark::kMillisecond);
