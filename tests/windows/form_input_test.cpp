// The single entry window: its enable rules, the amount box, the name limit, posting (the first entry
// ever, another fiscal year, a refusal), change mode and the hand-over to the batch window.
#include <QAbstractItemView>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QtTest>
#include <limits>

#include "ledger/posting.h"
#include "ledger/registry.h"
#include "storage/files.h"
#include "storage/year_file.h"
#include "support/entry_windows.h"
#include "windows/form_input.h"
#include "windows/form_multi.h"
#include "windows/ui/widgets/amount_box.h"
#include "windows/ui/widgets/byte_limited_edit.h"
#include "windows/ui/widgets/date_picker.h"
#include "windows/ui/widgets/name_combo.h"
#include "windows/ui/widgets/popup_combo.h"
#include "windows/ui/look/style.h"

using namespace tavelo;
using namespace tavelo::test_support;

namespace {

// Builds an entry from plain numbers, narrowing day, kind, category and account to the 16-bit
// fields; category and account default to 0 for kinds that need none.
EntryRecord record(int day, int kind, int amount, const char* description, int category = 0, int account = 0)
{
    EntryRecord r;
    r.day = static_cast<int16_t>(day);
    r.kind = static_cast<int16_t>(kind);
    r.amount = amount;
    r.description = description;
    r.category = static_cast<int16_t>(category);
    r.account = static_cast<int16_t>(account);
    return r;
}

// Sets only date, description and amount; kind, category and bank keep what the window has chosen.
void fill(form_input& w, const Date& date, const QString& description, int amount)
{
    w.cmb_date->set_value(date);
    w.txt_tekiyou->setText(description);
    w.txt_kingaku->set_amount(amount);
}

// Queues one "yes" for the next yes/no question before clicking, so the confirmation asked by 登録
// or 変更 is answered yes; a click refused before asking leaves the queued answer unused.
void confirm(WindowFixture& f, form_input& w)
{
    f.dialogs.answer_yes_no({true});
    w.cmd_input->click();
}

// Changes the entry's date to 3 February 2026, in fiscal year 2025, and confirms.
void move_into_fiscal_2025(WindowFixture& f, form_input& w)
{
    w.cmb_date->set_value({2026, 2, 3});
    confirm(f, w);
}

void confirm_batch(WindowFixture& f, form_multi& w)
{
    f.dialogs.answer_yes_no({true});
    w.cmd_input->click();
}

// A line that is not a record makes the year file fail to load as damaged.
void write_damaged_year(WindowFixture& f, int fiscal_year) { write_file(year_file(f, fiscal_year), "not a record\r\n"); }

const EntryRecord& entry_at(const Ledger& ledger, int month, int index)
{
    // chain_links lists the month's entries in order as links into entries that count from 1;
    // hence the −1. Link 3 is entries[2].
    return ledger.entries[chain_links(ledger, slot_of_month(ledger, month))[static_cast<size_t>(index)] - 1];
}

// Change mode on the entry at month / index of the loaded year.
CorrectionLink link_to(int month, int index)
{
    // The link's entry holds month and index; passing the link to form_input opens that entry in
    // change mode.
    return {{static_cast<int16_t>(month), static_cast<int16_t>(index)}};
}

// "a" on 5 May and "b" on 6 May of 2026; the tests change "a".
void change_first_of_two_in_may(WindowFixture& f)
{
    QVERIFY(insert_entry(f.ledger, 5, record(5, kind_cash_expense, 100, "a"), true).ok());
    QVERIFY(insert_entry(f.ledger, 5, record(6, kind_cash_expense, 100, "b"), true).ok());
}

// The descriptions of one month of a year as its file holds them.
QStringList stored_month(WindowFixture& f, int fiscal_year, int month)
{
    // Works on a copy, so the fixture's ledger and the year it shows stay as they are.
    Ledger copy = f.ledger;
    StorageContext storage = f.context.storage();
    // Unsaved changes are written first, so the file holds what memory holds; this writes to disk,
    // but only the copy's data_changed is cleared.
    if (copy.data_changed == 1 && !save_year(storage, copy).ok())
        return {QStringLiteral("(not saved)")};
    copy.shown_year = static_cast<int16_t>(fiscal_year);
    if (!load_year(storage, copy).ok())
        return {QStringLiteral("(not loaded)")};
    return month_descriptions(copy, month);
}

}  // namespace

class FormInputTest : public QObject {
    Q_OBJECT
private slots:
    void enables_posting_only_for_complete_input()
    {
        WindowFixture f;
        prepare_ledger(f);
        form_input w(f.context);
        // A new window has amount 0, so 登録 starts disabled.
        QVERIFY(!w.cmd_input->isEnabled());  // amount 0
        type_text(w.txt_kingaku, "5");
        QVERIFY(w.cmd_input->isEnabled());
        QVERIFY(w.cmd_multi->isEnabled());

        w.cmb_date->set_value({2026, 12, 13});
        // The picker accepts no date after today, so the 13th becomes the 12th.
        QCOMPARE(w.cmb_date->value(), (Date{2026, 12, 12}));  // the picker stops at today
        // Moving the clock back a day makes the shown date lie after today; check_input is then
        // run to apply the rules again, and posting is refused.
        f.clock.set({2026, 12, 11});  // the shown date is now after "today"
        w.check_input();
        QVERIFY(!w.cmd_input->isEnabled());
        f.clock.set({2026, 12, 12});

        w.cmb_kind->setCurrentIndex(2);  // 預金預入
        // 預金預入 has no category: the box is emptied and disabled, while the bank box picks its
        // first account.
        QVERIFY(!w.cmb_bunrui->isEnabled());
        QCOMPARE(w.cmb_bunrui->count(), 0);
        QCOMPARE(w.cmb_bank->currentText(), QStringLiteral("みずほ"));
        QVERIFY(w.cmd_input->isEnabled());
        // The batch window takes no 預金預入, so cmd_multi is disabled.
        QVERIFY(!w.cmd_multi->isEnabled());
        // With no account selected, posting is disabled.
        w.cmb_bank->select_row(-1);
        QVERIFY(!w.cmd_input->isEnabled());

        w.cmb_kind->setCurrentIndex(1);  // 出金: expense names, bank emptied and disabled
        QCOMPARE(w.cmb_bunrui->itemText(1), QStringLiteral("食費"));
        QVERIFY(!w.cmb_bank->isEnabled());
        QVERIFY(w.cmb_bank->currentText().isEmpty());
        QVERIFY(w.cmd_input->isEnabled());
        // With no category chosen, posting is disabled again.
        w.cmb_bunrui->select_row(-1);
        QVERIFY(!w.cmd_input->isEnabled());
    }

