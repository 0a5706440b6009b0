/*
 * The command-line import: it turns the arguments into options, lays the mapping options over a
 * stored preset, and either prints a per-line preview (dry run) or posts the statement into the
 * ledger. run_import_tool parses the arguments and then calls dry_run or post. Both build the
 * Statement through read_statement (presets, rules, mapping, file) and call preview_statement.
 * Only post takes the data folder's single-copy lock, finishes an interrupted save, reads the
 * definitions through storage with ImportPrompts collecting what storage would ask, and maps the
 * posting's result onto the exit statuses.
 */
#include "tools/import_tool.h"

#include <charconv>
#include <cstdio>
#include <optional>
#include <ostream>

#include "storage/single_copy_lock.h"
#include "actions/statement_posting.h"
#include "ledger/registry.h"
#include "ledger/statement_preview.h"
#include "storage/definitions.h"
#include "storage/files.h"
#include "storage/recovery.h"
#include "storage/single_copy_lock.h"
#include "storage/statement_import.h"
#include "storage/statement_settings.h"
#include "storage/year_file.h"
#include "tools/report_tool.h"

namespace tavelo {

namespace {

// The prefix of every line written to err: by fail, by print_problems and by the preview's notes.
constexpr const char* program_name = "tavelo-import";

// The mapping options as given; each one set overrides the preset's.
struct MappingOptions {
    // Each nullopt field leaves the preset's value in place in mapping_with; plus_is_out and cash
    // can only be switched on, never off.
    std::optional<TextEncoding> encoding;
    std::optional<int> header_lines;
    std::optional<int> footer_lines;
    std::optional<int> date_column;
    std::optional<std::vector<int>> description_columns;
    std::optional<int> amount_column;
    bool plus_is_out = false;
    std::optional<int> expense_column;
    std::optional<int> income_column;
    bool cash = false;
    std::optional<std::string> account;
};

// An empty data_dir means the folder comes from data_folder_from_environment; files must end up
// holding exactly one name unless help is set.
struct ImportOptions {
    bool help = false;
    bool dry_run = false;
    std::string data_dir;
    std::optional<std::string> preset;
    MappingOptions mapping;
    std::vector<std::string> files;
};

// Either the options or the message of a usage error.
struct ParsedOptions {
    std::optional<ImportOptions> options;
    std::string error;
};

// Builds a ParsedOptions with no options, so callers can return it straight from parse_options.
ParsedOptions usage_error(std::string message) { return {std::nullopt, std::move(message)}; }

// A column counted from 1, as a column counted from 0.
std::optional<int> parse_column(const std::string& text)
{
    // A column counted from 1 becomes one counted from 0: "1" gives 0 and "3" gives 2; anything
    // parse_number refuses, and 0 or below, gives nullopt.
    std::optional<int> column = parse_number(text);
    if (!column || *column < 1)
        return std::nullopt;
    return *column - 1;
}

// Splits the text at commas and converts each piece; one bad piece makes the whole list nullopt.
// For example, "2,3": the piece "2" gives 1, then comma is npos, substr takes "3" to the end,
// giving 2, so the result is {1, 2}.
std::optional<std::vector<int>> parse_columns(const std::string& text)
{
    std::vector<int> columns;
    size_t start = 0;
    for (;;) {
        const size_t comma = text.find(',', start);
        std::optional<int> column = parse_column(text.substr(start, comma - start));
        if (!column)
            return std::nullopt;
        columns.push_back(*column);
        if (comma == std::string::npos)
            return columns;
        start = comma + 1;
    }
}

// Only these three spellings are accepted; any other text gives nullopt, which set_valued_option
// reports as a usage error.
std::optional<TextEncoding> parse_encoding(const std::string& text)
{
    if (text == "auto")
        return TextEncoding::automatic;
    if (text == "sjis")
        return TextEncoding::shift_jis;
    if (text == "utf8")
        return TextEncoding::utf8;
    return std::nullopt;
}

// Reads one option that takes a value; the error names the option.
std::optional<std::string> set_valued_option(const std::string& name, const std::string& value, ImportOptions& options)
{
    // The lambdas store the parsed value before testing it, so a bad value leaves the field
    // nullopt; the returned message aborts parsing anyway.
    MappingOptions& m = options.mapping;
    const auto column_into = [&](std::optional<int>& field) -> std::optional<std::string> {
        field = parse_column(value);
        if (!field)
            return name + " には1から数えた列の番号を指定してください: " + value;
        return std::nullopt;
    };
    // Only parse_number's acceptance is tested here; no lower bound is applied to line counts at
    // this point.
    const auto count_into = [&](std::optional<int>& field) -> std::optional<std::string> {
        field = parse_number(value);
        if (!field)
            return name + " には行の数を指定してください: " + value;
        return std::nullopt;
    };
    // A repeated option simply overwrites the earlier value, so the last one given wins.
    if (name == "--data-dir") {
        options.data_dir = value;
        return std::nullopt;
    }
    if (name == "--preset") {
        options.preset = value;
        return std::nullopt;
    }
    if (name == "--encoding") {
        m.encoding = parse_encoding(value);
        if (!m.encoding)
            return "--encoding は auto、sjis、utf8 のどれかです: " + value;
        return std::nullopt;
    }
    if (name == "--skip-head")
        return count_into(m.header_lines);
    if (name == "--skip-tail")
        return count_into(m.footer_lines);
    if (name == "--date")
        return column_into(m.date_column);
    if (name == "--amount")
        return column_into(m.amount_column);
    if (name == "--out")
        return column_into(m.expense_column);
    if (name == "--in")
        return column_into(m.income_column);
    if (name == "--text") {
        m.description_columns = parse_columns(value);
        if (!m.description_columns)
            return name + " には1から数えた列の番号をカンマで区切って指定してください: " + value;
        return std::nullopt;
    }
    if (name == "--account") {
        m.account = value;
        return std::nullopt;
    }
    // Reached only by a name listed in valued_options that has no branch above; parse_options has
    // already rejected every other name.
    return "知らないオプションです: " + name;
}

// This list must match the branches of set_valued_option: a name missing here is refused as
// unknown before its value is read.
constexpr const char* valued_options[] = {"--data-dir", "--preset", "--encoding", "--skip-head", "--skip-tail",
                                          "--date",     "--text",   "--amount",   "--out",       "--in",
                                          "--account"};

bool takes_value(const std::string& name)
{
    for (const char* option : valued_options)
        if (name == option)
            return true;
    return false;
}

// Flags are taken as they come. Any argument not starting with "-" (and "-" alone) is a file. A
// valued option is written "--name=value" or "--name value". The checks on combinations run only
// after every argument has been read.
ParsedOptions parse_options(const std::vector<std::string>& args)
{
    ImportOptions options;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--help" || arg == "-h") {
            options.help = true;
            continue;
        }
        if (arg == "--dry-run") {
            options.dry_run = true;
            continue;
        }
        if (arg == "--plus-is-out") {
            options.mapping.plus_is_out = true;
            continue;
        }
        if (arg == "--cash") {
            options.mapping.cash = true;
            continue;
        }
        // A lone "-" is kept as a file name rather than treated as an option.
        if (!arg.starts_with("-") || arg == "-") {
            options.files.push_back(arg);
            continue;
        }
        // Without "=", equals is npos and substr takes the whole argument as the name, so the
        // value comes from the next argument.
        const size_t equals = arg.find('=');
        const std::string name = arg.substr(0, equals);
        if (!takes_value(name))
            return usage_error("知らないオプションです: " + arg);
        std::string value;
        if (equals != std::string::npos)
            value = arg.substr(equals + 1);
        else if (i + 1 < args.size())
            value = args[++i];
        else
            return usage_error(name + " に値がありません");
        // Both "--date=" and "--date ''" end up here, so no option is ever set from an empty
        // value.
        if (value.empty())
            return usage_error(name + " に値がありません");
        if (std::optional<std::string> error = set_valued_option(name, value, options))
            return usage_error(*error);
    }
    const MappingOptions& m = options.mapping;
    // Help returns before the checks, so "--help" works without a file and beside options that
    // could not be combined.
    if (options.help)
        return {options, {}};
    // One-column and separate-column amounts exclude each other; only the options are checked
    // here, and mapping_with resolves them against the preset.
    if (m.amount_column && (m.expense_column || m.income_column))
        return usage_error("--amount と --out/--in は一緒に指定できません");
    if (m.plus_is_out && (m.expense_column || m.income_column))
        return usage_error("--plus-is-out は --amount の列に使います");
    if (m.cash && m.account)
        return usage_error("--cash と --account は一緒に指定できません");
    // Zero files or two or more files are both refused, and the message points to --help.
    if (options.files.size() != 1)
        return usage_error("明細のファイルを1つ指定してください（--help で使い方）");
    return {options, {}};
}

