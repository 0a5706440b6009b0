// The real message boxes: title "Tavelo", Japanese button texts, which answer Esc gives.
#include <QMessageBox>
#include <algorithm>
#include <QPushButton>
#include <QtTest>

#include "support/modal_answers.h"
#include "windows/ui/dialogs/qt_dialogs.h"
#include "windows/ui/changes/save_now.h"

using namespace tavelo;
using tavelo::test_support::ModalAnswers;

namespace {

struct SeenBox {
    QString title;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    // Stays empty when no box appeared, so a comparison with a list of captions also shows that
    // the step never ran.
    QStringList buttons;  // left to right
    // Left empty when the box has no default button, so a test can tell "no default" from a
    // default with some caption.
    QString default_button;
};

// Records the box once it is up, then presses the button with the given text (Esc when empty).
ModalAnswers::Step answer_box(SeenBox& seen, const QString& press)
{
    // The step captures seen by reference and press by value, so the SeenBox handed in must
    // outlive the dialog it records.
    return [&seen, press](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        // QVERIFY returns from this lambda on failure, so a modal that is not a QMessageBox is
        // neither recorded nor answered here.
        QVERIFY(box);
        seen.title = box->windowTitle();
        seen.text = box->text();
        seen.icon = box->icon();
        QList<QAbstractButton*> buttons = box->buttons();
        // The buttons are ordered by their global x position, so seen.buttons lists the captions
        // in the order they are drawn rather than in the order buttons() returns them.
        std::sort(buttons.begin(), buttons.end(), [](QAbstractButton* a, QAbstractButton* b) {
            return a->mapToGlobal(QPoint()).x() < b->mapToGlobal(QPoint()).x();
        });
        for (QAbstractButton* button : buttons)
            seen.buttons.append(button->text());
        if (box->defaultButton())
            seen.default_button = box->defaultButton()->text();
        // An empty press stands for Esc, so the answer then comes from whatever escape button the
        // box was given, which is what the Esc rows check.
        if (press.isEmpty()) {
            QTest::keyClick(box, Qt::Key_Escape);
            return;
        }
        // Only a caption that matches exactly is clicked; if no caption matches, no button is
        // clicked.
        for (QAbstractButton* button : box->buttons())
            if (button->text() == press)
                button->click();
    };
}

}  // namespace

class QtDialogsTest : public QObject {
    Q_OBJECT
private slots:
    // Two boxes open in turn: the first is dismissed with Esc and checked for the stop icon and
    // its single OK button; the second, with no icon argument, is answered with OK.
    void message_boxes()
    {
        QtDialogs dialogs;
        SeenBox seen;
        SeenBox plain;
        // The steps are listed in the order the boxes open, so seen records the first box and
        // plain records the second.
        const ModalAnswers answers({answer_box(seen, QString()), answer_box(plain, QStringLiteral("OK"))});
        dialogs.message(nullptr, QStringLiteral("二重起動出来ません"), Dialogs::Icon::stop);
        QCOMPARE(seen.title, QStringLiteral("Tavelo"));
        QCOMPARE(seen.icon, QMessageBox::Critical);
        QCOMPARE(seen.buttons, QStringList{QStringLiteral("OK")});

        dialogs.message(nullptr, QStringLiteral("データ未登録です！"));
        QCOMPARE(answers.failure(), QString());
        // Leaving out the icon argument gives a box with no icon at all.
        QCOMPARE(plain.icon, QMessageBox::NoIcon);
        QCOMPARE(plain.text, QStringLiteral("データ未登録です！"));
    }

    void yes_no_data()
    {
        QTest::addColumn<QString>("press");
        QTest::addColumn<bool>("answer");
        QTest::newRow("はい") << QStringLiteral("はい") << true;
        QTest::newRow("いいえ") << QStringLiteral("いいえ") << false;
        // An empty press means Esc, and it must give the same false answer as いいえ.
        QTest::newRow("Esc") << QString() << false;
    }
    void yes_no()
    {
        QFETCH(QString, press);
        QFETCH(bool, answer);
        QtDialogs dialogs;
        SeenBox seen;
        const ModalAnswers answers({answer_box(seen, press)});
        QCOMPARE(dialogs.ask_yes_no(nullptr, QStringLiteral("これでいいですか？")), answer);
        QCOMPARE(answers.failure(), QString());
        QCOMPARE(seen.title, QStringLiteral("Tavelo"));
        QCOMPARE(seen.text, QStringLiteral("これでいいですか？"));
        QCOMPARE(seen.icon, QMessageBox::NoIcon);
        // Only the count and the presence of both captions are compared; the order of the two
        // buttons is not part of the check.
        QCOMPARE(seen.buttons.size(), 2);
        QVERIFY(seen.buttons.contains(QStringLiteral("はい")));
        QVERIFY(seen.buttons.contains(QStringLiteral("いいえ")));
    }

