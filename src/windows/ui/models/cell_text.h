// The texts the review windows and their charts show for the core's figures: a day as "04/15", an
// amount in one of the masks, and the core's UTF-8 texts.
#pragma once

#include <QString>
#include <cstdint>
#include <string_view>

#include "ledger/text.h"

namespace tavelo {

// "04/15" for the 15th of April.
QString month_day_text(int month, int day);
QString amount_text(int64_t amount, AmountMask mask);
// An amount cell of an income / expense pair ("#,#"); the other side's cell holds one space.
QString side_amount_text(bool on_this_side, int64_t amount);
QString utf8_text(std::string_view text);

}  // namespace tavelo
