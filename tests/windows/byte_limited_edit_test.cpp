// The byte-limited line edit: what it lets through from keys, paste and input-method commits.
#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QtTest>

#include "support/scripted_dialogs.h"
#include "windows/ui/widgets/byte_limited_edit.h"

using tavelo::ByteLimitedEdit;
using tavelo::test_support::ScriptedDialogs;

namespace {

// Key_unknown with the character as text delivers kanji that have no key of their own as ordinary
// typing.
void type_character(QWidget* widget, const QString& ch)
{
    QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, ch, Qt::NoModifier);
}

// An input-method commit hands the edit a whole string at once, as when a conversion is confirmed.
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
        // "ab" is 2 bytes and 銀 brings it to 4; 行 would make 6, over the limit of 5, while "c"
        // makes exactly 5.
        type_character(&edit, QStringLiteral("行"));  // 6 bytes: refused
        QTest::keyClicks(&edit, "c");                 // 5 bytes: fits
        QCOMPARE(edit.text(), QStringLiteral("ab銀c"));
        QCOMPARE(dialogs.beeps, 1);
    }

    void refuses_characters_without_cp932_form_and_says_why_once()
    {
        ScriptedDialogs dialogs;
        ByteLimitedEdit edit(20, dialogs);
        for (QChar ch : QStringLiteral("森鷗外"))
            type_character(&edit, QString(ch));
        // 鷗 has no CP932 form and is refused, but ① has one and is kept.
        type_character(&edit, QStringLiteral("①"));  // an NEC character: has a form
        QCOMPARE(edit.text(), QStringLiteral("森外①"));
        QCOMPARE(dialogs.beeps, 1);
        // QTRY_COMPARE waits because the explanation is shown after the keystroke returns, not
        // during it.
        QTRY_COMPARE(dialogs.message_texts(), QStringList{QStringLiteral("Shift_JISで保存できない文字です")});
        QCOMPARE(dialogs.messages[0].icon, tavelo::Dialogs::Icon::information);

        type_character(&edit, QStringLiteral("😀"));
        ByteLimitedEdit other(26, dialogs);  // told once for the whole run, not once a box
        commit_text(&other, QStringLiteral("鷗"));
        QCoreApplication::processEvents();
        // The emoji and the committed 鷗 add two beeps, but no second message appears, even from a
        // different box.
        QCOMPARE(dialogs.beeps, 3);
        QCOMPARE(dialogs.messages.size(), 1);
        QCOMPARE(edit.text(), QStringLiteral("森外①"));
    }

    void a_text_set_longer_than_its_limit_can_be_shortened_but_never_lengthened()
    {
        ScriptedDialogs dialogs;
        ByteLimitedEdit edit(26, dialogs);
        const QString long_text(15, QChar(u'あ'));  // 30 bytes, as a CSV line may hold
        // setText takes 30 bytes into a 26-byte box without refusing or beeping.
        edit.setText(long_text);
        QCOMPARE(edit.text(), long_text);
        QCOMPARE(dialogs.beeps, 0);

        for (const QString& ch : {QStringLiteral("a"), QStringLiteral("鷗")})
            type_character(&edit, ch);
        // Both are refused: "a" would lengthen an already-too-long text, and 鷗 has no CP932 form.
        QCOMPARE(edit.text(), long_text);
        QCOMPARE(dialogs.beeps, 2);

        QTest::keyClick(&edit, Qt::Key_Backspace);
        QCOMPARE(edit.byte_length(), 28);
        type_character(&edit, QStringLiteral("a"));  // 29 bytes: longer than before
        // Once over the limit, an edit may keep or shrink the length but never grow it; 28 → 29 is
        // refused.
        QCOMPARE(edit.byte_length(), 28);
        QCOMPARE(dialogs.beeps, 3);

        edit.setSelection(0, 2);  // three bytes over four: shorter, though still over the limit
        // Two あ (4 bytes) become いa (3 bytes), taking 28 to 27. It is allowed because it is
        // shorter, even though still over 26.
        commit_text(&edit, QStringLiteral("いa"));
        QCOMPARE(edit.text(), QStringLiteral("いa") + QString(12, QChar(u'あ')));
        QTest::keyClick(&edit, Qt::Key_Backspace);
        // Backspace removes the "a", leaving 26 bytes.
        QCOMPARE(edit.text(), QStringLiteral("い") + QString(12, QChar(u'あ')));
        // An undo back to a longer text it held before is no typing: not refused, and typing is
        // judged as before afterwards.
        QTest::keyClick(&edit, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(edit.text(), QStringLiteral("いa") + QString(12, QChar(u'あ')));
        QCOMPARE(dialogs.beeps, 3);
        // After the undo brings back 27 bytes, that becomes the length to beat, so "b" making 28
        // is refused.
        type_character(&edit, QStringLiteral("b"));
        QCOMPARE(edit.byte_length(), 27);
        QCOMPARE(dialogs.beeps, 4);

        edit.selectAll();
        type_character(&edit, QStringLiteral("x"));
        // Replacing the whole selection is judged by the result, 1 byte, so it goes through.
        QCOMPARE(edit.text(), QStringLiteral("x"));
    }

    void a_set_text_without_cp932_form_takes_no_new_such_character()
    {
        ScriptedDialogs dialogs;
        ByteLimitedEdit edit(26, dialogs);
        edit.setText(QStringLiteral("森鷗外"));
        // A character without a CP932 form that came in through setText may stay, but typing
        // another one is still refused.
        type_character(&edit, QStringLiteral("鷗"));
        QCOMPARE(edit.text(), QStringLiteral("森鷗外"));
        type_character(&edit, QStringLiteral("氏"));  // other characters may be typed
        QCOMPARE(edit.text(), QStringLiteral("森鷗外氏"));
        edit.setCursorPosition(2);
        // With the cursor just after 鷗, backspace deletes it like any other character.
        QTest::keyClick(&edit, Qt::Key_Backspace);
        QCOMPARE(edit.text(), QStringLiteral("森外氏"));
        QCOMPARE(dialogs.beeps, 1);
    }

    void refuses_a_whole_commit_or_paste_that_does_not_fit()
    {
        ScriptedDialogs dialogs;
        ByteLimitedEdit edit(8, dialogs);
        commit_text(&edit, QStringLiteral("三井"));
        // 住友銀 is 6 bytes on top of 4, which makes 10 of 8. The whole commit is refused, not cut
        // down to the part that fits.
        commit_text(&edit, QStringLiteral("住友銀"));  // 10 bytes: refused whole
        QCOMPARE(edit.text(), QStringLiteral("三井"));
        QApplication::clipboard()->setText(QStringLiteral("住友銀"));
        edit.paste();
        QCOMPARE(edit.text(), QStringLiteral("三井"));
        QApplication::clipboard()->setText(QStringLiteral("住友"));
        // 住友 brings the text to exactly 8 bytes, so the paste goes in; the two refusals account
        // for the two beeps.
        edit.paste();
        QCOMPARE(edit.text(), QStringLiteral("三井住友"));
        QCOMPARE(dialogs.beeps, 2);
    }
};

QTEST_MAIN(ByteLimitedEditTest)
#include "byte_limited_edit_test.moc"
