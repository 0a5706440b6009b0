/*
 * Runs tavelo-report: the search, years, journal and csv reports go to the multi-year code, and
 * every other report is written from the definition file and at most one fiscal year. The command
 * line passes through parse_options into ToolOptions, then through parse_request into ToolRequest.
 * check_against_ledger tests that request against the definitions read, and print_request_for
 * turns it into the PrintRequest that print_report renders through a FileChannel or a
 * StreamChannel. The files are read in a loop of up to consistent_read_attempts tries, because the
 * program may be saving while the tool reads. Exit status is exit_bad_usage for argument errors,
 * exit_failure for file or write errors and exit_ok otherwise.
 */
#include "tools/report_tool.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <optional>
#include <ostream>
#include <thread>

#include "ledger/calendar.h"
#include "ledger/periods.h"
#include "reports/reports.h"
#include "storage/budget_file.h"
#include "storage/definitions.h"
#include "storage/files.h"
#include "storage/year_file.h"
#include "tools/multi_year_tool.h"

namespace tavelo {

// Plain decimal digits only: "4", not "+4", "4.0" or " 4".
std::optional<int> parse_number(const std::string& text)
{
    // from_chars fills an int and reports overflow as an error code; with '-' refused as well,
    // every result is 0 or more, which check_against_ledger relies on for rows.
    int value = 0;
    const char* end = text.data() + text.size();
    auto [stop, error] = std::from_chars(text.data(), end, value);
    if (text.empty() || text[0] == '-' || error != std::errc() || stop != end)
        return std::nullopt;
    return value;
}

namespace {

constexpr const char* program_name = "tavelo-report";
// Reads of the two files before a year that disagrees with the definition file counts as damaged.
constexpr int consistent_read_attempts = 5;

// What the command line asks for, before the ledger is read.
struct ToolOptions {
    // Set by --help or -h anywhere on the line; the rest is still parsed, so an unknown option
    // beside it is reported instead of the help.
    bool help = false;
    std::string data_dir;
    // Unset sends lines to standard output; parse_options never stores an empty name.
    std::optional<std::string> output;
    bool totals = false;
    std::vector<std::string> words;  // REPORT ARGS...
};

// One value per single-year report; parse_request maps names to these, and print_request_for maps
// them to print_report's report codes.
enum class ToolReport { monthly, bank, months, holdings, settlement, detail, budget };

// A request checked for shape only; the year and rows are tested against the ledger later by
// check_against_ledger.
struct ToolRequest {
    ToolReport report = ToolReport::holdings;
    // Left 0 for holdings, which names no year.
    int fiscal_year = 0;
    int month = 0;  // calendar month 1..12; 0 = the whole year
    int row = 0;    // account or category row
    // Which category side a detail row belongs to; only detail reads it.
    bool expense = false;
    // Only detail reads it: the category's monthly totals instead of its entries.
    bool totals = false;
};

// Either a value or the message of a usage error.
template <typename T>
struct Parsed {
    // Holds the value on success; when empty, error holds the message to print.
    std::optional<T> value;
    std::string error;
};

// Builds the failed form of Parsed<T>, so a parser can return an error in one line.
template <typename T>
Parsed<T> usage_error(std::string message)
{
    return {std::nullopt, std::move(message)};
}

// Splits args into options and positional words; options may stand anywhere, before or after the
// words.
Parsed<ToolOptions> parse_options(const std::vector<std::string>& args)
{
    ToolOptions options;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // Takes an option's value from "--name=value" or, for a bare "--name", from the next
        // argument, advancing i past it; a bare name at the end gives nullopt.
        auto value_of = [&](const std::string& name) -> std::optional<std::string> {
            if (arg.starts_with(name + "="))
                return arg.substr(name.size() + 1);
            if (arg != name || i + 1 >= args.size())
                return std::nullopt;
            return args[++i];
        };
        if (arg == "--help" || arg == "-h") {
            options.help = true;
        } else if (arg == "--totals") {
            options.totals = true;
        } else if (arg == "--data-dir" || arg.starts_with("--data-dir=")) {
            auto value = value_of("--data-dir");
            if (!value || value->empty())
                return usage_error<ToolOptions>("--data-dir needs a folder");
            options.data_dir = *value;
        } else if (arg == "--output" || arg.starts_with("--output=")) {
            auto value = value_of("--output");
            if (!value || value->empty())
                return usage_error<ToolOptions>("--output needs a file name");
            options.output = *value;
        } else if (arg.starts_with("-") && arg.size() > 1) {
            return usage_error<ToolOptions>("unknown option " + arg);
        } else {
            options.words.push_back(arg);
        }
    }
    return {options, {}};
}

Parsed<int> parse_month(const std::string& text)
{
    // "0" and "13" fail the range check, and "-1" already fails in parse_number.
    std::optional<int> month = parse_number(text);
    if (!month || *month < 1 || *month > 12)
        return usage_error<int>("MONTH must be a calendar month 1..12, not " + text);
    return {month, {}};
}

Parsed<int> parse_row(const std::string& text, const char* what)
{
    // Only the form is checked here; whether the row exists is left to check_against_ledger once
    // the definitions are read.
    std::optional<int> row = parse_number(text);
    if (!row)
        return usage_error<int>(std::string(what) + " must be a row number, not " + text);
    return {row, {}};
}

// Reads REPORT ARGS... into a request; the ledger checks the year and the rows later.
Parsed<ToolRequest> parse_request(const ToolOptions& options)
{
    const std::vector<std::string>& words = options.words;
    if (words.empty())
        return usage_error<ToolRequest>("no report named (try --help)");
    const std::string& name = words[0];
    // count is the number of words after the report's name.
    const size_t count = words.size() - 1;
    ToolRequest request;
    request.totals = options.totals;
    // Checked before the name is looked up, so --totals with an unknown report gets this message.
    if (options.totals && name != "detail")
        return usage_error<ToolRequest>("--totals belongs to the detail report");

    auto wrong_count = [&] { return usage_error<ToolRequest>("wrong arguments for " + name + " (try --help)"); };
    // holdings names no year, so it returns before the year parse that every other report needs.
    if (name == "holdings") {
        if (count != 0)
            return wrong_count();
        request.report = ToolReport::holdings;
        return {request, {}};
    }
    static const std::pair<const char*, ToolReport> reports[] = {
        {"monthly", ToolReport::monthly},       {"bank", ToolReport::bank},
        {"months", ToolReport::months},         {"settlement", ToolReport::settlement},
        {"detail", ToolReport::detail},         {"budget", ToolReport::budget},
    };
    const auto* found = std::find_if(std::begin(reports), std::end(reports),
                                     [&](const auto& report) { return name == report.first; });
    if (found == std::end(reports))
        return usage_error<ToolRequest>("unknown report " + name + " (try --help)");
    request.report = found->second;
    // Every report in the table needs at least FISCAL_YEAR.
    if (count == 0)
        return wrong_count();
    std::optional<int> year = parse_number(words[1]);
    if (!year)
        return usage_error<ToolRequest>("FISCAL_YEAR must be a year number, not " + words[1]);
    request.fiscal_year = *year;

    // Parses a MONTH word into request.month and returns its error text, if any, for the caller to
    // wrap.
    auto take_month = [&](const std::string& text) -> std::optional<std::string> {
        Parsed<int> month = parse_month(text);
        if (!month.value)
            return month.error;
        request.month = *month.value;
        return std::nullopt;
    };
    switch (request.report) {
    case ToolReport::monthly:
        if (count != 2)
            return wrong_count();
        if (auto error = take_month(words[2]))
            return usage_error<ToolRequest>(*error);
        return {request, {}};
    case ToolReport::bank: {
        if (count != 2)
            return wrong_count();
        Parsed<int> row = parse_row(words[2], "ACCOUNT");
        if (!row.value)
            return usage_error<ToolRequest>(row.error);
        request.row = *row.value;
        return {request, {}};
    }
    case ToolReport::months:
        if (count != 1)
            return wrong_count();
        return {request, {}};
    case ToolReport::settlement:
    case ToolReport::budget:
        // settlement and budget take a year and an optional month; without one, request.month
        // stays 0 for the whole year.
        if (count > 2)
            return wrong_count();
        if (count == 2)
            if (auto error = take_month(words[2]))
                return usage_error<ToolRequest>(*error);
        return {request, {}};
    case ToolReport::detail: {
        // detail takes YEAR side ROW or YEAR MONTH side ROW; side and ROW are always the last two
        // words, so "detail 7 5 expense 3" has count 4, month 5, side words[3] "expense" and row
        // words[4] 3.
        if (count != 3 && count != 4)
            return wrong_count();
        if (count == 4)
            if (auto error = take_month(words[2]))
                return usage_error<ToolRequest>(*error);
        const std::string& side = words[count - 1];
        if (side != "income" && side != "expense")
            return usage_error<ToolRequest>("the detail side must be income or expense, not " + side);
        request.expense = side == "expense";
        Parsed<int> row = parse_row(words[count], "ROW");
        if (!row.value)
            return usage_error<ToolRequest>(row.error);
        request.row = *row.value;
        // Checked last, once the month is known.
        if (request.totals && request.month != 0)
            return usage_error<ToolRequest>("--totals needs the whole year: leave MONTH out");
        return {request, {}};
    }
    case ToolReport::holdings:
        return {request, {}};
    }
    return {request, {}};
}

// The message when the request names something the ledger does not hold; nullopt when it fits.
std::optional<std::string> check_against_ledger(const ToolRequest& request, const Ledger& ledger, const Date& today)
{
    // holdings reads no year, so neither a year nor a row is checked.
    if (request.report == ToolReport::holdings)
        return std::nullopt;
    const int last_year = last_listed_year(ledger, today);
    // An oldest_year of 0 means no year has data, so there is no range to name.
    if (ledger.oldest_year == 0)
        return "no fiscal year holds data yet";
    if (request.fiscal_year < ledger.oldest_year || request.fiscal_year > last_year)
        return "fiscal year " + std::to_string(request.fiscal_year) + " is not one of the ledger's years (" +
               std::to_string(ledger.oldest_year) + " to " + std::to_string(last_year) + ")";
    // Rows are never negative, since parse_number refuses '-', so only the upper bound is checked:
    // with 3 accounts, rows 0 to 2 pass and 3 is refused.
    if (request.report == ToolReport::bank && request.row >= ledger.account_count)
        return "no account at row " + std::to_string(request.row) + " (" + std::to_string(ledger.account_count) +
               " registered)";
    if (request.report == ToolReport::detail) {
        const int count = request.expense ? ledger.expense_category_count : ledger.income_category_count;
        if (request.row >= count)
            return std::string("no ") + (request.expense ? "expense" : "income") + " category at row " +
                   std::to_string(request.row) + " (" + std::to_string(count) + " registered)";
    }
    return std::nullopt;
}

// Maps the request to print_report's three fields: report code, period and target row.
PrintRequest print_request_for(const ToolRequest& request, const Ledger& ledger)
{
    // Computed for every report, though only monthly, settlement, budget and detail pass it on;
    // month 0 gives year_row.
    const auto period = static_cast<int16_t>(request.month == 0 ? year_row : slot_of_month(ledger, request.month));
    switch (request.report) {
    case ToolReport::monthly:
        return {report_monthly_list, period, 0};
    case ToolReport::bank:
        return {report_bank_ledger, 0, static_cast<int16_t>(request.row)};
    case ToolReport::months:
        return {report_month_summary, 0, 0};
    case ToolReport::holdings:
        return {report_holdings, 0, 0};
    case ToolReport::settlement:
        return {report_settlement, period, 0};
    case ToolReport::budget:
        return {report_budget, period, 0};
    case ToolReport::detail:
        // Income rows pass unchanged and expense rows are offset by expense_target_base, so one
        // target number covers both sides.
        return {request.totals ? report_detail_totals : report_detail_entries, period,
                static_cast<int16_t>(request.row + (request.expense ? expense_target_base : 0))};
    }
    return {};
}

// Standard output: UTF-8 lines ending in LF.
class StreamChannel final : public OutputChannel {
public:
    // Keeps a reference to out, which must outlive the channel.
    explicit StreamChannel(std::ostream& out) : out_(out) {}
    // Each line gets a bare LF, written straight to the stream.
    void print_line(std::string_view moji) override { out_ << moji << '\n'; }
    // Standard output has no pages, so there is nothing to do.
    void set_no_page_break() override {}
    // Flushes and tests the stream state, so run_report_tool can report a failed write the same
    // way for both channels.
    std::optional<std::string> finish() override
    {
        out_.flush();
        if (!out_)
            return "standard output: write failed";
        return std::nullopt;
    }

private:
    std::ostream& out_;
};

// Prints "tavelo-report: message" to err and hands back status for a one-line return.
int fail(std::ostream& err, int status, const std::string& message)
{
    err << program_name << ": " << message << '\n';
    return status;
}

}  // namespace

