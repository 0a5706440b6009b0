// Reading the dates and amounts of bank and card statements as Japanese statements write them:
// Western and era dates, amounts with separators, yen signs and the several ways of marking a
// negative. A value is either read whole or refused; nothing is guessed from part of a cell.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "ledger/calendar.h"

namespace tavelo {

// The full-width forms of ASCII (！ .. ～) as their ASCII characters and the ideographic space as a
// space; everything else unchanged.
std::string to_half_width(std::string_view text);
// Nothing but blanks, half-width or ideographic (or nothing at all).
bool is_blank_cell(std::string_view cell);

// 2026/12/05, 2026-12-05, 2026.12.05, 20261205, 2026年12月5日, 令和8年12月5日 (元年 for 1), R8.12.5,
// R08/12/05 and the eras Meiji to Reiwa (明治/M, 大正/T, 昭和/S, 平成/H, 令和/R and their one-character
// signs), in full-width digits as well. Blanks around the date are ignored. nullopt for anything
// else: a day the month does not have, an era year 0, or a day before the era began.
std::optional<Date> read_statement_date(std::string_view cell);

// 1234, 1,234 or "1,234", in full-width digits too, with "円" after or a yen sign before ("¥", "￥", or
// "\", which is how CP932 gives its ¥); "+" or nothing for positive; "-", "−", "▲", "△" in front or
// parentheses around for negative. Group separators must stand every three digits; a fraction must be
// all zeros. nullopt for an empty cell, anything else, or an amount beyond ±2,147,483,647.
std::optional<int32_t> read_statement_amount(std::string_view cell);

}  // namespace tavelo
