// Loading and saving a year as it grows: both must stay linear, and loading must stay within a small
// factor of merely reading and decoding the same file; recording an entry, commit included, within a
// small factor of merely writing the two files.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <stdexcept>

#include "actions/entry_posting.h"
#include "bench_prompts.h"
#include "ledger/cp932.h"
#include "ledger/posting.h"
#include "ledger/registry.h"
#include "storage/daily_backup.h"
#include "storage/definitions.h"
#include "storage/file_commit.h"
#include "storage/file_stamps.h"
#include "storage/year_file.h"
#include "support/ledger_builder.h"
#include "support/temp_folder.h"

using namespace tavelo;

namespace {

// A data folder holding a saved year of n entries over twelve months, every kind, Japanese texts.
struct SavedYear {
    test_support::TempFolder folder;
    FixedClock clock{{2026, 11, 20}};
    bench::NoPrompts prompts;
    Ledger ledger;

    explicit SavedYear(int n)
    {
        ledger = test_support::loaded_year({.accounts = {"みずほ銀行", "ゆうちょ"}});
        static const char* descriptions[] = {"表計算ソフト代", "スーパー能登屋", "給料 4月分", "電気代,ガス代",
                                             "\"ATM\" 引出", "ｺﾝﾋﾞﾆ", "家賃", ""};
        for (int i = 0; i < n; ++i) {
            EntryRecord record;
            const int slot = i * 12 / n;
            record.day = static_cast<int16_t>(1 + (i * 28 / n) % 28);
            record.kind = static_cast<int16_t>(1 + i % 6);
            record.category = static_cast<int16_t>(is_flow_kind(record.kind) ? i % 2 : 0);
            record.account = static_cast<int16_t>(is_bank_kind(record.kind) ? i % 2 : 0);
            record.amount = 100 + i % 9000;
            record.description = descriptions[i % 8];
            test_support::post_or_throw(ledger, (slot + 3) % 12 + 1, record);
        }
        ledger.data_changed = 1;
        StorageContext context = this->context();
        if (!save_year(context, ledger).ok())
            throw std::runtime_error("save failed");
    }
    StorageContext context() { return StorageContext{folder.path(), clock, prompts}; }
};

}  // namespace

static void BM_LoadYear(benchmark::State& state)
{
    SavedYear year(static_cast<int>(state.range(0)));
    StorageContext context = year.context();
    for (auto _ : state) {
        if (!load_year(context, year.ledger).ok())
            state.SkipWithError("load failed");
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_LoadYear)->Arg(3276)->Arg(32767)->Unit(benchmark::kMillisecond);

static void BM_SaveYear(benchmark::State& state)
{
    SavedYear year(static_cast<int>(state.range(0)));
    StorageContext context = year.context();
    for (auto _ : state) {
        year.ledger.data_changed = 1;
        if (!save_year(context, year.ledger).ok())
            state.SkipWithError("save failed");
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_SaveYear)->Arg(3276)->Arg(32767)->Unit(benchmark::kMillisecond);

// The check every save makes that the files are still the ones read, against BM_SaveYear: with
// the files as the last save left them (arg 0: one stat each) and after a sync tool wrote the same
// bytes anew (arg 1: the contents hashed).
static void BM_CheckBeforeSave(benchmark::State& state)
{
    SavedYear year(32767);
    const std::string def_path = definitions_path(year.folder.path());
    const std::string year_path = year_file_path_for(year.folder.path(), 2026);
    if (state.range(0) == 1)
        for (const std::string& path : {def_path, year_path})
            if (write_file_atomically(path, read_whole_file(path).bytes))
                state.SkipWithError("rewrite failed");
    for (auto _ : state)
        if (changed_since_read(year.ledger, def_path, year_path))
            state.SkipWithError("the files counted as changed");
}
BENCHMARK(BM_CheckBeforeSave)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The floor under BM_LoadYear: reading the same file and converting it to UTF-8, nothing else.
static void BM_ReadDecode(benchmark::State& state)
{
    SavedYear year(static_cast<int>(state.range(0)));
    const std::string path = year_file_path_for(year.folder.path(), 2026);
    for (auto _ : state) {
        FileContents file = read_whole_file(path);
        auto text = from_cp932(file.bytes);
        benchmark::DoNotOptimize(text);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ReadDecode)->Arg(32767)->Unit(benchmark::kMillisecond);

// What "登録" costs from the click to the moment the window reports the entry done: the posting and
// the save of both files as one commit, into a year that then holds n + 1 entries. The day's backup
// is made by the first save and only looked up afterwards, as in a run of the program.
static void BM_PostAndSaveIntoFullYear(benchmark::State& state)
{
    SavedYear year(static_cast<int>(state.range(0)));
    StorageContext context = year.context();
    BackupLog backups;
    context.backups = &backups;
    EntryRecord record;
    record.day = 1;
    record.description = "昼食";
    record.kind = kind_cash_expense;
    record.amount = 850;
    for (auto _ : state) {
        if (!insert_entry(year.ledger, 6, record, true).ok())
            state.SkipWithError("posting refused");
        year.ledger.data_changed = 1;
        if (!save_year(context, year.ledger).ok())
            state.SkipWithError("save failed");
        state.PauseTiming();
        delete_entry(year.ledger, 6, 0);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_PostAndSaveIntoFullYear)->Arg(3276)->Arg(max_entries - 1)->Unit(benchmark::kMillisecond);

// The registration use case, commit included, into a year that then holds the most entries a year
// can hold, against its floor below: writing and syncing the same two files as one commit. The use
// case may cost at most twice the floor.
static void BM_RecordEntryIntoFullYear(benchmark::State& state)
{
    SavedYear year(max_entries - 1);
    StorageContext context = year.context();
    BackupLog backups;
    context.backups = &backups;
    for (auto _ : state) {
        EntryInput input{{2026, 6, 1}, "昼食", kind_cash_expense, {1, {}}, {}, 850};
        if (!record_entry(context, year.ledger, input).ok())
            state.SkipWithError("recording failed");
        state.PauseTiming();
        delete_entry(year.ledger, 6, 0);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_RecordEntryIntoFullYear)->Unit(benchmark::kMillisecond);

static void BM_CommitTwoFilesOfFullYear(benchmark::State& state)
{
    SavedYear year(max_entries - 1);
    EntryRecord record;
    record.day = 1;
    record.description = "昼食";
    record.kind = kind_cash_expense;
    record.category = 1;
    record.amount = 850;
    test_support::post_or_throw(year.ledger, 6, record);
    const std::vector<FileReplacement> files = {
        {definitions_path(year.folder.path()), definitions_bytes(year.ledger, year.clock.today()).bytes},
        {year_file_path_for(year.folder.path(), 2026), year_file_bytes(year.ledger).bytes}};
    for (auto _ : state) {
        if (replace_files_atomically(files))
            state.SkipWithError("commit failed");
    }
}
BENCHMARK(BM_CommitTwoFilesOfFullYear)->Unit(benchmark::kMillisecond);
