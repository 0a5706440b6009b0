/*
 * Finds the entries of a range of fiscal years that pass a search query, totals their income and
 * expense, and lays the result out as report lines. search_all_years narrows the range by the
 * query's dates, takes the loaded year in place, reads every other year into one scratch ledger
 * through the caller's loader, and feeds each year to append_rows. A YearFilter built per year
 * turns the name filters into per-row pass tables, while a single TextMatcher shared across years
 * remembers normalised descriptions. A failed load adds its message to errors, and the search goes
 * on with the next year.
 */
#include "reports/search_rows.h"

#include <algorithm>
#include <charconv>
#include <unordered_map>

#include "ledger/statement_rules.h"
#include "ledger/text.h"

namespace tavelo {

namespace {

// Whether each row of a name table passes the query's name: all pass without one.
std::vector<bool> rows_named(const std::vector<CategoryTotals>& table, const std::optional<std::string>& name)
{
    // Without a name every row passes; with one, every row whose name equals it exactly passes,
    // duplicates included.
    std::vector<bool> pass(table.size(), !name);
    if (name)
        for (size_t row = 0; row < table.size(); ++row)
            pass[row] = table[row].name == *name;
    return pass;
}

std::vector<bool> accounts_named(const std::vector<AccountState>& accounts, const std::optional<std::string>& name)
{
    std::vector<bool> pass(accounts.size(), !name);
    if (name)
        for (size_t row = 0; row < accounts.size(); ++row)
            pass[row] = accounts[row].name == *name;
    return pass;
}

bool row_passes(const std::vector<bool>& pass, int16_t row)
{
    // A negative row or one past the table fails, so such an entry never passes a name filter.
    return row >= 0 && static_cast<size_t>(row) < pass.size() && pass[static_cast<size_t>(row)];
}

// Whether a description holds the query's text, width and case ignored. Households write the same
// descriptions again and again, so each different one is normalised once per search; the memory is
// dropped when it grows past a year's worth of entries.
class TextMatcher {
public:
    // The query text is normalised once, when the matcher is made.
    explicit TextMatcher(std::string_view text) : needle_(matching_text(text)) {}

    bool matches(const std::string& description)
    {
        // A query text that normalises to nothing matches every description.
        if (needle_.empty())
            return true;
        // A description that is_matching_text accepts is searched as it stands, without
        // normalising or caching.
        if (is_matching_text(description))
            return description.find(needle_) != std::string::npos;
        if (auto known = seen_.find(description); known != seen_.end())
            return known->second;
        // The cache is emptied whole at max_entries, which bounds its memory; a dropped
        // description is simply normalised again on its next visit.
        if (seen_.size() >= static_cast<size_t>(max_entries))
            seen_.clear();
        const bool found = matching_text(description).find(needle_) != std::string::npos;
        seen_.emplace(description, found);
        return found;
    }

private:
    std::string needle_;
    std::unordered_map<std::string, bool> seen_;
};

// The query worked out once for one year: which rows of each table pass.
struct YearFilter {
    const SearchQuery& query;
    TextMatcher& text;
    std::vector<bool> income_rows;
    std::vector<bool> expense_rows;
    std::vector<bool> account_rows;

    YearFilter(const Ledger& year, const SearchQuery& query, TextMatcher& text)
        : query(query),
          text(text),
          income_rows(rows_named(year.income_categories, query.category)),
          expense_rows(rows_named(year.expense_categories, query.category)),
          account_rows(accounts_named(year.accounts, query.account))
    {
    }

