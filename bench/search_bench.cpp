// 検索 over every year against merely loading those years: the search reads each year once, through
// the same loading, so it must stay within a small factor of it (1.5×) whatever the query.
#include <benchmark/benchmark.h>

#include <memory>
#include <stdexcept>

#include "bench_prompts.h"
#include "reports/search_rows.h"
#include "storage/definitions.h"
#include "storage/year_file.h"
#include "support/ledger_builder.h"
#include "support/temp_folder.h"

using namespace tavelo;

namespace {

constexpr int first_year = 2017;
constexpr int year_count = 10;

// A data folder of ten saved fiscal years of 32,767 entries each, every kind, Japanese texts.
struct TenFullYears {
    test_support::TempFolder folder;
    FixedClock clock{{2026, 11, 20}};
    bench::NoPrompts prompts;
    Ledger definitions;

    TenFullYears()
    {
        Ledger ledger = test_support::loaded_year(
            {.fiscal_year = first_year, .accounts = {"みずほ銀行", "ゆうちょ"}, .flow_span = 15});
        static const char* descriptions[] = {"表計算ソフト代", "スーパー能登屋", "給料 4月分", "電気代,ガス代",
                                             "\"ATM\" 引出", "ｺﾝﾋﾞﾆ", "家賃", ""};
        StorageContext context{folder.path(), clock, prompts};
        for (int year = first_year; year < first_year + year_count; ++year) {
            clear_year(ledger);
            ledger.shown_year = static_cast<int16_t>(year);
            for (int i = 0; i < max_entries; ++i) {
                EntryRecord record;
                record.day = static_cast<int16_t>(1 + (i * 28 / max_entries) % 28);
                record.kind = static_cast<int16_t>(1 + i % 6);
                record.category = static_cast<int16_t>(is_flow_kind(record.kind) ? i % 2 : 0);
                record.account = static_cast<int16_t>(is_bank_kind(record.kind) ? i % 2 : 0);
                record.amount = 100 + i % 9000;
                record.description = descriptions[i % 8];
                test_support::post_or_throw(ledger, (i * 12 / max_entries + 3) % 12 + 1, record);
            }
            ledger.data_changed = 1;
            if (!save_year(context, ledger).ok())
                throw std::runtime_error("save failed");
        }
        if (read_definitions_file(definitions_path(folder.path()), clock.today(), definitions))
            throw std::runtime_error("definitions unreadable");
    }
};

TenFullYears& ten_full_years()
{
    static const auto years = std::make_unique<TenFullYears>();
    return *years;
}

const int last_year = first_year + year_count - 1;

}  // namespace

static void BM_LoadTenYears(benchmark::State& state)
{
    TenFullYears& years = ten_full_years();
    for (auto _ : state) {
        // One ledger for the ten years, made afresh each time, as a search makes its own.
        Ledger year = years.definitions;
        for (int fiscal_year = first_year; fiscal_year <= last_year; ++fiscal_year)
            if (read_year_file(years.folder.path(), fiscal_year, year))
                state.SkipWithError("load failed");
        benchmark::DoNotOptimize(year.entry_count);
    }
    state.SetItemsProcessed(state.iterations() * year_count * max_entries);
}
BENCHMARK(BM_LoadTenYears)->Unit(benchmark::kMillisecond);

// Arg 0: text only (every description normalised); 1: every filter; 2: no filter (every entry a row).
static void BM_SearchTenYears(benchmark::State& state)
{
    TenFullYears& years = ten_full_years();
    SearchQuery query;
    if (state.range(0) <= 1)
        query.text = "ｽｰﾊﾟｰ";
    if (state.range(0) == 1) {
        query.min_amount = 100;
        query.max_amount = 9000;
        query.kind = kind_cash_expense;
        query.category = "食費";
    }
    for (auto _ : state) {
        SearchResult result = search_all_years(years.definitions, query, last_year, [&](int fiscal_year, Ledger& year) {
            return read_year_file(years.folder.path(), fiscal_year, year);
        });
        if (!result.errors.empty())
            state.SkipWithError("load failed");
        benchmark::DoNotOptimize(result.rows.size());
    }
    state.SetItemsProcessed(state.iterations() * year_count * max_entries);
}
BENCHMARK(BM_SearchTenYears)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);
