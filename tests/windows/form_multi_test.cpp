// The batch window and its line dialog: totals, where lines go, the pop-up menu, new category names,
// posting in new-entry and change mode, all or nothing.
#include <QCheckBox>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>
#include <QtTest>

#include "actions/correction_link.h"
#include "ledger/posting.h"
#include "storage/files.h"
#include "storage/year_file.h"
#include "support/batch_window.h"
#include "windows/ui/widgets/date_picker.h"
#include "windows/ui/models/list_row_delegate.h"

using namespace tavelo;
using namespace tavelo::test_support;

namespace {

// Builds a cash expense of fixed amount 100 on the given day; callers may change the kind
// afterwards, as the refused-line test does to get an income of 100.
EntryRecord cash_expense(int day, const char* description)
{
    EntryRecord r;
    r.day = static_cast<int16_t>(day);
    r.kind = kind_cash_expense;
    r.amount = 100;
    r.description = description;
    return r;
}

// Queues one yes for the yes/no question before clicking the posting button, because the click
// runs that question at once and an unqueued question would find no answer.
void confirm(WindowFixture& f, form_multi& w)
{
    f.dialogs.answer_yes_no({true});
    w.cmd_input->click();
}

// Captions are collected in tool_row order, so the list compares position by position with the
// expected add, edit, delete, up, down, CSV order.
QStringList tool_captions(const form_multi& w)
{
    QStringList out;
    for (const QToolButton* button : w.tool_row)
        out << button->text();
    return out;
}

// Uses the same order as tool_captions, so index i of both lists describes the same button.
QList<bool> tools_enabled(const form_multi& w)
{
    QList<bool> out;
    for (const QToolButton* button : w.tool_row)
        out << button->isEnabled();
    return out;
}

// Reads the batch model rather than the list widget, so the trailing blank row never appears here.
QStringList descriptions(const form_multi& w)
{
    QStringList out;
    for (const BatchLine& line : w.batch().lines)
        out << QString::fromStdString(line.description);
    return out;
}

}  // namespace

class FormMultiTest : public QObject {
    Q_OBJECT
private slots:
    // Income is always 500 and the first expense 300. Surplus: 300+100=400 out, 500-400=100 under
    // the income caption. Deficit: 300+400=700 out, 700-500=200 shown as a positive amount under
    // the expense caption. Even: 300+200=500, and a difference of 0 is shown under the income
    // caption.
    void totals_and_difference_data()
    {
        QTest::addColumn<int>("second_expense");
        QTest::addColumn<QString>("out");
        QTest::addColumn<QString>("difference_caption");
        QTest::addColumn<QString>("difference");
        QTest::newRow("surplus") << 100 << "400円" << "差引収入" << "100円";
        QTest::newRow("deficit") << 400 << "700円" << "差引支出" << "200円";
        QTest::newRow("even") << 200 << "500円" << "差引収入" << "0円";
    }
    void totals_and_difference()
    {
        QFETCH(int, second_expense);
        WindowFixture f;
        prepare_ledger(f);
        form_multi w(f.context, nullptr, 0);
        // Each line is {description, side, category index, amount}. Category 1 resolves to 給与 on
        // the income side and 食費 on the expense side, and category 0 to 雑費, as the column checks
        // below show.
        append_lines(w, {{"給料", side_income, 1, 500}, {"昼食", side_expense, 1, 300},
                         {"お茶", side_expense, 0, static_cast<int32_t>(second_expense)}});
        QCOMPARE(w.lbl_in->text(), QStringLiteral("500円"));
        QTEST(w.lbl_out->text(), "out");
        QTEST(w.lbl_sa_str->text(), "difference_caption");
        QTEST(w.lbl_sa->text(), "difference");
        // Four rows: the three lines plus the blank row, whose side and category cells are empty.
        QCOMPARE(list_column(w, 1), (QStringList{"入金", "出金", "出金", ""}));
        QCOMPARE(list_column(w, 2), (QStringList{"給与", "食費", "雑費", ""}));
        // The blank row's column 3 holds a single space, not an empty string.
        QCOMPARE(list_column(w, 3).last(), QStringLiteral(" "));
    }

