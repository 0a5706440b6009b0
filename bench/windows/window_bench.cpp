// Opening a review window on a month that holds 100 entries and on one that holds a whole year's
// 32,767: the window is built, its list filled from the core's rows, and drawn once (offscreen).
// The long month should cost at most a few times the short one: the model takes the rows as they
// are and formats only the rows on screen.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTemporaryDir>
#include <stdexcept>

#include "bench_prompts.h"
#include "ledger/posting.h"
#include "ledger/registry.h"
#include "storage/clock.h"
#include "support/ledger_builder.h"
#include "windows/app_context.h"
#include "windows/form_itiran.h"
#include "windows/form_syusei1.h"
#include "windows/ui/dialogs/qt_dialogs.h"
#include "windows/ui/look/style.h"

using namespace tavelo;

namespace {

constexpr Date today{2026, 12, 12};

// Fiscal year 2026 is loaded; December, the month the windows open on, holds `count` entries of
// every kind.
Ledger december_with(int count)
{
    Ledger ledger = test_support::loaded_year({.accounts = {"みずほ銀行"}});
    EntryRecord record;
    record.description = "スーパーで食料品の買い物";
    for (int i = 0; i < count; ++i) {
        record.kind = static_cast<int16_t>(i % kind_count + 1);
        record.day = static_cast<int16_t>(1 + i * 12 / count);
        record.amount = 100 + i % 900;
        record.category = is_bank_kind(record.kind) && !is_flow_kind(record.kind) ? 0 : 1;
        test_support::post_or_throw(ledger, 12, record);
    }
    return ledger;
}

template <typename Window>
void open_window(benchmark::State& state)
{
    QTemporaryDir folder;
    Ledger ledger = december_with(static_cast<int>(state.range(0)));
    FixedClock clock(today);
    QtDialogs dialogs;
    bench::NoPrompts prompts;
    AppContext context{ledger, clock, folder.path().toStdString(), dialogs, prompts};
    for (auto _ : state) {
        Window window(context);
        window.show();  // fills the period list and the list of today's month
        benchmark::DoNotOptimize(window.grab());
    }
    state.counters["entries"] = static_cast<double>(ledger.entry_count);
}

void BM_OpenMonthlyList(benchmark::State& state) { open_window<form_itiran>(state); }
void BM_OpenCorrectionList(benchmark::State& state) { open_window<form_syusei1>(state); }

}  // namespace

BENCHMARK(BM_OpenMonthlyList)->Arg(100)->Arg(32767)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenCorrectionList)->Arg(100)->Arg(32767)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    style::setup_application(app);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
