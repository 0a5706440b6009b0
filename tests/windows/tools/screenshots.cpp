// Renders every window into a PNG, so the look can be checked without clicking through the
// program: tavelo_screenshots <output folder>. Run by scripts/screenshots.sh.
#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QRadioButton>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTimer>
#include <functional>

#include "app/single_copy_lock.h"
#include "app/startup.h"
#include "ledger/registry.h"
#include "storage/clock.h"
#include "windows/app_context.h"
#include "windows/form_input.h"
#include "windows/form_mainbank.h"
#include "windows/form_menu.h"
#include "windows/form_msgbox.h"
#include "windows/form_multi.h"
#include "windows/form_start.h"
#include "windows/ui/brand.h"
#include "windows/ui/byte_limited_edit.h"
#include "windows/ui/qt_dialogs.h"
#include "windows/ui/save_now.h"
#include "windows/ui/style.h"
#include "windows/window_prompts.h"

using namespace tavelo;

namespace {

QString g_folder;

void save(QWidget* window, const QString& name)
{
    const QString path = g_folder + QLatin1Char('/') + name + QStringLiteral(".png");
    if (!window->grab().save(path))
        qWarning("cannot write %s", qPrintable(path));
}

// Shows a window, lets it lay itself out, saves it and closes it.
void shoot(QWidget* window, const QString& name)
{
    window->show();
    QApplication::processEvents();
    save(window, name);
    window->close();
}

// Runs something that opens a modal window; the window is saved as soon as it is up, then closed.
void shoot_modal(const QString& name, const std::function<void()>& open)
{
    QTimer::singleShot(150, [name] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal) {
            qWarning("no modal window for %s", qPrintable(name));
            return;
        }
        save(modal, name);
        if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            box->buttons().constFirst()->click();
            return;
        }
        if (auto* dialog = qobject_cast<QDialog*>(modal))
            dialog->done(QDialog::Accepted);
    });
    open();
}

}  // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    style::setup_application(app);
    QApplication::setWindowIcon(app_icon());
    g_folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("screenshots");
    QDir().mkpath(g_folder);

    QTemporaryDir data;
    Ledger ledger;
    reset_registry(ledger);
    FixedClock clock(Date{2026, 12, 12});
    QtDialogs dialogs;
    WindowPrompts prompts(ledger, dialogs);
    AppContext context{ledger, clock, data.path().toStdString(), dialogs, prompts};

    add_income_category(ledger, "給与");
    add_expense_category(ledger, "食費");
    add_expense_category(ledger, "光熱費");
    add_account(ledger, "みずほ銀行");
    add_account(ledger, "ゆうちょ");

    form_menu menu(context);
    shoot(&menu, QStringLiteral("form_menu"));

    // The entry windows, empty and in new-entry mode.
    ledger.selected_index = -1;
    {
        form_input input(context);
        shoot(&input, QStringLiteral("form_input"));
    }
    {
        form_multi multi(context, nullptr, 0);
        shoot(&multi, QStringLiteral("form_multi"));
    }

    form_start start;
    start.cmb_tuki->setCurrentIndex(3);
    start.opt_usiro->setChecked(true);
    shoot(&start, QStringLiteral("form_start"));

    form_mainbank bank(dialogs);
    bank.txt_mainbank->setText(QStringLiteral("三菱ＵＦＪ銀行"));
    shoot(&bank, QStringLiteral("form_mainbank"));

    form_msgbox msgbox(ledger);
    msgbox.lbl_msg->setText(QStringLiteral("ファイル") + data.path() + QStringLiteral("/2004.zmoは異常です！"));
    shoot(&msgbox, QStringLiteral("form_msgbox"));

    shoot_modal(QStringLiteral("message_no_data"), [&] { dialogs.message(&menu, QStringLiteral("データ未登録です！")); });
    shoot_modal(QStringLiteral("message_second_copy"),
                [&] { dialogs.message(nullptr, QStringLiteral("二重起動出来ません"), Dialogs::Icon::stop); });
    shoot_modal(QStringLiteral("question_yes_no"), [&] { dialogs.ask_yes_no(&menu, QStringLiteral("これでいいですか？")); });
    shoot_modal(QStringLiteral("failed_save"), [&] {
        ask_after_failed_save_box(&menu, FileError{data.path().toStdString() + "/zenmo.def", "No space left on device"});
    });
    shoot_modal(QStringLiteral("failed_save_after_change"), [&] {
        const FileError error{data.path().toStdString() + "/2026.zmo", "No space left on device"};
        dialogs.ask_retry(&menu, failed_save_text(error, SaveMoment::after_change), give_up_caption(SaveMoment::after_change));
    });
    shoot_modal(QStringLiteral("failed_save_written"), [&] {
        const FileError error{data.path().toStdString(), "Input/output error", true};
        dialogs.ask_retry(&menu, failed_save_text(error, SaveMoment::after_change), give_up_caption(SaveMoment::after_change));
    });
    shoot_modal(QStringLiteral("lock_of_another_host"), [&] {
        const std::string lock = data.path().toStdString() + "/tavelo.lock";
        QFile file(QString::fromStdString(lock));
        file.open(QIODevice::WriteOnly);
        file.write("4711\ntavelo\nwohnzimmer-pc\n");
        file.close();
        SingleCopyLock other(lock);
        take_single_copy_lock(other, dialogs);
    });
    return 0;
}