// The preset's mapping with the options laid over it. Naming the columns of one amount layout
// switches to it and drops the other's columns.
StatementMapping mapping_with(StatementMapping m, const MappingOptions& options)
{
    if (options.encoding)
        m.encoding = *options.encoding;
    if (options.header_lines)
        m.header_lines = *options.header_lines;
    if (options.footer_lines)
        m.footer_lines = *options.footer_lines;
    if (options.date_column)
        m.date_column = *options.date_column;
    if (options.description_columns)
        m.description_columns = *options.description_columns;
    if (options.amount_column) {
        m.amount_layout = AmountLayout::one_column;
        m.amount_column = *options.amount_column;
        m.expense_column = no_column;
        m.income_column = no_column;
    }
    // Only switches the sign to plus_is_out; without the flag, the preset's sign stays as it was.
    if (options.plus_is_out)
        m.sign = AmountSign::plus_is_out;
    if (options.expense_column || options.income_column) {
        // Keeps the preset's expense or income column when it already used separate columns, so
        // naming one of them overrides only that one.
        if (m.amount_layout != AmountLayout::separate_columns) {
            m.expense_column = no_column;
            m.income_column = no_column;
        }
        m.amount_layout = AmountLayout::separate_columns;
        m.amount_column = no_column;
        if (options.expense_column)
            m.expense_column = *options.expense_column;
        if (options.income_column)
            m.income_column = *options.income_column;
    }
    // parse_options refuses cash together with account, so at most one of these two blocks runs.
    if (options.cash) {
        m.place = MoneyPlace::cash;
        m.account.clear();
    }
    if (options.account) {
        m.place = MoneyPlace::bank;
        m.account = *options.account;
    }
    return m;
}

