#include "app/startup.h"

#include <QApplication>
#include <QTimer>
#include <cerrno>

#include "storage/single_copy_lock.h"
#include "ledger/ledger.h"
#include "storage/budget_file.h"
#include "storage/daily_backup.h"
#include "storage/files.h"
#include "storage/definitions.h"
#include "storage/file_commit.h"
#include "storage/first_run.h"
#include "storage/recovery.h"
#include "storage/year_file.h"
#include "windows/app_context.h"
#include "windows/form_menu.h"
#include "windows/ui/look/brand.h"
#include "windows/ui/keys/help.h"
#include "windows/ui/dialogs/path_text.h"
#include "windows/ui/dialogs/preferences.h"
#include "windows/ui/dialogs/qt_dialogs.h"
#include "windows/ui/look/style.h"
#include "windows/window_prompts.h"

namespace tavelo {

QString folder_failure_message(const QString& path, const QString& reason)
{
    return QStringLiteral("データフォルダを作れません。\n%1\n%2").arg(path, reason);
}

QString read_only_folder_message(const QString& path, const QString& reason)
{
    return QStringLiteral("データフォルダに書き込めません。\n%1\n%2").arg(path, reason);
}

bool take_single_copy_lock(SingleCopyLock& lock, Dialogs& dialogs)
{
    SingleCopyLock::Outcome outcome = lock.acquire();
    if (outcome == SingleCopyLock::Outcome::another_host) {
        const QString question =
            QStringLiteral("ロックファイル\n%1\nは別のコンピュータ「%2」で動いているTaveloのものです。\n"
                           "そのコンピュータでTaveloを使っていないときだけ、\nロックを外してください。\n\n"
                           "ロックを外して始めますか？")
                .arg(path_text(lock.path()), QString::fromStdString(lock.owner_host()));
        // The first button is the default: Enter must never take a lock from another computer.
        enum { keep_lock, take_lock };
        if (dialogs.choose(nullptr, question, {QStringLiteral("いいえ"), QStringLiteral("はい")}, keep_lock,
                           Dialogs::Icon::warning) != take_lock)
            return false;
        outcome = lock.take_over();
    }
    switch (outcome) {
    case SingleCopyLock::Outcome::acquired:
        return true;
    case SingleCopyLock::Outcome::another_copy_runs:
        dialogs.message(nullptr, QStringLiteral("二重起動出来ません"), Dialogs::Icon::stop);
        return false;
    case SingleCopyLock::Outcome::another_host:
    case SingleCopyLock::Outcome::failed:
        dialogs.message(nullptr,
                        QStringLiteral("ロックファイルを作れません。\n%1\n%2")
                            .arg(path_text(lock.path()), QString::fromStdString(lock.failure_reason())),
                        Dialogs::Icon::stop);
        return false;
    }
    return false;
}

bool take_lock_or_look(SingleCopyLock& lock, Dialogs& dialogs, const std::string& folder, std::string& read_only)
{
    if (read_only.empty()) {
        const SingleCopyLock::Outcome outcome = lock.acquire();
        const int error = lock.failure_errno();
        const bool no_writes = error == EACCES || error == EPERM || error == EROFS || error == ENOSPC || error == EDQUOT;
        if (outcome != SingleCopyLock::Outcome::failed || !no_writes || !file_exists(definitions_path(folder)))
            return take_single_copy_lock(lock, dialogs);
        read_only = lock.failure_reason();
        return true;
    }
    if (lock.acquire() != SingleCopyLock::Outcome::another_copy_runs)
        return true;
    dialogs.message(nullptr, QStringLiteral("二重起動出来ません"), Dialogs::Icon::stop);
    return false;
}

namespace {

// A run that only looks writes nothing, so a save a crash cut off stays as it is: the files are read
// as the next start that can write will leave them (the save's new files when it will be finished,
// else the present ones), and the user is told.
void look_at_folder_at_start(AppContext& context, std::vector<std::string>& notices)
{
    const PendingCommit pending = look_at_interrupted_commit(context.data_folder);
    if (pending.finishes) {
        for (const auto& [name, path] : pending.new_files)
            context.read_instead[join_path(context.data_folder, name)] = path;
        notices.push_back("前回の保存が途中で終わっています。データフォルダに書き込めないため仕上げられませんが、"
                          "その保存の新しい内容を表示します。書き込めるようにしてから起動し直すと仕上がります。");
    } else if (pending.pending) {
        notices.push_back(data_files_to_read(context.data_folder, std::nullopt).notice);
    }
    if (auto notice = conflict_copies_notice(context.data_folder))
        notices.push_back(*notice);
}

// A damaged budget file is named and left as it is: the run goes on without budgets, and the 予算
// window refuses to open until the file can be read.
void load_budgets_at_start(AppContext& context)
{
    BudgetsRead read = load_budgets(context.data_folder, context.ledger);
    if (read.error)
        context.dialogs.message(nullptr,
                                QStringLiteral("予算のファイルを読めません。ファイルはそのままにし、予算は表示しません。\n%1")
                                    .arg(QString::fromStdString(*read.error)),
                                Dialogs::Icon::warning);
    context.ledger.budgets = std::move(read.budgets);
}

}  // namespace

bool load_ledger_at_start(AppContext& context)
{
    std::vector<std::string> notices;
    const bool only_looks = !context.read_only.empty();
    if (only_looks)
        look_at_folder_at_start(context, notices);
    else if (auto error = recover_data_folder(context.data_folder, context.write_fault, &notices)) {
        context.dialogs.message(nullptr,
                                QStringLiteral("前回の保存の途中で終わった変更を仕上げられません。\n%1\n%2")
                                    .arg(path_text(error->path), QString::fromStdString(error->reason)),
                                Dialogs::Icon::stop);
        return false;
    }
    for (const std::string& notice : notices)
        context.dialogs.message(nullptr, QString::fromStdString(notice));
    StorageContext storage = context.storage();
    if (only_looks) {
        // The first run would ask and import, and there is nothing yet to look at.
        const DefinitionsLoad load = read_definitions_at_start(storage, context.ledger);
        if (load == DefinitionsLoad::first_run)
            context.dialogs.message(nullptr,
                                    read_only_folder_message(path_text(context.data_folder),
                                                             QString::fromStdString(context.read_only)),
                                    Dialogs::Icon::stop);
        if (load != DefinitionsLoad::read)
            return false;
    } else if (load_definitions(storage, context.ledger).status == StorageStatus::must_end) {
        return false;
    }
    load_budgets_at_start(context);
    context.ledger.shown_year = 0;
    return true;
}

int run_tavelo(QApplication& app, WriteRefusal write_refusal)
{
    style::setup_application(app);
    QApplication::setWindowIcon(app_icon());
    // The menu hides while another window is open; the run ends when the menu closes, not when the
    // last visible window does.
    QApplication::setQuitOnLastWindowClosed(false);

    QtDialogs dialogs;
    Preferences preferences(preferences_path_from_environment());
    dialogs.remember_save_folder_in(&preferences);
    const std::string folder = data_folder_from_environment();
    if (const auto error = ensure_folder(folder)) {
        dialogs.message(nullptr,
                        folder_failure_message(path_text(error->path), QString::fromStdString(error->reason)),
                        Dialogs::Icon::stop);
        return 1;
    }
    // Every change is saved at once, so a folder that takes no files can only be looked at, and
    // only when it holds a ledger.
    std::string read_only = write_refusal(folder).value_or(std::string());
    if (!read_only.empty() && !file_exists(definitions_path(folder))) {
        dialogs.message(nullptr, read_only_folder_message(path_text(folder), QString::fromStdString(read_only)),
                        Dialogs::Icon::stop);
        return 1;
    }
    SingleCopyLock lock(join_path(folder, lock_file_name));
    if (!take_lock_or_look(lock, dialogs, folder, read_only))
        return 1;

    Ledger ledger;
    SystemClock clock;
    WindowPrompts prompts(dialogs);
    BackupLog backups;
    AppContext context{ledger, clock, folder, dialogs, prompts};
    context.backups = &backups;
    context.preferences = &preferences;
    context.read_only = read_only;
    HelpOpener help_page(help_page_path());
    HelpKey help([&dialogs, &help_page](const QString& section) {
        if (!help_page.open(section))
            dialogs.beep();
    });
    app.installEventFilter(&help);

    if (!load_ledger_at_start(context))
        return 1;

    form_menu menu(context);
    prompts.set_owner(&menu);
    // The menu's exit code (1 after a fatal failure in any window) is the run's.
    QObject::connect(&menu, &form_menu::finished, &app, &QApplication::exit, Qt::QueuedConnection);
    menu.show();
    // The recurring entries due since the last run, offered once the menu is up; never posted unasked.
    QTimer::singleShot(0, &menu, &form_menu::offer_due_recurring);
    return app.exec();
}

}  // namespace tavelo