// The full --help text; multi_year_usage supplies the lines for search, years, journal and csv in
// the middle.
std::string report_tool_usage()
{
    return R"(Usage: tavelo-report [--data-dir DIR] [--output FILE] REPORT ARGS...

Writes one Tavelo report. Reads the definition file and one fiscal year of the data
folder read-only: it never saves, never asks a question and may run while Tavelo is open.

Reports:
  monthly    FISCAL_YEAR MONTH          monthly list; MONTH is a calendar month 1..12
  bank       FISCAL_YEAR ACCOUNT        bank account ledger; ACCOUNT is the account's row,
                                        0 = main bank
  months     FISCAL_YEAR                month-by-month summary
  holdings                              current holdings
  settlement FISCAL_YEAR [MONTH]        settlement of one month, or of the whole year
                                        without MONTH
  detail     FISCAL_YEAR [MONTH] income|expense ROW [--totals]
                                        category detail: the entries of the category at
                                        ROW, or with --totals (whole year only) its monthly
                                        totals
  budget     FISCAL_YEAR [MONTH]        each category's budget against its spending, for
                                        one month or the whole year (budget.txt)
)" + multi_year_usage() + R"(
FISCAL_YEAR is the fiscal year's number as Tavelo names it in its year lists (by the
year-naming setting); it must lie between the oldest year with data and the current one.
Rows count from 0 in registration order; income row 0 is 雑益, expense row 0 is 雑費.