    void lines_go_above_the_selected_row_and_the_menu_follows_it()
    {
        WindowFixture f;
        prepare_ledger(f);
        form_multi w(f.context, nullptr, 0);
        // With no lines the posting button starts disabled.
        QVERIFY(!w.cmd_input->isEnabled());  // no lines
        for (const char* d : {"a", "b", "c"}) {
            // select_list_row counts from 1. The item count, which includes the blank row, is
            // therefore the blank row itself, and adding there appends.
            select_list_row(w, w.lv_multi->topLevelItemCount());  // the blank row: append
            // Dialog input is {description, kind index, category, amount, new category name}. Kind
            // 1 is the expense side and 0 the income side, as the category tests below show.
            add_through_dialog(f.dialogs, w, {QString::fromUtf8(d), 1, 1, 10, {}});
        }
        QCOMPARE(descriptions(w), (QStringList{"a", "b", "c"}));
        QVERIFY(w.cmd_input->isEnabled());

        // Row 2 is "b". The new line goes above it, so "x" becomes second and "b" moves to 0-based
        // index 2 while staying selected.
        select_list_row(w, 2);
        add_through_dialog(f.dialogs, w, {QStringLiteral("x"), 0, 0, 20, {}});
        QCOMPARE(descriptions(w), (QStringList{"a", "x", "b", "c"}));
        QCOMPARE(w.lv_multi->indexOfTopLevelItem(w.lv_multi->currentItem()), 2);  // "b" stays selected
        QCOMPARE(w.lbl_status->text(), QStringLiteral("追加しました: x 20円"));

        struct Case {
            int row;
            bool up, down, edit;
        };
        // The tool row offers the menu's commands, enabled as the menu is, as soon as a row is selected.
        QCOMPARE(tool_captions(w), (QStringList{QStringLiteral("追加"), QStringLiteral("編集"), QStringLiteral("削除"),
                                                QStringLiteral("上へ"), QStringLiteral("下へ"), QStringLiteral("CSV読込")}));
        // Row 1 ("a") cannot move up. Row 2 can move both ways. Row 4 ("c", the last line) cannot
        // move down. Row 5 is the blank row: only add and CSV stay enabled there.
        for (Case c : {Case{1, false, true, true}, Case{2, true, true, true}, Case{4, true, false, true},
                       Case{5, false, false, false}}) {
            select_list_row(w, c.row);
            // Edit and delete share one flag. Add and CSV stay enabled on every row, including the
            // blank one.
            QCOMPARE(tools_enabled(w), (QList<bool>{true, c.edit, c.edit, c.up, c.down, true}));
            // The menu's states are read only after update_menu, while the tool row already
            // matched the selection before it.
            w.update_menu();
            QCOMPARE(w.menu_up->isEnabled(), c.up);
            QCOMPARE(w.menu_down->isEnabled(), c.down);
            QCOMPARE(w.menu_edit->isEnabled(), c.edit);
            QCOMPARE(w.menu_del->isEnabled(), c.edit);
            QVERIFY(w.menu_add->isEnabled());
            QVERIFY(w.menu_csv->isEnabled());
        }
        // The blank row holds nothing; its hint is only drawn.
        QTreeWidgetItem* blank = w.lv_multi->topLevelItem(4);
        QCOMPARE(blank->text(0), QString());
        QCOMPARE(blank->data(0, ListRowDelegate::hint_role).toString(), QStringLiteral("（ここに追加）"));
        // Rows holding a line carry no hint data at all.
        QCOMPARE(w.lv_multi->topLevelItem(0)->data(0, ListRowDelegate::hint_role), QVariant());
        // The blank row keeps the full row height even though its text is empty.
        QVERIFY(w.lv_multi->visualItemRect(blank).height() >= ListRowDelegate::row_height);

        // Row 4 is "c". Moving it up swaps it with "b", and the selection follows "c", so moving
        // down puts it back.
        select_list_row(w, 4);
        run_menu(w, w.menu_up);
        QCOMPARE(descriptions(w), (QStringList{"a", "x", "c", "b"}));
        run_menu(w, w.menu_down);
        QCOMPARE(descriptions(w), (QStringList{"a", "x", "b", "c"}));
        // Row 2 is "x". After the delete, the selection lands on index 1, which is "b", the line
        // that took its place.
        select_list_row(w, 2);
        run_menu(w, w.menu_del);
        QCOMPARE(descriptions(w), (QStringList{"a", "b", "c"}));
        QCOMPARE(w.lv_multi->indexOfTopLevelItem(w.lv_multi->currentItem()), 1);

        // Editing fills the dialog with the line and replaces it.
        f.dialogs.answer_window<form_multi_add>([](form_multi_add& dialog) {
            QCOMPARE(dialog.cmd_input->text(), QStringLiteral("変更"));
            QCOMPARE(dialog.txt_tekiyou->text(), QStringLiteral("b"));
            QCOMPARE(dialog.cmb_kind->currentIndex(), 1);
            QCOMPARE(dialog.cmb_bunrui->selected_row(), 1);
            QCOMPARE(dialog.txt_kingaku->text(), QStringLiteral("10"));
            dialog.txt_kingaku->set_amount(1234);
            dialog.cmd_input->click();
        });
        // edit() acts on the current selection, which is "b" at index 1.
        w.edit();
        // The line is replaced in place: same index and still three lines.
        QCOMPARE(w.batch().lines[1].amount, 1234);
        QCOMPARE(w.lbl_status->text(), QStringLiteral("変更しました: b 1,234円"));
        QCOMPARE(w.batch().lines.size(), 3u);
    }

