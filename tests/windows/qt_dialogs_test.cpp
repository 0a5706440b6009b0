// The real message boxes: title "Tavelo", Japanese button texts, which answer Esc gives.
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

#include "windows/ui/qt_dialogs.h"

using namespace tavelo;

namespace {

struct SeenBox {
    QString title;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QStringList buttons;
};

// Records the box once it is up, then presses the button with the given text (Esc when empty).
void answer_box(SeenBox& seen, const QString& press)
{
    QTimer::singleShot(0, [&seen, press] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        QVERIFY(box);
        seen.title = box->windowTitle();
        seen.text = box->text();
        seen.icon = box->icon();
        for (QAbstractButton* button : box->buttons())
            seen.buttons.append(button->text());
        if (press.isEmpty()) {
            QTest::keyClick(box, Qt::Key_Escape);
            return;
        }
        for (QAbstractButton* button : box->buttons())
            if (button->text() == press)
                button->click();
    });
}

}  // namespace

class QtDialogsTest : public QObject {
    Q_OBJECT
private slots:
    void message_boxes()
    {
        QtDialogs dialogs;
        SeenBox seen;
        answer_box(seen, QString());
        dialogs.message(nullptr, QStringLiteral("二重起動出来ません"), Dialogs::Icon::stop);
        QCOMPARE(seen.title, QStringLiteral("Tavelo"));
        QCOMPARE(seen.icon, QMessageBox::Critical);
        QCOMPARE(seen.buttons, QStringList{QStringLiteral("OK")});

        SeenBox plain;
        answer_box(plain, QStringLiteral("OK"));
        dialogs.message(nullptr, QStringLiteral("データ未登録です！"));
        QCOMPARE(plain.icon, QMessageBox::NoIcon);
        QCOMPARE(plain.text, QStringLiteral("データ未登録です！"));
    }

    void yes_no_data()
    {
        QTest::addColumn<QString>("press");
        QTest::addColumn<bool>("answer");
        QTest::newRow("はい") << QStringLiteral("はい") << true;
        QTest::newRow("いいえ") << QStringLiteral("いいえ") << false;
        QTest::newRow("Esc") << QString() << false;
    }
    void yes_no()
    {
        QFETCH(QString, press);
        QFETCH(bool, answer);
        QtDialogs dialogs;
        SeenBox seen;
        answer_box(seen, press);
        QCOMPARE(dialogs.ask_yes_no(nullptr, QStringLiteral("これでいいですか？")), answer);
        QCOMPARE(seen.title, QStringLiteral("Tavelo"));
        QCOMPARE(seen.text, QStringLiteral("これでいいですか？"));
        QCOMPARE(seen.buttons.size(), 2);
        QVERIFY(seen.buttons.contains(QStringLiteral("はい")));
        QVERIFY(seen.buttons.contains(QStringLiteral("いいえ")));
    }
};

QTEST_MAIN(QtDialogsTest)
#include "qt_dialogs_test.moc"