Options:
  --data-dir DIR   the data folder (default: $TAVELO_DATA_DIR, else $XDG_DATA_HOME/tavelo,
                   else ~/.local/share/tavelo)
  --output FILE    write FILE exactly as the print window's file output does (Shift_JIS,
                   CR LF); without it the lines go to standard output as UTF-8 with LF
  --help           show this text

Exit status: 0 on success; 1 when the definition file is missing, a file is damaged or
the output cannot be written; 2 for bad arguments (an unknown report, a month outside
1..12, a row that names nothing, a year outside the ledger's years).
)";
}

// Runs one command line and returns its exit status; wait_before_reread, when set, replaces the
// sleep between reads, so the waits can be driven from outside.
int run_report_tool(const std::vector<std::string>& args, const Clock& clock, std::ostream& out, std::ostream& err,
                    const RereadWait& wait_before_reread)
{
    // Checked first, so the multi-year reports never reach this parser, which would reject their
    // options such as --csv as unknown.
    if (is_multi_year_report(args))
        return run_multi_year_report(args, clock, out, err);
    Parsed<ToolOptions> options = parse_options(args);
    if (!options.value)
        return fail(err, exit_bad_usage, options.error);
    // Help wins over any report words, but only once every option has parsed.
    if (options.value->help) {
        out << report_tool_usage();
        return exit_ok;
    }
    Parsed<ToolRequest> request = parse_request(*options.value);
    if (!request.value)
        return fail(err, exit_bad_usage, request.error);

    // Empty only when --data-dir was not given, since parse_options refuses an empty one.
    const std::string folder =
        options.value->data_dir.empty() ? data_folder_from_environment() : options.value->data_dir;
    const Date today = clock.today();
    Ledger ledger;
    DataFilesRead files_read;
    for (int attempt = 1;; ++attempt) {
        // Each attempt starts from a fresh Ledger, so nothing from a failed read carries into the
        // next one.
        ledger = Ledger();
        // A save cut off by a crash: its files are read as the next start will leave them.
        files_read = data_files_to_read(folder, request.value->report == ToolReport::holdings
                                                    ? std::nullopt
                                                    : std::optional<int>(request.value->fiscal_year));
        // A definition file that fails while a commit is pending is read again at once, without
        // the wait below; with no pending commit, or on the last attempt, the error stands.
        if (auto error = read_definitions_file(files_read.definitions, today, ledger)) {
            if (!files_read.commit_pending || attempt == consistent_read_attempts)
                return fail(err, exit_failure, *error);
            continue;
        }
        // Checked on every attempt against the definitions just read; a mismatch is a usage error,
        // not a reason to retry.
        if (auto error = check_against_ledger(*request.value, ledger, today))
            return fail(err, exit_bad_usage, *error);
        if (request.value->report == ToolReport::holdings)
            break;
        // Reads the year file that data_files_to_read chose for this attempt.
        auto error = read_year_file(folder, request.value->fiscal_year, ledger, files_read.year);
        if (!error)
            break;
        // The program may be saving right now: between its renames the year file does not yet agree
        // with the definition file. Only a disagreement that lasts is damage.
        if (attempt == consistent_read_attempts)
            return fail(err, exit_failure, *error);
        // The default waits grow by 50 ms per attempt: 50, 100, 150 and 200 ms before attempts 2
        // to 5, 500 ms in all.
        if (wait_before_reread)
            wait_before_reread(attempt);
        else
            std::this_thread::sleep_for(std::chrono::milliseconds(50 * attempt));
    }

    // The notice of a pending commit goes to err only after a successful read, keeping it out of
    // the report.
    if (files_read.commit_pending)
        err << program_name << ": " << files_read.notice << '\n';

    // Only budget needs the budget file; load_budgets runs once the ledger is complete, and its
    // error ends with exit_failure.
    if (request.value->report == ToolReport::budget) {
        BudgetsRead budgets = load_budgets(folder, ledger);
        if (budgets.error)
            return fail(err, exit_failure, *budgets.error);
        ledger.budgets = std::move(budgets.budgets);
    }

    // Needs the ledger read, because slot_of_month maps the month through it.
    const PrintRequest print_request = print_request_for(*request.value, ledger);
    std::optional<std::string> error;
    // Both channels get the same print_report call; they differ only in where the lines go and how
    // they are written.
    if (options.value->output) {
        FileChannel channel(*options.value->output);
        print_report(ledger, print_request, channel);
        error = channel.finish();
    } else {
        StreamChannel channel(out);
        print_report(ledger, print_request, channel);
        error = channel.finish();
    }
    // A write error reported by finish ends with exit_failure.
    if (error)
        return fail(err, exit_failure, *error);
    return exit_ok;
}

}  // namespace tavelo