    void amount_box_keeps_a_grouped_number_edited_at_its_end()
    {
        ScriptedDialogs dialogs;
        AmountBox box(dialogs);
        for (QChar digit : QStringLiteral("1234567")) {
            type_text(&box, QString(digit));
            // After each digit the cursor stays at the end, even as commas are added.
            QCOMPARE(box.cursorPosition(), box.text().size());
        }
        QCOMPARE(box.text(), QStringLiteral("1,234,567"));
        // Left and Home move the cursor, yet Backspace still takes the last digit: 1,234,567
        // becomes 123,456.
        QTest::keyClick(&box, Qt::Key_Left);
        QTest::keyClick(&box, Qt::Key_Home);
        QTest::keyClick(&box, Qt::Key_Backspace);
        QCOMPARE(box.text(), QStringLiteral("123,456"));
        // Letters, the minus sign and the decimal point are all refused, one beep each.
        type_text(&box, QStringLiteral("a-."));
        QCOMPARE(dialogs.beeps, 3);
        QCOMPARE(box.text(), QStringLiteral("123,456"));
        QTest::keyClick(&box, Qt::Key_Delete);
        // Delete clears the box to "0", not to an empty text.
        QCOMPARE(box.text(), QStringLiteral("0"));
        QCOMPARE(box.amount(), 0);

        type_text(&box, QStringLiteral("1234"));
        QTest::keyClick(&box, Qt::Key_Backspace);
        QCOMPARE(box.text(), QStringLiteral("123"));
        QTest::keyClick(&box, Qt::Key_Backspace);
        QTest::keyClick(&box, Qt::Key_Backspace);
        QTest::keyClick(&box, Qt::Key_Backspace);
        // Removing the last digit leaves "0".
        QCOMPARE(box.text(), QStringLiteral("0"));

        type_text(&box, QStringLiteral("999999999"));
        // Typing stops at eight digits; the ninth 9 is not taken.
        QCOMPARE(box.text(), QStringLiteral("99,999,999"));
        QCOMPARE(box.amount(), 99999999);
        // Twelve digits at once are over the limit, so the whole text is refused and the old one
        // stays.
        box.setText(QStringLiteral("123456789012"));  // a paste: too many digits, refused whole
        QCOMPARE(box.text(), QStringLiteral("99,999,999"));

        // An amount the program sets (a negative CSV line, a large stored entry) is shown whole and
        // keeps its sign while it is edited; typing still cannot make it longer.
        box.set_amount(-1200);
        QCOMPARE(box.text(), QStringLiteral("-1,200"));
        QCOMPARE(box.amount(), -1200);
        // Backspace drops the last digit and keeps the sign: −1,200 becomes −120.
        QTest::keyClick(&box, Qt::Key_Backspace);
        QCOMPARE(box.amount(), -120);
        box.set_amount(123456789);
        QCOMPARE(box.text(), QStringLiteral("123,456,789"));
        // Nine digits, set by the program, are shown whole; a typed tenth digit is refused, while
        // Backspace still takes one away.
        type_text(&box, QStringLiteral("5"));
        QCOMPARE(box.amount(), 123456789);
        QTest::keyClick(&box, Qt::Key_Backspace);
        QCOMPARE(box.amount(), 12345678);
    }

    // A shown amount is replaced, never extended, however the box is entered: "1,310" then 2480 once
    // became 13,102,480.
    void typing_into_a_shown_amount_replaces_it()
    {
        WindowFixture f;
        prepare_ledger(f);
        change_first_of_two_in_may(f);
        CorrectionLink link = link_to(5, 0);
        form_input w(f.context, &link);
        w.show();
        // The window must be active for the mouse click below to give the box the focus.
        QVERIFY(QTest::qWaitForWindowActive(&w));

        w.txt_kingaku->set_amount(1310);
        // The click lands at x = 4, near the left end of the text, where a plain line edit would
        // put the cursor inside the number.
        QTest::mouseClick(w.txt_kingaku, Qt::LeftButton, {}, QPoint(4, w.txt_kingaku->height() / 2));
        QVERIFY(w.txt_kingaku->hasFocus());
        type_text(w.txt_kingaku, QStringLiteral("2480"));
        QCOMPARE(w.txt_kingaku->amount(), 2480);

        w.txt_kingaku->set_amount(1310);
        w.txt_tekiyou->setFocus();
        // Entering by Tab must replace the shown amount too: 1,310 then "75" gives 75.
        w.txt_kingaku->setFocus(Qt::TabFocusReason);
        type_text(w.txt_kingaku, QStringLiteral("75"));
        QCOMPARE(w.txt_kingaku->amount(), 75);
    }

    void the_change_question_lists_what_changes()
    {
        WindowFixture f;
        prepare_ledger(f);
        // The stored entry has category 1, which is row 1 of the list (食費); row 0 is 雑費.
        QVERIFY(insert_entry(f.ledger, 5, record(5, kind_cash_expense, 1310, "薬", 1), true).ok());
        CorrectionLink link = link_to(5, 0);
        form_input w(f.context, &link);
        w.txt_kingaku->set_amount(2480);
        w.cmb_bunrui->select_row(0);
        confirm(f, w);
        // Only the changed fields are listed, each as old → new, with amounts grouped and followed
        // by 円.
        QCOMPARE(f.dialogs.questions,
                 QStringList{QStringLiteral("分類 食費 → 雑費\n金額 1,310円 → 2,480円\nこれでいいですか？")});
    }