// Returns the status it was given, so a caller can end with "return fail(...)" in one step.
int fail(std::ostream& err, int status, const std::string& message)
{
    err << program_name << ": " << message << '\n';
    return status;
}

// The preset named, or the last used one, or none; the error when a named one does not exist.
struct ChosenPreset {
    StatementMapping mapping;
    std::optional<std::string> error;
};

// With no name, the last used preset is taken, or a default StatementMapping when there is none.
// With a name, the first preset with that exact name wins, and a name that is not found is an
// error.
ChosenPreset chosen_preset(const StatementPresets& presets, const std::optional<std::string>& name)
{
    if (!name) {
        const StatementPreset* last = last_used_preset(presets);
        return {last ? last->mapping : StatementMapping{}, std::nullopt};
    }
    for (const StatementPreset& preset : presets.presets)
        if (preset.name == *name)
            return {preset.mapping, std::nullopt};
    return {{}, "読込設定「" + *name + "」がありません"};
}

std::string_view status_key(LineStatus status)
{
    // These keys are the states listed in the usage text; the empty return after the switch covers
    // values outside the enumerators.
    switch (status) {
    case LineStatus::ok:
        return "ok";
    case LineStatus::joined:
        return "joined";
    case LineStatus::future_date:
        return "future";
    case LineStatus::before_first_date:
        return "too-early";
    case LineStatus::likely_duplicate:
        return "duplicate";
    case LineStatus::possible_duplicate:
        return "possible-duplicate";
    case LineStatus::skipped:
        return "skipped";
    case LineStatus::unreadable:
        return "unreadable";
    }
    return {};
}

