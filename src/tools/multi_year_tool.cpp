/*
 * Runs the tavelo-report reports named search, years, journal and csv, which reach over several
 * fiscal years or write journal text or CSV. is_multi_year_report decides from the arguments
 * whether this code takes a command line at all. run_multi_year_report then parses the options
 * into MultiYearOptions and checks the positional words against the report. It reads the
 * definition file once, then either works over every listed year or reads the one fiscal year
 * named. Lines leave through write_lines and whole files through write_bytes, each to --output or
 * standard output. Errors in the options and words end with exit_bad_usage before any file is
 * read; file and write errors end with exit_failure.
 */
#include "tools/multi_year_tool.h"

#include <charconv>
#include <optional>
#include <ostream>

#include "ledger/periods.h"
#include "reports/export_files.h"
#include "reports/output_channel.h"
#include "reports/search_rows.h"
#include "reports/year_trend.h"
#include "storage/definitions.h"
#include "storage/files.h"
#include "storage/year_file.h"
#include "tools/exit_status.h"

namespace tavelo {

namespace {

// Prefix of every message written to err, both by fail and by the search error lines.
constexpr const char* program_name = "tavelo-report";

// The first positional words that send a command line here rather than to the single-year reports
// of run_report_tool.
const char* const report_names[] = {"search", "years", "journal", "csv"};

// What parse_options gathers; check_words then decides whether the words and flags fit the report.
struct MultiYearOptions {
    std::string report;
    std::vector<std::string> words;  // arguments after the report's name
    std::string data_dir;
    // Unset means standard output; set but empty is refused by parse_options.
    std::optional<std::string> output;
    // Filled only by take_query_option; check_words refuses any field set here for a report other
    // than search.
    SearchQuery query;
    // Makes search write CSV bytes instead of report lines; years and journal refuse it, and the
    // csv report writes CSV either way.
    bool csv = false;
    // Default UTF-8 with BOM; --sjis switches search --csv and the csv report to Shift_JIS.
    CsvEncoding encoding = CsvEncoding::utf8_bom;
};

// Message of a bad command line; the caller prints it and returns exit_bad_usage.
struct UsageError {
    std::string message;
};

// Parses a whole string as a signed 64-bit decimal: a leading '-' is accepted, but '+', spaces and
// values outside int64 give nullopt, and "12a" fails because stop lands before end.
std::optional<int64_t> parse_integer(const std::string& text)
{
    int64_t value = 0;
    const char* end = text.data() + text.size();
    auto [stop, error] = std::from_chars(text.data(), end, value);
    if (text.empty() || error != std::errc() || stop != end)
        return std::nullopt;
    return value;
}

// 1..6 or the kind's text.
std::optional<int16_t> parse_kind(const std::string& text)
{
    // Tries every kind from 1 to kind_count, matching either its decimal number or kind_text, and
    // the first match wins; anything else, such as "0", gives nullopt.
    for (int16_t kind = 1; kind <= kind_count; ++kind)
        if (text == std::to_string(kind) || text == kind_text(kind))
            return kind;
    return std::nullopt;
}

// Stores one search option's value in query, or returns the error that ends parsing; a later
// repeat of the same option overwrites the earlier value.
std::optional<UsageError> take_query_option(const std::string& name, const std::string& value, SearchQuery& query)
{
    if (name == "--text") {
        query.text = value;
        return std::nullopt;
    }
    if (name == "--from" || name == "--to") {
        std::optional<Date> date = parse_search_date(value);
        if (!date)
            return UsageError{name + " needs a date YYYY-MM-DD, not " + value};
        (name == "--from" ? query.from : query.to) = date;
        return std::nullopt;
    }
    if (name == "--min" || name == "--max") {
        // Whole yen as int64; a negative number passes here, since parse_integer accepts '-'.
        std::optional<int64_t> amount = parse_integer(value);
        if (!amount)
            return UsageError{name + " needs an amount in whole yen, not " + value};
        (name == "--min" ? query.min_amount : query.max_amount) = amount;
        return std::nullopt;
    }
    if (name == "--kind") {
        std::optional<int16_t> kind = parse_kind(value);
        if (!kind)
            return UsageError{"--kind needs 1..6 or a kind's name (入金, 出金, ...), not " + value};
        query.kind = kind;
        return std::nullopt;
    }
    if (name == "--category") {
        query.category = value;
        return std::nullopt;
    }
    if (name == "--account") {
        query.account = value;
        return std::nullopt;
    }
    // Reached for any --name not handled above, including a misspelled one given with =value.
    return UsageError{"unknown option " + name};
}

// Walks args once: words without a leading "--" (and "--" itself, being shorter than 3) fill
// report first, then words; --csv and --sjis take no value; every other option takes its value
// after '=' or from the next argument, which is then skipped.
std::optional<UsageError> parse_options(const std::vector<std::string>& args, MultiYearOptions& options)
{
    for (size_t i = 0; i < args.size(); ++i) {
        std::string arg = args[i];
        if (!arg.starts_with("--") || arg.size() < 3) {
            if (options.report.empty())
                options.report = arg;
            else
                options.words.push_back(arg);
            continue;
        }
        if (arg == "--csv") {
            options.csv = true;
            continue;
        }
        if (arg == "--sjis") {
            options.encoding = CsvEncoding::shift_jis;
            continue;
        }
        std::string value;
        if (const size_t equals = arg.find('='); equals != std::string::npos) {
            value = arg.substr(equals + 1);
            // Cuts "--min=500" down to the name "--min" with value "500".
            arg.resize(equals);
        } else if (i + 1 < args.size()) {
            // Consumes the next argument even when it starts with "--", so "--text --csv" searches
            // for the text --csv.
            value = args[++i];
        } else {
            return UsageError{arg + " needs a value"};
        }
        if (arg == "--data-dir") {
            options.data_dir = value;
        } else if (arg == "--output") {
            options.output = value;
        } else if (auto error = take_query_option(arg, value, options.query)) {
            return error;
        }
        // Checked after storing, so an empty --data-dir= or --output= is refused, while an empty
        // query value such as --text= is allowed.
        if ((arg == "--data-dir" || arg == "--output") && value.empty())
            return UsageError{arg + " needs a value"};
    }
    return std::nullopt;
}

// Checks the words left after the report's name against that report, and that search options only
// come with search: search and years take no words, journal exactly one year, csv a year and an
// optional month.
std::optional<UsageError> check_words(const MultiYearOptions& options)
{
    const size_t count = options.words.size();
    // Any search field that holds a value counts, even an empty --category= string.
    const bool query_given = options.query.text.size() > 0 || options.query.from || options.query.to ||
                             options.query.min_amount || options.query.max_amount || options.query.kind ||
                             options.query.category || options.query.account;
    if (options.report != "search" && query_given)
        return UsageError{"the search options belong to the search report"};
    if (options.report == "search" || options.report == "years") {
        if (count != 0)
            return UsageError{"wrong arguments for " + options.report + " (try --help)"};
        if (options.report == "years" && options.csv)
            return UsageError{"--csv belongs to search and csv"};
        return std::nullopt;
    }
    if (options.report == "journal" && (count != 1 || options.csv))
        return UsageError{"wrong arguments for journal (try --help)"};
    if (options.report == "csv" && (count < 1 || count > 2))
        return UsageError{"wrong arguments for csv (try --help)"};
    // For journal and csv the count checks above leave at least one word here; the year must parse
    // and may not start with '-', so "-1" is refused though parse_integer accepts it.
    if (!parse_integer(options.words[0]) || options.words[0][0] == '-')
        return UsageError{"FISCAL_YEAR must be a year number, not " + options.words[0]};
    if (count == 2) {
        // "0" and "13" are refused here; run_multi_year_report parses the month again later,
        // relying on this check.
        std::optional<int64_t> month = parse_integer(options.words[1]);
        if (!month || *month < 1 || *month > 12)
            return UsageError{"MONTH must be a calendar month 1..12, not " + options.words[1]};
    }
    return std::nullopt;
}

// Prints "tavelo-report: message" to err and hands back status, so callers can return in one line.
int fail(std::ostream& err, int status, const std::string& message)
{
    err << program_name << ": " << message << '\n';
    return status;
}

// Lines as the other reports give them: UTF-8 with LF, or the print window's Shift_JIS file.
int write_lines(const std::vector<std::string>& lines, const MultiYearOptions& options, std::ostream& out,
                std::ostream& err)
{
    // FileChannel writes the lines in its own file format; its finish reports any write error as a
    // message.
    if (options.output) {
        FileChannel channel(*options.output);
        for (const std::string& line : lines)
            channel.print_line(line);
        if (auto error = channel.finish())
            return fail(err, exit_failure, *error);
        return exit_ok;
    }
    for (const std::string& line : lines)
        out << line << '\n';
    out.flush();
    // The flush comes first so a failed write shows in the stream state before success is
    // returned.
    if (!out)
        return fail(err, exit_failure, "standard output: write failed");
    return exit_ok;
}

// A file's bytes as they are: to --output (replaced atomically) or standard output.
int write_bytes(const ExportBytes& file, const MultiYearOptions& options, std::ostream& out, std::ostream& err)
{
    // An export that could not be built is reported before anything is written, so --output is
    // left as it was.
    if (file.error)
        return fail(err, exit_failure, *file.error);
    if (options.output) {
        if (auto error = write_file_atomically(*options.output, file.bytes))
            return fail(err, exit_failure, error->message());
        return exit_ok;
    }
    out << file.bytes;
    out.flush();
    if (!out)
        return fail(err, exit_failure, "standard output: write failed");
    return exit_ok;
}

// Refuses a year outside oldest_year..last_listed_year with a message naming that range, then
// reads that year's file into ledger; nullopt means success.
std::optional<std::string> read_one_year(const std::string& folder, int fiscal_year, const Date& today, Ledger& ledger)
{
    if (fiscal_year < ledger.oldest_year || fiscal_year > last_listed_year(ledger, today))
        return "fiscal year " + std::to_string(fiscal_year) + " is not one of the ledger's years (" +
               std::to_string(ledger.oldest_year) + " to " + std::to_string(last_listed_year(ledger, today)) + ")";
    return read_year_file(folder, fiscal_year, ledger);
}

}  // namespace

// Decides by the first positional word: the value after a separate --data-dir or --output is
// skipped, other dash arguments are passed over, and that word must equal a name in report_names.
// A --help or -h before it returns false, so run_report_tool prints the whole usage.
bool is_multi_year_report(const std::vector<std::string>& args)
{
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--help" || arg == "-h")
            return false;
        if (arg == "--data-dir" || arg == "--output") {
            ++i;
            continue;
        }
        if (arg.starts_with("-"))
            continue;
        for (const char* name : report_names)
            if (arg == name)
                return true;
        return false;
    }
    return false;
}

