/*
 * Turns use-case results into dialogs, and dates and amounts into status-line text, for the entry
 * windows. judged_acceptable and tell_change_result both map a ChangeResult's NoticeKind to a
 * dialog icon and show its reason. tell_change_result also shows file failures, marks the context
 * for a fatal end, and hands a failed commit to retry_commit.
 */
#include "windows/ui/changes/posting_messages.h"

#include <QString>

#include "ledger/text.h"
#include "windows/app_context.h"
#include "windows/ui/dialogs/dialogs.h"
#include "windows/ui/changes/save_now.h"

namespace tavelo {

bool confirm_entry_posting(AppContext& context, QWidget* parent, const QString& question)
{
    return context.dialogs.ask_yes_no(parent, question);
}

namespace {

Dialogs::Icon notice_icon(NoticeKind kind)
{
    switch (kind) {
    case NoticeKind::plain:
        return Dialogs::Icon::information;
    case NoticeKind::refusal:
        return Dialogs::Icon::warning;
    case NoticeKind::file_failure:
        return Dialogs::Icon::stop;
    }
    // Reached only for a value outside the enumerators; the stop icon is used then.
    return Dialogs::Icon::stop;
}

}  // namespace

bool judged_acceptable(AppContext& context, QWidget* parent, const ChangeResult& judgement)
{
    if (judgement.ok())
        return true;
    context.dialogs.message(parent, QString::fromStdString(judgement.reason), notice_icon(judgement.notice));
    return false;
}

PostingEnd tell_change_result(AppContext& context, QWidget* parent, const ChangeResult& result)
{
    if (!result.reason.empty())
        context.dialogs.message(parent, QString::fromStdString(result.reason), notice_icon(result.notice));
    // A file failure is shown here only when the commit itself did not fail; a failed commit gets
    // the retry box further down instead.
    if (result.outcome == Outcome::file_failed && !result.commit_failed && result.error)
        context.dialogs.message(parent, QString::fromStdString(result.error->message()), Dialogs::Icon::stop);
    // must_end returns before any retry, so the run ends without another save attempt.
    if (result.outcome == Outcome::must_end) {
        context.must_end = true;
        return PostingEnd::must_end;
    }
    // Whatever the attempt changed (the posting, names registered, an entry a failed move put back)
    // was committed before the window reports it; a commit that failed may be tried again now.
    if (result.commit_failed && result.error)
        retry_commit(context, parent, *result.error);
    return result.posted ? PostingEnd::posted : PostingEnd::kept;
}

namespace {

QString month_day(const Date& date) { return QStringLiteral("%1/%2").arg(date.month).arg(date.day); }

}  // namespace

QString entry_note(const std::string& description, int32_t amount)
{
    const QString yen = QString::fromStdString(format_amount(amount, AmountMask::grouped)) + u'円';
    // Example: description "給与" and 250000 give "給与 250,000円"; an empty description gives
    // "250,000円" alone.
    return description.empty() ? yen : QString::fromStdString(description) + u' ' + yen;
}

QString registered_entry_text(const Date& date, const std::string& description, int32_t amount)
{
    return QStringLiteral("登録しました: ") + month_day(date) + u' ' + entry_note(description, amount);
}

QString registered_batch_text(const Date& date, int lines)
{
    return QStringLiteral("登録しました: %1 %2件").arg(month_day(date)).arg(lines);
}

QString with_budget_warning(const QString& text, const std::optional<std::string>& warning)
{
    if (!warning)
        return text;
    // The joining space is full-width, in keeping with the Japanese status text.
    return text + QStringLiteral("　") + QString::fromStdString(*warning);
}

}  // namespace tavelo
