// The first-run windows, the damaged-file dialog and the storage prompts answered by them.
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

#include "storage/definitions.h"
#include "support/scripted_dialogs.h"
#include "windows/form_mainbank.h"
#include "windows/form_msgbox.h"
#include "windows/form_start.h"
#include "windows/ui/widgets/byte_limited_edit.h"
#include "windows/window_prompts.h"

using namespace tavelo;
using tavelo::test_support::ScriptedDialogs;

// Registering the enum as a metatype lets it be a data column in msgbox_answers_data and be read
// back with QFETCH.
Q_DECLARE_METATYPE(tavelo::DamagedYearAnswer)

namespace {

// Each character goes in as a key event carrying its text, so the widget's own key handling and
// limits apply as for real typing, which setText would bypass; it also works for Japanese
// characters, for which no key code exists.
void type_text(QWidget* widget, const QString& text)
{
    for (const QChar ch : text)
        QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(ch), Qt::NoModifier);
}

}  // namespace

class FirstRunTest : public QObject {
    Q_OBJECT
private slots:
    // The first month is padded with a leading space, so " 1月" is as wide as "12月".
    void start_opens_with_january_and_mae_only()
    {
        form_start window;
        QCOMPARE(window.cmb_tuki->count(), 12);
        QCOMPARE(window.cmb_tuki->itemText(0), QStringLiteral(" 1月"));
        QCOMPARE(window.cmb_tuki->itemText(11), QStringLiteral("12月"));
        QCOMPARE(window.cmb_tuki->currentIndex(), 0);
        QVERIFY(window.opt_mae->isChecked());
        QVERIFY(!window.opt_usiro->isEnabled());
        QCOMPARE(window.settings().start_month, 1);
        QCOMPARE(window.settings().year_display_mode, 0);
    }

    void april_with_usiro_then_back_to_january()
    {
        form_start window;
        // Index 3 is April: start_month is the index plus one.
        window.cmb_tuki->setCurrentIndex(3);
        QVERIFY(window.opt_usiro->isEnabled());
        // Any month other than January enables opt_usiro without changing which option is checked.
        QVERIFY(window.opt_mae->isChecked());  // a month change keeps the current choice
        window.opt_usiro->click();
        QCOMPARE(window.settings().start_month, 4);
        QCOMPARE(window.settings().year_display_mode, 1);

        // Index 7 gives start_month 8, and the 後 choice made for April stays.
        window.cmb_tuki->setCurrentIndex(7);
        QVERIFY(window.opt_usiro->isChecked());
        QCOMPARE(window.settings().start_month, 8);

        // Going back to January forces opt_mae on and disables opt_usiro again, so the display
        // mode returns to 0.
        window.cmb_tuki->setCurrentIndex(0);
        QVERIFY(window.opt_mae->isChecked());
        QVERIFY(!window.opt_usiro->isEnabled());
        QCOMPARE(window.settings().start_month, 1);
        QCOMPARE(window.settings().year_display_mode, 0);
    }

    void first_run_windows_close_only_with_ok()
    {
        ScriptedDialogs dialogs;
        form_mainbank bank(dialogs);
        form_start start;
        // Neither first-run window has a close box; Escape and close() both leave it open.
        for (QDialog* window : {static_cast<QDialog*>(&bank), static_cast<QDialog*>(&start)}) {
            QVERIFY(!(window->windowFlags() & Qt::WindowCloseButtonHint));
            window->show();
            QTest::keyClick(window, Qt::Key_Escape);
            QVERIFY(window->isVisible());
            window->close();
            QVERIFY(window->isVisible());
        }
        // Only start's OK is pressed: form_mainbank's OK stays disabled while its name is empty.
        start.cmd_ok->click();
        QVERIFY(!start.isVisible());
        QCOMPARE(start.result(), int(QDialog::Accepted));
    }

    void mainbank_ok_follows_the_text()
    {
        ScriptedDialogs dialogs;
        form_mainbank window(dialogs);
        QVERIFY(!window.cmd_ok->isEnabled());
        // A single character is enough to enable OK; after Backspace the text is empty and OK is
        // disabled again.
        type_text(window.txt_mainbank, QStringLiteral("み"));
        QVERIFY(window.cmd_ok->isEnabled());
        QTest::keyClick(window.txt_mainbank, Qt::Key_Backspace);
        QVERIFY(!window.cmd_ok->isEnabled());
    }

    void mainbank_holds_ten_full_width_characters()
    {
        ScriptedDialogs dialogs;
        form_mainbank window(dialogs);
        window.show();
        // The eleventh character does not fit and is refused with one beep, so ten characters
        // remain.
        type_text(window.txt_mainbank, QStringLiteral("三菱ＵＦＪ信託銀行本店"));  // 11 characters
        QCOMPARE(window.txt_mainbank->text(), QStringLiteral("三菱ＵＦＪ信託銀行本"));
        QCOMPARE(dialogs.beeps, 1);
        // Enter in the name field accepts through the default button.
        QTest::keyClick(window.txt_mainbank, Qt::Key_Return);
        QCOMPARE(window.result(), int(QDialog::Accepted));
        QCOMPARE(window.name(), std::string("三菱ＵＦＪ信託銀行本"));
    }

