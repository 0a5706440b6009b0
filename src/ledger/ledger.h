// The in-memory ledger: one loaded fiscal year threaded into month chains, its totals, and the
// running balances over all years. Plain data; the posting and registry functions keep it consistent.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "ledger/budget.h"

namespace tavelo {

// Entry kind codes; the code is the kind's position in the entry windows' kind list plus 1.
enum : int16_t {
    kind_cash_income = 1,   // 入金
    kind_cash_expense = 2,  // 出金
    kind_deposit = 3,       // 預金預入
    kind_withdrawal = 4,    // 預金引出
    kind_bank_income = 5,   // 自動振込
    kind_bank_expense = 6,  // 自動引出
};
inline constexpr int16_t kind_count = 6;

// Longest texts a year or definition file holds, in CP932 bytes: an entry's description, and the
// name of a category or an account.
inline constexpr int description_max_bytes = 26;
inline constexpr int name_max_bytes = 20;

// Index 12 of every 13-element array holds the whole year.
inline constexpr int year_row = 12;
// Links are row number + 1 in a signed 16-bit value, so a year holds at most this many entries.
inline constexpr int16_t max_entries = 32767;

// The kind's text ("入金" .. "自動引出"); empty for a code outside 1..6.
std::string_view kind_text(int16_t kind);
// Inline: posting asks these several times for every entry a year file holds.
inline bool is_income_kind(int16_t kind) { return kind == kind_cash_income || kind == kind_bank_income; }
inline bool is_expense_kind(int16_t kind) { return kind == kind_cash_expense || kind == kind_bank_expense; }
inline bool is_bank_kind(int16_t kind) { return kind >= kind_deposit && kind <= kind_bank_expense; }
// Whether a bank kind moves money into its account (3, 5) rather than out of it (4, 6).
inline bool pays_into_account(int16_t kind) { return kind == kind_deposit || kind == kind_bank_income; }
inline bool is_flow_kind(int16_t kind) { return is_income_kind(kind) || is_expense_kind(kind); }

struct EntryRecord {
    int16_t month_slot = 0;
    int16_t day = 0;
    std::string description;  // UTF-8
    int16_t kind = 0;
    int16_t category = 0;
    int16_t account = 0;
    int32_t amount = 0;
    int16_t next = 0;  // row number + 1 of the following entry in the month chain; 0 = none
    int16_t prev = 0;
};

struct MonthTotals {
    int16_t count = 0;
    int16_t flow_count = 0;
    int32_t income = 0;
    int32_t expense = 0;
    int32_t head = 0;
    // Last entry of the chain, so posting in day order costs O(1) per entry.
    int32_t tail = 0;
};

struct CategoryTotals {
    std::string name;
    std::array<int32_t, 13> amounts{};
    std::array<int16_t, 13> counts{};
};

struct AccountState {
    std::string name;
    int32_t balance = 0;
    int32_t deposits = 0;
    int32_t withdrawals = 0;
    int16_t count = 0;
};

struct YearFlow {
    int32_t in = 0;
    int32_t out = 0;
    bool operator==(const YearFlow&) const = default;
};

// What a data file was when the run last read or wrote it: storage checks it before every save,
// so that a file changed elsewhere (another computer on a synced folder, a restore) is never
// overwritten unread. Not taken: nothing to check (a ledger built in memory).
struct FileStamp {
    bool taken = false;
    bool exists = false;
    uint64_t device = 0;
    uint64_t inode = 0;
    uint64_t size = 0;
    int64_t modified_ns = 0;
    uint64_t hash = 0;
};

struct Ledger {
    std::string def_file_path;
    std::string year_file_path;
    FileStamp def_file_stamp;
    FileStamp year_file_stamp;  // of year_file_path

    std::vector<EntryRecord> entries;
    int16_t entry_count = 0;
    std::array<MonthTotals, 13> months{};

    std::vector<AccountState> accounts;
    int16_t account_count = 0;
    std::vector<CategoryTotals> income_categories;
    int16_t income_category_count = 0;
    std::vector<CategoryTotals> expense_categories;
    int16_t expense_category_count = 0;

    int16_t start_month = 4;
    int16_t year_display_mode = 0;

    int32_t total_balance = 0;
    int32_t bank_balance = 0;

    int16_t oldest_year = 0;
    int16_t first_year = 0;
    int16_t year_span = 0;
    int16_t shown_year = 0;
    std::vector<YearFlow> cash_flows;                  // index 0 .. year_span
    std::vector<std::vector<YearFlow>> account_flows;  // [account][0 .. year_span]

    int16_t data_changed = 0;

    // The monthly plans of budget.txt, the same for every year; read at start, kept by the 予算 window.
    Budgets budgets;
};

// The entry at a 1-based row number (a link).
inline EntryRecord& entry_at_link(Ledger& ledger, int link) { return ledger.entries[link - 1]; }
inline const EntryRecord& entry_at_link(const Ledger& ledger, int link) { return ledger.entries[link - 1]; }

// Row numbers (links) of one month chain, in chain order.
std::vector<int16_t> chain_links(const Ledger& ledger, int slot);

}  // namespace tavelo