    // A typed name equal to a listed one is that name, by 登録 as by Enter: never a second 食費.
    void a_typed_listed_name_is_the_listed_one()
    {
        WindowFixture f;
        prepare_ledger(f);
        form_input w(f.context);
        // The kind box's index is the kind number minus one.
        w.cmb_kind->setCurrentIndex(kind_bank_expense - 1);
        fill(w, {2026, 6, 1}, QStringLiteral("食料"), 900);
        w.cmb_bunrui->lineEdit()->clear();
        type_text(w.cmb_bunrui->lineEdit(), QStringLiteral("食費"));
        w.cmb_bank->lineEdit()->clear();
        type_text(w.cmb_bank->lineEdit(), QStringLiteral("ゆうちょ"));
        // The typed text matches the listed name at row 1 and is taken as that row, not as a new
        // name.
        QCOMPARE(w.cmb_bunrui->selected_row(), 1);
        confirm(f, w);
        // The counts stay at 2, so neither typed name was registered a second time, and the entry
        // has the listed numbers.
        QCOMPARE(f.ledger.expense_category_count, 2);
        QCOMPARE(f.ledger.account_count, 2);
        const EntryRecord& posted = entry_at(f.ledger, 6, 0);
        QCOMPARE(int(posted.category), 1);
        QCOMPARE(int(posted.account), 1);
    }

    void names_and_descriptions_are_limited_in_bytes()
    {
        WindowFixture f;
        prepare_ledger(f);
        form_input w(f.context);
        QLineEdit* edit = w.cmb_bunrui->lineEdit();
        edit->clear();
        // Category names hold 20 bytes and each full-width character takes 2 in CP932, so ten fit
        // and the eleventh is refused with a beep.
        type_text(edit, QString(11, QChar(u'費')));
        QCOMPARE(edit->text(), QString(10, QChar(u'費')));
        QCOMPARE(f.dialogs.beeps, 1);
        QCOMPARE(w.cmb_bunrui->selected_row(), -1);  // typed: a new name

        // 19 single-byte characters leave 1 byte: a 2-byte character is refused (beep 2), while
        // "x" fits and brings the text to 20.
        edit->setText(QStringLiteral("1234567890123456789"));
        type_text(edit, QStringLiteral("費"));
        QCOMPARE(f.dialogs.beeps, 2);
        type_text(edit, QStringLiteral("x"));
        QCOMPARE(edit->text().size(), 20);
        edit->clear();
        // A character with no CP932 form is refused with a beep even though there is room; the "a"
        // after it is kept.
        type_text(edit, QStringLiteral("äa"));  // ä has no CP932 form
        QCOMPARE(edit->text(), QStringLiteral("a"));
        QCOMPARE(f.dialogs.beeps, 3);

        // 26 bytes hold 13 full-width characters; the fourteenth is refused.
        type_text(w.txt_tekiyou, QString(14, QChar(u'表')));  // descriptions hold 26 bytes
        QCOMPARE(w.txt_tekiyou->text(), QString(13, QChar(u'表')));
        QCOMPARE(f.dialogs.beeps, 4);
    }

    void page_keys_open_a_combos_list()
    {
        WindowFixture f;
        prepare_ledger(f);
        form_input w(f.context);
        w.show();
        // PageDown opens the list of both the kind box and the category box.
        for (QComboBox* combo : std::initializer_list<QComboBox*>{w.cmb_kind, w.cmb_bunrui}) {
            QVERIFY(!combo->view()->isVisible());
            QTest::keyClick(combo, Qt::Key_PageDown);
            QTRY_VERIFY(combo->view()->isVisible());
            combo->hidePopup();
        }
        // The key opens the list, then takes its effect there: it moves the highlight a page; what
        // is chosen changes only when the user takes the highlighted item.
        QTest::keyClick(w.cmb_kind, Qt::Key_PageDown);
        QTRY_VERIFY(w.cmb_kind->view()->isVisible());
        // The kind list is shorter than a page, so PageDown moves the highlight to the last row,
        // while the chosen item stays at index 0.
        QCOMPARE(w.cmb_kind->view()->currentIndex().row(), w.cmb_kind->count() - 1);
        QCOMPARE(w.cmb_kind->currentIndex(), 0);
        w.cmb_kind->hidePopup();
        w.cmb_kind->setCurrentIndex(5);
        QTest::keyClick(w.cmb_kind, Qt::Key_PageUp);
        QTRY_VERIFY(w.cmb_kind->view()->isVisible());
        // PageUp from index 5 moves the highlight to row 0 and leaves the choice at 5.
        QCOMPARE(w.cmb_kind->view()->currentIndex().row(), 0);
        QCOMPARE(w.cmb_kind->currentIndex(), 5);
        w.cmb_kind->hidePopup();
    }

    void the_first_entry_ever_sizes_the_year_tables()
    {
        WindowFixture f;
        f.ledger.start_month = 4;
        // The fiscal year starts in April and the registry is emptied, as before the very first
        // entry.
        reset_registry(f.ledger);
        form_input w(f.context);
        w.cmb_kind->setCurrentIndex(2);  // 預金預入 with no account: an empty box for a new name
        QVERIFY(w.cmb_bank->isEnabled());
        QCOMPARE(w.cmb_bank->count(), 0);
        fill(w, {2026, 6, 1}, QStringLiteral("預け入れ"), 1000);
        // Posting stays disabled until a bank name is typed.
        QVERIFY(!w.cmd_input->isEnabled());
        type_text(w.cmb_bank->lineEdit(), QStringLiteral("みずほ"));
        QVERIFY(w.cmd_input->isEnabled());
        confirm(f, w);

        const Ledger& l = f.ledger;
        QCOMPARE(f.dialogs.questions, QStringList{QStringLiteral("これでいいですか？")});
        QCOMPARE(l.oldest_year, 2026);
        // The first entry creates six year slots for 2021 to 2026, oldest_year and the five years
        // before it; cash_flows has at least seven elements.
        QCOMPARE(l.first_year, 2021);
        QCOMPARE(l.year_span, 6);
        QVERIFY(l.cash_flows.size() >= 7u);
        QCOMPARE(l.account_count, 1);
        QCOMPARE(l.accounts[0].name, std::string("みずほ"));
        // The new account's flows get as many elements as the cash flows.
        QCOMPARE(l.account_flows[0].size(), l.cash_flows.size());
        // June 2026 with an April start is fiscal year 2026.
        QCOMPARE(l.shown_year, 2026);
        QCOMPARE(l.entry_count, 1);
        QCOMPARE(l.bank_balance, 1000);
        // The year was saved before the window cleared itself: data_changed is 0 and the file
        // holds the entry.
        QCOMPARE(l.data_changed, 0);  // on disk before the window cleared itself
        QCOMPARE(saved_descriptions(f, 2026), QStringList{QStringLiteral("預け入れ")});
        // The typed bank name is now in the list.
        QCOMPARE(w.cmb_bank->count(), 1);
        QCOMPARE(w.txt_kingaku->text(), QStringLiteral("0"));  // cleared for the next entry
        QCOMPARE(w.cmb_kind->currentIndex(), 0);
        // A note of what was recorded stays without a click.
        QCOMPARE(w.lbl_status->text(), QStringLiteral("登録しました: 6/1 預け入れ 1,000円"));
    }

