#include "windows/ui/posting_messages.h"

#include <QCoreApplication>
#include <QString>
#include <cstdlib>

#include "ledger/registry.h"
#include "storage/flow_tables.h"
#include "windows/app_context.h"
#include "windows/ui/dialogs.h"
#include "windows/ui/path_text.h"
#include "windows/ui/save_now.h"

namespace tavelo {

std::optional<int> confirm_entry_posting(AppContext& context, QWidget* parent, const Date& date)
{
    if (!context.dialogs.ask_yes_no(parent, QStringLiteral("これでいいですか？")))
        return std::nullopt;
    Ledger& ledger = context.ledger;
    const Date today = context.clock.today();
    const int fiscal_year = fiscal_year_of(ledger, date.year, date.month);
    note_entry_year(ledger, fiscal_year, fiscal_year_of(ledger, today.year, today.month));
    return fiscal_year;
}

bool registry_takes_new_names(AppContext& context, QWidget* parent, int new_income, int new_expense, int new_accounts)
{
    if (registry_has_room(context.ledger, new_income, new_expense, new_accounts))
        return true;
    context.dialogs.message(parent, QStringLiteral("これ以上登録できません！"), Dialogs::Icon::warning);
    return false;
}

void report_refusal(Dialogs& dialogs, QWidget* parent, PostStatus status)
{
    if (status == PostStatus::ok)
        return;
    dialogs.message(parent, QString::fromStdString(std::string(post_status_message(status))), Dialogs::Icon::warning);
}

bool report_year_posting(Dialogs& dialogs, QWidget* parent, const YearPosting& posting)
{
    switch (posting.outcome) {
    case EntrySwitchOutcome::ready:
        report_refusal(dialogs, parent, posting.post.status);
        return posting.post.ok();
    case EntrySwitchOutcome::abandoned:
    case EntrySwitchOutcome::save_failed:
        if (posting.error)
            dialogs.message(parent,
                            path_text(posting.error->path) + QStringLiteral(": ") +
                                QString::fromStdString(posting.error->reason),
                            Dialogs::Icon::stop);
        return false;
    case EntrySwitchOutcome::must_end:
        QCoreApplication::exit(EXIT_FAILURE);
        return false;
    }
    return false;
}

bool report_and_save(AppContext& context, QWidget* parent, const YearPosting& posting)
{
    const bool posted = report_year_posting(context.dialogs, parent, posting);
    // A run that must end saves nothing (its year part may be half read); a save that has just
    // failed was reported already.
    if (posting.outcome != EntrySwitchOutcome::must_end && posting.outcome != EntrySwitchOutcome::save_failed)
        save_change_now(context, parent);
    return posted;
}

}  // namespace tavelo
