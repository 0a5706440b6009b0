/*
 * Finds the fiscal year of an entry's date and notes it in the year tables against today's fiscal
 * year. It also turns a YearPosting's outcome into a PostingReport that the windows show and act
 * on.
 */
#include "storage/entry_posting.h"

#include "storage/flow_tables.h"

namespace tavelo {

int note_entry_date(Ledger& ledger, const Date& date, const Date& today)
{
    const int fiscal_year = fiscal_year_of(ledger, date.year, date.month);
    note_entry_year(ledger, fiscal_year, fiscal_year_of(ledger, today.year, today.month));
    return fiscal_year;
}

PostingReport posting_report(const YearPosting& posting)
{
    switch (posting.outcome) {
    case EntrySwitchOutcome::ready:
        // A ready posting that went through reports the defaults: posted, nothing to show, and a
        // save afterwards.
        if (posting.post.ok())
            return {};
        return {PostingEnd::kept, std::string(post_status_message(posting.post.status)),
                lacks_room(posting.post.status) ? NoticeKind::plain : NoticeKind::refusal};
    case EntrySwitchOutcome::abandoned:
        return {PostingEnd::kept, posting.error ? posting.error->message() : std::string(), NoticeKind::file_failure};
    case EntrySwitchOutcome::save_failed:
        // The same as abandoned, except that save_after is false because the year could not be
        // saved just now.
        return {PostingEnd::kept, posting.error ? posting.error->message() : std::string(), NoticeKind::file_failure,
                false};
    case EntrySwitchOutcome::must_end:
        // No message, since storage has already shown it.
        return {PostingEnd::must_end, {}, NoticeKind::file_failure, false};
    }
    return {PostingEnd::must_end, {}, NoticeKind::file_failure, false};
}

}  // namespace tavelo