    void a_failed_save_keeps_the_entry_and_offers_to_try_again()
    {
        WindowFixture f;
        prepare_ledger(f);
        // The fault makes writing the year file 2026.zmo fail at its data stage; the context only
        // points to it and does not own it, so it is set back to nullptr before the fault goes out
        // of scope.
        const WriteFault full_disk{"2026.zmo", WriteFault::Stage::data, 10, 28};
        f.context.write_fault = &full_disk;
        form_input w(f.context);
        fill(w, {2026, 12, 1}, QStringLiteral("電気代"), 5000);
        confirm(f, w);  // the box is answered 保存せずに続ける
        const QString year_file = QString::fromStdString(year_file_path_for(f.context.data_folder, 2026));
        // The failed save is offered as a choice box that names the year file and the reason, with
        // 再試行 and 保存せずに続ける.
        QCOMPARE(f.dialogs.choices.size(), 1);
        QVERIFY(f.dialogs.choices[0].text.contains(year_file + QStringLiteral("\n") + QStringLiteral("ディスクの空きがありません")));
        QCOMPARE(f.dialogs.choices[0].buttons, (QStringList{QStringLiteral("再試行"), QStringLiteral("保存せずに続ける")}));
        // The entry stays posted in memory, with data_changed 1, and the window is cleared as
        // after a good save; no file was created.
        QCOMPARE(month_descriptions(f.ledger, 12), QStringList{QStringLiteral("電気代")});
        QCOMPARE(f.ledger.data_changed, 1);  // saved at the next year switch or at 終了
        QCOMPARE(w.txt_kingaku->text(), QStringLiteral("0"));
        QVERIFY(!QFile::exists(year_file));

        // 再試行 once the disk has room again writes both entries.
        fill(w, {2026, 12, 2}, QStringLiteral("水道代"), 3000);
        // Returning 0 picks the first button, 再試行; the callback clears the fault first, so the
        // retry finds room and writes both entries.
        f.dialogs.answer_choice([&] {
            f.context.write_fault = nullptr;  // the user made room
            return 0;
        });
        confirm(f, w);
        QCOMPARE(f.dialogs.choices.size(), 2);
        QCOMPARE(saved_descriptions(f, 2026), (QStringList{QStringLiteral("電気代"), QStringLiteral("水道代")}));
        QCOMPARE(f.ledger.data_changed, 0);
    }

    void posting_into_another_fiscal_year_saves_and_loads()
    {
        WindowFixture f;
        prepare_ledger(f);
        form_input w(f.context);
        // With the disk full the loaded year cannot be saved, at once (the user keeps working) nor
        // before another year is loaded: nothing is loaded or posted then, the message names the
        // year file and the reason, and the input stays.
        const WriteFault full_disk{"2026.zmo", WriteFault::Stage::data, 10, 28};
        f.context.write_fault = &full_disk;
        fill(w, {2026, 12, 1}, QStringLiteral("今年度"), 100);
        confirm(f, w);  // the failed-save box is answered 保存せずに続ける
        // The posting into the loaded year hits the failed save once.
        QCOMPARE(f.dialogs.choices.size(), 1);
        // March 2026 lies in fiscal year 2025, so posting it must first save 2026 and then load
        // 2025.
        fill(w, {2026, 3, 10}, QStringLiteral("前年度"), 200);  // March belongs to fiscal year 2025
        confirm(f, w);
        QCOMPARE(f.dialogs.message_texts(), QStringList{year_file(f, 2026) + QStringLiteral(": ディスクの空きがありません")});
        // That save fails, so a stop box naming the file and the reason is shown, no second choice
        // box; 2026 stays loaded with its one entry, and the input is kept.
        QCOMPARE(f.dialogs.messages[0].icon, Dialogs::Icon::stop);
        QCOMPARE(f.ledger.shown_year, 2026);
        QCOMPARE(f.ledger.entry_count, 1);
        QCOMPARE(f.ledger.data_changed, 1);
        QCOMPARE(w.txt_tekiyou->text(), QStringLiteral("前年度"));
        QCOMPARE(w.txt_kingaku->amount(), 200);
        QVERIFY(!QFile::exists(year_file(f, 2026)));

        f.context.write_fault = nullptr;  // room again
        // With room again the same input goes through: 2026 is written, 2025 is loaded, and the
        // entry is posted there.
        confirm(f, w);
        QVERIFY(file_exists(year_file_path_for(f.context.data_folder, 2026)));
        QCOMPARE(f.ledger.shown_year, 2025);
        QCOMPARE(month_descriptions(f.ledger, 3), QStringList{QStringLiteral("前年度")});
        QCOMPARE(f.ledger.entry_count, 1);
        // The 100 posted to 2026 stays in that year's flow totals, found at 2026 − first_year.
        QCOMPARE(f.ledger.cash_flows[2026 - f.ledger.first_year].in, 100);
    }

