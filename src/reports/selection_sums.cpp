#include "reports/selection_sums.h"

#include "ledger/text.h"
#include "reports/summary_rows.h"

namespace tavelo {

namespace {

// An amount is never cut to its field: a cut number would be a wrong number.
std::string sum_field(int64_t amount, AmountMask mask) { return right_align_amount(format_amount(amount, mask), 10); }

}  // namespace

std::string income_expense_sum_text(int64_t income, int64_t expense)
{
    return "入金合計　" + sum_field(income, AmountMask::selection_sum) + "円\r\n" + "出金合計　" +
           sum_field(expense, AmountMask::selection_sum) + "円";
}

std::string settlement_sum_text(int64_t sum, int64_t total)
{
    const std::optional<int64_t> share = share_hundredths(sum, total);
    const std::string share_field = right_align_amount(share ? share_text(share) : "0.00", 10);
    return "合計　" + sum_field(sum, AmountMask::wide_selection_sum) + "円\r\n" + "割合　" + share_field + "％";
}

std::string amount_sum_text(int64_t sum) { return "合計　" + sum_field(sum, AmountMask::selection_sum) + "円"; }

}  // namespace tavelo
