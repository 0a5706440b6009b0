// Counting the wallet: the cash the user counted against the cash the ledger holds. A difference
// becomes one cash entry dated today that makes the two agree: an expense "使途不明金" under the
// default expense category when cash is missing, an income "現金過不足" under the default income
// category when there is more. Only the entry is built here; it is posted like any registration.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "ledger/calendar.h"
#include "ledger/ledger.h"
#include "ledger/posting.h"

namespace tavelo {

inline constexpr const char* cash_shortage_description = "使途不明金";
inline constexpr const char* cash_surplus_description = "現金過不足";

// The cash on hand the ledger computes: all holdings less every account; below 0 when more was
// paid in cash than was recorded as cash.
int64_t cash_on_hand(const Ledger& ledger);

// counted − cash_on_hand: below 0 when cash is missing.
int64_t cash_difference(const Ledger& ledger, int64_t counted);

struct CashAdjustment {
    // out_of_range when the difference is more than one entry's amount can hold: nothing to post.
    PostStatus status = PostStatus::ok;
    int month = 0;  // today's calendar month, the month insert_entry takes
    EntryRecord entry;
};

// The entry that books the difference between counted and the ledger's cash on today; nullopt when
// they agree. The default categories are row 0 of their tables (雑益, 雑費).
std::optional<CashAdjustment> cash_adjustment(const Ledger& ledger, int64_t counted, const Date& today);

// What the question before posting an adjustment says, for example
// "手元の現金が1,200円足りません。\n「使途不明金」1,200円を今日の出金として登録します。"
std::string cash_adjustment_text(const CashAdjustment& adjustment);

}  // namespace tavelo
