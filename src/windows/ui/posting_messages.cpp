/*
 * Connects the entry windows, the core's posting checks and the user's dialogs. Each check helper
 * either passes silently or shows one message and returns false. tell_posting_report turns the
 * core's PostingReport into a message, an optional immediate save and the context's must_end flag.
 * The text helpers build status-line strings from a date, a description and an amount.
 */
#include "windows/ui/posting_messages.h"

#include <QString>

#include "ledger/text.h"
#include "windows/app_context.h"
#include "windows/ui/dialogs.h"
#include "windows/ui/save_now.h"

namespace tavelo {

std::optional<int> confirm_entry_posting(AppContext& context, QWidget* parent, const Date& date, const QString& question)
{
    if (!context.dialogs.ask_yes_no(parent, question))
        return std::nullopt;
    // The fiscal year is noted, using the clock's today, only after a Yes; a No returns nullopt
    // with nothing noted.
    return note_entry_date(context.ledger, date, context.clock.today());
}

bool registry_takes_new_names(AppContext& context, QWidget* parent, const NewNames& names)
{
    if (registry_takes(context.ledger, names))
        return true;
    context.dialogs.message(parent, QStringLiteral("これ以上登録できません！"), Dialogs::Icon::warning);
    return false;
}

bool texts_storable(AppContext& context, QWidget* parent, const std::optional<std::string>& refusal)
{
    if (!refusal)
        return true;
    context.dialogs.message(parent, QString::fromStdString(*refusal), Dialogs::Icon::warning);
    return false;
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
    // Reached only when kind holds a value outside the enumerators; such a value gets the stop
    // icon.
    return Dialogs::Icon::stop;
}

}  // namespace

PostingEnd tell_posting_report(AppContext& context, QWidget* parent, const PostingReport& report)
{
    if (!report.message.empty())
        context.dialogs.message(parent, QString::fromStdString(report.message), notice_icon(report.kind));
    // A run that must end returns before any save is attempted; the caller sees must_end both in
    // the return value and in the context.
    if (report.end == PostingEnd::must_end) {
        context.must_end = true;
        return report.end;
    }
    // Whatever the attempt changed (the posting, names registered, an entry a failed move put back)
    // reaches the disk before the window reports it; a save that has just failed was told already.
    if (report.save_after)
        save_change_now(context, parent);
    return report.end;
}

namespace {

QString month_day(const Date& date) { return QStringLiteral("%1/%2").arg(date.month).arg(date.day); }

}  // namespace

QString entry_note(const std::string& description, int32_t amount)
{
    // With the header's example, 250000 becomes "250,000円", and a non-empty description such as
    // "給与" is joined to it with one ASCII space.
    const QString yen = QString::fromStdString(format_amount(amount, AmountMask::grouped)) + u'円';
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
    // The warning follows a full-width space, not an ASCII one.
    return text + QStringLiteral("　") + QString::fromStdString(*warning);
}

}  // namespace tavelo
