// The main menu: data checks, Esc, saving on close and the failed-save dialog, the child window
// hand-over, and F1 in every window.
#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPrintPreviewDialog>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>
#include <map>

#include "ledger/registry.h"
#include "storage/definitions.h"
#include "storage/first_run.h"
#include "support/every_window.h"
#include "support/modal_answers.h"
#include "support/window_fixture.h"
#include "windows/form_input.h"
#include "windows/form_itiran.h"
#include "windows/form_kessan.h"
#include "windows/form_meisai.h"
#include "windows/form_menu.h"
#include "windows/form_start.h"
#include "windows/form_yosan.h"
#include "windows/ui/keys/help.h"
#include "windows/ui/widgets/amount_box.h"
#include "windows/ui/dialogs/qt_dialogs.h"

using namespace tavelo;
using tavelo::test_support::EveryWindow;
using tavelo::test_support::ModalAnswers;
using tavelo::test_support::NamedWindow;
using tavelo::test_support::WindowFixture;

namespace {

// A ledger as the first run leaves it: the settings chosen, nothing recorded, nothing written.
void first_run(WindowFixture& fixture)
{
    StorageContext storage = fixture.context.storage();
    QVERIFY(load_definitions(storage, fixture.ledger).ok());
    fixture.ledger.shown_year = 0;
}

// The first run, then a name registered: a change that closing the menu saves.
void first_run_with_a_change(WindowFixture& fixture)
{
    first_run(fixture);
    add_account(fixture.ledger, "みずほ");
    // Setting data_changed marks the ledger as holding unsaved work, so closing the menu goes down
    // the save path; without it closing writes nothing, as closing_unchanged_writes_nothing
    // checks.
    fixture.ledger.data_changed = 1;
}

// Returns the definitions path as a QString so the tests can match it against whole lines of a
// dialog's text and pass it to QFile::exists.
QString definitions_file(const WindowFixture& fixture)
{
    return QString::fromStdString(definitions_path(fixture.context.data_folder));
}

}  // namespace

