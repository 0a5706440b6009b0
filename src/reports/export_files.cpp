/*
 * Turns the loaded year's entries into bytes for other programs. entries_csv writes one CR LF line
 * per search row, with text cells passed through csv_cell, then adds a BOM or converts to CP932.
 * journal_text gathers every search row of the year with a default query and writes an
 * opening-balance transaction first. It then writes each entry as a two-posting transaction whose
 * accounts accounts_of picks from the entry's kind. Names are made fit for journal syntax by
 * account_part and journal_description, and dates by iso_date.
 */
#include "reports/export_files.h"

#include <algorithm>

#include "ledger/calendar.h"
#include "ledger/cp932.h"
#include "ledger/text.h"

namespace tavelo {

namespace {

std::string csv_cell(std::string_view text)
{
    std::string cell;
    // A leading formula character would make a spreadsheet run the text as a formula.
    if (!text.empty() && (text[0] == '=' || text[0] == '+' || text[0] == '-' || text[0] == '@'))
        cell = "'";
    cell += text;
    // Quoting is decided after the apostrophe is added: "-5" becomes '-5 unquoted, and a"b,c
    // becomes "a""b,c".
    if (cell.find_first_of(",\"\r\n") == std::string::npos)
        return cell;
    std::string quoted = "\"";
    for (char c : cell) {
        if (c == '"')
            quoted += '"';
        quoted += c;
    }
    return quoted + "\"";
}

// A year file may hold day 0 and 29 February of any year; other programs need a real date, the
// nearest one in the same month.
std::string iso_date(const Date& date)
{
    // Day 0 becomes 1, and 29 February of a non-leap year becomes 28.
    const int day = std::clamp(date.day, 1, std::max(1, days_in_month(date.year, date.month)));
    return std::to_string(date.year) + "-" + two_digits(date.month) + "-" + two_digits(day);
}

// A name as one part of a journal account: ":" would start a sub-account and two spaces end the
// name, so ":" becomes "：" and every run of blanks one space.
std::string account_part(std::string_view name)
{
    std::string part;
    // Blanks at the start are dropped, runs of blanks shrink to one, and trailing ones are trimmed
    // below. So " 食  費 " becomes "食 費", and a name of blanks only becomes "_".
    for (char c : name) {
        if (c == ':') {
            part += "：";
            continue;
        }
        const bool blank = c == ' ' || c == '\t' || c == '\r' || c == '\n';
        if (blank && (part.empty() || part.back() == ' '))
            continue;
        part += blank ? ' ' : c;
    }
    while (!part.empty() && part.back() == ' ')
        part.pop_back();
    return part.empty() ? "_" : part;
}

// A description on a transaction line: ";" would start a comment there, so it becomes "；".
std::string journal_description(std::string_view text)
{
    std::string out;
    for (char c : text) {
        if (c == ';')
            out += "；";
        else
            out += c == '\t' ? ' ' : c;
    }
    return out;
}

constexpr const char* cash_account = "assets:現金";

std::string bank_account(const Ledger& year, int account)
{
    // account must index year.accounts.
    return "assets:銀行:" + account_part(year.accounts[static_cast<size_t>(account)].name);
}

std::string posting(const std::string& account, int64_t amount)
{
    // Two spaces separate account from amount; account_part keeps names free of double spaces, so
    // the amount cannot be read as part of the name.
    return "    " + account + "  " + std::to_string(amount) + " JPY\n";
}

void append_opening(const Ledger& year, const Date& first_day, std::string& out)
{
    // Cash is the year's opening total minus the banks' opening balances. A total of 500000 with
    // banks of 300000 and 150000 gives cash 50000.
    const int64_t total = opening_balance(year, year.shown_year);
    int64_t bank_total = 0;
    std::string postings;
    for (int account = 0; account < year.account_count; ++account) {
        const int64_t balance = opening_account_balance(year, account, year.shown_year);
        bank_total += balance;
        if (balance != 0)
            postings += posting(bank_account(year, account), balance);
    }
    // Cash goes first, and only when it is not 0; zero bank balances are left out as well.
    if (total - bank_total != 0)
        postings = posting(cash_account, total - bank_total) + postings;
    if (postings.empty())
        return;
    // The equity posting has no amount, so the journal balances it against the postings above.
    // With every balance 0, no opening transaction is written.
    out += iso_date(first_day) + " 開始残高\n" + postings + "    equity:opening balances\n\n";
}

// Where an entry's money goes to and comes from.
struct Accounts {
    std::string to;
    std::string from;
};

// to receives the positive amount and from the negative one. A kind not in the switch gives two
// empty names.
Accounts accounts_of(const Ledger& year, const SearchNames& names, const SearchRow& row, int16_t account)
{
    const std::string_view category = names.category_of(row);
    switch (row.kind) {
    case kind_cash_income:
        return {cash_account, "income:" + account_part(category)};
    case kind_cash_expense:
        return {"expenses:" + account_part(category), cash_account};
    case kind_deposit:
        return {bank_account(year, account), cash_account};
    case kind_withdrawal:
        return {cash_account, bank_account(year, account)};
    case kind_bank_income:
        return {bank_account(year, account), "income:" + account_part(category)};
    case kind_bank_expense:
        return {"expenses:" + account_part(category), bank_account(year, account)};
    }
    return {};
}

}  // namespace

ExportBytes entries_csv(const std::vector<SearchRow>& rows, const SearchNames& names, CsvEncoding encoding)
{
    std::string text = "年度,日付,摘要,種別,分類,金融機関,金額\r\n";
    for (const SearchRow& row : rows) {
        text += std::to_string(row.fiscal_year) + "," + iso_date(row.date) + "," + csv_cell(row.description) + "," +
                std::string(kind_text(row.kind)) + "," + csv_cell(names.category_of(row)) + "," +
                csv_cell(names.account_of(row)) + "," + std::to_string(row.amount) + "\r\n";
    }
    switch (encoding) {
    case CsvEncoding::utf8_bom:
        // The UTF-8 byte order mark goes before the text.
        return {"\xEF\xBB\xBF" + text, std::nullopt};
    case CsvEncoding::shift_jis: {
        std::optional<std::string> bytes = to_cp932(text);
        // On failure no bytes are returned, only the error text.
        if (!bytes)
            return {{}, "Shift_JISで表せない文字があります"};
        return {std::move(*bytes), std::nullopt};
    }
    }
    return {};
}

SearchQuery period_query(const Ledger& ledger, int fiscal_year, int period)
{
    // year_row covers slots 0 through 11; any other period covers only its own slot.
    const int first_slot = period == year_row ? 0 : period;
    const int last_slot = period == year_row ? year_row - 1 : period;
    const int first_month = month_of_slot(ledger, first_slot);
    const int last_month = month_of_slot(ledger, last_slot);
    SearchQuery query;
    query.from = Date{calendar_year_of(ledger, fiscal_year, first_month), first_month, 1};
    // Day 31 is used for every month as a bound at or past its last day; calendar_year_of places
    // each month in the calendar year it falls in within the fiscal year.
    query.to = Date{calendar_year_of(ledger, fiscal_year, last_month), last_month, 31};
    return query;
}

std::string journal_text(const Ledger& year)
{
    std::vector<SearchRow> rows;
    append_search_rows(year, {}, rows);
    const SearchNames names = search_names(year);
    const int first_month = month_of_slot(year, 0);
    const Date first_day{calendar_year_of(year, year.shown_year, first_month), first_month, 1};
    std::string out = "; Tavelo " + fiscal_year_label(year, year.shown_year) + "\n\n";
    append_opening(year, first_day, out);
    for (const SearchRow& row : rows) {
        // The search row lacks the bank account, so it is read from the entry the row links to.
        const EntryRecord& entry = entry_at_link(year, row.place.link);
        const Accounts accounts = accounts_of(year, names, row, entry.account);
        // Each transaction sums to zero. The amount is widened to int64_t before negating.
        out += iso_date(row.date) + " " + journal_description(row.description) + "\n" +
               posting(accounts.to, row.amount) + posting(accounts.from, -int64_t{row.amount}) + "\n";
    }
    return out;
}

}  // namespace tavelo
