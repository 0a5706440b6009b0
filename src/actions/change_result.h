// What a change the user made came to, one value for every use case: done and on disk, refused with
// its reason, a file that failed, or a run that must end. The window shows it; nothing here shows
// anything or ends the program.
#pragma once

#include <optional>
#include <string>

#include "actions/posting_across_years.h"
#include "ledger/ledger.h"
#include "storage/files.h"
#include "storage/outcome.h"
#include "storage/storage_context.h"

namespace tavelo {

// How a reason is shown.
enum class NoticeKind {
    plain,         // an OK box without an icon: "メモリが足りません！"
    refusal,       // the ledger's other guards
    file_failure,  // a year file that could not be saved or repaired
};

struct ChangeResult {
    Outcome outcome = Outcome::ok;
    // What to tell first, word for word (empty: nothing). Set for refused; with file_failed at the
    // commit, the failure that came before it.
    std::string reason;
    NoticeKind notice = NoticeKind::refusal;
    // file_failed: the file that could not be written or read.
    std::optional<FileError> error;
    // file_failed at the commit after the change: what the attempt changed (the change when posted,
    // else names it registered or an entry a failed move put back) is in memory only, with
    // data_changed 1, so the next save writes it; commit_change may be tried again at once.
    bool commit_failed = false;
    // The change is in the ledger (and on disk unless commit_failed).
    bool posted = false;
    // A correction's extras: where the (first) new entry now is, and whether a failed move left the
    // entry out of every year (the next attempt then only inserts).
    SelectedEntry place;
    bool entry_removed = false;

    bool ok() const { return outcome == Outcome::ok; }
};

inline ChangeResult refused(std::string reason, NoticeKind notice = NoticeKind::refusal)
{
    ChangeResult result;
    result.outcome = Outcome::refused;
    result.reason = std::move(reason);
    result.notice = notice;
    return result;
}

// A file that could not be written or read (error), or, without one, a failure already told.
inline ChangeResult file_failure(std::optional<FileError> error)
{
    ChangeResult result;
    result.outcome = Outcome::file_failed;
    result.error = std::move(error);
    return result;
}

// A run that only looks (StorageContext::read_only) refuses every change before it touches the
// ledger, so that nothing reaches a file through a window that forgot to disable it.
std::optional<ChangeResult> view_only_refusal(const StorageContext& context);

// What a posting across years came to before its commit: a refused posting is told by the ledger's
// message; a year that could not be saved or repaired by the file's path and reason. A damaged year
// was asked about by storage already.
ChangeResult posting_result(const YearPosting& posting);

// Writes the loaded year and the definition file as one commit when anything changed: ok, or
// file_failed with commit_failed set (nothing is lost: the change stays in memory), or must_end.
ChangeResult commit_change(StorageContext& context, Ledger& ledger);

// Commits what the attempt changed, unless the run must end; a failed commit turns the result into
// file_failed, keeping what was to be told before it as the reason.
ChangeResult committed(StorageContext& context, Ledger& ledger, ChangeResult result);

// posting_result, then the commit, unless the year could not be saved just now (that was the failure,
// told already) or the run must end.
ChangeResult finish_posting(StorageContext& context, Ledger& ledger, const YearPosting& posting);

}  // namespace tavelo