    void a_year_that_cannot_be_loaded_keeps_the_input_and_registers_once()
    {
        WindowFixture f;
        prepare_ledger(f);
        // Fiscal year 2024 is damaged on disk, so a posting dated June 2024 cannot load it.
        write_damaged_year(f, 2024);
        form_input w(f.context);
        w.cmb_kind->setCurrentIndex(1);
        fill(w, {2024, 6, 1}, QStringLiteral("古い"), 300);
        w.cmb_bunrui->lineEdit()->clear();
        // A new category name is typed, to see when it is registered.
        type_text(w.cmb_bunrui->lineEdit(), QStringLiteral("交際費"));
        confirm(f, w);
        // Damage is reported once, 2026 stays loaded with nothing posted, and the input is kept.
        QCOMPARE(f.prompts.damaged_messages.size(), 1u);
        QCOMPARE(f.ledger.shown_year, 2026);
        QCOMPARE(f.ledger.entry_count, 0);
        QCOMPARE(w.txt_tekiyou->text(), QStringLiteral("古い"));
        QCOMPARE(w.txt_kingaku->amount(), 300);
        // The new name was registered before the load failed and is now row 2; a second attempt
        // finds it listed and does not register it again.
        QCOMPARE(f.ledger.expense_category_count, 3);
        QCOMPARE(w.cmb_bunrui->selected_row(), 2);
        confirm(f, w);  // fails again: nothing registered twice
        QCOMPARE(f.ledger.expense_category_count, 3);
    }

    void a_fatal_failure_while_loading_a_year_closes_the_window()
    {
        WindowFixture f;
        prepare_ledger(f);
        // The overfull 2025 file makes loading it fail fatally.
        write_overfull_year(f, 2025);
        form_input w(f.context);
        w.show();
        fill(w, {2026, 3, 10}, QStringLiteral("前年度"), 200);
        confirm(f, w);
        // The fatal message goes through the prompts; the window adds no box of its own, sets
        // must_end and closes as rejected.
        QCOMPARE(f.prompts.fatal_messages, std::vector<std::string>{"メモリが足りません！"});
        QVERIFY(f.dialogs.messages.isEmpty());  // storage has told the user
        QVERIFY(f.context.must_end);
        QCOMPARE(w.result(), int(QDialog::Rejected));
        QVERIFY(!w.isVisible());
    }

    void a_full_name_table_refuses_a_new_name_before_anything_is_registered()
    {
        WindowFixture f;
        prepare_ledger(f);
        // Categories are added until the count, less one, reaches max_stored_names, so it ends at
        // max_stored_names + 1.
        while (f.ledger.expense_category_count - 1 < max_stored_names)
            add_expense_category(f.ledger, "費目");
        form_input w(f.context);
        w.cmb_kind->setCurrentIndex(1);
        fill(w, {2026, 6, 1}, QStringLiteral("新しい費目"), 300);
        w.cmb_bunrui->lineEdit()->clear();
        type_text(w.cmb_bunrui->lineEdit(), QStringLiteral("交際費"));
        // Clicked without a queued answer: the refusal comes before any question.
        w.cmd_input->click();  // refused before the question is asked
        // The refusal leaves the name count, the entries and the input as they were.
        QCOMPARE(f.dialogs.message_texts(), QStringList{QStringLiteral("これ以上登録できません！")});
        QCOMPARE(f.ledger.expense_category_count, max_stored_names + 1);
        QCOMPARE(f.ledger.entry_count, 0);
        QCOMPARE(w.txt_tekiyou->text(), QStringLiteral("新しい費目"));
    }

