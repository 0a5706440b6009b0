#include "storage/year_reading.h"

#include <algorithm>
#include <vector>

#include "ledger/posting.h"
#include "ledger/registry.h"
#include "storage/flow_tables.h"
#include "storage/plain_run.h"
#include "storage/year_records.h"

namespace tavelo {

namespace {

size_t count_line_ends(std::string_view bytes)
{
    // Counted a block of at most 255 bytes at a time into one byte, which the compiler turns into a
    // byte-wide vector compare; a size_t count per byte would not.
    size_t count = 0;
    for (size_t begin = 0; begin < bytes.size(); begin += 255) {
        const size_t end = std::min(bytes.size(), begin + 255);
        unsigned char block = 0;
        for (size_t i = begin; i < end; ++i)
            block += bytes[i] == '\r' ? 1 : 0;
        count += block;
    }
    return count;
}

bool flows_match(const Ledger& ledger)
{
    return loaded_year_flows(ledger) == stored_year_flows(ledger, ledger.shown_year);
}

}  // namespace

bool ask_main_bank_once(Ledger& ledger, const EntryRecord& entry, const MainBankQuestion& ask_main_bank)
{
    // The answer ends the question: the ledger then has an account and data_changed is 1.
    if (ledger.data_changed != 0 || !is_bank_kind(entry.kind) || ledger.account_count != 0)
        return true;
    auto name = ask_main_bank();
    if (!name)
        return false;
    add_account(ledger, *name);
    ledger.data_changed = 1;
    return true;
}

MainBankQuestion main_bank_question(StoragePrompts& prompts)
{
    return [&prompts]() -> std::optional<std::string> { return prompts.ask_main_bank(); };
}

YearReadStatus read_year_bytes(Ledger& ledger, std::string_view bytes, const MainBankQuestion& ask_main_bank)
{
    clear_year(ledger);
    // One table for the whole year, sized from the file's lines (a record takes at least one).
    const size_t lines_in_file = count_line_ends(bytes) + 1;
    ledger.entries.reserve(std::min<size_t>(lines_in_file, max_entries));
    DecodingCursor lines(bytes);
    // A file that is not CP932 further on is damaged: nobody is asked about it first.
    const MainBankQuestion ask_if_readable = [&]() -> std::optional<std::string> {
        return lines.rest_decodes() ? ask_main_bank() : std::nullopt;
    };
    std::vector<std::string> fields;
    PlainRun plain;
    StoredRecord stored;
    while (plain.fill(lines) || !lines.at_end()) {
        if (!plain.take(stored)) {
            read_record(lines, fields);
            if (lines.failed() || !parse_record(fields, false, stored))
                return YearReadStatus::damaged;
        }
        const EntryRecord& entry = stored.entry;
        // Only a bank entry in a ledger without accounts can bring the question.
        if (ledger.account_count == 0 && !ask_main_bank_once(ledger, entry, ask_if_readable))
            return lines.rest_decodes() ? YearReadStatus::needs_main_bank : YearReadStatus::damaged;
        if (record_out_of_range(ledger, stored.month, entry))
            return YearReadStatus::damaged;
        // The record is moved into the table: the next one is read into fresh room.
        PostResult posted = insert_entry(ledger, stored.month, std::move(stored.entry), false);
        if (lacks_room(posted.status))
            return lines.rest_decodes() ? YearReadStatus::no_room : YearReadStatus::damaged;
        // Totals beyond 32 bits cannot match any stored sum.
        if (!posted.ok())
            return YearReadStatus::damaged;
    }
    if (lines.failed())
        return YearReadStatus::damaged;
    ensure_flow_years(ledger, ledger.shown_year, ledger.shown_year);
    return flows_match(ledger) ? YearReadStatus::ok : YearReadStatus::damaged;
}

}  // namespace tavelo
