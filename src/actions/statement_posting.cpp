/*
 * Posts a statement preview's ticked lines fiscal year by fiscal year and reports what was posted.
 * record_statement refuses a view-only run, then lines whose new names judge_statement rejects,
 * and otherwise runs post_statement, which hands each year's lines to post_into_year and stops at
 * the first year that fails. What was posted is committed either way: through finish_posting after
 * a failure, through committed otherwise.
 */
#include "actions/statement_posting.h"

#include "actions/entry_posting.h"
#include "storage/flow_tables.h"

namespace tavelo {

std::string statement_posting_text(const StatementPosting& posting)
{
    if (posting.posted_count == 0)
        return {};
    return std::to_string(posting.posted_count) + "件を登録しました。\n" + month_counts_text(posting.months);
}

StatementPosting post_statement(StorageContext& context, Ledger& ledger, const std::vector<PreviewLine>& lines)
{
    StatementPosting result;
    const Date today = context.clock.today();
    const int today_fiscal_year = fiscal_year_of(ledger, today.year, today.month);
    std::vector<size_t> posted;
    // Each year is noted for the entry windows before it is posted. A failed year ends the loop,
    // so later years are neither tried nor counted.
    for (const StatementYear& year : ticked_lines_by_year(ledger, lines)) {
        note_entry_year(ledger, year.fiscal_year, today_fiscal_year);
        YearPosting posting = post_into_year(context, ledger, year.fiscal_year,
                                             [&](Ledger& l) { return post_statement_year(l, lines, year); });
        if (!posting.posted()) {
            result.failure = std::move(posting);
            result.failed_year = year.fiscal_year;
            break;
        }
        result.posted_years.push_back(year.fiscal_year);
        posted.insert(posted.end(), year.lines.begin(), year.lines.end());
    }
    // Only lines of fully posted years count. If the second of three years fails, posted_count and
    // months cover the first year alone.
    result.posted_count = static_cast<int>(posted.size());
    result.months = count_by_month(lines, posted);
    return result;
}

ChangeResult judge_statement(const Ledger& ledger, const std::vector<PreviewLine>& lines)
{
    return judge_new_names(ledger, new_names(unregistered_names(ledger, lines)));
}

StatementPosting record_statement(StorageContext& context, Ledger& ledger, const std::vector<PreviewLine>& lines)
{
    if (auto refusal = view_only_refusal(context)) {
        StatementPosting refused_posting;
        refused_posting.result = *refusal;
        return refused_posting;
    }
    if (ChangeResult judgement = judge_statement(ledger, lines); !judgement.ok()) {
        StatementPosting refusal;
        refusal.result = std::move(judgement);
        return refusal;
    }
    StatementPosting posting = post_statement(context, ledger, lines);
    if (posting.failure) {
        posting.result = finish_posting(context, ledger, *posting.failure);
        return posting;
    }
    posting.result = committed(context, ledger, {});
    posting.result.posted = true;
    return posting;
}

}  // namespace tavelo
