/*
 * Turns a year switch, a posting and the commit after it into one ChangeResult. finish_posting is
 * the usual path: posting_result translates the YearPosting, then committed saves through
 * commit_change unless the posting's own save failed or the run must end.
 */
#include "actions/change_result.h"

#include "storage/year_file.h"

namespace tavelo {

namespace {

ChangeResult ending()
{
    ChangeResult result;
    result.outcome = Outcome::must_end;
    return result;
}

}  // namespace

ChangeResult posting_result(const YearPosting& posting)
{
    switch (posting.outcome) {
    case Outcome::ok: {
        // The ledger refused the posting after the year loaded: a lack of room is shown as a plain
        // box and any other status as a refusal, both worded by post_status_message.
        if (!posting.post.ok())
            return refused(std::string(post_status_message(posting.post.status)),
                           lacks_room(posting.post.status) ? NoticeKind::plain : NoticeKind::refusal);
        ChangeResult result;
        result.posted = true;
        result.place = posting.place;
        return result;
    }
    case Outcome::refused: {
        // A cancelled damaged-file question says nothing more; a repair that could not be written does.
        ChangeResult result = posting.error ? file_failure(posting.error) : refused({}, NoticeKind::file_failure);
        result.entry_removed = posting.entry_removed;
        return result;
    }
    case Outcome::file_failed:
        return file_failure(posting.error);
    case Outcome::must_end:
        return ending();
    }
    // Reached only for an outcome value that no case names, and treated as an end of the run.
    return ending();
}

std::optional<ChangeResult> view_only_refusal(const StorageContext& context)
{
    if (context.read_only.empty())
        return std::nullopt;
    return refused(view_only_line(context.read_only));
}

ChangeResult commit_change(StorageContext& context, Ledger& ledger)
{
    const StorageResult saved = save_year(context, ledger);
    ChangeResult result;
    result.outcome = saved.status;
    // Any status but file_failed passes through unchanged, without an error or commit_failed.
    if (saved.status != Outcome::file_failed)
        return result;
    result.error = saved.error;
    result.commit_failed = true;
    return result;
}

ChangeResult committed(StorageContext& context, Ledger& ledger, ChangeResult result)
{
    if (result.outcome == Outcome::must_end)
        return result;
    const ChangeResult commit = commit_change(context, ledger);
    if (commit.outcome == Outcome::ok)
        return result;
    if (commit.outcome == Outcome::must_end)
        return commit;
    if (result.error) {
        // A year that could not be repaired, told before the failed commit.
        result.reason = result.error->message();
        result.notice = NoticeKind::file_failure;
    }
    result.outcome = Outcome::file_failed;
    result.error = commit.error;
    result.commit_failed = true;
    return result;
}

ChangeResult finish_posting(StorageContext& context, Ledger& ledger, const YearPosting& posting)
{
    const ChangeResult result = posting_result(posting);
    // A failed switch save was already returned as the failure, so nothing is committed. A refused
    // posting that carried a repair error still commits; if that commit also fails, committed
    // tells the repair error first as the reason.
    if (posting.outcome == Outcome::file_failed)
        return result;
    return committed(context, ledger, result);
}

}  // namespace tavelo