    void choice_data()
    {
        QTest::addColumn<QString>("press");
        QTest::addColumn<int>("answer");
        QTest::newRow("first") << QStringLiteral("再試行") << 0;
        QTest::newRow("second") << QStringLiteral("保存せずに終了") << 1;
        QTest::newRow("third") << QStringLiteral("キャンセル") << 2;
        // Esc returns 1 because 1 is the index passed to choose in the test below, not the index
        // of the default button, which is 0.
        QTest::newRow("Esc") << QString() << 1;
    }
    void choice()
    {
        QFETCH(QString, press);
        QFETCH(int, answer);
        QtDialogs dialogs;
        SeenBox seen;
        const ModalAnswers answers({answer_box(seen, press)});
        const QStringList buttons{QStringLiteral("再試行"), QStringLiteral("保存せずに終了"), QStringLiteral("キャンセル")};
        // The fourth argument is the index returned for Esc: with 1 here, Esc answers "保存せずに終了",
        // while Enter would still hit buttons[0].
        QCOMPARE(dialogs.choose(nullptr, QStringLiteral("どうしますか？"), buttons, 1, Dialogs::Icon::stop), answer);
        QCOMPARE(answers.failure(), QString());
        QCOMPARE(seen.title, QStringLiteral("Tavelo"));
        QCOMPARE(seen.icon, QMessageBox::Critical);
        // Unlike yes_no, the caption order must match the list passed in exactly.
        QCOMPARE(seen.buttons, buttons);  // in the order given
        QCOMPARE(seen.default_button, buttons[0]);
    }

    // Esc never drops a change: at exit it tries again; after a change it keeps working with the change
    // in memory.
    void failed_save_box_data()
    {
        // The moment travels through the data table as an int and is cast back with
        // SaveMoment(moment) in the test.
        QTest::addColumn<int>("moment");
        QTest::addColumn<QString>("press");
        QTest::addColumn<bool>("retry");
        // At exit Esc means retry (true); after a change Esc means carry on without retrying
        // (false).
        QTest::newRow("exit, Esc") << int(SaveMoment::at_exit) << QString() << true;
        QTest::newRow("exit, give up") << int(SaveMoment::at_exit) << QStringLiteral("保存せずに終了") << false;
        QTest::newRow("change, Esc") << int(SaveMoment::after_change) << QString() << false;
        QTest::newRow("change, retry") << int(SaveMoment::after_change) << QStringLiteral("再試行") << true;
    }
    void failed_save_box()
    {
        QFETCH(int, moment);
        QFETCH(QString, press);
        QFETCH(bool, retry);
        QtDialogs dialogs;
        SeenBox seen;
        const ModalAnswers answers({answer_box(seen, press)});
        const FileError error{"/data/2026.zmo", "ディスクの空きがありません"};
        // The result is true only when the answer leads to another save attempt, as the retry
        // column of each row shows.
        QCOMPARE(ask_to_retry_save(dialogs, nullptr, error, SaveMoment(moment)), retry);
        QCOMPARE(answers.failure(), QString());
        QCOMPARE(seen.icon, QMessageBox::Critical);
        // The extra parentheses keep the comma inside the braced list from splitting the QCOMPARE
        // macro's arguments; the second caption follows the moment through give_up_caption.
        QCOMPARE(seen.buttons, (QStringList{QStringLiteral("再試行"), give_up_caption(SaveMoment(moment))}));
    }

    // Only ending without a save that failed loses the changes; files written but not yet known to
    // be on the disk lose nothing, whatever is chosen.
    void failed_save_texts_data()
    {
        QTest::addColumn<int>("moment");
        QTest::addColumn<bool>("replaced");
        // The ending is the only part of the text that varies with both the moment and whether the
        // files were written.
        QTest::addColumn<QString>("ending");
        QTest::newRow("exit") << int(SaveMoment::at_exit) << false
                              << QStringLiteral("「保存せずに終了」を選ぶと、\n今回の変更は失われます。");
        QTest::newRow("change") << int(SaveMoment::after_change) << false
                                << QStringLiteral("「保存せずに続ける」を選ぶと、変更はこのまま残り、\n"
                                                  "終了するときにもう一度保存します。");
        QTest::newRow("exit, written") << int(SaveMoment::at_exit) << true
                                       << QStringLiteral("「保存せずに終了」を選んでも、書き込んだファイルは残ります。");
        QTest::newRow("change, written") << int(SaveMoment::after_change) << true
                                         << QStringLiteral("「保存せずに続ける」を選ぶと、\n終了するときにもう一度保存します。");
    }
    void failed_save_texts()
    {
        QFETCH(int, moment);
        QFETCH(bool, replaced);
        QFETCH(QString, ending);
        // The third field, replaced, selects which of the two opening sentences below the text
        // starts with.
        const FileError error{"/data/zenmo.def", "ディスクの空きがありません", replaced};
        const QString text = failed_save_text(error, SaveMoment(moment));
        const QString opening = replaced ? QStringLiteral("ファイルは書き込みましたが、ディスクに確実に\n"
                                                          "記録されたかを確かめられませんでした。")
                                         : QStringLiteral("データを保存できませんでした。");
        // The expected text is the opening, a blank line, the path, the reason, a blank line, the
        // retry line, and then the ending from the row.
        QCOMPARE(text, opening + QStringLiteral("\n\n/data/zenmo.def\nディスクの空きがありません\n\n"
                                                "「再試行」でもう一度保存します。\n") +
                           ending);
    }
};

QTEST_MAIN(QtDialogsTest)
#include "qt_dialogs_test.moc"
