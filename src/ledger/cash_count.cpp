/*
 * Compares the cash the user counted with the ledger's cash on hand and builds the single entry
 * that makes them agree. It also builds the question shown before posting that entry. A difference
 * too large for an entry's int32 amount is reported through status, and no entry is built.
 */
#include "ledger/cash_count.h"

#include <limits>

#include "ledger/text.h"

namespace tavelo {

// Widened before subtracting, so neither this nor the difference overflows int32.
int64_t cash_on_hand(const Ledger& ledger) { return int64_t{ledger.total_balance} - ledger.bank_balance; }

int64_t cash_difference(const Ledger& ledger, int64_t counted) { return counted - cash_on_hand(ledger); }

std::optional<CashAdjustment> cash_adjustment(const Ledger& ledger, int64_t counted, const Date& today)
{
    const int64_t difference = cash_difference(ledger, counted);
    if (difference == 0)
        return std::nullopt;
    CashAdjustment adjustment;
    adjustment.month = today.month;
    // The entry holds the magnitude, and the sign picks kind and description. A counted 8,800
    // against 10,000 gives -1,200, booked as a 1,200 expense.
    const int64_t amount = difference < 0 ? -difference : difference;
    if (amount > std::numeric_limits<int32_t>::max()) {
        adjustment.status = PostStatus::out_of_range;
        return adjustment;
    }
    EntryRecord& entry = adjustment.entry;
    entry.day = static_cast<int16_t>(today.day);
    entry.kind = difference < 0 ? kind_cash_expense : kind_cash_income;
    entry.description = difference < 0 ? cash_shortage_description : cash_surplus_description;
    // Row 0 is the default category of either side.
    entry.category = 0;
    entry.amount = static_cast<int32_t>(amount);
    return adjustment;
}

std::string cash_adjustment_text(const CashAdjustment& adjustment)
{
    const EntryRecord& entry = adjustment.entry;
    const std::string yen = format_amount(entry.amount, AmountMask::grouped) + "円";
    // The wording follows the kind: an expense means cash is missing.
    const bool missing = entry.kind == kind_cash_expense;
    return "手元の現金が" + yen + (missing ? "足りません。\n" : "多くあります。\n") + "「" + entry.description + "」" + yen +
           "を今日の" + (missing ? "出金" : "入金") + "として登録します。";
}

}  // namespace tavelo
