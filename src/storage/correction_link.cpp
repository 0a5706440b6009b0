/*
 * Updates the link from a posting: a removed entry marks a retry, and only a posted outcome clears
 * it, sets changed and zeroes modal_result.
 */
#include "storage/correction_link.h"

namespace tavelo {

PostingReport finish_correction(Ledger& ledger, CorrectionLink& link, const YearPosting& posting)
{
    if (posting.entry_removed)
        link.m_is_retry = -1;
    const PostingReport report = posting_report(posting);
    if (report.end != PostingEnd::posted)
        return report;
    link.m_is_retry = 0;
    link.changed = true;
    ledger.modal_result = 0;
    return report;
}

}  // namespace tavelo