// A field of a tab-separated line: tabs and line ends a description may hold become spaces.
std::string field(std::string_view text)
{
    std::string out(text);
    for (char& c : out)
        if (c == '\t' || c == '\n' || c == '\r')
            c = ' ';
    return out;
}

std::string date_field(const Date& date)
{
    // Year 0 stands for a line with no date read, which prints as an empty column.
    if (date.year == 0)
        return {};
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", date.year, date.month, date.day);
    return text;
}

// line, status, date, side, amount, kind, category, description, reason
void print_preview_line(std::ostream& out, const PreviewLine& line, MoneyPlace place)
{
    // Kind 0 marks a line without an amount: its side, amount and kind columns are empty, but
    // their tabs are still written.
    const bool has_amount = line.kind != 0;
    out << line.line_number << '\t' << status_key(line.status) << '\t' << date_field(line.date) << '\t'
        << (has_amount ? (books_money_in(line.kind, place) ? "in" : "out") : "") << '\t'
        << (has_amount ? std::to_string(line.amount) : std::string()) << '\t'
        << (has_amount ? kind_text(line.kind) : std::string_view()) << '\t' << field(line.category) << '\t'
        << field(line.description) << '\t' << field(line.reason) << '\n';
}

// Storage asks nothing of a command-line import: a damaged year is left alone (cancel) and what
// would end the program is kept to be printed.
class ImportPrompts final : public StoragePrompts {
public:
    StartSettings ask_start_settings() override { return {}; }
    std::string ask_main_bank() override
    {
        problems.push_back("預金の記帳があるのに金融機関が登録されていません");
        return "銀行";
    }
    DamagedYearAnswer ask_damaged_year(const std::string& message) override
    {
        problems.push_back(message);
        return DamagedYearAnswer::cancel;
    }
    void report_fatal(const std::string& message) override { problems.push_back(message); }
    void report_backup_failure(const std::string& message) override { problems.push_back(message); }

    std::vector<std::string> problems;
};

// Called after storage work so that every message storage produced reaches err in the order it
// arose.
void print_problems(std::ostream& err, const ImportPrompts& prompts)
{
    for (const std::string& problem : prompts.problems)
        err << program_name << ": " << problem << '\n';
}

// Returns nullopt only when the lock was acquired; each refusal gets its own message, naming the
// lock path and, for another host, that host.
std::optional<std::string> lock_refusal(SingleCopyLock& lock)
{
    switch (lock.acquire()) {
    case SingleCopyLock::Outcome::acquired:
        return std::nullopt;
    case SingleCopyLock::Outcome::another_copy_runs:
        return "Taveloがこのデータフォルダを使っています。Taveloを終了してからもう一度実行してください。";
    case SingleCopyLock::Outcome::another_host:
        return "ロックファイル " + lock.path() + " は別のコンピュータ「" + lock.owner_host() +
               "」で動いているTaveloのものです。そのTaveloを終了してから実行してください。";
    case SingleCopyLock::Outcome::failed:
        return "ロックファイルを作れません: " + lock.path() + ": " + lock.failure_reason();
    }
    return std::nullopt;
}

// Needs posting.failure to be set, because it is dereferenced without a check. A file error's
// message is used first, and the outcome is used only when there is no error.
std::string year_posting_failure(const StatementPosting& posting)
{
    const YearPosting& failure = *posting.failure;
    std::string text = std::to_string(posting.failed_year) + "年度は登録していません: ";
    if (failure.error)
        return text + failure.error->message();
    switch (failure.outcome) {
    case Outcome::ok:
        return text + std::string(post_status_message(failure.post.status));
    case Outcome::refused:
        return text + "年度のファイルを読めません";
    case Outcome::file_failed:
        return text + "ファイルを保存できません";
    case Outcome::must_end:
        return text + "ファイルを扱えません";
    }
    return text;
}

struct Statement {
    StatementMapping mapping;
    std::vector<StatementRule> rules;
    StatementFile file;
};