    bool passes(const EntryRecord& entry, const Date& date)
    {
        // The cheap tests on kind, amount and date come before the name and text tests.
        if (query.kind && entry.kind != *query.kind)
            return false;
        if (query.min_amount && entry.amount < *query.min_amount)
            return false;
        if (query.max_amount && entry.amount > *query.max_amount)
            return false;
        if ((query.from && date < *query.from) || (query.to && date > *query.to))
            return false;
        // A category filter drops every kind that is not income or expense, and checks each entry
        // against the table of its own side.
        if (query.category) {
            if (!is_flow_kind(entry.kind))
                return false;
            if (!row_passes(is_income_kind(entry.kind) ? income_rows : expense_rows, entry.category))
                return false;
        }
        // An account filter likewise drops every kind that names no account.
        if (query.account && (!is_bank_kind(entry.kind) || !row_passes(account_rows, entry.account)))
            return false;
        // Last: the only test that may build a text.
        return text.matches(entry.description);
    }
};

int16_t category_number(const EntryRecord& entry)
{
    // -1 marks an entry with no category, which name_at turns into an empty name.
    return is_income_kind(entry.kind) || is_expense_kind(entry.kind) ? entry.category : int16_t(-1);
}

int16_t account_number(const EntryRecord& entry) { return is_bank_kind(entry.kind) ? entry.account : int16_t(-1); }

template <class Table>
std::vector<std::string> names_of(const Table& table)
{
    std::vector<std::string> names;
    names.reserve(table.size());
    for (const auto& item : table)
        names.push_back(item.name);
    return names;
}

std::string_view name_at(const std::vector<std::string>& names, int16_t number)
{
    // Any number outside the table, -1 included, gives an empty name.
    return number >= 0 && static_cast<size_t>(number) < names.size() ? std::string_view(names[static_cast<size_t>(number)])
                                                                       : std::string_view();
}

}  // namespace

std::string_view SearchNames::category_of(const SearchRow& row) const
{
    if (is_income_kind(row.kind))
        return name_at(income_categories, row.category);
    if (is_expense_kind(row.kind))
        return name_at(expense_categories, row.category);
    return {};
}

std::string_view SearchNames::account_of(const SearchRow& row) const { return name_at(accounts, row.account); }

SearchNames search_names(const Ledger& ledger)
{
    return {names_of(ledger.income_categories), names_of(ledger.expense_categories), names_of(ledger.accounts)};
}

// Copies the settings and tables shared by every year; months and entries stay default, for the
// loader to fill.
Ledger year_scratch(const Ledger& ledger)
{
    Ledger scratch;
    scratch.income_categories = ledger.income_categories;
    scratch.income_category_count = ledger.income_category_count;
    scratch.expense_categories = ledger.expense_categories;
    scratch.expense_category_count = ledger.expense_category_count;
    scratch.accounts = ledger.accounts;
    scratch.account_count = ledger.account_count;
    scratch.start_month = ledger.start_month;
    scratch.year_display_mode = ledger.year_display_mode;
    scratch.oldest_year = ledger.oldest_year;
    scratch.first_year = ledger.first_year;
    scratch.year_span = ledger.year_span;
    scratch.cash_flows = ledger.cash_flows;
    scratch.account_flows = ledger.account_flows;
    return scratch;
}

YearRange search_years_of(const Ledger& ledger, const SearchQuery& query, int last_year)
{
    // A ledger whose oldest_year is 0 gets a default-constructed range.
    if (ledger.oldest_year == 0)
        return {};
    YearRange range{ledger.oldest_year, last_year};
    // A from or to date narrows its end of the range to the fiscal year holding that date; a month
    // outside 1..12 leaves that end as it is.
    if (query.from && query.from->month >= 1 && query.from->month <= 12)
        range.first = std::max(range.first, fiscal_year_of(ledger, query.from->year, query.from->month));
    if (query.to && query.to->month >= 1 && query.to->month <= 12)
        range.last = std::min(range.last, fiscal_year_of(ledger, query.to->year, query.to->month));
    return range;
}

namespace {

// Money in and out of the rows: kept as they are appended, while each row is at hand.
struct RowTotals {
    int64_t income = 0;
    int64_t expense = 0;