    void new_category_names_wait_for_the_posting()
    {
        WindowFixture f;
        prepare_ledger(f);
        {
            form_multi w(f.context, nullptr, 0);
            // A new expense name is held as pending, not registered. It gets index 2, after the
            // ledger's two existing expense categories.
            add_through_dialog(f.dialogs, w, {QStringLiteral("a"), 1, 0, 10, QStringLiteral("交通費")});
            QCOMPARE(w.batch().tmp_out_bunrui, std::vector<std::string>{"交通費"});
            QCOMPARE(w.batch().lines[0].category, 2);
            // Row 1 is "a". Deleting it leaves its pending name available to later dialogs, as the
            // third expense entry.
            select_list_row(w, 1);
            run_menu(w, w.menu_del);
            f.dialogs.answer_window<form_multi_add>([](form_multi_add& dialog) {
                dialog.cmb_kind->setCurrentIndex(1);
                QCOMPARE(dialog.cmb_bunrui->count(), 3);
                QCOMPARE(dialog.cmb_bunrui->itemText(2), QStringLiteral("交通費"));
                // A fresh dialog starts with amount 0, and that alone keeps its input disabled.
                QVERIFY(!dialog.cmd_input->isEnabled());  // amount 0
            });
            run_menu(w, w.menu_add);
            // Rejecting the window discards the pending names, so the ledger still has two expense
            // categories.
            w.reject();
        }
        QCOMPARE(f.ledger.expense_category_count, 2);  // cancelled: nothing registered

        form_multi w(f.context, nullptr, 0);
        w.cmb_date->set_value({2026, 12, 5});
        add_through_dialog(f.dialogs, w, {QStringLiteral("a"), 1, 0, 10, QStringLiteral("交際費")});
        // With one line, row 2 is the blank row, so "b" is appended after "a".
        select_list_row(w, 2);
        add_through_dialog(f.dialogs, w, {QStringLiteral("b"), 0, 0, 20, QStringLiteral("臨時")});
        QCOMPARE(descriptions(w), (QStringList{"a", "b"}));
        select_list_row(w, 1);
        // Deleting "a" removes only its line. On posting, 交際費 is still registered, while "b" alone
        // becomes an entry (entry count 1).
        run_menu(w, w.menu_del);  // the name of a deleted line is registered all the same
        confirm(f, w);
        QCOMPARE(w.result(), int(QDialog::Accepted));
        QCOMPARE(f.ledger.expense_category_count, 3);
        QCOMPARE(f.ledger.expense_categories[2].name, std::string("交際費"));
        QCOMPARE(f.ledger.income_categories[2].name, std::string("臨時"));
        QCOMPARE(f.ledger.entry_count, 1);
        // The posted 20 shows in the new income category's amount at year_row.
        QCOMPARE(f.ledger.income_categories[2].amounts[year_row], 20);
    }

    // A registered name typed again is that name, not a second one.
    void a_typed_listed_category_is_the_listed_one()
    {
        WindowFixture f;
        prepare_ledger(f);
        form_multi w(f.context, nullptr, 0);
        add_through_dialog(f.dialogs, w, {QStringLiteral("a"), 1, 0, 10, QStringLiteral("食費")});
        // Typing a listed name adds no pending name and resolves to its listed index 1.
        QVERIFY(w.batch().tmp_out_bunrui.empty());
        QCOMPARE(w.batch().lines[0].category, 1);
    }