// Defaults to exit_failure; exit_bad_usage is used for a preset name that does not exist and for a
// mapping that mapping_problem refuses.
struct Refusal {
    int status = exit_failure;
    std::string message;
};

// The preset and rules of the data folder, the options over them, and the file read by the mapping.
std::optional<Refusal> read_statement(const std::string& folder, const ImportOptions& options, Statement& statement)
{
    PresetsRead presets = load_statement_presets(folder);
    if (presets.error)
        return Refusal{exit_failure, "読込設定を読めません: " + *presets.error};
    ChosenPreset preset = chosen_preset(presets.presets, options.preset);
    if (preset.error)
        return Refusal{exit_bad_usage, *preset.error};
    RulesRead rules = load_statement_rules(folder);
    if (rules.error)
        return Refusal{exit_failure, "分類ルールを読めません: " + *rules.error};
    statement.mapping = mapping_with(preset.mapping, options.mapping);
    statement.rules = std::move(rules.rules);
    if (std::optional<std::string> problem = mapping_problem(statement.mapping))
        return Refusal{exit_bad_usage, *problem};
    statement.file = read_statement_file(options.files[0], statement.mapping.encoding);
    if (statement.file.error)
        return Refusal{exit_failure, *statement.file.error};
    return std::nullopt;
}

// Reads the definitions file directly, without the lock, recovery or storage prompts, and writes
// nothing. It returns exit_ok even when lines are unreadable or duplicates, because their state is
// printed on each line.
int dry_run(const ImportOptions& options, const std::string& folder, const Date& today, std::ostream& out,
            std::ostream& err)
{
    Ledger ledger;
    if (std::optional<std::string> error = read_definitions_file(definitions_path(folder), today, ledger))
        return fail(err, exit_failure, *error);
    Statement statement;
    if (std::optional<Refusal> refusal = read_statement(folder, options, statement))
        return fail(err, refusal->status, refusal->message);
    const StatementPreview preview =
        preview_statement(folder, ledger, today, statement.file, statement.mapping, statement.rules);
    for (const std::string& note : preview.notes)
        err << program_name << ": " << note << '\n';
    for (const PreviewLine& line : preview.lines)
        print_preview_line(out, line, statement.mapping.place);
    return exit_ok;
}

int post(const ImportOptions& options, const std::string& folder, const Clock& clock, std::ostream& out,
         std::ostream& err)
{
    // The lock lives for the whole posting, and it is taken before recovery so that recovery never
    // runs while another copy is using the folder.
    SingleCopyLock lock(join_path(folder, lock_file_name));
    if (std::optional<std::string> refusal = lock_refusal(lock))
        return fail(err, exit_failure, *refusal);
    // An unfinished save is completed before the definitions are read, so the ledger is built from
    // finished files.
    if (std::optional<FileError> error = recover_data_folder(folder))
        return fail(err, exit_failure, "前回の保存の途中で終わった変更を仕上げられません: " + error->message());
    ImportPrompts prompts;
    StorageContext context{folder, clock, prompts};
    Ledger ledger;
    switch (read_definitions_at_start(context, ledger)) {
    case DefinitionsLoad::read:
        break;
    case DefinitionsLoad::first_run:
        return fail(err, exit_failure, "初期設定がまだです。先にTaveloを起動してください: " + ledger.def_file_path);
    // ImportPrompts.report_fatal has already recorded why, so its problems are printed instead of
    // a new message.
    case DefinitionsLoad::must_end:
        print_problems(err, prompts);
        return exit_failure;
    }
    // Marks no year as loaded before the statement is recorded.
    ledger.shown_year = 0;
    Statement statement;
    if (std::optional<Refusal> refusal = read_statement(folder, options, statement))
        return fail(err, refusal->status, refusal->message);
    const StatementPreview preview =
        preview_statement(folder, ledger, clock.today(), statement.file, statement.mapping, statement.rules);
    for (const std::string& note : preview.notes)
        err << program_name << ": " << note << '\n';
    // Judged, posted and committed as the statement window does; what was posted into earlier years
    // is kept when a later year fails.
    const StatementPosting posting = record_statement(context, ledger, preview.lines);
    // Printed before any result, including the problems recorded while years were loaded and saved
    // during posting.
    print_problems(err, prompts);
    if (posting.result.outcome == Outcome::refused)
        return fail(err, exit_failure, posting.result.reason);
    const std::string posted = statement_posting_text(posting);
    out << (posted.empty() ? "登録した行はありません。" : posted) << '\n';
    // Lines of every state count here. For example, 10 preview lines with 7 posted gives 3, and
    // that count is told only when posting.ok().
    size_t left_out = preview.lines.size() - static_cast<size_t>(posting.posted_count);
    if (posting.ok() && left_out > 0)
        out << left_out << "行は登録していません（--dry-run で理由を確かめられます）。\n";
    // The checks go in order: a failed commit with its error, then must_end (its problems are
    // already printed), then a year that refused posting.
    if (posting.result.commit_failed && posting.result.error)
        return fail(err, exit_failure, "保存できません: " + posting.result.error->message());
    if (posting.result.outcome == Outcome::must_end)
        return exit_failure;
    if (!posting.ok())
        return fail(err, exit_failure, year_posting_failure(posting));
    return exit_ok;
}

}  // namespace