int run_multi_year_report(const std::vector<std::string>& args, const Clock& clock, std::ostream& out,
                          std::ostream& err)
{
    MultiYearOptions options;
    // Parsing and the word checks both come before the data folder is touched.
    if (auto error = parse_options(args, options))
        return fail(err, exit_bad_usage, error->message);
    if (auto error = check_words(options))
        return fail(err, exit_bad_usage, error->message);

    // An empty --data-dir is never stored, so empty here means none was given and the environment
    // decides the folder.
    const std::string folder = options.data_dir.empty() ? data_folder_from_environment() : options.data_dir;
    const Date today = clock.today();
    Ledger ledger;
    // The definition file sets oldest_year and what last_listed_year gives; every report below
    // depends on it.
    if (auto error = read_definitions_file(definitions_path(folder), today, ledger))
        return fail(err, exit_failure, *error);
    const int last_year = last_listed_year(ledger, today);

    // years needs only the definition file: year_trend_rows gets the ledger and last_year, and no
    // year file is read here.
    if (options.report == "years")
        return write_lines(year_trend_lines(year_trend_rows(ledger, last_year)), options, out, err);
    if (options.report == "search") {
        // search_all_years calls the lambda for each year it reads, passing the year number and a
        // Ledger to fill from that year's file in folder; failures come back in result.errors.
        SearchResult result = search_all_years(ledger, options.query, last_year, [&](int fiscal_year, Ledger& year) {
            return read_year_file(folder, fiscal_year, year);
        });
        // Year errors are printed, but the rows found are still written; the status then becomes
        // exit_failure even when writing succeeded.
        for (const std::string& error : result.errors)
            err << program_name << ": " << error << '\n';
        const int status = options.csv ? write_bytes(entries_csv(result.rows, result.names, options.encoding), options, out, err)
                                       : write_lines(search_report_lines(result), options, out, err);
        return result.errors.empty() ? status : exit_failure;
    }

    // check_words has already shown that words[0] parses as a non-negative integer.
    const int fiscal_year = static_cast<int>(*parse_integer(options.words[0]));
    // Checked before the range so a ledger with no data gets its own message.
    if (ledger.oldest_year == 0)
        return fail(err, exit_bad_usage, "no fiscal year holds data yet");
    if (auto error = read_one_year(folder, fiscal_year, today, ledger))
        return fail(err, exit_failure, *error);
    if (options.report == "journal")
        return write_bytes({journal_text(ledger), std::nullopt}, options, out, err);
    // With MONTH, slot_of_month maps the calendar month to the ledger's period slot; without it,
    // year_row selects the whole year.
    const int period = options.words.size() == 2
                           ? slot_of_month(ledger, static_cast<int>(*parse_integer(options.words[1])))
                           : year_row;
    std::vector<SearchRow> rows;
    // period_query builds the year or month filter, and append_search_rows adds that period's
    // entries to rows.
    append_search_rows(ledger, period_query(ledger, fiscal_year, period), rows);
    // entries_csv gets the rows with search_names(ledger), as search pairs its rows with
    // result.names.
    return write_bytes(entries_csv(rows, search_names(ledger), options.encoding), options, out, err);
}

// Text that report_tool_usage places between the single-year reports and the shared notes.
std::string multi_year_usage()
{
    return R"(  search [--text T] [--from DATE] [--to DATE] [--min N] [--max N] [--kind K]
         [--category NAME] [--account NAME] [--csv [--sjis]]
                                        the entries of every year that fit: T anywhere in the
                                        description (width and case ignored), DATE as
                                        YYYY-MM-DD, N in whole yen, K 1..6 or the kind's name;
                                        --csv writes them as CSV
  years                                 income, expense and holdings of every fiscal year
  journal    FISCAL_YEAR                the year as a plain-text accounting journal (UTF-8)
  csv        FISCAL_YEAR [MONTH] [--sjis]
                                        the entries of the year or one month as CSV, UTF-8
                                        with BOM or with --sjis Shift_JIS; --output
                                        writes a journal or CSV file as it is
)";
}

}  // namespace tavelo
