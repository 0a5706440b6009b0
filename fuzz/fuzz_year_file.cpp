// Any bytes as a year file, read through load_year with a damaged-file answer that cancels: it must
// load or cancel (or end for want of room), never crash; a loaded year must save and load back. The
// fast reader must agree with the general one, and lines decoded one by one with the whole text.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "ledger/cp932.h"
#include "ledger/registry.h"
#include "storage/year_file.h"
#include "support/ledger_builder.h"
#include "support/temp_folder.h"

using namespace tavelo;

namespace {

class CancellingPrompts final : public StoragePrompts {
public:
    StartSettings ask_start_settings() override { return {}; }
    std::string ask_main_bank() override { return "メインバンク"; }
    DamagedYearAnswer ask_damaged_year(const std::string&) override { return DamagedYearAnswer::cancel; }
    void report_fatal(const std::string&) override {}
};

// One folder for the whole run, removed with everything in it when the fuzzer exits.
std::string data_folder()
{
    static const test_support::TempFolder folder;
    return folder.path();
}

// Two categories a side and, every other run, no account (so the main-bank question comes up).
Ledger ledger_for(bool with_accounts)
{
    test_support::YearSetup setup;
    setup.accounts = with_accounts ? std::vector<std::string>{"みずほ", "ゆうちょ"} : std::vector<std::string>{};
    return test_support::loaded_year(setup);
}

// Sets the stored sums of the shown year to what the ledger's year now adds up to.
void store_year_totals(Ledger& ledger)
{
    const auto index = static_cast<size_t>(ledger.shown_year - ledger.first_year);
    ledger.cash_flows[index] = {ledger.months[year_row].income, ledger.months[year_row].expense};
    for (size_t a = 0; a < ledger.accounts.size(); ++a)
        ledger.account_flows[a][index] = {ledger.accounts[a].deposits, ledger.accounts[a].withdrawals};
}

bool same_record(const StoredRecord& a, const StoredRecord& b)
{
    const EntryRecord& x = a.entry;
    const EntryRecord& y = b.entry;
    return a.month == b.month && x.day == y.day && x.description == y.description && x.kind == y.kind &&
           x.category == y.category && x.account == y.account && x.amount == y.amount;
}

// Runs must take only lines the general reader reads alike: both go through the bytes side by side,
// the general reader alone taking what no run takes.
void check_plain_runs(std::string_view bytes)
{
    DecodingCursor fast(bytes);
    DecodingCursor general(bytes);
    PlainRun run;
    std::vector<std::string> fields;
    StoredRecord taken;
    StoredRecord parsed;
    while (run.fill(fast) || !fast.at_end()) {
        if (run.take(taken)) {
            read_record(general, fields);
            if (general.failed() || !parse_record(fields, false, parsed) || !same_record(taken, parsed))
                std::abort();
            continue;
        }
        if (general.at_end() || general.raw_line().data() != fast.raw_line().data())
            std::abort();
        read_record(fast, fields);
        read_record(general, fields);
        if (fast.failed() != general.failed())
            std::abort();
        if (fast.failed())
            return;
    }
    if (!general.at_end())
        std::abort();
}

// The cursor's lines must be those of the whole decoded text.
void check_lines(std::string_view bytes)
{
    const auto text = from_cp932(bytes);
    DecodingCursor lines(bytes);
    if (!text) {
        while (!lines.at_end()) {
            lines.line();
            lines.advance();
        }
        if (!lines.failed())
            std::abort();
        return;
    }
    LineCursor whole(*text);
    for (; !lines.at_end(); lines.advance(), whole.advance())
        if (whole.at_end() || lines.line() != whole.line())
            std::abort();
    if (lines.failed() || !whole.at_end())
        std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string folder = data_folder();
    const std::string path = year_file_path_for(folder, 2026);
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
    FixedClock clock({2026, 11, 20});
    CancellingPrompts prompts;
    StorageContext context{folder, clock, prompts};
    check_plain_runs(bytes);
    check_lines(bytes);
    Ledger ledger = ledger_for(size % 2 == 0);

    // First as it comes: the stored sums are 0, so most inputs end in the cancelled dialog.
    if (load_year(context, ledger).status == StorageStatus::must_end)
        return 0;
    // Then with the stored sums the records add up to, so that well-formed inputs load, and what
    // loaded must save and load back the same.
    store_year_totals(ledger);
    if (!load_year(context, ledger).ok())
        return 0;
    const int16_t count = ledger.entry_count;
    const MonthTotals year = ledger.months[year_row];
    ledger.data_changed = 1;
    if (save_year(context, ledger).status != StorageStatus::ok)
        return 0;
    if (!load_year(context, ledger).ok() || ledger.entry_count != count ||
        ledger.months[year_row].income != year.income || ledger.months[year_row].expense != year.expense)
        std::abort();
    return 0;
}
