#include "windows/ui/posting_messages.h"

#include <QCoreApplication>
#include <QString>
#include <cstdlib>

#include "windows/ui/dialogs.h"

namespace tavelo {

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
            dialogs.message(parent, QString::fromStdString(posting.error->message()), Dialogs::Icon::stop);
        return false;
    case EntrySwitchOutcome::must_end:
        QCoreApplication::exit(EXIT_FAILURE);
        return false;
    }
    return false;
}

}  // namespace tavelo