    void a_checked_bank_books_the_lines_on_the_account()
    {
        WindowFixture f;
        prepare_ledger(f);
        form_multi w(f.context, nullptr, 0);
        w.cmb_date->set_value({2026, 12, 5});
        append_lines(w, {{"給料", side_income, 1, 500}, {"電気", side_expense, 0, 300}});
        // Checking the bank box preselects the first account, row 0.
        w.chk_bank->click();
        QCOMPARE(w.cmb_bank->selected_row(), 0);
        // Emptying the bank text disables posting until a name is typed again.
        w.cmb_bank->lineEdit()->selectAll();
        QTest::keyClick(w.cmb_bank->lineEdit(), Qt::Key_Backspace);
        QVERIFY(!w.cmd_input->isEnabled());  // bank text empty
        // An unknown typed name becomes a third account, at index 2. It receives the income line
        // as a deposit (500) and the expense line as a withdrawal (300).
        type_text(w.cmb_bank->lineEdit(), QStringLiteral("楽天"));
        QVERIFY(w.cmd_input->isEnabled());
        confirm(f, w);
        QCOMPARE(f.ledger.account_count, 3);
        QCOMPARE(f.ledger.accounts[2].name, std::string("楽天"));
        QCOMPARE(f.ledger.accounts[2].deposits, 500);
        QCOMPARE(f.ledger.accounts[2].withdrawals, 300);
        // chain_links gives 1-based entry numbers for December in posting order: the income line
        // first, booked as a bank income, then the expense line.
        const auto links = chain_links(f.ledger, slot_of_month(f.ledger, 12));
        QCOMPARE(f.ledger.entries[links[0] - 1].kind, kind_bank_income);
        QCOMPARE(f.ledger.entries[links[1] - 1].kind, kind_bank_expense);
    }

    void a_batch_with_a_refused_line_posts_nothing()
    {
        WindowFixture f;
        prepare_ledger(f);
        // An existing December income of 100 makes the year's income 100 before the batch.
        EntryRecord income = cash_expense(1, "収入");
        income.kind = kind_cash_income;
        QVERIFY(insert_entry(f.ledger, 12, income, true).ok());
        form_multi w(f.context, nullptr, 0);
        w.cmb_date->set_value({2026, 12, 5});
        // 100 + 50 - 500 = -350 for the year. The whole batch is refused: the entry count stays 1,
        // the income stays 100, and the window stays open with both lines kept.
        append_lines(w, {{"ok", side_income, 0, 50}, {"返金", side_income, 0, -500}});  // as a CSV file may hold
        confirm(f, w);
        QCOMPARE(f.dialogs.message_texts(), QStringList{QStringLiteral("年間の合計がマイナスになります！")});
        QCOMPARE(f.ledger.entry_count, 1);
        QCOMPARE(f.ledger.months[year_row].income, 100);
        QVERIFY(w.result() != QDialog::Accepted);
        QCOMPARE(w.batch().lines.size(), 2u);
    }

    void a_line_no_file_could_hold_stops_the_batch_before_anything_is_registered()
    {
        WindowFixture f;
        prepare_ledger(f);
        form_multi w(f.context, nullptr, 0);
        add_through_dialog(f.dialogs, w, {QStringLiteral("昼食"), 1, 0, 300, QStringLiteral("交際費")});
        // add_multi_zenmo adds the line without the dialog's checks, and hyoji redraws the list.
        // The bad character is found only when posting.
        w.add_multi_zenmo("森鷗外", side_expense, 0, 70);  // as a line the program adds, unchecked
        w.hyoji();
        confirm(f, w);
        // The check stops the batch before the pending 交際費 is registered (still two expense
        // categories) and before any entry is stored.
        QCOMPARE(f.dialogs.message_texts(),
                 QStringList{QStringLiteral("摘要「森鷗外」にはShift_JISで保存できない文字があります。")});
        QCOMPARE(f.ledger.entry_count, 0);
        QCOMPARE(f.ledger.expense_category_count, 2);
        QVERIFY(w.result() != QDialog::Accepted);
    }

    void a_batch_of_another_fiscal_year_saves_and_loads()
    {
        WindowFixture f;
        prepare_ledger(f);
        // Marks unsaved changes, which must be cleared by the save that comes with the move to
        // another year.
        f.ledger.data_changed = 1;
        form_multi w(f.context, nullptr, 0);
        // 31 March 2026 belongs to fiscal year 2025. Posting writes the shown year 2026 to its
        // file, then loads 2025 and shows it.
        w.cmb_date->set_value({2026, 3, 31});
        w.add_multi_zenmo("年度末", side_expense, 0, 70);
        w.hyoji();
        confirm(f, w);
        QVERIFY(file_exists(year_file_path_for(f.context.data_folder, 2026)));
        QCOMPARE(f.ledger.shown_year, 2025);
        QCOMPARE(month_descriptions(f.ledger, 3), QStringList{QStringLiteral("年度末")});
        // The batch itself is on disk before the window closes.
        QCOMPARE(saved_descriptions(f, 2025), QStringList{QStringLiteral("年度末")});
        QCOMPARE(f.ledger.data_changed, 0);
    }