// The text printed for --help; its state keys match status_key and its exit codes match the ones
// post and dry_run return.
std::string import_tool_usage()
{
    return R"(使い方: tavelo-import [--data-dir DIR] [--dry-run] [--preset NAME] [読み方の指定] FILE

銀行やカードの明細（CSV ファイル）FILE を、明細読込の読込設定と分類ルールで家計簿に登録します。
登録するのは状態が ok の行だけで、会計年度ごとに全部を登録するか何も登録しないかのどちらかです。
Taveloが動いている間は登録しません。

オプション:
  --data-dir DIR      データフォルダ（既定: $TAVELO_DATA_DIR、なければ $XDG_DATA_HOME/tavelo、
                      なければ ~/.local/share/tavelo）
  --dry-run           何も登録せず、ファイルの行ごとに読んだ結果を表示します
  --preset NAME       この名前の読込設定を使います（既定: 前回使った読込設定）
  --help              この説明を表示します

読み方の指定（読込設定より優先します。列は1から数えます）:
  --encoding auto|sjis|utf8   文字コード（auto: 自動）
  --skip-head N               先頭の読み飛ばす行の数
  --skip-tail N               末尾の読み飛ばす行の数
  --date COL                  日付の列
  --text COL[,COL...]         摘要の列（複数なら空白でつないで1つの摘要にします）
  --amount COL                金額が1つの列（マイナスが出金）
  --plus-is-out               --amount の列はプラスが出金（カードの明細）
  --out COL --in COL          出金と入金が別の列（片方だけでもかまいません）
  --cash                      お金の場所は現金
  --account NAME              お金の場所は金融機関 NAME（ない名前は登録します）

--dry-run の表示（UTF-8、タブ区切り、ファイルの1行ごと）:
  行番号  状態  日付(YYYY-MM-DD)  入出金(in/out)  金額  種別  分類  摘要  理由
  状態: ok, joined, duplicate, possible-duplicate, future, too-early, skipped, unreadable

終了コード: 0 成功、1 登録できなかった（ファイルが読めない、Taveloが動いている、
登録を取りやめた年度がある）、2 指定の誤り。
)";
}

// Bad usage is reported before help is looked at; otherwise help wins over every other option. The
// folder is options.data_dir, or the environment's folder when that is empty.
int run_import_tool(const std::vector<std::string>& args, const Clock& clock, std::ostream& out, std::ostream& err)
{
    const ParsedOptions parsed = parse_options(args);
    if (!parsed.options)
        return fail(err, exit_bad_usage, parsed.error);
    const ImportOptions& options = *parsed.options;
    if (options.help) {
        out << import_tool_usage();
        return exit_ok;
    }
    const std::string folder = options.data_dir.empty() ? data_folder_from_environment() : options.data_dir;
    if (options.dry_run)
        return dry_run(options, folder, clock.today(), out, err);
    return post(options, folder, clock, out, err);
}

}  // namespace tavelo
