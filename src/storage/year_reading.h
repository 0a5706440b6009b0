// Reading a year file's bytes into the ledger: the fast plain runs (plain_run.h) where lines have
// the written shape, the general reader (year_records.h) for every other line, then the check of the
// year's totals against the stored sums. Loading the file from disk is year_file.h's.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "ledger/ledger.h"
#include "storage/prompts.h"

namespace tavelo {

// How reading a year file into the ledger ended.
enum class YearReadStatus {
    ok,
    damaged,          // a malformed or out-of-range record, bytes that are not CP932, an unreadable file,
                      // or totals that differ from the stored sums
    no_room,          // a posting failed for want of room: the program must end
    needs_main_bank,  // read-only path only: a bank entry met while no account exists
};

// Asks for the main bank's name; nullopt where nobody can be asked (the read-only path).
using MainBankQuestion = std::function<std::optional<std::string>()>;
// The question put through the storage prompts (which always answer).
MainBankQuestion main_bank_question(StoragePrompts& prompts);
// While stored entries are read into a ledger without accounts, the first bank entry asks for the
// main bank once: the answer becomes account row 0 and data_changed 1, which ends the question.
// Nothing is asked while data_changed is 1. False only when the question was refused.
bool ask_main_bank_once(Ledger& ledger, const EntryRecord& entry, const MainBankQuestion& ask_main_bank);

// Clears the year and posts every record of a year file's CP932 bytes without touching balances, then
// checks the year's totals against the stored sums of ledger.shown_year. The main bank is asked as
// ask_main_bank_once says; a refusal gives needs_main_bank. Bytes that are not CP932 anywhere in the
// file make it damaged before any question is asked and before no_room.
YearReadStatus read_year_bytes(Ledger& ledger, std::string_view bytes, const MainBankQuestion& ask_main_bank);

}  // namespace tavelo