    void mainbank_selects_its_text_on_focus()
    {
        ScriptedDialogs dialogs;
        form_mainbank window(dialogs);
        window.txt_mainbank->setText(QStringLiteral("ゆうちょ"));
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        // The focus goes elsewhere first, so that giving it back to the name field is a real focus
        // change.
        window.cmd_ok->setFocus();
        window.txt_mainbank->setFocus();
        // Polled, because the text is selected after the focus-in event and not at once.
        QTRY_COMPARE(window.txt_mainbank->selectedText(), QStringLiteral("ゆうちょ"));
    }

    void msgbox_answers_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("modal_result");
        QTest::addColumn<DamagedYearAnswer>("answer");
        // Each row names the button by its object name, or the pseudo-names "escape" and "close";
        // modal_result is 1 for 再試行, 2 for 修復 and 0 for every way of cancelling.
        QTest::newRow("再試行") << "cmd_retry" << 1 << DamagedYearAnswer::retry;
        QTest::newRow("修復") << "cmd_patch" << 2 << DamagedYearAnswer::repair;
        QTest::newRow("キャンセル") << "cmd_cancel" << 0 << DamagedYearAnswer::cancel;
        QTest::newRow("Esc") << "escape" << 0 << DamagedYearAnswer::cancel;
        QTest::newRow("close box") << "close" << 0 << DamagedYearAnswer::cancel;
    }
    void msgbox_answers()
    {
        QFETCH(QString, button);
        QFETCH(int, modal_result);
        QFETCH(DamagedYearAnswer, answer);
        form_msgbox window;
        // A new window starts with modal_result 0.
        QCOMPARE(window.modal_result(), 0);
        QCOMPARE(window.windowTitle(), QStringLiteral("Tavelo"));
        QCOMPARE(window.cmd_retry->text(), QStringLiteral("再試行"));
        QCOMPARE(window.cmd_patch->text(), QStringLiteral("修復"));
        QCOMPARE(window.cmd_cancel->text(), QStringLiteral("キャンセル"));
        ScriptedDialogs dialogs;
        // A stale answer from an earlier showing is not this one's.
        dialogs.answer_window<form_msgbox>([](form_msgbox& shown) { shown.cmd_patch->click(); });
        // The first showing is answered with 修復, so a result of 0 in the second showing cannot be
        // one left over from the first.
        QCOMPARE(window.ask(dialogs, QStringLiteral("ファイル/data/2003.zmoは異常です！")), DamagedYearAnswer::repair);
        dialogs.answer_window<form_msgbox>([button](form_msgbox& shown) {
            // The label shows the second message, not the first.
            QCOMPARE(shown.lbl_msg->text(), QStringLiteral("ファイル/data/2004.zmoは異常です！"));
            if (button == QLatin1String("escape"))
                QTest::keyClick(&shown, Qt::Key_Escape);
            else if (button == QLatin1String("close"))
                shown.close();
            else
                shown.findChild<QPushButton*>(button)->click();
        });
        QCOMPARE(window.ask(dialogs, QStringLiteral("ファイル/data/2004.zmoは異常です！")), answer);
        QCOMPARE(window.modal_result(), modal_result);
        // Both scripted answers were used, one for each showing.
        QCOMPARE(dialogs.unanswered, 0);
    }

    void prompts_answer_with_the_windows()
    {
        ScriptedDialogs dialogs;
        WindowPrompts prompts(dialogs);

        // Each ask_ method shows its window through the scripted dialogs, and the callback answers
        // it as a user would.
        dialogs.answer_window<form_start>([](form_start& window) {
            window.cmb_tuki->setCurrentIndex(3);
            window.opt_usiro->click();
            window.cmd_ok->click();
        });
        const StartSettings settings = prompts.ask_start_settings();
        // April (index 3) with 後 gives start month 4 and display mode 1.
        QCOMPARE(settings.start_month, 4);
        QCOMPARE(settings.year_display_mode, 1);

        dialogs.answer_window<form_mainbank>([](form_mainbank& window) {
            type_text(window.txt_mainbank, QStringLiteral("ゆうちょ"));
            window.cmd_ok->click();
        });
        QCOMPARE(prompts.ask_main_bank(), std::string("ゆうちょ"));

        dialogs.answer_window<form_msgbox>([](form_msgbox& window) { window.cmd_patch->click(); });
        QCOMPARE(prompts.ask_damaged_year("ファイルXは異常です！"), DamagedYearAnswer::repair);

        // The definition file's damage and version messages: OK boxes without an icon.
        prompts.report_fatal("ファイルXは異常です！");
        // version_refusal_message(120) names version 1.20: the number is read as hundredths.
        prompts.report_fatal(version_refusal_message(120));
        // report_fatal only shows message boxes; no scripted window answer is left over.
        QCOMPARE(dialogs.unanswered, 0);
        QCOMPARE(dialogs.messages.size(), 2);
        QCOMPARE(dialogs.messages[0].text, QStringLiteral("ファイルXは異常です！"));
        QCOMPARE(dialogs.messages[1].text,
                 QStringLiteral("このプログラムでは読めません。\rプログラムバージョン1.20以降を御使用ください。"));
        for (const ScriptedDialogs::Shown& shown : dialogs.messages) {
            QCOMPARE(shown.icon, Dialogs::Icon::information);
            QCOMPARE(shown.title, QStringLiteral("Tavelo"));
        }
    }
};

QTEST_MAIN(FirstRunTest)
#include "first_run_test.moc"
