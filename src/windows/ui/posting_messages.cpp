#include "windows/ui/posting_messages.h"

#include <QString>

#include "windows/app_context.h"
#include "windows/ui/dialogs.h"
#include "windows/ui/save_now.h"

namespace tavelo {

std::optional<int> confirm_entry_posting(AppContext& context, QWidget* parent, const Date& date)
{
    if (!context.dialogs.ask_yes_no(parent, QStringLiteral("これでいいですか？")))
        return std::nullopt;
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
    return Dialogs::Icon::stop;
}

}  // namespace

PostingEnd tell_posting_report(AppContext& context, QWidget* parent, const PostingReport& report)
{
    if (!report.message.empty())
        context.dialogs.message(parent, QString::fromStdString(report.message), notice_icon(report.kind));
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

}  // namespace tavelo
