// A bank or card statement turned into proposed entries: which cells hold what (the mapping), one
// preview line per statement line with its kind, category and a status that says whether it should be
// posted, and the posting of the ticked lines, year by year and all or nothing within a year.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "ledger/calendar.h"
#include "ledger/entry_input.h"
#include "ledger/ledger.h"
#include "ledger/posting.h"
#include "ledger/statement_rules.h"
#include "ledger/text_encoding.h"

namespace tavelo {

enum class AmountLayout {
    one_column,        // one signed amount: positive is money in (入金), negative money out (出金)
    separate_columns,  // an 出金 and an 入金 column; either may be left out (a card statement has only
                       // charges), and a negative amount in one counts for the other
};

// Which sign of one amount column is money out.
enum class AmountSign {
    minus_is_out,  // "マイナスが出金": bank statements
    plus_is_out,   // "プラスが出金": card statements, where a charge is positive and a refund negative
};

inline constexpr int no_column = -1;

// Which cells of a statement hold what (columns count from 0) and how to read the file.
struct StatementMapping {
    int date_column = 0;
    // The description's cells, joined with a space in this order (bank exports often split it).
    std::vector<int> description_columns = {1};
    AmountLayout amount_layout = AmountLayout::one_column;
    int amount_column = 2;           // one_column
    AmountSign sign = AmountSign::minus_is_out;  // one_column
    int expense_column = no_column;  // separate_columns: 出金
    int income_column = no_column;   // separate_columns: 入金
    int header_lines = 0;            // lines at the top that hold no entries
    int footer_lines = 0;            // lines at the bottom, not counting blank lines after them
    TextEncoding encoding = TextEncoding::automatic;
    MoneyPlace place = MoneyPlace::cash;
    std::string account;  // MoneyPlace::bank: the account's name, registered on posting when new
    bool operator==(const StatementMapping&) const = default;
};

// Why the mapping cannot be used ("日付の列を選んでください"), or nullopt.
std::optional<std::string> mapping_problem(const StatementMapping& mapping);

// One line of a statement file split into cells.
struct StatementRow {
    int line_number = 0;  // 1-based line of the file
    std::vector<std::string> cells;
    std::optional<std::string> problem;  // the line's bytes could not be decoded
};

enum class LineStatus {
    ok,
    joined,             // an amount split by unquoted group separators, read with its cells joined back
    future_date,        // after today
    before_first_date,  // earlier than the ledger can hold
    likely_duplicate,   // an entry of the same date, amount and description is already recorded
    possible_duplicate, // an entry of the same date, side and amount but another description is recorded
    skipped,            // a header or footer line that reads as an entry
    unreadable,         // the date or amount could not be read, or the cells do not fit; never posted
};
// "OK", "読み直し", "未来の日付", "登録できない日付", "重複の疑い", "重複の可能性", "読み飛ばし", "読めない行"
std::string_view line_status_text(LineStatus status);

// A statement line as the entry it would become.
struct PreviewLine {
    int line_number = 0;
    Date date;                // {0, 0, 0} when the date could not be read
    std::string description;  // cut to 26 CP932 bytes at a character boundary
    int16_t kind = 0;
    std::string category;  // kinds 1, 2, 5, 6
    std::string account;   // kinds 3 .. 6
    int32_t amount = 0;    // above 0
    LineStatus status = LineStatus::ok;
    std::string reason;  // why the status is not ok, shown in the preview
    bool ticked = false; // to be posted; ticked at first only when ok
};
// Every status but unreadable may be ticked by the user.
bool can_tick(const PreviewLine& line);

// The kinds a line that may be ticked can be booked as: its side's category kind on the statement's
// place, or the move between cash and an account that moves the money the same way. Empty for a
// line without an amount or one that can never be posted.
std::vector<int16_t> kinds_for_line(const PreviewLine& line, MoneyPlace place);
// Books the line as another of kinds_for_line: a category kind with its side's default category, a
// move on a bank statement with the statement's account, a move on a cash statement with
// cash_move_account. False, and the line unchanged, for any other kind or a cash move without an
// account.
bool change_line_kind(PreviewLine& line, int16_t kind, const StatementMapping& mapping,
                      const std::string& cash_move_account);
// Gives a category kind's line another category (registered on posting when new). False, and the
// line unchanged, for a move or a name that cannot be stored.
bool change_line_category(PreviewLine& line, const std::string& category);

// The number of cells a statement's lines have. From a header line it counts up to the header's last
// name, and blank cells past it in a line are what a final comma leaves; from the body it is the
// number most rows have, final blank cells included. 0: any.
struct CellCount {
    size_t cells = 0;
    bool from_header = false;
};

// The preview of the statement's entry rows (header, footer and blank lines already left out). Dates
// after today or before what the ledger can hold are marked, not refused; duplicates are marked by
// mark_likely_duplicates. With a cell count, a row of another number of cells is unreadable unless
// joining the cells after one amount column back with commas gives one well-formed grouped amount and
// leaves that many cells: that row is read so and marked joined.
std::vector<PreviewLine> build_statement_preview(const std::vector<StatementRow>& rows, const StatementMapping& mapping,
                                                 const std::vector<StatementRule>& rules, const Ledger& ledger,
                                                 const Date& today, CellCount cell_count = {});

// The cell count of a statement: the last header line's when it names more than one column, else the
// body's (the smaller of two counts as common); 0 for a file without rows.
CellCount statement_cell_count(const std::vector<StatementRow>& header, const std::vector<StatementRow>& body);

// Header or footer lines that read as entries, marked skipped with why ("見出しとして飛ばした行",
// "末尾として飛ばした行"), unticked; other skipped lines are left out.
std::vector<PreviewLine> skipped_line_preview(const std::vector<StatementRow>& rows, std::string_view reason,
                                              const StatementMapping& mapping, const std::vector<StatementRule>& rules,
                                              const Ledger& ledger, const Date& today);

// The distinct fiscal years of the lines with a date, in ascending order.
std::vector<int> fiscal_years_of_lines(const Ledger& ledger, const std::vector<PreviewLine>& lines);

// Entries already recorded: by date, amount and description, and by date, side and amount with the
// first such entry's description.
struct ExistingEntries {
    std::unordered_set<std::string> keys;
    std::unordered_map<std::string, std::string> descriptions;
};
// Adds every entry of the ledger's loaded year (shown_year).
void add_loaded_year(ExistingEntries& existing, const Ledger& ledger);
// Marks the ok lines that match an existing entry (likely duplicates), or an existing entry of the
// same date, side and amount (possible duplicates, with that entry's description), and unticks them.
void mark_likely_duplicates(std::vector<PreviewLine>& lines, const ExistingEntries& existing);

// The ticked lines of one fiscal year, as indices into the preview in file order.
struct StatementYear {
    int fiscal_year = 0;
    std::vector<size_t> lines;
};
// Ticked lines grouped by fiscal year, oldest year first: each group is posted as one step after the
// year switch has loaded its year.
std::vector<StatementYear> ticked_lines_by_year(const Ledger& ledger, const std::vector<PreviewLine>& lines);
// What the preview says when the ticked lines span fiscal years ("2025年度 3件、2026年度 2件に分けて、
// 年度ごとに登録します。"); empty for one year or none.
std::string year_split_note(const std::vector<StatementYear>& years);

// Names the ticked lines use that are not registered yet, each once: what the registry must have room
// for before posting.
struct UnregisteredNames {
    std::vector<std::string> income_categories;
    std::vector<std::string> expense_categories;
    std::vector<std::string> accounts;
};
UnregisteredNames unregistered_names(const Ledger& ledger, const std::vector<PreviewLine>& lines);
// How many they are, as registry_takes counts them.
NewNames new_names(const UnregisteredNames& names);

// Registers the names the year's lines need and posts them, each on its own date, into the loaded
// year (which must be year.fiscal_year). All or nothing: on a refusal nothing is posted or registered.
PostResult post_statement_year(Ledger& ledger, const std::vector<PreviewLine>& lines, const StatementYear& year);

// How many entries went into which calendar month.
struct MonthCount {
    int year = 0;
    int month = 0;
    int count = 0;
    bool operator==(const MonthCount&) const = default;
};
// Counts of the given lines by calendar month, in date order.
std::vector<MonthCount> count_by_month(const std::vector<PreviewLine>& lines, const std::vector<size_t>& indices);
// "2026年11月 3件\n2026年12月 2件"
std::string month_counts_text(const std::vector<MonthCount>& counts);

}  // namespace tavelo