    void a_fatal_failure_while_loading_a_year_closes_the_window()
    {
        WindowFixture f;
        prepare_ledger(f);
        // A 2025 file that cannot be loaded without running out of memory makes the post end the
        // program: a fatal message, must_end set, and the window rejected.
        write_overfull_year(f, 2025);
        form_multi w(f.context, nullptr, 0);
        w.cmb_date->set_value({2026, 3, 31});
        w.add_multi_zenmo("年度末", side_expense, 0, 70);
        w.hyoji();
        confirm(f, w);
        QCOMPARE(f.prompts.fatal_messages, std::vector<std::string>{"メモリが足りません！"});
        QVERIFY(f.context.must_end);
        QCOMPARE(w.result(), int(QDialog::Rejected));
    }

    void a_correction_into_three_lines_keeps_them_at_the_entrys_place()
    {
        WindowFixture f;
        prepare_ledger(f);
        // Four May entries: three on the 3rd, then "later" on the 9th.
        for (auto [day, text] : {std::pair{3, "first"}, std::pair{3, "corrected"}, std::pair{3, "next"},
                                 std::pair{9, "later"}})
            QVERIFY(insert_entry(f.ledger, 5, cash_expense(day, text), true).ok());
        // The link points at May, index 1: "corrected".
        CorrectionLink link{{5, 1}};
        form_multi w(f.context, &link, 3);
        w.cmb_date->set_value({2026, 5, 3});
        append_lines(w, {{"x", side_expense, 1, 40}, {"y", side_expense, 1, 40}, {"z", side_expense, 1, 40}});
        confirm(f, w);
        QCOMPARE(w.result(), int(QDialog::Accepted));
        QVERIFY(link.changed);
        // The three lines replace "corrected" at its place, before "next" on the same day. The
        // link now selects index 1, the first replacement "x". Expense: "first", "next" and
        // "later" at 100 each make 300, plus 3×40=120.
        QCOMPARE(month_descriptions(f.ledger, 5), (QStringList{"first", "x", "y", "z", "next", "later"}));
        QCOMPARE(int(link.entry.selected_index), 1);
        QCOMPARE(f.ledger.months[slot_of_month(f.ledger, 5)].expense, 300 + 120);

        // The same batch dated later in the month moves the lines after "later".
        CorrectionLink second{{5, 0}};
        form_multi moved(f.context, &second, 3);
        moved.cmb_date->set_value({2026, 5, 20});
        append_lines(moved, {{"p", side_expense, 0, 1}, {"q", side_expense, 0, 1}});
        confirm(f, moved);
        QCOMPARE(month_descriptions(f.ledger, 5), (QStringList{"x", "y", "z", "next", "later", "p", "q"}));
        QCOMPARE(int(second.entry.selected_index), 5);
    }

    void posting_stays_disabled_for_a_date_after_today()
    {
        WindowFixture f;
        prepare_ledger(f);
        form_multi w(f.context, nullptr, 0);
        w.add_multi_zenmo("a", side_expense, 0, 1);
        w.hyoji();
        QVERIFY(w.cmd_input->isEnabled());
        // Moving the clock to before the picked date puts that date in the future. check()
        // re-evaluates the date and disables posting.
        f.clock.set({2026, 12, 11});
        w.check();
        QVERIFY(!w.cmd_input->isEnabled());
    }

    void checking_the_bank_with_no_account_leaves_an_empty_box()
    {
        WindowFixture f;
        // The ledger is prepared without any bank account.
        prepare_ledger(f, false);
        form_multi w(f.context, nullptr, 0);
        w.add_multi_zenmo("a", side_expense, 0, 1);
        w.hyoji();
        w.chk_bank->click();
        QVERIFY(w.cmb_bank->isEnabled());
        QVERIFY(w.cmb_bank->currentText().isEmpty());
        QVERIFY(!w.cmd_input->isEnabled());
        // Unchecking disables the empty box and no longer blocks posting.
        w.chk_bank->click();
        QVERIFY(!w.cmb_bank->isEnabled());
        QVERIFY(w.cmd_input->isEnabled());
    }
};

QTEST_MAIN(FormMultiTest)
#include "form_multi_test.moc"
