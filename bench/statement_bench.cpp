// A statement import must stay linear as the statement and the loaded year grow: reading a statement
// of n lines into its preview, checking every line against a year of n entries for duplicates, and
// posting n lines into one year as one step.
#include <benchmark/benchmark.h>

#include <string>

#include "ledger/posting.h"
#include "ledger/registry.h"
#include "ledger/statement_preview.h"
#include "storage/statement_import.h"

using namespace tavelo;

namespace {

const Date today{2027, 3, 31};

// Line i of n falls in calendar month (April first) and day in date order, as statements list them.
int month_of_line(int i, int n) { return (i * 12 / n + 3) % 12 + 1; }
int day_of_line(int i, int n) { return 1 + (i * 12 % n) * 28 / n; }

// Fiscal year 2026 (start month 4) with n expenses: the entries the statement of n lines repeats.
Ledger year_with_entries(int n)
{
    Ledger ledger;
    ledger.start_month = 4;
    reset_registry(ledger);
    add_expense_category(ledger, "食費");
    size_flow_tables(ledger, 2021, 7);
    ledger.oldest_year = 2026;
    ledger.shown_year = 2026;
    ledger.entries.reserve(static_cast<size_t>(n));
    EntryRecord record;
    record.kind = kind_cash_expense;
    record.description = "スーパーまるや";
    for (int i = 0; i < n; ++i) {
        record.day = static_cast<int16_t>(day_of_line(i, n));
        record.amount = 100 + i;
        if (!insert_entry(ledger, month_of_line(i, n), record, false).ok())
            break;
    }
    return ledger;
}

// A UTF-8 statement of n lines over the same year: a date, a description, a signed amount.
std::string statement_text(int n)
{
    std::string text = "日付,内容,金額\n";
    for (int i = 0; i < n; ++i) {
        const int month = month_of_line(i, n);
        const int year = month >= 4 ? 2026 : 2027;
        text += std::to_string(year) + "/" + std::to_string(month) + "/" + std::to_string(day_of_line(i, n)) +
                ",スーパーまるや,\"-" + std::to_string(100 + i) + "円\"\n";
    }
    return text;
}

StatementMapping mapping()
{
    StatementMapping m;
    m.header_lines = 1;
    return m;
}

const std::vector<StatementRule> rules = {
    {"ATM", kind_withdrawal, "", "ゆうちょ"}, {"給与", kind_cash_income, "給与", ""}, {"スーパー", kind_cash_expense, "食費", ""}};

void BM_StatementPreview(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    const Ledger ledger = year_with_entries(n);
    const std::string text = statement_text(n);
    for (auto _ : state) {
        const StatementFile file = parse_statement_bytes(text, TextEncoding::automatic);
        std::vector<PreviewLine> lines =
            build_statement_preview(statement_body(file.rows, 1, 0), mapping(), rules, ledger, today);
        ExistingEntries existing;
        add_loaded_year(existing, ledger);
        mark_likely_duplicates(lines, existing);
        benchmark::DoNotOptimize(lines.data());
    }
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_StatementPreview)->Arg(3276)->Arg(32767)->Unit(benchmark::kMillisecond);

void BM_PostStatementYear(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    const Ledger empty = year_with_entries(0);
    const StatementFile file = parse_statement_bytes(statement_text(n), TextEncoding::automatic);
    const std::vector<PreviewLine> lines =
        build_statement_preview(statement_body(file.rows, 1, 0), mapping(), rules, empty, today);
    const std::vector<StatementYear> years = ticked_lines_by_year(empty, lines);
    for (auto _ : state) {
        state.PauseTiming();
        Ledger ledger = empty;
        state.ResumeTiming();
        if (!post_statement_year(ledger, lines, years.at(0)).ok())
            state.SkipWithError("refused");
        benchmark::DoNotOptimize(ledger.entry_count);
    }
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_PostStatementYear)->Arg(3276)->Arg(32767)->Unit(benchmark::kMillisecond);

}  // namespace
