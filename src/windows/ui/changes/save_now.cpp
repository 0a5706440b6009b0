/*
 * Builds the failed-save box and runs the save-and-retry loop. save_change_now commits once; only
 * an Outcome::file_failed result leads to retry_commit. retry_commit asks through
 * ask_to_retry_save and commits again for as long as the user picks 再試行, carrying each new
 * FileError into the next box. failed_save_text chooses one of three explanations from the error's
 * changed_elsewhere and replaced flags and the SaveMoment.
 */
#include "windows/ui/changes/save_now.h"

#include "actions/change_result.h"
#include "windows/app_context.h"
#include "windows/ui/dialogs/dialogs.h"
#include "windows/ui/dialogs/path_text.h"

namespace tavelo {

QString give_up_caption(SaveMoment moment)
{
    switch (moment) {
    case SaveMoment::after_change:
        return QStringLiteral("保存せずに続ける");
    case SaveMoment::at_exit:
        return QStringLiteral("保存せずに終了");
    }
    // Reached only for a value outside the two moments; the caption is empty then.
    return {};
}

QString file_error_text(const FileError& error)
{
    return path_text(error.path) + QStringLiteral("\n") + QString::fromStdString(error.reason);
}

void tell_unsaved_file(Dialogs& dialogs, QWidget* parent, const QString& what, const FileError& error)
{
    dialogs.message(parent, what + QStringLiteral("を保存できませんでした。\n\n") + file_error_text(error),
                    Dialogs::Icon::warning);
}

QString failed_save_text(const FileError& error, SaveMoment moment)
{
    const QString where = file_error_text(error);
    // changed_elsewhere is tested first, so it wins over replaced when both are set.
    if (error.changed_elsewhere) {
        const QString after = moment == SaveMoment::at_exit
                                  ? QStringLiteral("「保存せずに終了」を選ぶと、今回の変更は失われます。\n"
                                                   "次に起動すると、変更されたファイルを読み込みます。")
                                  : QStringLiteral("変更されたファイルを読み込み直すには、保存せずに終了して\n"
                                                   "起動し直してください（今回の変更は失われます）。");
        return QStringLiteral("ファイルに上書きしないよう、データを保存しませんでした。\n\n") + where +
               QStringLiteral("\n\n") + after;
    }
    if (error.replaced) {
        const QString after = moment == SaveMoment::at_exit
                                  ? QStringLiteral("「保存せずに終了」を選んでも、書き込んだファイルは残ります。")
                                  : QStringLiteral("「保存せずに続ける」を選ぶと、\n終了するときにもう一度保存します。");
        return QStringLiteral("ファイルは書き込みましたが、ディスクに確実に\n記録されたかを確かめられませんでした。\n\n") +
               where + QStringLiteral("\n\n「再試行」でもう一度保存します。\n") + after;
    }
    const QString after = moment == SaveMoment::at_exit
                              ? QStringLiteral("「保存せずに終了」を選ぶと、\n今回の変更は失われます。")
                              : QStringLiteral("「保存せずに続ける」を選ぶと、変更はこのまま残り、\n"
                                               "終了するときにもう一度保存します。");
    return QStringLiteral("データを保存できませんでした。\n\n") + where +
           QStringLiteral("\n\n「再試行」でもう一度保存します。\n") + after;
}

bool ask_to_retry_save(Dialogs& dialogs, QWidget* parent, const FileError& error, SaveMoment moment)
{
    // The enumerators match the button indexes in the order the list passes them: 0 is 再試行, 1 is
    // the give-up caption.
    enum { retry, give_up };
    // Example: at exit, Esc yields 0, which equals retry, so the function returns true and the
    // save is tried again.
    const int on_escape = moment == SaveMoment::at_exit ? retry : give_up;
    return dialogs.choose(parent, failed_save_text(error, moment),
                          {QStringLiteral("再試行"), give_up_caption(moment)}, on_escape, Dialogs::Icon::stop) == retry;
}

bool save_change_now(AppContext& context, QWidget* parent)
{
    StorageContext storage = context.storage();
    const ChangeResult result = commit_change(storage, context.ledger);
    if (result.outcome != Outcome::file_failed)
        return result.ok();
    // A file_failed result is expected to carry its error here.
    return retry_commit(context, parent, *result.error);
}

bool retry_commit(AppContext& context, QWidget* parent, FileError error)
{
    // A fresh StorageContext is taken for each attempt. The loop ends with false on the give-up
    // button or Esc, or with the result's ok() once a commit is no longer a file failure.
    while (ask_to_retry_save(context.dialogs, parent, error, SaveMoment::after_change)) {
        StorageContext storage = context.storage();
        const ChangeResult again = commit_change(storage, context.ledger);
        if (again.outcome != Outcome::file_failed)
            return again.ok();
        error = *again.error;
    }
    return false;
}

}  // namespace tavelo