    void add(int16_t kind, int32_t amount)
    {
        // A kind that is neither income nor expense adds to neither total.
        if (is_income_kind(kind))
            income += amount;
        if (is_expense_kind(kind))
            expense += amount;
    }
};

// A const year (the loaded one, or a caller's) gives copies of its descriptions; a year read only
// for the search gives them up, moved into the rows, since the next year read empties it anyway.
template <class YearLedger>
void append_rows(YearLedger& year, const SearchQuery& query, TextMatcher& text, std::vector<SearchRow>& rows,
                 RowTotals& totals)
{
    YearFilter filter(year, query, text);
    for (int slot = 0; slot < year_row; ++slot) {
        const int month = month_of_slot(year, slot);
        // Dates passed to the filter are calendar dates, worked out per slot from shown_year and
        // the slot's month.
        const int calendar_year = calendar_year_of(year, year.shown_year, month);
        int16_t position = 0;
        for (int link = year.months[static_cast<size_t>(slot)].head; link != 0; ++position) {
            auto& entry = entry_at_link(year, link);
            const Date date{calendar_year, month, entry.day};
            if (filter.passes(entry, date)) {
                // Made in place, every field at once: a row built and then moved costs twice.
                const EntryPlace place{static_cast<int16_t>(slot), position, static_cast<int16_t>(link)};
                // For the scratch year the description is moved out of the entry; next is read
                // afterwards and is untouched by the move.
                rows.emplace_back(year.shown_year, place, date, entry.kind,
                                  category_number(entry), account_number(entry),
                                  std::move(entry.description),  // a copy from a const year
                                  entry.amount);
                totals.add(entry.kind, entry.amount);
            }
            link = entry.next;
        }
    }
}

}  // namespace

void append_search_rows(const Ledger& year, const SearchQuery& query, std::vector<SearchRow>& rows)
{
    TextMatcher text(query.text);
    RowTotals totals;
    append_rows(year, query, text, rows, totals);
}

void add_search_totals(SearchResult& result)
{
    RowTotals totals;
    // Counts every row of the result, so rows from several append_search_rows calls are all
    // included.
    for (const SearchRow& row : result.rows)
        totals.add(row.kind, row.amount);
    result.income_total = totals.income;
    result.expense_total = totals.expense;
}

SearchResult search_all_years(const Ledger& ledger, const SearchQuery& query, int last_year,
                              const YearLoader& load_year)
{
    SearchResult result;
    result.names = search_names(ledger);
    TextMatcher text(query.text);
    RowTotals totals;
    const YearRange range = search_years_of(ledger, query, last_year);
    Ledger scratch;
    bool scratch_made = false;
    // Clamped at 0 for a reversed range; a first of 10 and a last of 14 give 5.
    const size_t year_count = static_cast<size_t>(std::max(0, range.last - range.first + 1));
    // The years read so far foretell the rest: room for all their rows at once spares the moves (and
    // the fresh pages) of a vector that keeps growing. The first year foretells nothing: room for
    // every entry it holds, since room that no row reaches costs no page.
    auto make_room = [&](int fiscal_year, const Ledger& year) {
        // With five years and 300 rows after two of them, it reserves 300 × 5 ÷ 2 = 750; for the
        // first year it reserves entry_count, clamped at 0.
        if (const auto done = static_cast<size_t>(fiscal_year - range.first); done > 0)
            result.rows.reserve(result.rows.size() * year_count / done);
        else
            result.rows.reserve(static_cast<size_t>(std::max<int16_t>(year.entry_count, 0)));
    };
    for (int fiscal_year = range.first; fiscal_year <= range.last; ++fiscal_year) {
        // The loaded year is read in place, not through load_year, and needs no scratch.
        if (fiscal_year == ledger.shown_year) {
            make_room(fiscal_year, ledger);
            append_rows(ledger, query, text, result.rows, totals);
            continue;
        }
        // Made once: every year read afterwards reuses its tables.
        if (!scratch_made) {
            scratch = year_scratch(ledger);
            scratch_made = true;
        }
        // load_year fills the scratch with that year; on failure the year adds no rows.
        if (std::optional<std::string> error = load_year(fiscal_year, scratch)) {
            result.errors.push_back(*error);
            continue;
        }
        make_room(fiscal_year, scratch);
        append_rows(scratch, query, text, result.rows, totals);
    }
    result.income_total = totals.income;
    result.expense_total = totals.expense;
    return result;
}


std::optional<Date> parse_search_date(std::string_view text)
{
    // Accepts four digits, a separator, two digits, the same separator and two digits, the
    // separator being '-' or '/'.
    if (text.size() != 10 || (text[4] != '-' && text[4] != '/') || text[7] != text[4])
        return std::nullopt;
    auto number = [&](size_t from, size_t length) -> std::optional<int> {
        int value = 0;
        const char* end = text.data() + from + length;
        auto [stop, error] = std::from_chars(text.data() + from, end, value);
        // from_chars alone would accept a leading minus, so sign characters are rejected; stop !=
        // end rejects any trailing non-digit.
        if (error != std::errc() || stop != end || text[from] == '-' || text[from] == '+')
            return std::nullopt;
        return value;
    };
    const std::optional<int> year = number(0, 4);
    const std::optional<int> month = number(5, 2);
    const std::optional<int> day = number(8, 2);
    // The day is checked only against 1..31, not against the month's length.
    if (!year || !month || !day || *month < 1 || *month > 12 || *day < 1 || *day > 31)
        return std::nullopt;
    return Date{*year, *month, *day};
}

std::string search_date_text(const Date& date)
{
    // The year is printed as to_string gives it, with '/' between the parts.
    return std::to_string(date.year) + "/" + two_digits(date.month) + "/" + two_digits(date.day);
}

std::vector<std::string> search_report_lines(const SearchResult& result)
{
    std::vector<std::string> lines;
    // Room for the title, the header and the count line beside one line per row.
    lines.reserve(result.rows.size() + 4);
    lines.push_back("＜検索＞");
    // Each text column is one byte wider than its field limit, matching the widths used for the
    // rows below.
    lines.push_back(left_align("日付", 11) + left_align("摘要", description_max_bytes + 1) + left_align("種別", 9) +
                    left_align("分類", name_max_bytes + 1) + left_align("金融機関", name_max_bytes + 1) +
                    right_align("金額", 12));
    for (const SearchRow& row : result.rows)
        lines.push_back(left_align(search_date_text(row.date), 11) +
                        left_align(row.description, description_max_bytes + 1) +
                        left_align(kind_text(row.kind), 9) + left_align(result.names.category_of(row), name_max_bytes + 1) +
                        left_align(result.names.account_of(row), name_max_bytes + 1) +
                        right_align(format_amount(row.amount), 12));
    // The closing line gives the row count and the two totals.
    lines.push_back("件数 " + format_amount(static_cast<int64_t>(result.rows.size())) + "件　入金合計 " +
                    format_amount(result.income_total) + "　出金合計 " + format_amount(result.expense_total));
    return lines;
}

}  // namespace tavelo
