/*
 * Turns the rows read from a bank or cash statement into preview lines the user ticks before
 * posting. Each row is checked against the expected cell count and an amount split by unquoted
 * thousands commas is joined back; then its date, description and signed amount are read by the
 * column mapping, a rule picks kind, category and account, and the first problem found sets the
 * line's status. Lines already in the loaded year are marked as duplicates, ticked lines are
 * grouped by fiscal year, and each year is posted as one group after registering the names it
 * lacks, which are taken back if the group is refused.
 */
#include "ledger/statement_preview.h"

#include <algorithm>
#include <map>

#include "ledger/cp932.h"
#include "ledger/entry_date.h"
#include "ledger/registry.h"
#include "ledger/statement_values.h"

namespace tavelo {

namespace {

// A negative column or one past the row's end reads as an empty cell, so a short row gives blanks
// rather than an out-of-range access.
std::string_view cell_at(const StatementRow& row, int column)
{
    if (column < 0 || static_cast<size_t>(column) >= row.cells.size())
        return {};
    return row.cells[static_cast<size_t>(column)];
}

// Without the blanks (half-width and ideographic) that statements pad their descriptions with.
std::string trimmed_description(std::string_view text)
{
    static constexpr std::string_view ideographic_space = "\u3000";
    for (;;) {
        if (text.starts_with(' '))
            text.remove_prefix(1);
        else if (text.starts_with(ideographic_space))
            text.remove_prefix(ideographic_space.size());
        else if (text.ends_with(' '))
            text.remove_suffix(1);
        else if (text.ends_with(ideographic_space))
            text.remove_suffix(ideographic_space.size());
        else
            return std::string(text);
    }
}

// The trimmed cells of the description's columns, the blank ones left out, joined with a space.
std::string joined_description(const StatementRow& row, const std::vector<int>& columns)
{
    // Example: description columns 2 and 3 holding " ATM " and a blank cell give "ATM", with no
    // trailing space.
    std::string description;
    for (int column : columns) {
        const std::string part = trimmed_description(cell_at(row, column));
        if (part.empty())
            continue;
        if (!description.empty())
            description += ' ';
        description += part;
    }
    return description;
}

// A signed amount (positive: money in), or why the line has none.
struct SignedAmount {
    // Kept in 64 bits so negating a 32-bit amount, as read_amount and read_separate_columns do,
    // cannot overflow.
    int64_t value = 0;
    std::string problem;
};

SignedAmount read_one_column(std::string_view cell)
{
    // In a single amount column a blank, unreadable or zero cell is each a problem, unlike the
    // separate columns where blank and 0 mean that side is empty.
    if (is_blank_cell(cell))
        return {0, "金額がありません"};
    const std::optional<int32_t> amount = read_statement_amount(cell);
    if (!amount)
        return {0, "金額を読めません（" + std::string(cell) + "）"};
    if (*amount == 0)
        return {0, "金額が0です"};
    return {*amount, {}};
}

// A cell of the separate columns: blank and 0 both stand for "nothing here".
SignedAmount read_side_column(const StatementRow& row, int column, std::string_view caption)
{
    const std::string_view cell = cell_at(row, column);
    // A side the mapping leaves unset counts as empty, so a statement may map only its expense or
    // only its income column.
    if (column == no_column || is_blank_cell(cell))
        return {};
    const std::optional<int32_t> amount = read_statement_amount(cell);
    if (!amount)
        return {0, std::string(caption) + "を読めません（" + std::string(cell) + "）"};
    return {*amount, {}};
}

SignedAmount read_separate_columns(const StatementRow& row, const StatementMapping& mapping)
{
    // The expense side is read first, so when both cells are unreadable the expense problem is the
    // one reported.
    const SignedAmount expense = read_side_column(row, mapping.expense_column, "出金");
    if (!expense.problem.empty())
        return expense;
    const SignedAmount income = read_side_column(row, mapping.income_column, "入金");
    if (!income.problem.empty())
        return income;
    if (expense.value != 0 && income.value != 0)
        return {0, "出金と入金の両方に金額があります"};
    if (expense.value == 0 && income.value == 0)
        return {0, "金額がありません"};
    // Income stays positive and an expense is negated: an expense cell of 1200 gives −1200, money
    // out.
    return {income.value != 0 ? income.value : -expense.value, {}};
}

SignedAmount read_amount(const StatementRow& row, const StatementMapping& mapping)
{
    switch (mapping.amount_layout) {
    case AmountLayout::one_column: {
        SignedAmount amount = read_one_column(cell_at(row, mapping.amount_column));
        // Under plus_is_out a positive cell means money out, so the sign is flipped (1200 becomes
        // −1200) and callers see positive as money in under both layouts.
        if (mapping.sign == AmountSign::plus_is_out)
            amount.value = -amount.value;
        return amount;
    }
    case AmountLayout::separate_columns:
        return read_separate_columns(row, mapping);
    }
    // Reached only for an amount_layout outside the two cases: value 0 with no problem.
    return {};
}

// Kind, category and account by the first rule that fits the whole description, or the place's plain
// kind and the side's default category.
void assign_kind(PreviewLine& line, std::string_view description, bool incoming, const StatementMapping& mapping,
                 const std::vector<StatementRule>& rules)
{
    const bool bank = mapping.place == MoneyPlace::bank;
    const RuleMatch match = match_rule(rules, description, mapping.place, incoming);
    const StatementRule* rule = match.rule;
    // Without a rule the line gets the place's plain kind for its side and the default category,
    // and match.misfit is kept as the line's reason.
    if (!rule) {
        line.kind = incoming ? (bank ? kind_bank_income : kind_cash_income)
                             : (bank ? kind_bank_expense : kind_cash_expense);
        line.category = incoming ? default_income_category : default_expense_category;
        line.account = bank ? mapping.account : std::string();
        line.reason = match.misfit;
        return;
    }
    line.kind = rule_kind_on(*rule, mapping.place);
    // A rule's kind may be a transfer; only flow kinds get a category, the rule's own or, when it
    // names none, the default of the kind's side.
    if (is_flow_kind(line.kind))
        line.category = !rule->category.empty() ? rule->category
                        : is_income_kind(line.kind) ? default_income_category
                                                    : default_expense_category;
    // On a bank statement the account is always the statement's own; on a cash statement a bank
    // kind takes the account the rule names.
    if (is_bank_kind(line.kind))
        line.account = bank ? mapping.account : rule->account;
}

void mark(PreviewLine& line, LineStatus status, std::string reason)
{
    line.status = status;
    line.reason = std::move(reason);
    // Every marked line is unticked, so a line given any status here starts unticked and the user
    // must tick it on purpose.
    line.ticked = false;
}

PreviewLine preview_line(const StatementRow& row, const StatementMapping& mapping,
                         const std::vector<StatementRule>& rules, const Ledger& ledger, const Date& today)
{
    PreviewLine line;
    line.line_number = row.line_number;
    // Ticked unless a check below marks it.
    line.ticked = true;
    if (row.problem) {
        mark(line, LineStatus::unreadable, *row.problem);
        return line;
    }
    const std::string description = joined_description(row, mapping.description_columns);
    // The stored description is cut to description_max_bytes in CP932, while rule matching and the
    // CP932 check below use the whole joined text.
    line.description = cp932_prefix(description, description_max_bytes);
    const std::string_view date_cell = cell_at(row, mapping.date_column);
    const std::optional<Date> date = read_statement_date(date_cell);
    const SignedAmount amount = read_amount(row, mapping);
    // Date and amount are each kept even when the other failed, so what was read can still be
    // shown.
    if (date)
        line.date = *date;
    // Kind, category and account are set only once a nonzero amount is read, since the amount's
    // sign decides the side.
    if (amount.value != 0) {
        line.amount = static_cast<int32_t>(amount.value < 0 ? -amount.value : amount.value);
        assign_kind(line, description, amount.value > 0, mapping, rules);
    }
    // Only the first problem in this order is reported: date, amount, description characters,
    // whether the fiscal year can be stored, a future date, then a date before the ledger's first
    // one. The future test comes before entry_date_allowed, which also refuses dates after today.
    // Future and too-early lines keep their own statuses and can still be ticked, unlike
    // unreadable ones.
    if (!date)
        mark(line, LineStatus::unreadable,
             is_blank_cell(date_cell) ? "日付がありません" : "日付を読めません（" + std::string(date_cell) + "）");
    else if (!amount.problem.empty())
        mark(line, LineStatus::unreadable, amount.problem);
    else if (!has_cp932_form(description))
        mark(line, LineStatus::unreadable, "摘要にShift_JISで表せない文字があります");
    else if (!fiscal_year_storable(ledger, fiscal_year_of(ledger, date->year, date->month), today))
        mark(line, LineStatus::unreadable, "この家計簿に登録できない日付です");
    else if (*date > today)
        mark(line, LineStatus::future_date, "今日より後の日付です");
    else if (!entry_date_allowed(ledger, *date, today))
        mark(line, LineStatus::before_first_date, "この家計簿に登録できる日付より前です");
    return line;
}

// Set as the reason, or appended to another one, wherever a row's amount cells were joined back.
constexpr std::string_view joined_note = "桁区切りのカンマを読み直しました";

// The columns an amount is read from.
std::vector<int> amount_columns(const StatementMapping& mapping)
{
    // Separate columns give both sides, either of which may be no_column.
    switch (mapping.amount_layout) {
    case AmountLayout::one_column:
        return {mapping.amount_column};
    case AmountLayout::separate_columns:
        return {mapping.expense_column, mapping.income_column};
    }
    return {};
}

// Real exports write "▲10,000円" or 1,200 without quotes, which splits the amount over cells. The row
// with the surplus cells after one amount column joined back into it, when exactly one amount
// column makes a well-formed amount with group separators that way.
std::optional<StatementRow> rejoined_amount_row(const StatementRow& row, const StatementMapping& mapping,
                                                size_t cell_count)
{
    // Only rows with more cells than the expected count qualify; surplus is how many cells the
    // split added.
    if (row.cells.size() <= cell_count)
        return std::nullopt;
    const size_t surplus = row.cells.size() - cell_count;
    std::optional<StatementRow> found;
    // Each amount column is tried with the next surplus cells glued back by commas: expecting 3
    // cells, the row "4/1", "ATM", "1", "200" with amount column 2 and surplus 1 gives "1,200".
    for (int column : amount_columns(mapping)) {
        // Skips an unset column and one whose surplus cells would run past the row's end.
        if (column == no_column || static_cast<size_t>(column) + surplus >= row.cells.size())
            continue;
        const auto first = row.cells.begin() + column;
        std::string joined = *first;
        for (auto cell = first + 1; cell != first + 1 + static_cast<std::ptrdiff_t>(surplus); ++cell)
            joined += "," + *cell;
        if (!read_statement_amount(joined))
            continue;
        if (found)
            return std::nullopt;  // two readings: neither can be trusted
        StatementRow rejoined = row;
        rejoined.cells[static_cast<size_t>(column)] = std::move(joined);
        const auto erased = rejoined.cells.begin() + column + 1;
        // The glued cells are erased, bringing the row back to cell_count cells so the later
        // columns line up with the mapping again.
        rejoined.cells.erase(erased, erased + static_cast<std::ptrdiff_t>(surplus));
        found = std::move(rejoined);
    }
    return found;
}

std::string entry_key(const Date& date, int32_t amount, std::string_view description)
{
    // Two entries give the same key only when date, amount and description all match, e.g.
    // "2024/4/1|1200|ATM".
    std::string key = std::to_string(date.year) + "/" + std::to_string(date.month) + "/" + std::to_string(date.day) +
                      "|" + std::to_string(amount) + "|";
    key += description;
    return key;
}

// The kind stands for the side: it says which way the money moves and where.
std::string side_key(const Date& date, int16_t kind, int32_t amount)
{
    // Leaves the description out, so it finds an entry of the same day, kind and amount whatever
    // its wording.
    return std::to_string(date.year) + "/" + std::to_string(date.month) + "/" + std::to_string(date.day) + "|" +
           std::to_string(kind) + "|" + std::to_string(amount);
}

// Row of the first name equal to `name` in a table, or −1.
template <class Rows>
int16_t row_named(const Rows& rows, std::string_view name)
{
    for (size_t i = 0; i < rows.size(); ++i)
        if (rows[i].name == name)
            return static_cast<int16_t>(i);
    return -1;
}

int16_t category_row(const Ledger& ledger, int16_t kind, std::string_view name)
{
    // Any kind that is not income looks in the expense table; callers ask only for flow kinds.
    return is_income_kind(kind) ? row_named(ledger.income_categories, name)
                                : row_named(ledger.expense_categories, name);
}

void add_once(std::vector<std::string>& names, const std::string& name)
{
    // The linear search keeps each name once in first-use order, so register_names adds them in
    // the order the lines use them.
    if (std::find(names.begin(), names.end(), name) == names.end())
        names.push_back(name);
}

// The names `lines` (indices into all) use that the ledger lacks.
UnregisteredNames names_missing(const Ledger& ledger, const std::vector<PreviewLine>& all,
                                const std::vector<size_t>& lines)
{
    UnregisteredNames names;
    for (size_t index : lines) {
        const PreviewLine& line = all[index];
        // A name is missing when no row bears it exactly; several lines with the same new name add
        // it once.
        if (is_flow_kind(line.kind) && category_row(ledger, line.kind, line.category) < 0)
            add_once(is_income_kind(line.kind) ? names.income_categories : names.expense_categories, line.category);
        if (is_bank_kind(line.kind) && row_named(ledger.accounts, line.account) < 0)
            add_once(names.accounts, line.account);
    }
    return names;
}

void register_names(Ledger& ledger, const UnregisteredNames& names)
{
    // Appended after the existing rows, so take_back_names can remove them by cutting back to an
    // earlier size.
    for (const std::string& name : names.income_categories)
        add_income_category(ledger, name);
    for (const std::string& name : names.expense_categories)
        add_expense_category(ledger, name);
    for (const std::string& name : names.accounts)
        add_account(ledger, name);
}

std::vector<size_t> ticked_indices(const std::vector<PreviewLine>& lines)
{
    std::vector<size_t> indices;
    // A line must be both ticked and tickable: an unreadable line never counts, even with its flag
    // set.
    for (size_t i = 0; i < lines.size(); ++i)
        if (lines[i].ticked && can_tick(lines[i]))
            indices.push_back(i);
    return indices;
}

}  // namespace

std::optional<std::string> mapping_problem(const StatementMapping& mapping)
{
    // The checks run in this order and the first failure is returned; a bank statement also needs
    // an account name that name_problem accepts.
    if (mapping.date_column < 0)
        return "日付の列を選んでください";
    if (mapping.description_columns.empty() ||
        std::any_of(mapping.description_columns.begin(), mapping.description_columns.end(),
                    [](int column) { return column < 0; }))
        return "摘要の列を選んでください";
    if (mapping.amount_layout == AmountLayout::one_column && mapping.amount_column < 0)
        return "金額の列を選んでください";
    // Separate columns need at least one side; the other may stay unset.
    if (mapping.amount_layout == AmountLayout::separate_columns && mapping.expense_column < 0 &&
        mapping.income_column < 0)
        return "出金か入金の列を選んでください";
    if (mapping.header_lines < 0 || mapping.footer_lines < 0)
        return "読み飛ばす行の数が正しくありません";
    if (mapping.place == MoneyPlace::bank) {
        if (mapping.account.empty())
            return "金融機関を選ぶか入力してください";
        if (std::optional<std::string> problem = name_problem(mapping.account))
            return "金融機関: " + *problem;
    }
    return std::nullopt;
}

std::string_view line_status_text(LineStatus status)
{
    switch (status) {
    case LineStatus::ok:
        return "OK";
    case LineStatus::joined:
        return "読み直し";
    case LineStatus::future_date:
        return "未来の日付";
    case LineStatus::before_first_date:
        return "登録できない日付";
    case LineStatus::likely_duplicate:
        return "重複の疑い";
    case LineStatus::possible_duplicate:
        return "重複の可能性";
    case LineStatus::skipped:
        return "読み飛ばし";
    case LineStatus::unreadable:
        return "読めない行";
    }
    // Reached only for a status outside the listed values.
    return {};
}

bool can_tick(const PreviewLine& line) { return line.status != LineStatus::unreadable; }

std::vector<int16_t> kinds_for_line(const PreviewLine& line, MoneyPlace place)
{
    // An unreadable line or one with kind 0 offers no choice.
    if (!can_tick(line) || line.kind == 0)
        return {};
    const bool bank = place == MoneyPlace::bank;
    // The place's plain income or expense kind comes first, then one other kind with the same
    // direction: money into a bank pairs with kind_deposit, into cash with kind_withdrawal, and
    // money out the reverse.
    if (books_money_in(line.kind, place))
        return {bank ? kind_bank_income : kind_cash_income, bank ? kind_deposit : kind_withdrawal};
    return {bank ? kind_bank_expense : kind_cash_expense, bank ? kind_withdrawal : kind_deposit};
}

bool change_line_kind(PreviewLine& line, int16_t kind, const StatementMapping& mapping,
                      const std::string& cash_move_account)
{
    const std::vector<int16_t> kinds = kinds_for_line(line, mapping.place);
    if (std::find(kinds.begin(), kinds.end(), kind) == kinds.end())
        return false;
    // Choosing the current kind again leaves the category and account as they are.
    if (kind == line.kind)
        return true;
    const bool bank = mapping.place == MoneyPlace::bank;
    // A transfer on a cash statement needs cash_move_account; without one the change is refused
    // and the line is untouched.
    if (!is_flow_kind(kind) && !bank && cash_move_account.empty())
        return false;
    line.kind = kind;
    // Any real change resets the category to its side's default, so a category chosen earlier is
    // lost.
    line.category = !is_flow_kind(kind)     ? std::string()
                    : is_income_kind(kind) ? std::string(default_income_category)
                                           : std::string(default_expense_category);
    // A bank statement keeps its own account; on a cash statement a flow kind has none and a
    // transfer takes cash_move_account.
    line.account = bank ? mapping.account : is_flow_kind(kind) ? std::string() : cash_move_account;
    return true;
}

bool change_line_category(PreviewLine& line, const std::string& category)
{
    // Only tickable flow lines take a category, and only a name name_problem accepts; the name
    // need not be registered yet.
    if (!can_tick(line) || !is_flow_kind(line.kind) || name_problem(category))
        return false;
    line.category = category;
    return true;
}

std::vector<PreviewLine> build_statement_preview(const std::vector<StatementRow>& rows, const StatementMapping& mapping,
                                                 const std::vector<StatementRule>& rules, const Ledger& ledger,
                                                 const Date& today, CellCount count)
{
    const size_t cell_count = count.cells;
    std::vector<PreviewLine> lines;
    lines.reserve(rows.size());
    for (const StatementRow& full_row : rows) {
        StatementRow row = full_row;
        // When the count comes from the header, trailing blank cells beyond it, as from a row
        // ending in commas, are dropped before comparing.
        while (count.from_header && row.cells.size() > cell_count && is_blank_cell(row.cells.back()))
            row.cells.pop_back();
        // A count of 0 means none was found and every row is taken as it is; a row with a problem
        // goes to preview_line, which marks it unreadable.
        if (cell_count == 0 || row.problem || row.cells.size() == cell_count) {
            lines.push_back(preview_line(row, mapping, rules, ledger, today));
            continue;
        }
        // A row with the wrong count may still be an amount split by commas; otherwise it becomes
        // unreadable with both counts in the reason.
        if (std::optional<StatementRow> joined = rejoined_amount_row(row, mapping, cell_count)) {
            PreviewLine line = preview_line(*joined, mapping, rules, ledger, today);
            // A rejoined line that passes every check is marked joined, which unticks it for the
            // user to confirm; a line with another status keeps it and only gets the note added.
            if (line.status == LineStatus::ok)
                mark(line, LineStatus::joined, std::string(joined_note));
            else
                line.reason += "（" + std::string(joined_note) + "）";
            lines.push_back(std::move(line));
            continue;
        }
        PreviewLine line;
        line.line_number = row.line_number;
        mark(line, LineStatus::unreadable,
             "セルが" + std::to_string(row.cells.size()) + "つあります（ほかの行は" + std::to_string(cell_count) + "つ）");
        lines.push_back(std::move(line));
    }
    return lines;
}

CellCount statement_cell_count(const std::vector<StatementRow>& header, const std::vector<StatementRow>& body)
{
    // The last header row sets the count when it names more than one column, counted up to its
    // last non-blank cell.
    if (!header.empty() && !header.back().problem) {
        size_t named = header.back().cells.size();
        while (named > 0 && is_blank_cell(header.back().cells[named - 1]))
            --named;
        if (named > 1)
            return {named, true};
    }
    // Otherwise the most common count among body rows without a problem wins; the map runs in
    // ascending order and only a strictly larger tally replaces the choice, so a tie goes to the
    // smaller count, and an empty body gives 0.
    std::map<size_t, size_t> rows_by_count;
    for (const StatementRow& row : body)
        if (!row.problem)
            ++rows_by_count[row.cells.size()];
    size_t count = 0;
    size_t most = 0;
    for (const auto& [cells, rows] : rows_by_count)
        if (rows > most) {
            count = cells;
            most = rows;
        }
    return {count, false};
}

std::vector<PreviewLine> skipped_line_preview(const std::vector<StatementRow>& rows, std::string_view reason,
                                              const StatementMapping& mapping, const std::vector<StatementRule>& rules,
                                              const Ledger& ledger, const Date& today)
{
    std::vector<PreviewLine> lines;
    for (const StatementRow& row : rows) {
        // Each row is read as a statement line; unreadable rows are left out and the rest are
        // shown as skipped with the given reason, unticked by mark.
        PreviewLine line = preview_line(row, mapping, rules, ledger, today);
        if (line.status == LineStatus::unreadable)
            continue;
        mark(line, LineStatus::skipped, std::string(reason));
        lines.push_back(std::move(line));
    }
    return lines;
}

std::vector<int> fiscal_years_of_lines(const Ledger& ledger, const std::vector<PreviewLine>& lines)
{
    // A line with year 0 has no date to place and is left out; the result is sorted with no
    // repeats.
    std::vector<int> years;
    for (const PreviewLine& line : lines)
        if (line.date.year != 0)
            years.push_back(fiscal_year_of(ledger, line.date.year, line.date.month));
    std::sort(years.begin(), years.end());
    years.erase(std::unique(years.begin(), years.end()), years.end());
    return years;
}

void add_loaded_year(ExistingEntries& existing, const Ledger& ledger)
{
    for (const EntryRecord& entry : ledger.entries) {
        // Entries store a month slot and a day; the calendar year is worked out from the shown
        // fiscal year and the month, since preview dates are calendar dates.
        const int month = month_of_slot(ledger, entry.month_slot);
        const Date date{calendar_year_of(ledger, ledger.shown_year, month), month, entry.day};
        existing.keys.insert(entry_key(date, entry.amount, entry.description));
        existing.descriptions.emplace(side_key(date, entry.kind, entry.amount), entry.description);
    }
}

void mark_likely_duplicates(std::vector<PreviewLine>& lines, const ExistingEntries& existing)
{
    for (PreviewLine& line : lines) {
        // Only lines still ok or joined are checked; a line with any other status keeps it.
        if (line.status != LineStatus::ok && line.status != LineStatus::joined)
            continue;
        // Same date, amount and description: most likely a line posted before.
        if (existing.keys.contains(entry_key(line.date, line.amount, line.description))) {
            mark(line, LineStatus::likely_duplicate, "同じ日付・金額・摘要の記帳がすでにあります");
            continue;
        }
        const auto same_side = existing.descriptions.find(side_key(line.date, line.kind, line.amount));
        // Same date, kind and amount under another description flags only an ok line; a joined
        // line keeps its joined status.
        if (same_side != existing.descriptions.end() && line.status == LineStatus::ok)
            mark(line, LineStatus::possible_duplicate, "同じ日付・金額の記帳「" + same_side->second + "」があります");
    }
}

std::vector<StatementYear> ticked_lines_by_year(const Ledger& ledger, const std::vector<PreviewLine>& lines)
{
    std::map<int, std::vector<size_t>> by_year;
    // Fiscal years come out in ascending order, each with its lines' indices in line order.
    for (size_t index : ticked_indices(lines))
        by_year[fiscal_year_of(ledger, lines[index].date.year, lines[index].date.month)].push_back(index);
    std::vector<StatementYear> years;
    for (auto& [year, indices] : by_year)
        years.push_back({year, std::move(indices)});
    return years;
}

std::string year_split_note(const std::vector<StatementYear>& years)
{
    // A single year needs no note.
    if (years.size() < 2)
        return {};
    std::string note;
    for (const StatementYear& year : years) {
        if (!note.empty())
            note += "、";
        note += last_four_digits(year.fiscal_year) + "年度 " + std::to_string(year.lines.size()) + "件";
    }
    return note + "に分けて、年度ごとに登録します。";
}

UnregisteredNames unregistered_names(const Ledger& ledger, const std::vector<PreviewLine>& lines)
{
    return names_missing(ledger, lines, ticked_indices(lines));
}

NewNames new_names(const UnregisteredNames& names)
{
    return {static_cast<int>(names.income_categories.size()), static_cast<int>(names.expense_categories.size()),
            static_cast<int>(names.accounts.size())};
}

PostResult post_statement_year(Ledger& ledger, const std::vector<PreviewLine>& lines, const StatementYear& year)
{
    // The lines need their names' rows; on a refusal the names go again.
    const RegistrySize before = registry_size(ledger);
    // Registered before the records are built, so category_row and row_named below find a row for
    // every name.
    register_names(ledger, names_missing(ledger, lines, year.lines));
    PostingGroup group;
    for (size_t index : year.lines) {
        const PreviewLine& line = lines[index];
        EntryRecord record;
        record.day = static_cast<int16_t>(line.date.day);
        record.description = line.description;
        record.kind = line.kind;
        // Kinds without a category or an account store row 0 there.
        record.category = is_flow_kind(line.kind) ? category_row(ledger, line.kind, line.category) : int16_t{0};
        record.account = is_bank_kind(line.kind) ? row_named(ledger.accounts, line.account) : int16_t{0};
        record.amount = line.amount;
        // NewEntry takes the calendar month; post_group places each entry by its day.
        group.entries.push_back({line.date.month, std::move(record)});
    }
    const PostResult result = post_group(ledger, std::move(group));
    // A refused group leaves the ledger as it was, so no entry uses the new rows and they can be
    // cut off again.
    if (!result.ok())
        take_back_names(ledger, before);
    return result;
}

std::vector<MonthCount> count_by_month(const std::vector<PreviewLine>& lines, const std::vector<size_t>& indices)
{
    // Keyed by calendar year and month, so the result runs oldest month first.
    std::map<std::pair<int, int>, int> counts;
    for (size_t index : indices)
        ++counts[{lines[index].date.year, lines[index].date.month}];
    std::vector<MonthCount> result;
    for (const auto& [month, count] : counts)
        result.push_back({month.first, month.second, count});
    return result;
}

std::string month_counts_text(const std::vector<MonthCount>& counts)
{
    std::string text;
    for (const MonthCount& count : counts) {
        if (!text.empty())
            text += "\n";
        // One line per month, e.g. "2024年4月 3件".
        text += std::to_string(count.year) + "年" + std::to_string(count.month) + "月 " + std::to_string(count.count) +
                "件";
    }
    return text;
}

}  // namespace tavelo
