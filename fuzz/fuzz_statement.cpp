// Any bytes as a bank or card statement, a CSV file for the batch window, and the statement
// settings files: every reader must read or refuse, never crash; a preview line that may be ticked
// must post, and settings that were read must write back the same.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "ledger/registry.h"
#include "ledger/statement_preview.h"
#include "storage/csv_import.h"
#include "storage/statement_import.h"
#include "storage/statement_settings.h"
#include "support/ledger_builder.h"

using namespace tavelo;

namespace {

const Date today{2026, 12, 12};

// The first byte chooses the mapping; the rest is the file.
StatementMapping mapping_of(uint8_t choice)
{
    StatementMapping m;
    m.date_column = choice & 1;
    m.description_columns = {(choice >> 1) & 1};
    m.amount_layout = (choice & 4) ? AmountLayout::separate_columns : AmountLayout::one_column;
    m.expense_column = 2;
    m.income_column = (choice & 8) ? 3 : no_column;
    m.header_lines = (choice >> 4) & 1;
    m.footer_lines = (choice >> 5) & 1;
    m.place = (choice & 64) ? MoneyPlace::bank : MoneyPlace::cash;
    m.account = "ゆうちょ";
    return m;
}

const std::vector<StatementRule> rules = {{"ATM", kind_withdrawal, "", "ゆうちょ"}, {"a", kind_cash_income, "給与", ""}};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const StatementMapping mapping = mapping_of(data[0]);
    const std::string_view bytes(reinterpret_cast<const char*>(data) + 1, size - 1);

    const StatementFile file = parse_statement_bytes(bytes, mapping.encoding);
    Ledger ledger = test_support::loaded_year(
        {.income_categories = {}, .expense_categories = {}, .accounts = {"ゆうちょ"}, .flow_span = 7});
    std::vector<PreviewLine> lines = build_statement_preview(
        statement_body(file.rows, mapping.header_lines, mapping.footer_lines), mapping, rules, ledger, today);
    for (PreviewLine& line : lines)
        line.ticked = can_tick(line) && fiscal_year_of(ledger, line.date.year, line.date.month) == 2026;
    for (const StatementYear& year : ticked_lines_by_year(ledger, lines))
        if (post_statement_year(ledger, lines, year).status == PostStatus::no_room)
            std::abort();

    (void)parse_csv_bytes(bytes);

    const RulesRead read_rules = parse_statement_rules(bytes);
    if (!read_rules.error && parse_statement_rules(statement_rules_text(read_rules.rules)).rules != read_rules.rules)
        std::abort();
    const PresetsRead read_presets = parse_statement_presets(bytes);
    if (!read_presets.error &&
        parse_statement_presets(statement_presets_text(read_presets.presets)).presets != read_presets.presets)
        std::abort();
    return 0;
}
