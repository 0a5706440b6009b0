// The byte-limited line edit: what it lets through from keys, paste and input-method commits.
#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QtTest>

#include "support/scripted_dialogs.h"
#include "windows/ui/byte_limited_edit.h"

using tavelo::ByteLimitedEdit;
using tavelo::test_support::ScriptedDialogs;

namespace {

void type_character(QWidget* widget, const QString& ch)
{
    QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, ch, Qt::NoModifier);
}

void commit_text(QWidget* widget, const QString& text)
{
    QInputMethodEvent event;
    event.setCommitString(text);
    QApplication::sendEvent(widget, &event);
}

}  // namespace

class ByteLimitedEditTest : public QObject {
    Q_OBJECT
private slots:
    void counts_full_width_as_two_bytes()
    {
        ScriptedDialogs dialogs;
        ByteLimitedEdit edit(20, dialogs);
        for (int i = 0; i < 11; ++i)
            type_character(&edit, QStringLiteral("銀"));
        QCOMPARE(edit.text(), QString(10, QChar(u'銀')));
        QCOMPARE(edit.byte_length(), 20);
        QCOMPARE(dialogs.beeps, 1);
    }

    void half_width_fills_the_last_byte()
    {
        ScriptedDialogs dialogs;
        ByteLimitedEdit edit(5, dialogs);
        QTest::keyClicks(&edit, "ab");
        type_character(&edit, QStringLiteral("銀"));
        type_character(&edit, QStringLiteral("行"));  // 6 bytes: refused
        QTest::keyClicks(&edit, "c");                 // 5 bytes: fits
        QCOMPARE(edit.text(), QStringLiteral("ab銀c"));
        QCOMPARE(dialogs.beeps, 1);
    }

    void refuses_characters_without_cp932_form()
    {
        ScriptedDialogs dialogs;
        ByteLimitedEdit edit(20, dialogs);
        type_character(&edit, QStringLiteral("😀"));
        type_character(&edit, QStringLiteral("①"));  // an NEC character: has a form
        QCOMPARE(edit.text(), QStringLiteral("①"));
        QCOMPARE(dialogs.beeps, 1);
    }

    void refuses_a_whole_commit_or_paste_that_does_not_fit()
    {
        ScriptedDialogs dialogs;
        ByteLimitedEdit edit(8, dialogs);
        commit_text(&edit, QStringLiteral("三井"));
        commit_text(&edit, QStringLiteral("住友銀"));  // 10 bytes: refused whole
        QCOMPARE(edit.text(), QStringLiteral("三井"));
        QApplication::clipboard()->setText(QStringLiteral("住友銀"));
        edit.paste();
        QCOMPARE(edit.text(), QStringLiteral("三井"));
        QApplication::clipboard()->setText(QStringLiteral("住友"));
        edit.paste();
        QCOMPARE(edit.text(), QStringLiteral("三井住友"));
        QCOMPARE(dialogs.beeps, 2);
    }
};

QTEST_MAIN(ByteLimitedEditTest)
#include "byte_limited_edit_test.moc"
