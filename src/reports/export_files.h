// Data that leaves for other programs: the entries of a period or a search as CSV for spreadsheets,
// and a fiscal year as a plain-text accounting journal. Pure functions giving the file's bytes; the
// callers write them with the atomic file services.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "ledger/ledger.h"
#include "reports/search_rows.h"

namespace tavelo {

enum class CsvEncoding {
    utf8_bom,   // what spreadsheets open as UTF-8 without asking
    shift_jis,  // CP932, for older spreadsheets and tools
};

struct ExportBytes {
    std::string bytes;
    std::optional<std::string> error;  // a text that has no form in the chosen encoding
};

// One header line, then one line per row: 年度, 日付 (YYYY-MM-DD), 摘要, 種別, 分類, 金融機関 and
// 金額 as a plain integer; CR LF after each line, quotes where a cell needs them. A text cell that a
// spreadsheet would take for a formula (=, +, -, @ first) gets a leading apostrophe.
ExportBytes entries_csv(const std::vector<SearchRow>& rows, const SearchNames& names, CsvEncoding encoding);

// The query for every entry of a period of fiscal_year: slot 0..11, or year_row for the whole year.
SearchQuery period_query(const Ledger& ledger, int fiscal_year, int period);

// The loaded year (shown_year) as a journal in UTF-8: the opening balances of cash and every
// account on the year's first day, then one transaction per entry in date order. Accounts are
// "assets:現金", "assets:銀行:NAME", "income:NAME", "expenses:NAME" and "equity:opening balances";
// amounts are whole yen with the commodity JPY, so the balance of each category account is the
// settlement's figure for the year (income negative, as such journals count it).
std::string journal_text(const Ledger& year);

}  // namespace tavelo
