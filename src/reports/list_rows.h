// The entry lists as rows: the monthly list, the correction list, an account's passbook and a
// category's detail. Pure functions of the ledger; the printed reports, tavelo-report and the
// windows show these rows and compute no figure of their own. Amounts are plain numbers: each front end formats them.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "ledger/ledger.h"

namespace tavelo {

// Where a listed entry stands in the loaded year, so a window can address it (change, delete).
struct EntryPlace {
    int16_t slot = 0;      // fiscal month slot of its chain
    int16_t position = 0;  // 0-based position in the chain, counting entries of every kind
    int16_t link = 0;      // its row number + 1 in ledger.entries
};

struct MonthlyListRow {
    EntryPlace place;
    int16_t month = 0;  // calendar month
    int16_t day = 0;
    int16_t kind = 0;      // 1, 2, 5 or 6
    int16_t category = 0;  // row in the income table (kinds 1, 5) or the expense table (2, 6)
    std::string description;
    std::string category_name;
    int64_t income = 0;   // the amount for kinds 1 and 5, else 0; is_income_kind says which cell is empty
    int64_t expense = 0;  // the amount for kinds 2 and 6, else 0
    int64_t balance = 0;  // total holdings after this entry
};

struct MonthlyList {
    int16_t slot = 0;
    int16_t month = 0;
    // Total holdings at the start of the month: the earlier years, then the year's earlier months.
    int64_t opening_balance = 0;
    std::vector<MonthlyListRow> rows;  // income and expense entries in chain order; kinds 3 and 4 have none
    int64_t income_total = 0;          // the month's totals
    int64_t expense_total = 0;
};

// The monthly list of fiscal slot 0..11 of the loaded year; nullopt for any other slot.
std::optional<MonthlyList> monthly_list_rows(const Ledger& ledger, int slot);

// One row of the correction list: every entry of a month, of all six kinds.
struct CorrectionRow {
    EntryPlace place;
    int16_t month = 0;
    int16_t day = 0;
    int16_t kind = 0;
    std::string description;
    std::string category_name;  // empty for kinds 3 and 4
    std::string account_name;   // empty for kinds 1 and 2
    int32_t amount = 0;
};

// Every entry of fiscal slot 0..11 of the loaded year in chain order, so that row r is the entry at
// chain position r; empty for any other slot.
std::vector<CorrectionRow> correction_list_rows(const Ledger& ledger, int slot);

struct PassbookRow {
    EntryPlace place;
    int16_t month = 0;
    int16_t day = 0;
    int16_t kind = 0;  // 3..6; pays_into_account says which cell is empty
    std::string description;
    int64_t deposit = 0;     // the amount for kinds 3 and 5, else 0
    int64_t withdrawal = 0;  // the amount for kinds 4 and 6, else 0
    int64_t balance = 0;     // the account's balance after this entry
};

struct Passbook {
    int16_t account = 0;
    std::string account_name;
    int64_t opening_balance = 0;    // the account at the start of the year; it gets no row
    std::vector<PassbookRow> rows;  // the year's movements of the account, month by month in chain order
};

// The loaded year's movements of the account at that row; nullopt when no account is there.
std::optional<Passbook> passbook_rows(const Ledger& ledger, int account);

struct DetailEntryRow {
    EntryPlace place;
    int16_t month = 0;
    int16_t day = 0;
    int16_t kind = 0;
    std::string description;
    int64_t amount = 0;
};

struct DetailMonthRow {
    int16_t slot = 0;
    int16_t month = 0;
    int64_t amount = 0;  // the category's total in that month
};

struct CategoryDetail {
    bool expense_side = false;
    int16_t row = 0;  // in the income or the expense table
    std::string name;
    int16_t period = 0;                  // fiscal slot 0..11, or year_row for the whole year
    std::vector<DetailEntryRow> entries;  // the category's entries over the period's slots in order
    std::vector<DetailMonthRow> months;   // one row per slot of the period
    int64_t total = 0;                    // the category's total for the period
};

// The detail of the category with code category_code (a row of the income table, or
// expense_target_base + a row of the expense table) over fiscal slot period or, for year_row, the
// whole year. nullopt when the code names no category or the period is none of these.
std::optional<CategoryDetail> category_detail_rows(const Ledger& ledger, int category_code, int period);

}  // namespace tavelo
