/*
 * Turns budgets into the tab-separated text of the budget file and back, checking each line
 * against the ledger's category tables. parse_budgets splits the text into lines and checks the
 * version line. It then hands each non-blank line to read_line, which sends category lines through
 * read_category_line and total lines straight to read_month_amount; both fill one shared Budgets.
 * save_budgets runs unwritable before budgets_text, so the only text written is text that
 * parse_budgets would accept again.
 */
#include "storage/budget_file.h"

#include <charconv>
#include <vector>

#include "ledger/text_encoding.h"

namespace tavelo {

namespace {

constexpr std::string_view version_line = "tavelo-budget\t1";
constexpr std::string_view version_prefix = "tavelo-budget\t";

// Always returns at least one field, so fields[0] can be read even for an empty line; "a\t\tb"
// gives "a", "", "b", and a trailing tab gives an empty last field.
std::vector<std::string_view> tab_fields(std::string_view line)
{
    std::vector<std::string_view> fields;
    for (;;) {
        const size_t tab = line.find('\t');
        fields.push_back(line.substr(0, tab));
        if (tab == std::string_view::npos)
            return fields;
        line.remove_prefix(tab + 1);
    }
}

// Plain decimal digits within 0..most.
std::optional<int32_t> read_number(std::string_view text, int32_t most)
{
    int32_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars accepts a leading minus for a signed type, hence the explicit check; text.empty()
    // must come first so that text[0] is not read on empty text. Trailing characters, overflow and
    // values above most all give nullopt, e.g. "12x", or "13" with most 12.
    if (text.empty() || text[0] == '-' || error != std::errc() || end != text.data() + text.size() || value > most)
        return std::nullopt;
    return value;
}

// Month slots are 0-based in memory and 1-based in the file: index 3 is written as "4".
std::string month_field(int month_index) { return std::to_string(month_index + 1); }

void append_months(std::string& text, const std::string& head, const MonthBudgets& months)
{
    // Unset months produce no line, so a budget with no amounts leaves nothing in the text.
    for (int i = 0; i < 12; ++i)
        if (const auto& amount = months[static_cast<size_t>(i)])
            text += head + "\t" + month_field(i) + "\t" + std::to_string(*amount) + "\n";
}

const std::vector<CategoryTotals>& side_table(const Ledger& ledger, bool expense)
{
    return expense ? ledger.expense_categories : ledger.income_categories;
}

// Reads month and amount into months; the reason when they cannot be read or the month is taken.
std::optional<std::string> read_month_amount(std::string_view month_text, std::string_view amount_text,
                                             MonthBudgets& months)
{
    const std::optional<int32_t> month = read_number(month_text, 12);
    // read_number already bounds the month to 12; zero is excluded here, so "4" lands in slot 3.
    if (!month || *month == 0)
        return "月を読めません（" + std::string(month_text) + "）";
    const std::optional<int32_t> amount = read_number(amount_text, max_budget_amount);
    if (!amount)
        return "金額を読めません（" + std::string(amount_text) + "）";
    auto& slot = months[static_cast<size_t>(*month - 1)];
    // A second line for the same month is refused rather than overwriting the first amount.
    if (slot)
        return std::to_string(*month) + "月が二度あります";
    slot = *amount;
    return std::nullopt;
}

std::optional<std::string> read_category_line(const std::vector<std::string_view>& fields, const Ledger& ledger,
                                              Budgets& budgets)
{
    // Six fields: the tag, the side, the row, the name, the month and the amount.
    if (fields.size() != 6 || (fields[1] != "income" && fields[1] != "expense"))
        return std::string("予算の行を読めません");
    const bool expense = fields[1] == "expense";
    const auto& table = side_table(ledger, expense);
    // The row is bounded by INT16_MAX so the cast to int16_t below cannot wrap.
    const std::optional<int32_t> row = read_number(fields[2], INT16_MAX);
    if (!row || static_cast<size_t>(*row) >= table.size())
        return "分類がありません（" + std::string(expense ? "支出" : "収入") + "の" + std::string(fields[2]) + "番）";
    const std::string& registered = table[static_cast<size_t>(*row)].name;
    if (fields[3] != registered)
        return "分類の名前が合いません（" + std::string(expense ? "支出" : "収入") + "の" + std::to_string(*row) +
               "番は「" + registered + "」、予算は「" + std::string(fields[3]) + "」）";
    CategoryBudget budget;
    // Each category line carries one month, so later lines for the same side and row extend the
    // budget already read: "expense 1 … 4" and "expense 1 … 5" end as one budget with months 4 and
    // 5 set.
    if (const CategoryBudget* known = find_budget(budgets, expense, *row))
        budget = *known;
    else
        budget = {expense, static_cast<int16_t>(*row), registered, {}};
    if (auto problem = read_month_amount(fields[4], fields[5], budget.months))
        return problem;
    set_budget(budgets, std::move(budget));
    return std::nullopt;
}

std::optional<std::string> read_line(std::string_view line, const Ledger& ledger, Budgets& budgets)
{
    const std::vector<std::string_view> fields = tab_fields(line);
    if (fields[0] == "category")
        return read_category_line(fields, ledger, budgets);
    // A total line has exactly three fields and fills the shared month totals, with the same month
    // and amount rules as category lines.
    if (fields[0] == "total" && fields.size() == 3)
        return read_month_amount(fields[1], fields[2], budgets.month_totals);
    return std::string("予算の行を読めません");
}

std::string line_error(size_t line_number, const std::string& reason)
{
    return std::to_string(line_number) + "行目: " + reason;
}

bool months_in_range(const MonthBudgets& months)
{
    for (const auto& amount : months)
        if (amount && (*amount < 0 || *amount > max_budget_amount))
            return false;
    return true;
}

// Why the budgets could not be read back from their text, or nullopt.
std::optional<std::string> unwritable(const Budgets& budgets)
{
    // Mirrors the limits read_month_amount applies, since an amount below 0 or above
    // max_budget_amount would be written but refused on the next load.
    if (!months_in_range(budgets.month_totals))
        return "月の合計の金額が範囲の外です";
    for (const CategoryBudget& budget : budgets.categories) {
        if (!months_in_range(budget.months))
            return "「" + budget.name + "」の金額が範囲の外です";
        // A tab would split the name into extra fields and a line end would break the line, so
        // either would make the file unreadable.
        if (budget.name.find_first_of("\t\r\n") != std::string::npos)
            return "「" + budget.name + "」の名前は書けません";
    }
    return std::nullopt;
}

}  // namespace

std::string budgets_text(const Budgets& budgets)
{
    // The version line comes first, then every category's months, then the month totals.
    std::string text(version_line);
    text += "\n";
    for (const CategoryBudget& budget : budgets.categories)
        append_months(text,
                      std::string("category\t") + (budget.expense ? "expense" : "income") + "\t" +
                          std::to_string(budget.category) + "\t" + budget.name,
                      budget.months);
    append_months(text, "total", budgets.month_totals);
    return text;
}

BudgetsRead parse_budgets(std::string_view text, const Ledger& ledger)
{
    BudgetsRead read;
    std::vector<std::string_view> lines = split_any_line_ends(text);
    // A first line without the prefix means another kind of file; one with the prefix but another
    // version is told apart so the message can show the version it found.
    if (lines.empty() || !lines[0].starts_with(version_prefix)) {
        read.error = line_error(1, "予算のファイルではありません");
        return read;
    }
    if (lines[0] != version_line) {
        read.error = line_error(1, "読めない版です（" + std::string(lines[0].substr(version_prefix.size())) + "）");
        return read;
    }
    for (size_t i = 1; i < lines.size(); ++i) {
        if (lines[i].empty())
            continue;
        if (auto problem = read_line(lines[i], ledger, read.budgets)) {
            // i is 0-based and lines[0] is the version line, so lines[i] is line i + 1; budgets
            // read before the bad line are dropped so no half-read result is returned.
            read.error = line_error(i + 1, *problem);
            read.budgets = {};
            return read;
        }
    }
    return read;
}

BudgetsRead load_budgets(const std::string& data_folder, const Ledger& ledger)
{
    const std::string path = join_path(data_folder, budget_file_name);
    FileContents contents = read_whole_file(path);
    BudgetsRead read;
    // A missing file means no budgets and no error, unlike a failed read.
    if (contents.missing)
        return read;
    if (contents.error) {
        read.error = contents.error->message();
        return read;
    }
    // Bytes are checked as UTF-8 before parsing, so parse_budgets only sees valid text.
    if (!is_valid_utf8(contents.bytes)) {
        read.error = path + ": UTF-8として読めません";
        return read;
    }
    read = parse_budgets(contents.bytes, ledger);
    // Parse errors already carry the line number; the path is put in front of it.
    if (read.error)
        read.error = path + ": " + *read.error;
    return read;
}

std::optional<FileError> save_budgets(const std::string& data_folder, const Budgets& budgets, const WriteFault* fault)
{
    const std::string path = join_path(data_folder, budget_file_name);
    // Checked before anything is written, so a refused budget leaves the old file as it was.
    if (auto problem = unwritable(budgets))
        return FileError{path, *problem};
    return write_file_atomically(path, budgets_text(budgets), fault);
}

}  // namespace tavelo