class FormMenuTest : public QObject {
    Q_OBJECT
private slots:
    // Each of the nine buttons gets two rows: oldest_year 0 with no account must be refused, and
    // 2026 with one account must open. Three more rows cover the account rule: cmd_itiran opens
    // without an account, cmd_yokin is refused without one, and cmd_toroku opens even with nothing
    // recorded, giving 21 rows in all.
    void data_checks_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("oldest_year");
        QTest::addColumn<int>("accounts");
        QTest::addColumn<bool>("refused");
        for (const char* button : {"cmd_itiran", "cmd_tukibetu", "cmd_genzai", "cmd_kessan_tuki", "cmd_kessan_nen",
                                   "cmd_syusei", "cmd_yokin", "cmd_kensaku", "cmd_suii"}) {
            QTest::addRow("%s, nothing recorded", button) << button << 0 << 0 << true;
            QTest::addRow("%s, recorded", button) << button << 2026 << 1 << false;
        }
        QTest::newRow("cmd_itiran, no account") << "cmd_itiran" << 2026 << 0 << false;
        QTest::newRow("cmd_yokin, no account") << "cmd_yokin" << 2026 << 0 << true;
        QTest::newRow("cmd_toroku, nothing recorded") << "cmd_toroku" << 0 << 0 << false;
    }
    // A refused click must raise exactly one information message and leave the menu showing; an
    // accepted click must raise no message, and the test stops there.
    void data_checks()
    {
        QFETCH(QString, button);
        QFETCH(int, oldest_year);
        QFETCH(int, accounts);
        QFETCH(bool, refused);
        WindowFixture fixture;
        // The row holds an int, but the ledger field is int16_t, hence the cast.
        fixture.ledger.oldest_year = static_cast<int16_t>(oldest_year);
        for (int a = 0; a < accounts; ++a)
            add_account(fixture.ledger, "みずほ");
        form_menu menu(fixture.context);
        menu.show();
        // The row's button name must match an objectName on the form, since findChild returns null
        // for an unknown name.
        menu.findChild<QPushButton*>(button)->click();
        QCOMPARE(fixture.dialogs.messages.size(), refused ? 1 : 0);
        if (!refused)
            return;
        // A refusal keeps the menu on screen, whereas a window that opens hides it (see
        // child_window_hides_the_menu_until_closed).
        QVERIFY(menu.isVisible());
        QCOMPARE(fixture.dialogs.messages[0].text, QStringLiteral("データ未登録です！"));
        QCOMPARE(fixture.dialogs.messages[0].title, QStringLiteral("Tavelo"));
        QCOMPARE(fixture.dialogs.messages[0].icon, Dialogs::Icon::information);
    }

    // The menu is never shown here; the clicks still create child windows, which findChildren then
    // inspects.
    void buttons_set_the_hand_over_values()
    {
        WindowFixture fixture;
        fixture.ledger.oldest_year = 2026;
        form_menu menu(fixture.context);
        menu.cmd_toroku->click();
        const QList<form_input*> inputs = menu.findChildren<form_input*>();
        QCOMPARE(inputs.size(), 1);
        // 登録 opens the entry window for new records, not in change mode.
        QVERIFY(!inputs[0]->change_mode());
        // The settlement opened last, and whether it shows whole years (−1) or months (0).
        const auto opened_settlement = [&menu] {
            const QList<form_kessan*> opened = menu.findChildren<form_kessan*>();
            // With no form_kessan open, the lambda returns 1, a value that matches neither −1 nor
            // 0, so a button that opened nothing fails the compare.
            return opened.isEmpty() ? int16_t(1) : opened.constLast()->settlement_yearly();
        };
        menu.cmd_kessan_nen->click();
        QCOMPARE(opened_settlement(), -1);
        menu.cmd_kessan_tuki->click();
        QCOMPARE(opened_settlement(), 0);
    }

    // The three ways of closing the menu: the 終了 button, the Esc key and the window's close box.
    void closing_saves_a_changed_year_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("終了") << "cmd_end";
        QTest::newRow("Esc") << "escape";
        QTest::newRow("close box") << "close";
    }
    // Each way must hide the menu, emit finished once, write the definitions file and clear
    // data_changed.
    void closing_saves_a_changed_year()
    {
        QFETCH(QString, how);
        WindowFixture fixture;
        first_run_with_a_change(fixture);
        form_menu menu(fixture.context);
        QSignalSpy finished(&menu, &form_menu::finished);
        menu.show();
        if (how == QLatin1String("escape"))
            QTest::keyClick(&menu, Qt::Key_Escape);
        else if (how == QLatin1String("close"))
            menu.close();
        else
            menu.cmd_end->click();
        QVERIFY(!menu.isVisible());
        QCOMPARE(finished.count(), 1);
        QVERIFY(QFile::exists(definitions_file(fixture)));
        QCOMPARE(fixture.ledger.data_changed, 0);

        // The file reads back with the name registered in this run.
        Ledger reread;
        // The check passes when read_definitions_file returns a value that tests false for a
        // successful read into reread.
        QVERIFY(!read_definitions_file(definitions_path(fixture.context.data_folder), fixture.clock.today(), reread));
        // One account is the "みずほ" that first_run_with_a_change registered, so the file holds this
        // run's change.
        QCOMPARE(reread.account_count, 1);
    }

    void closing_unchanged_writes_nothing()
    {
        WindowFixture fixture;
        first_run(fixture);
        form_menu menu(fixture.context);
        menu.show();
        QTest::keyClick(&menu, Qt::Key_Escape);
        QVERIFY(!menu.isVisible());
        // With data_changed left at 0, the data folder must hold no file at all, hidden files
        // included.
        QCOMPARE(QDir(fixture.folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList());
    }

    void failed_save_can_be_tried_again()
    {
        WindowFixture fixture;
        first_run(fixture);
        fixture.ledger.data_changed = 1;
        // Writes to "zenmo.def" fail at the data stage while context.write_fault points at this
        // fault.
        const WriteFault full_disk{"zenmo.def", WriteFault::Stage::data, 10, 28};
        fixture.context.write_fault = &full_disk;
        form_menu menu(fixture.context);
        // Two answers are queued. The first picks button 0 (再試行) with the fault still set, so the
        // second save fails too. The second answer clears the fault and then picks 0 again, so the
        // third save succeeds. That makes exactly two choices asked.
        fixture.dialogs.answer_choice(0);
        fixture.dialogs.answer_choice([&] {
            fixture.context.write_fault = nullptr;  // the user made room
            return 0;
        });
        menu.show();
        menu.close();
        QCOMPARE(fixture.dialogs.choices.size(), 2);
        const auto& asked = fixture.dialogs.choices[0];
        QCOMPARE(asked.buttons, (QStringList{QStringLiteral("再試行"), QStringLiteral("保存せずに終了")}));
        // Esc on this box counts as button 0, retry, so dismissing the box never drops the
        // changes.
        QCOMPARE(asked.cancel_index, 0);
        QCOMPARE(asked.icon, Dialogs::Icon::stop);
        // A line of its own names the file being replaced, not its temporary file, and one the reason.
        QVERIFY(asked.text.split(u'\n').contains(definitions_file(fixture)));
        QVERIFY(asked.text.split(u'\n').contains(QStringLiteral("ディスクの空きがありません")));
        // After the retry that succeeded, the file exists and the ledger is no longer marked
        // changed.
        QVERIFY(QFile::exists(definitions_file(fixture)));
        QCOMPARE(fixture.ledger.data_changed, 0);
    }

    void failed_save_quits_only_when_asked()
    {
        WindowFixture fixture;
        first_run(fixture);
        fixture.ledger.data_changed = 1;
        // This time the fault strikes at the rename stage, after the data has been written.
        const WriteFault full_disk{"zenmo.def", WriteFault::Stage::rename, 0, 28};
        // The real box: it names the file and the reason, and only its second button drops the changes.
        QtDialogs real;
        // Here the context is built with the real QtDialogs in place of the fixture's recorder,
        // and keeps the fixture's ledger, clock, folder and prompts, so a genuine QMessageBox
        // appears.
        AppContext context{fixture.ledger, fixture.clock, fixture.context.data_folder, real, fixture.prompts, &full_disk};
        form_menu menu(context);
        QSignalSpy finished(&menu, &form_menu::finished);
        menu.show();
        QString text;
        // The handler gets the modal widget when it opens. It records the text, checks the title,
        // the icon and that Esc maps to 再試行, then clicks 保存せずに終了.
        const ModalAnswers answers({[&](QWidget* modal) {
            auto* box = qobject_cast<QMessageBox*>(modal);
            QVERIFY(box);
            text = box->text();
            QCOMPARE(box->windowTitle(), QStringLiteral("Tavelo"));
            QCOMPARE(box->icon(), QMessageBox::Critical);
            QCOMPARE(box->escapeButton()->text(), QStringLiteral("再試行"));
            for (QAbstractButton* button : box->buttons())
                if (button->text() == QStringLiteral("保存せずに終了"))
                    button->click();
        }});
        menu.close();
        // An empty failure() means the handler saw the box and none of its checks failed.
        QCOMPARE(answers.failure(), QString());
        QVERIFY(text.split(u'\n').contains(definitions_file(fixture)));
        QVERIFY(text.split(u'\n').contains(QStringLiteral("ディスクの空きがありません")));
        QCOMPARE(finished.count(), 1);
        // Quitting without saving is a chosen end, so the exit code is EXIT_SUCCESS, unlike the
        // fatal case below.
        QCOMPARE(finished[0][0].toInt(), EXIT_SUCCESS);
        QVERIFY(!menu.isVisible());
        // The rename never happened, so the definitions file does not exist after quitting.
        QVERIFY(!QFile::exists(definitions_file(fixture)));
    }

    // cmd_meisai needs no recorded data: no message appears, form_meisai shows and the menu hides.
    void statement_import_opens_without_data()
    {
        WindowFixture fixture;
        form_menu menu(fixture.context);
        menu.show();
        menu.cmd_meisai->click();
        QVERIFY(fixture.dialogs.messages.isEmpty());
        QVERIFY(menu.findChild<form_meisai*>()->isVisible());
        QVERIFY(!menu.isVisible());
    }

    // A folder that takes no writes: the buttons that change the ledger are off, one line says why,
    // the review windows still open, and closing saves nothing.
    void a_run_that_only_looks_disables_every_change()
    {
        WindowFixture fixture;
        first_run(fixture);
        add_account(fixture.ledger, "みずほ");
        fixture.ledger.oldest_year = 2026;
        // The reason string is shown in parentheses at the end of lbl_view_only's text.
        fixture.context.read_only = "読み取り専用です";
        form_menu menu(fixture.context);
        menu.show();
        QStringList disabled;
        for (QPushButton* button : menu.findChildren<QPushButton*>())
            if (!button->isEnabled())
                disabled.append(button->objectName());
        disabled.sort();
        // The names are sorted before the compare, so the grid order of the buttons does not
        // matter.
        QCOMPARE(disabled, (QStringList{"cmd_meisai", "cmd_modosu", "cmd_syusei", "cmd_teiki", "cmd_toroku"}));
        QVERIFY(menu.lbl_view_only->isVisible());
        QCOMPARE(menu.lbl_view_only->text(),
                 QStringLiteral("見るだけで開いています：データフォルダに書き込めません（読み取り専用です）"));

        menu.cmd_itiran->click();
        QVERIFY(menu.findChild<form_itiran*>()->isVisible());
        menu.findChild<form_itiran*>()->close();
        // The menu reappears only after the child's close has been processed, so QTRY_VERIFY polls
        // for it.
        QTRY_VERIFY(menu.isVisible());
        // 予算 shows the plan and saves nothing.
        menu.cmd_yosan->click();
        auto* budgets = menu.findChild<form_yosan*>();
        QVERIFY(budgets && budgets->isVisible());
        QVERIFY(!budgets->cmd_save->isEnabled());
        QVERIFY(!budgets->txt_same->isEnabled());
        budgets->close();
        QTRY_VERIFY(menu.isVisible());
        fixture.ledger.data_changed = 1;  // however it came about, closing does not try to save it
        QTest::keyClick(&menu, Qt::Key_Escape);
        QVERIFY(!menu.isVisible());
        QCOMPARE(fixture.dialogs.message_texts(), QStringList());
        // AllEntries with NoDotAndDotDot also catches a folder or temporary file, so not even a
        // save attempt may leave anything behind.
        QCOMPARE(QDir(fixture.folder.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList());
    }

    void child_window_hides_the_menu_until_closed()
    {
        WindowFixture fixture;
        form_menu menu(fixture.context);
        menu.show();
        auto* child = new QWidget;
        // open_child makes the menu the child's parent, shows the child and hides the menu until
        // the child closes.
        menu.open_child(child);
        QVERIFY(child->isVisible());
        QVERIFY(!menu.isVisible());
        QCOMPARE(child->parentWidget(), &menu);
        child->close();  // deletes itself
        QTRY_VERIFY(menu.isVisible());
    }

    void a_fatal_failure_in_a_child_ends_the_run_unsaved()
    {
        WindowFixture fixture;
        first_run_with_a_change(fixture);
        form_menu menu(fixture.context);
        QSignalSpy finished(&menu, &form_menu::finished);
        menu.show();
        auto* child = new QWidget;
        menu.open_child(child);
        // With must_end set, closing the child ends the run with EXIT_FAILURE, and the changed
        // ledger is not saved.
        fixture.context.must_end = true;  // as a window leaves it after storage's fatal message
        child->close();
        QTRY_COMPARE(finished.count(), 1);
        QCOMPARE(finished[0][0].toInt(), EXIT_FAILURE);
        QVERIFY(!menu.isVisible());
        // The folder stays empty even though data_changed was set by first_run_with_a_change.
        QCOMPARE(QDir(fixture.folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList());
    }

    void menu_can_go_while_a_child_is_open()
    {
        WindowFixture fixture;
        auto* menu = new form_menu(fixture.context);
        menu->show();
        // QPointer turns null when the widget is destroyed, which shows whether deleting the menu
        // also took the child with it.
        QPointer<QWidget> child = new QWidget;
        menu->open_child(child);
        // The child is parented to the menu (see the previous test), so deleting the menu deletes
        // the open child as well.
        delete menu;
        QVERIFY(child.isNull());
    }

    // The buttons stand in a grid: an arrow goes to the neighbour that way, not to the next in
    // reading order.
    void arrow_keys_move_to_the_button_in_their_direction()
    {
        WindowFixture fixture;
        form_menu menu(fixture.context);
        menu.show();
        // Waiting until the window is exposed lets setFocus and the key clicks reach a window that
        // is really on screen.
        QVERIFY(QTest::qWaitForWindowExposed(&menu));
        menu.cmd_itiran->setFocus();
        // Traced through the grid: Down from itiran reaches genzai, Right reaches kessan_tuki, Up
        // reaches yokin and Left returns to itiran. Up from itiran keeps focus there, so it stands
        // on the top row, and Left then reaches toroku.
        const std::pair<Qt::Key, QPushButton*> steps[] = {
            {Qt::Key_Down, menu.cmd_genzai}, {Qt::Key_Right, menu.cmd_kessan_tuki}, {Qt::Key_Up, menu.cmd_yokin},
            {Qt::Key_Left, menu.cmd_itiran},  {Qt::Key_Up, menu.cmd_itiran},         {Qt::Key_Left, menu.cmd_toroku},
        };
        for (auto [key, expected] : steps) {
            // Each key goes to whichever widget has focus now, so every step starts where the
            // previous one left off.
            QTest::keyClick(QApplication::focusWidget(), key);
            QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(expected));
        }
    }

    void f1_opens_help_from_any_window()
    {
        int opened = 0;
        QStringList sections;
        // Installed on the whole application, the HelpKey filter sees F1 in every window and
        // passes the section name to this callback.
        HelpKey help([&opened, &sections](const QString& section) {
            ++opened;
            sections << section;
        });
        qApp->installEventFilter(&help);
        WindowFixture fixture;
        form_menu menu(fixture.context);
        menu.show();
        QTest::keyClick(menu.cmd_toroku, Qt::Key_F1);
        // form_start has the menu as its parent, yet F1 in it must give form_start's own section.
        form_start start(&menu);
        start.show();
        QTest::keyClick(start.cmb_tuki, Qt::Key_F1);
        QTest::keyClick(start.cmb_tuki, Qt::Key_F2);
        qApp->removeEventFilter(&help);
        // Two F1 presses count as two openings; F2 opens nothing.
        QCOMPARE(opened, 2);
        // Each opens the section of the window in front.
        QCOMPARE(sections, (QStringList{QStringLiteral("form_menu"), QStringLiteral("form_start")}));
    }

    // Every window, a chart page and the dialogs of Qt's own that the program titles open a section
    // the help page has.
    void f1_opens_a_section_of_the_help_page_for_every_window()
    {
        // Most windows map to a section of their own name. The chart pages use their own chart
        // sections, the Qt dialogs are keyed by their titles, and the message box over the entry
        // window maps to form_input.
        const std::map<QString, QString> expected = {
            {"form_menu", "form_menu"},
            {"form_multi", "form_multi"},
            {"form_multi_add", "form_multi_add"},
            {"form_aridaka", "form_aridaka"},
            {"form_bank", "form_bank"},
            {"form_detail", "form_detail"},
            {"form_input", "form_input"},
            {"form_itiran", "form_itiran"},
            {"form_kensaku", "form_kensaku"},
            {"form_kessan", "form_kessan"},
            {"form_kessan(グラフ)", "donut-chart"},
            {"form_mainbank", "form_mainbank"},
            {"form_meisai", "form_meisai"},
            {"form_meisai_kisoku", "form_meisai_kisoku"},
            {"form_meisai_settei", "form_meisai_settei"},
            {"form_msgbox", "form_msgbox"},
            {"form_print", "form_print"},
            {"form_restore", "form_restore"},
            {"form_start", "form_start"},
            {"form_suii", "form_suii"},
            {"form_suii(グラフ)", "trend-chart"},
            {"form_syusei1", "form_syusei1"},
            {"form_teiki", "form_teiki"},
            {"form_teiki_due", "form_teiki_due"},
            {"form_teiki_edit", "form_teiki_edit"},
            {"form_tuki", "form_tuki"},
            {"form_tuki(グラフ)", "month-chart"},
            {"form_yosan", "form_yosan"},
            {"HelpWindow", "keys"},
            {"画像として保存", "save-image"},
            {"名前を付けて保存", "print-pdf"},
            {"印刷プレビュー", "print-preview"},
            {"QMessageBox", "form_input"},
        };
        QString opened;
        HelpKey help([&opened](const QString& section) { opened = section; });
        qApp->installEventFilter(&help);
        // opened is reset to "(none)" before each press, so a window where F1 does nothing records
        // "(none)" and fails the compare instead of keeping the previous window's section.
        auto f1_on = [&opened](QWidget* window) {
            opened = QStringLiteral("(none)");
            window->show();
            QTest::keyClick(window, Qt::Key_F1);
            window->hide();
            return opened;
        };
        std::map<QString, QString> found;
        WindowFixture f;
        EveryWindow every(f);
        QWidget* chart_window = nullptr;
        QWidget* print_window = nullptr;
        QWidget* entry_window = nullptr;
        // Besides recording each window's section, the loop keeps the chart, print and entry
        // windows to serve as parents for the Qt dialogs below.
        for (const NamedWindow& shown : every.windows()) {
            found[shown.name] = f1_on(shown.window);
            if (shown.name == QStringLiteral("form_tuki(グラフ)"))
                chart_window = shown.window;
            else if (shown.name == QStringLiteral("form_print"))
                print_window = shown.window;
            else if (shown.name == QStringLiteral("form_input"))
                entry_window = shown.window;
        }
        // A file dialog with this title over the chart page must open save-image; it is recorded
        // under its title.
        QFileDialog image(chart_window, QStringLiteral("画像として保存"));
        found[image.windowTitle()] = f1_on(&image);
        QFileDialog pdf(print_window, QStringLiteral("名前を付けて保存"));
        found[pdf.windowTitle()] = f1_on(&pdf);
        QMessageBox message(QMessageBox::Information, QStringLiteral("Tavelo"), QStringLiteral("登録しました"),
                            QMessageBox::Ok, entry_window);
        found[QStringLiteral("QMessageBox")] = f1_on(&message);
        // The print preview dialog is modal and opened by cmd_preview, so this handler runs while
        // it is open. It presses F1 and then rejects the dialog, which lets the click return.
        f.dialogs.answer_window<QPrintPreviewDialog>([&](QPrintPreviewDialog& preview) {
            found[preview.windowTitle()] = opened = QStringLiteral("(none)");
            QTest::keyClick(&preview, Qt::Key_F1);
            found[preview.windowTitle()] = opened;
            preview.reject();
        });
        // The window named form_print is cast to form_print to reach its preview button.
        static_cast<form_print*>(print_window)->cmd_preview->click();
        qApp->removeEventFilter(&help);
        QCOMPARE(found, expected);

        // Every expected section must exist as an id="…" attribute in the help page. The message
        // of QVERIFY2 names the window and the section that are missing.
        const QByteArray page = test_support::read_file(QStringLiteral(TAVELO_HELP_PAGE));
        QVERIFY(!page.isEmpty());
        for (const auto& [window, section] : expected)
            QVERIFY2(page.contains("id=\"" + section.toUtf8() + "\""), qPrintable(window + QStringLiteral(": ") + section));
    }
};

// QTEST_MAIN creates the application and runs every private slot. The moc include is needed
// because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(FormMenuTest)
#include "form_menu_test.moc"