    void a_refused_posting_shows_why_and_keeps_the_input()
    {
        WindowFixture f;
        prepare_ledger(f);
        // The May entry of 2,100,000,000 with the new 99,999,999 would make 2,199,999,999, above
        // 2,147,483,647, the largest 32-bit value.
        QVERIFY(insert_entry(f.ledger, 5, record(1, kind_cash_income, 2'100'000'000, "大きい"), true).ok());
        form_input w(f.context);
        fill(w, {2026, 6, 1}, QStringLiteral("溢れる"), 99'999'999);
        confirm(f, w);
        QCOMPARE(f.dialogs.message_texts(), QStringList{QStringLiteral("金額が大きすぎます！")});
        // Only the first entry is posted, and the amount stays in the box.
        QCOMPARE(f.ledger.entry_count, 1);
        QCOMPARE(w.txt_kingaku->amount(), 99'999'999);
    }

    void change_mode_moves_the_entry_and_names_its_new_place_data()
    {
        QTest::addColumn<Date>("date");
        QTest::addColumn<int>("month");
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("year");
        QTest::addColumn<QStringList>("may");
        // Entries a, b and c on 5, 10 and 20 May; b (index 1) is changed. A new amount keeps it at
        // index 1. Day 25 moves it after c. 1 July makes it the only entry of month 7. 3 February
        // 2026 moves it into fiscal year 2025, where May is not checked.
        QTest::newRow("amount only") << Date{2026, 5, 10} << 5 << 1 << 2026
                                     << QStringList{"a", "b", "c"};
        QTest::newRow("later day") << Date{2026, 5, 25} << 5 << 2 << 2026 << QStringList{"a", "c", "b"};
        QTest::newRow("other month") << Date{2026, 7, 1} << 7 << 0 << 2026 << QStringList{"a", "c"};
        QTest::newRow("other fiscal year") << Date{2026, 2, 3} << 2 << 0 << 2025 << QStringList{};
    }
    void change_mode_moves_the_entry_and_names_its_new_place()
    {
        QFETCH(Date, date);
        QFETCH(int, month);
        QFETCH(int, index);
        QFETCH(int, year);
        QFETCH(QStringList, may);
        WindowFixture f;
        prepare_ledger(f);
        for (auto [day, text] : {std::pair{5, "a"}, std::pair{10, "b"}, std::pair{20, "c"}})
            QVERIFY(insert_entry(f.ledger, 5, record(day, kind_bank_expense, 100, text, 1, 1), true).ok());
        CorrectionLink link = link_to(5, 1);
        form_input w(f.context, &link);
        // In change mode the button reads 変更 and stays disabled until something differs from the
        // stored entry.
        QCOMPARE(w.cmd_input->text(), QStringLiteral("変更"));
        QVERIFY(!w.cmd_input->isEnabled());
        // h_hi holds the stored day, 10.
        QCOMPARE(w.h_hi, 10);
        QCOMPARE(w.cmb_date->value(), (Date{2026, 5, 10}));
        QCOMPARE(w.txt_tekiyou->text(), QStringLiteral("b"));
        // Index 5 is the bank expense kind, index = kind − 1.
        QCOMPARE(w.cmb_kind->currentIndex(), 5);
        QCOMPARE(w.cmb_bunrui->selected_row(), 1);
        QCOMPARE(w.cmb_bank->selected_row(), 1);

        w.cmb_date->set_value(date);
        w.txt_kingaku->set_amount(150);
        QVERIFY(w.cmd_input->isEnabled());
        confirm(f, w);
        QCOMPARE(w.result(), int(QDialog::Accepted));
        // The link is updated to the entry's new place, so the caller can find it again.
        QVERIFY(link.changed);
        QCOMPARE(f.ledger.shown_year, year);
        QCOMPARE(int(link.entry.selected_month), month);
        QCOMPARE(int(link.entry.selected_index), index);
        const int16_t link_of_entry =
            chain_links(f.ledger, slot_of_month(f.ledger, month))[static_cast<size_t>(index)];
        QCOMPARE(f.ledger.entries[link_of_entry - 1].description, std::string("b"));
        QCOMPARE(f.ledger.entries[link_of_entry - 1].amount, 150);
        if (year == 2026)
            QCOMPARE(month_descriptions(f.ledger, 5), may);
    }

    void a_failed_move_into_another_year_puts_the_entry_back()
    {
        WindowFixture f;
        prepare_ledger(f);
        change_first_of_two_in_may(f);
        write_damaged_year(f, 2025);
        CorrectionLink link = link_to(5, 0);
        form_input w(f.context, &link);
        move_into_fiscal_2025(f, w);
        QCOMPARE(f.prompts.damaged_messages.size(), 1u);
        // After the failed move the link is unchanged, m_is_retry is 0, 2026 is loaded again, and
        // both May entries are in their places.
        QVERIFY(!link.changed);
        QCOMPARE(link.m_is_retry, 0);
        QCOMPARE(f.ledger.shown_year, 2026);
        QCOMPARE(month_descriptions(f.ledger, 5), (QStringList{"a", "b"}));
        // The switch saved the year without the entry; once back, it is saved again at once.
        QCOMPARE(f.ledger.data_changed, 0);
        QCOMPARE(saved_descriptions(f, 2026), (QStringList{"a", "b"}));
        // The window keeps its input for another try.
        QCOMPARE(w.txt_tekiyou->text(), QStringLiteral("a"));
    }

    void change_mode_offers_the_batch_window_for_the_kinds_it_books_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("batch");
        // The batch window books cash expenses and bank income, but not 預金預入.
        QTest::newRow("出金") << int(kind_cash_expense) << true;
        QTest::newRow("自動振込") << int(kind_bank_income) << true;
        QTest::newRow("預金預入") << int(kind_deposit) << false;
    }
    void change_mode_offers_the_batch_window_for_the_kinds_it_books()
    {
        QFETCH(int, kind);
        WindowFixture f;
        prepare_ledger(f);
        QVERIFY(insert_entry(f.ledger, 5, record(5, kind, 100, "a", 1, 1), true).ok());
        CorrectionLink link = link_to(5, 0);
        form_input w(f.context, &link);
        QVERIFY(!w.cmd_input->isEnabled());  // "変更" waits for a change
        // QTEST compares with the row's "batch" column.
        QTEST(w.cmd_multi->isEnabled(), "batch");
    }

    void change_mode_keeps_a_stored_day_the_calendar_cannot_show_data()
    {
        QTest::addColumn<int>("year");
        QTest::addColumn<int>("month");
        QTest::addColumn<int>("day");
        QTest::addColumn<bool>("through_batch");
        // Fiscal year 2025 runs from April 2025 to March 2026, a common year.
        QTest::newRow("29 February") << 2025 << 2 << 29 << false;
        QTest::newRow("after today") << 2026 << 12 << 25 << false;
        QTest::newRow("29 February, batch") << 2025 << 2 << 29 << true;
        QTest::newRow("after today, batch") << 2026 << 12 << 25 << true;
    }
    void change_mode_keeps_a_stored_day_the_calendar_cannot_show()
    {
        QFETCH(int, year);
        QFETCH(int, month);
        QFETCH(int, day);
        QFETCH(bool, through_batch);
        WindowFixture f;
        prepare_ledger(f);
        // shown_year is set directly, so the entries are inserted into that year in memory without
        // loading it.
        f.ledger.shown_year = static_cast<int16_t>(year);
        QVERIFY(insert_entry(f.ledger, month, record(1, kind_cash_expense, 100, "a"), true).ok());
        QVERIFY(insert_entry(f.ledger, month, record(day, kind_cash_expense, 100, "b"), true).ok());
        CorrectionLink link = link_to(month, 1);
        form_input w(f.context, &link);
        // Only the amount changes, so the stored day must stay although the picker cannot hold it.
        w.txt_kingaku->set_amount(150);  // only the amount changes
        QVERIFY(w.cmd_input->isEnabled());
        if (through_batch) {
            // Through the batch window, the window is answered by confirming its posting.
            f.dialogs.answer_window<form_multi>([&](form_multi& batch) { confirm_batch(f, batch); });
            w.cmd_multi->click();
        } else {
            confirm(f, w);
        }
        QVERIFY(link.changed);
        QCOMPARE(int(f.ledger.shown_year), year);
        QCOMPARE(int(link.entry.selected_month), month);
        QCOMPARE(int(link.entry.selected_index), 1);
        QCOMPARE(month_descriptions(f.ledger, month), (QStringList{"a", "b"}));
        // The entry keeps its index, its stored day and the new amount.
        QCOMPARE(int(entry_at(f.ledger, month, 1).day), day);
        QCOMPARE(entry_at(f.ledger, month, 1).amount, 150);
    }

    void a_description_without_cp932_form_is_not_posted()
    {
        WindowFixture f;
        prepare_ledger(f);
        QVERIFY(insert_entry(f.ledger, 5, record(5, kind_cash_expense, 100, "a"), true).ok());
        CorrectionLink link = link_to(5, 0);
        form_input w(f.context, &link);
        // setText skips the checks that typing goes through, so the text reaches posting.
        w.txt_tekiyou->setText(QStringLiteral("森鷗外"));  // as a text the program sets, unchecked
        w.txt_kingaku->set_amount(150);
        confirm(f, w);
        QCOMPARE(f.dialogs.message_texts(),
                 QStringList{QStringLiteral("摘要「森鷗外」にはShift_JISで保存できない文字があります。")});
        // The refusal names the field and the text, and the entry stays as stored.
        QVERIFY(!link.changed);
        QCOMPARE(entry_at(f.ledger, 5, 0).description, std::string("a"));
        QCOMPARE(entry_at(f.ledger, 5, 0).amount, 100);

        // A typed name that no file could hold is not registered either.
        w.txt_tekiyou->setText(QStringLiteral("森"));
        // show_choice puts an unlisted name (row −1) into the category box as if it had been
        // typed.
        w.cmb_bunrui->show_choice({-1, "鷗外"});
        // Earlier messages are cleared, so only the new refusal is compared.
        f.dialogs.clear();
        confirm(f, w);
        QCOMPARE(f.dialogs.message_texts(),
                 QStringList{QStringLiteral("分類「鷗外」にはShift_JISで保存できない文字があります。")});
        // The name is not registered: the count stays at 2.
        QCOMPARE(f.ledger.expense_category_count, 2);
    }

    void memory_running_out_is_told_in_a_plain_box()
    {
        WindowFixture f;
        prepare_ledger(f);
        // The loaded year is filled up to max_entries before the window opens.
        for (int i = 0; i < max_entries; ++i)
            QVERIFY(insert_entry(f.ledger, 5, record(1, kind_cash_income, 1, ""), true).ok());
        form_input w(f.context);
        fill(w, {2026, 6, 1}, QStringLiteral("もう一つ"), 100);
        confirm(f, w);
        QCOMPARE(f.dialogs.messages.size(), 1);
        // The refusal shows in an information box titled Tavelo and names the yearly limit of
        // 32,767 entries.
        QCOMPARE(f.dialogs.messages[0].text, QStringLiteral("メモリが足りません！\n1年に登録できるのは32,767件までです。"));
        QCOMPARE(f.dialogs.messages[0].icon, Dialogs::Icon::information);
        QCOMPARE(f.dialogs.messages[0].title, QStringLiteral("Tavelo"));
        QCOMPARE(w.txt_tekiyou->text(), QStringLiteral("もう一つ"));
    }

    void a_move_whose_old_year_cannot_be_saved_puts_the_entry_back()
    {
        WindowFixture f;
        prepare_ledger(f);
        change_first_of_two_in_may(f);
        const WriteFault full_disk{"2026.zmo", WriteFault::Stage::data, 10, 28};
        f.context.write_fault = &full_disk;
        CorrectionLink link = link_to(5, 0);
        form_input w(f.context, &link);
        // The old year must be saved before 2025 can be loaded, and the fault makes that fail.
        move_into_fiscal_2025(f, w);
        QCOMPARE(f.dialogs.message_texts(), QStringList{year_file(f, 2026) + QStringLiteral(": ディスクの空きがありません")});
        QCOMPARE(f.ledger.shown_year, 2026);
        QCOMPARE(month_descriptions(f.ledger, 5), (QStringList{"a", "b"}));
        // The entry is back in its place in memory, which is still unsaved; the link is unchanged
        // and the window has not closed as accepted.
        QCOMPARE(f.ledger.data_changed, 1);
        QCOMPARE(link.m_is_retry, 0);
        QVERIFY(!link.changed);
        QVERIFY(w.result() != QDialog::Accepted);

        f.context.write_fault = nullptr;  // room again: the move goes through
        confirm(f, w);
        QVERIFY(link.changed);
        // With room again the move is made: 2026's May file holds only b, and February of 2025
        // holds a.
        QCOMPARE(stored_month(f, 2026, 5), QStringList{"b"});
        QCOMPARE(stored_month(f, 2025, 2), QStringList{"a"});
    }

    void a_move_whose_old_year_cannot_be_loaded_again_is_inserted_once_on_retry()
    {
        WindowFixture f;
        prepare_ledger(f);
        change_first_of_two_in_may(f);
        write_damaged_year(f, 2025);
        // While 2025 is reported damaged, 2026 (just saved without the entry) is spoilt as well, so
        // the entry can go back nowhere.
        QByteArray saved_2026;
        // Runs when damage is reported. The first time, it keeps a copy of the 2026 file just
        // saved and damages that file; later reports return at once, so the copy is never replaced
        // by the damaged file.
        f.prompts.when_damaged = [&](const std::string&) {
            if (!saved_2026.isEmpty())
                return;
            QFile saved(year_file(f, 2026));
            QVERIFY(saved.open(QIODevice::ReadOnly));
            saved_2026 = saved.readAll();
            saved.close();
            write_damaged_year(f, 2026);
        };
        CorrectionLink link = link_to(5, 0);
        form_input w(f.context, &link);
        move_into_fiscal_2025(f, w);
        // Both loads fail, so damage is reported twice; the entry could go back nowhere,
        // m_is_retry is −1, and no year is loaded.
        QCOMPARE(f.prompts.damaged_messages.size(), 2u);
        QCOMPARE(link.m_is_retry, -1);
        QVERIFY(!link.changed);
        QCOMPARE(f.ledger.shown_year, 0);
        QCOMPARE(f.ledger.entry_count, 0);

        // Both files are readable again; the next "変更" only inserts.
        f.prompts.when_damaged = nullptr;
        // The damaged 2025 file is removed, and the copy of 2026 is written back.
        QVERIFY(QFile::remove(year_file(f, 2025)));
        write_file(year_file(f, 2026), saved_2026);
        confirm(f, w);
        // The retry only inserts the entry into 2025: 2026 already lacks it, so it is not removed
        // a second time and the entry exists once.
        QVERIFY(link.changed);
        QCOMPARE(link.m_is_retry, 0);
        QCOMPARE(f.ledger.shown_year, 2025);
        QCOMPARE(f.ledger.entry_count, 1);
        QCOMPARE(stored_month(f, 2025, 2), QStringList{"a"});
        QCOMPARE(stored_month(f, 2026, 5), QStringList{"b"});
    }

    void a_minimised_change_window_hides_itself_for_the_correction_window()
    {
        WindowFixture f;
        prepare_ledger(f);
        QVERIFY(insert_entry(f.ledger, 5, record(5, kind_cash_expense, 100, "a"), true).ok());
        CorrectionLink link = link_to(5, 0);
        form_input w(f.context, &link);
        w.show();
        // Minimising sets the link's modal_result to 2 and hides the window.
        w.setWindowState(Qt::WindowMinimized);
        QCOMPARE(link.modal_result, 2);
        QVERIFY(!w.isVisible());
        QTest::keyClick(&w, Qt::Key_Escape);  // Esc cancels: modal_result back to 0
        QCOMPARE(link.modal_result, 0);
        QVERIFY(!link.changed);
    }

    void hands_its_input_over_to_the_batch_window()
    {
        WindowFixture f;
        prepare_ledger(f);
        form_input w(f.context);
        w.cmb_kind->setCurrentIndex(5);  // 自動引出
        // Row 1 of the bank list, carried over into the batch window.
        w.cmb_bank->select_row(1);
        fill(w, {2026, 11, 30}, QStringLiteral("昼食"), 300);
        w.cmb_bunrui->lineEdit()->clear();
        // A new category name is typed and carried over as a pending name, not registered.
        type_text(w.cmb_bunrui->lineEdit(), QStringLiteral("交際費"));
        bool ran = false;
        f.dialogs.answer_window<form_multi>([&](form_multi& batch) {
            ran = true;
            // The entry window hides itself while the batch window is up.
            QVERIFY(!w.isVisible());
            QCOMPARE(batch.cmb_date->value(), (Date{2026, 11, 30}));
            QVERIFY(batch.cmb_bank->isEnabled());
            QCOMPARE(batch.cmb_bank->selected_row(), 1);
            QCOMPARE(batch.batch().lines.size(), 1u);
            // The new name is carried as category 2, one past the two listed names, and waits in
            // tmp_out_bunrui.
            QCOMPARE(batch.batch().lines[0], (BatchLine{"昼食", side_expense, 2, 300}));
            QCOMPARE(batch.batch().tmp_out_bunrui, std::vector<std::string>{"交際費"});
            QVERIFY(batch.cmd_input->isEnabled());
        });
        w.cmd_multi->click();
        QVERIFY(ran);
        // The batch window was closed without posting, so the pending name is not registered; the
        // entry window comes back cleared and with no status note.
        QCOMPARE(f.ledger.expense_category_count, 2);  // a cancelled batch registers nothing
        QCOMPARE(w.txt_kingaku->text(), QStringLiteral("0"));
        QCOMPARE(w.lbl_status->text(), QString());

        // A posted batch is noted by the entry window, which is shown again.
        fill(w, {2026, 11, 30}, QStringLiteral("昼食"), 300);
        f.dialogs.answer_window<form_multi>([&](form_multi& batch) {
            batch.cmb_date->set_value({2026, 12, 1});
            batch.add_multi_zenmo("夕食", side_expense, 1, 800);
            // hyoji is called after adding a line so the batch window shows it before posting.
            batch.hyoji();
            f.dialogs.answer_yes_no({true});
            batch.cmd_input->click();
        });
        w.cmd_multi->click();
        // Both lines are posted in December; sorted, so their order in the month does not matter.
        QStringList posted = month_descriptions(f.ledger, 12);
        posted.sort();
        QCOMPARE(posted, (QStringList{QStringLiteral("夕食"), QStringLiteral("昼食")}));
        // The note gives the batch's date and the number of lines posted.
        QCOMPARE(w.lbl_status->text(), QStringLiteral("登録しました: 12/1 2件"));
    }

    // Date and amount keep their natural widths ("円" right after the amount); the other fields end
    // where the row of buttons ends.
    void the_form_lines_up_with_its_buttons()
    {
        WindowFixture f;
        prepare_ledger(f);
        form_input w(f.context);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        // Maps a widget's right edge into window coordinates, so widgets in different layouts can
        // be compared.
        const auto right_edge = [&w](const QWidget* widget) { return widget->mapTo(&w, QPoint(widget->width(), 0)).x(); };
        for (const QWidget* field : {static_cast<QWidget*>(w.txt_tekiyou), static_cast<QWidget*>(w.cmb_bunrui),
                                     static_cast<QWidget*>(w.cmb_bank)})
            QCOMPARE(right_edge(field), right_edge(w.cmd_cansel));
        QVERIFY(right_edge(w.cmb_date) < right_edge(w.cmd_cansel) - 100);
        QVERIFY(right_edge(w.txt_kingaku) < right_edge(w.cmd_cansel) - 100);
        // Exactly one label lives beside the amount box, and it is 円.
        const auto labels = w.txt_kingaku->parentWidget()->findChildren<QLabel*>();
        QCOMPARE(labels.size(), 1);
        QCOMPARE(labels[0]->text(), QStringLiteral("円"));
        QVERIFY(labels[0]->x() - (w.txt_kingaku->x() + w.txt_kingaku->width()) <= style::spacing);
        // The longest amount the box can be given (a negative batch line being changed) fits it.
        w.txt_kingaku->set_amount(std::numeric_limits<int32_t>::min());
        QVERIFY(w.txt_kingaku->fontMetrics().horizontalAdvance(w.txt_kingaku->text()) < w.txt_kingaku->width() - 8);
        // Space above the buttons.
        QVERIFY(w.cmd_input->y() - (w.txt_kingaku->mapTo(&w, QPoint(0, w.txt_kingaku->height())).y()) >= 2 * style::spacing);
    }
};

// Builds the application and runs the slots; the .moc include is needed for the Q_OBJECT class in
// this file.
QTEST_MAIN(FormInputTest)
#include "form_input_test.moc"
