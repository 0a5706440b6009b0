// Showing the yearly settlement (決算(年間)) of a full year of 32,767 entries without budgets and
// with a budget for every category and month: the budget columns add one pass over the categories,
// so the pair should differ by little (at most 1.2×).
#include <benchmark/benchmark.h>

#include <QTemporaryDir>

#include "bench_prompts.h"
#include "ledger/posting.h"
#include "storage/clock.h"
#include "support/ledger_builder.h"
#include "windows/app_context.h"
#include "windows/form_kessan.h"
#include "windows/ui/dialogs/qt_dialogs.h"

using namespace tavelo;

namespace {

// Fiscal year 2026 with max_entries entries spread over its twelve months and every category.
Ledger full_year()
{
    Ledger ledger = test_support::loaded_year({.income_categories = {"給与", "賞与"},
                                               .expense_categories = {"食費", "住居費", "光熱費", "通信費", "交通費"},
                                               .accounts = {"みずほ銀行"}});
    EntryRecord record;
    record.description = "スーパーで食料品の買い物";
    for (int i = 0; i < max_entries; ++i) {
        record.kind = static_cast<int16_t>(i % 2 == 0 ? kind_cash_expense : kind_cash_income);
        record.day = static_cast<int16_t>(1 + i % 28);
        record.amount = 100 + i % 900;
        record.category = static_cast<int16_t>(i % 3);
        test_support::post_or_throw(ledger, i * 12 / max_entries + 1, record, false);
    }
    return ledger;
}

Budgets every_category_budgeted(const Ledger& ledger)
{
    MonthBudgets months;
    months.fill(50000);
    Budgets budgets;
    for (bool expense : {false, true}) {
        const auto& table = expense ? ledger.expense_categories : ledger.income_categories;
        for (size_t row = 0; row < table.size(); ++row)
            set_budget(budgets, {expense, static_cast<int16_t>(row), table[row].name, months});
    }
    budgets.month_totals = months;
    return budgets;
}

// Arg 0: no budgets; 1: every category budgeted.
void BM_OpenYearlySettlement(benchmark::State& state)
{
    QTemporaryDir folder;
    Ledger ledger = full_year();
    if (state.range(0) == 1)
        ledger.budgets = every_category_budgeted(ledger);
    FixedClock clock({2026, 12, 12});
    QtDialogs dialogs;
    bench::NoPrompts prompts;
    AppContext context{ledger, clock, folder.path().toStdString(), dialogs, prompts};
    for (auto _ : state) {
        form_kessan window(context, -1);
        window.show();  // fills the year list and both lists of the year
        benchmark::DoNotOptimize(window.grab());
    }
    state.counters["entries"] = static_cast<double>(ledger.entry_count);
}

}  // namespace

BENCHMARK(BM_OpenYearlySettlement)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
