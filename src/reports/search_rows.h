// 検索: the entries of every fiscal year that fit a query, as rows. Years are read one at a time
// through a loader the caller gives (the year files on disk, or the loaded year as it stands), so a
// search never holds more than one year besides the loaded one. Pure otherwise; the window,
// tavelo-report and the CSV export show these rows.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ledger/calendar.h"
#include "ledger/ledger.h"
#include "reports/list_rows.h"

namespace tavelo {

// What a row must have; every part left empty lets any entry pass.
struct SearchQuery {
    std::string text;  // looked for anywhere in the description, width and case ignored
    std::optional<int64_t> min_amount;
    std::optional<int64_t> max_amount;
    std::optional<Date> from;  // calendar dates, both included
    std::optional<Date> to;
    std::optional<int16_t> kind;          // 1..6
    std::optional<std::string> category;  // a category's name, on either side
    std::optional<std::string> account;   // an account's name
};

struct SearchRow {
    int16_t fiscal_year = 0;
    EntryPlace place;  // where the entry stands in its year, for the correction
    Date date;         // calendar date
    int16_t kind = 0;
    // Row numbers into the name tables rather than the names: a search over every year may make a
    // row of every entry, and two names a row would double what it holds.
    int16_t category = -1;  // on the side of kind; -1 for kinds 3 and 4
    int16_t account = -1;   // -1 for kinds 1 and 2
    std::string description;
    int32_t amount = 0;
};

// The names the rows' numbers stand for, copied from the definitions the search read.
struct SearchNames {
    std::vector<std::string> income_categories;
    std::vector<std::string> expense_categories;
    std::vector<std::string> accounts;

    std::string_view category_of(const SearchRow& row) const;  // empty for kinds 3 and 4
    std::string_view account_of(const SearchRow& row) const;   // empty for kinds 1 and 2
};
SearchNames search_names(const Ledger& ledger);

struct SearchResult {
    std::vector<SearchRow> rows;  // oldest year first, each year in fiscal month and chain order
    SearchNames names;
    // Money in (kinds 1, 5) and out (kinds 2, 6) of the rows; deposits and withdrawals move money
    // between cash and an account and count in neither.
    int64_t income_total = 0;
    int64_t expense_total = 0;
    // One message for each year that could not be read; its entries are missing from rows.
    std::vector<std::string> errors;
};

// Reads one fiscal year into a ledger that holds the definitions (names, settings, flow tables);
// the error text when the year cannot be read.
using YearLoader = std::function<std::optional<std::string>(int fiscal_year, Ledger& year)>;

// The fiscal years a query can find anything in: oldest_year .. last_year cut to its dates.
struct YearRange {
    int first = 0;
    int last = -1;  // first > last: none
};
YearRange search_years_of(const Ledger& ledger, const SearchQuery& query, int last_year);

// A ledger with the names, settings and flow tables of ledger but no year: room for reading another
// year beside the loaded one.
Ledger year_scratch(const Ledger& ledger);

// Appends the rows of the ledger's loaded year (shown_year) that fit the query.
void append_search_rows(const Ledger& year, const SearchQuery& query, std::vector<SearchRow>& rows);

// Searches every year from oldest_year to last_year (today's fiscal year). The ledger's loaded year
// is searched as it stands in memory, with changes not yet saved; every other year is read by
// load_year into one scratch ledger, one after another.
SearchResult search_all_years(const Ledger& ledger, const SearchQuery& query, int last_year,
                              const YearLoader& load_year);

// Adds up the rows' money in and out, as SearchResult keeps them.
void add_search_totals(SearchResult& result);


// A date as the search takes it: YYYY-MM-DD or YYYY/MM/DD, month 1..12, day 1..31; nullopt else.
std::optional<Date> parse_search_date(std::string_view text);
// "2025/04/01"
std::string search_date_text(const Date& date);
// The result as fixed-width lines (CP932 widths): a heading, one line per row, the count and totals.
std::vector<std::string> search_report_lines(const SearchResult& result);

}  // namespace tavelo
