// The texts of the "選択合計" boxes of the list views: the sums of the rows the user selected. The
// windows add up the selected rows' amounts (figures of the rows, never their texts) and show these.
#pragma once

#include <cstdint>
#include <string>

namespace tavelo {

// The monthly list: "入金合計　" + the income, "円", CR LF, "出金合計　" + the expense, "円"; each
// amount as "###,###,##0" right-aligned in 10 bytes.
std::string income_expense_sum_text(int64_t income, int64_t expense);
// The settlement: "合計　" + sum ("##,###,###,##0", 10 bytes) + "円", CR LF, "割合　" + the sum's share
// of total in percent with two decimals (10 bytes) + "％". A total of 0 gives a share of "0.00".
std::string settlement_sum_text(int64_t sum, int64_t total);
// The category detail: "合計　" + sum ("###,###,##0", 10 bytes) + "円".
std::string amount_sum_text(int64_t sum);

}  // namespace tavelo
