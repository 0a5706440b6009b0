// The correction window: choosing a row, a change through the entry window (in place, into another
// month, another fiscal year, a year older than the list), deleting, and a change whose new year
// cannot be loaded (m_is_retry) across a minimised entry window. Today is 2026-12-12; May 2026 holds
// a (5th), b (10th) and c (20th).
#include <QComboBox>
#include <QMenu>
#include <QPushButton>
#include <QtTest>

#include "support/review_windows.h"
#include "windows/form_input.h"
#include "windows/form_menu.h"
#include "windows/form_multi.h"
#include "windows/form_syusei1.h"
#include "windows/ui/widgets/amount_box.h"
#include "windows/ui/widgets/byte_limited_edit.h"
#include "windows/ui/widgets/date_picker.h"
#include "windows/ui/widgets/list_view.h"
#include "windows/ui/widgets/period_navigator.h"

using namespace tavelo;
using namespace tavelo::test_support;

namespace {

// The navigator position of May 2026. The list starts at April 2024 (33 positions), so April 2025
// is 12, April 2026 is 24 and May 2026 is 25.
constexpr int may_2026 = 25;

// Three cash expenses of 100 on days 5, 10 and 20 of May 2026.
void may_entries(WindowFixture& f)
{
    prepare_ledger(f);
    for (auto [day, text] : {std::pair{5, "a"}, std::pair{10, "b"}, std::pair{20, "c"}})
        post(f.ledger, 5, day, kind_cash_expense, 100, 1, 0, text);
}

// Shown before navigating, so rows have a geometry for the mouse clicks.
void open_on_may(form_syusei1& w)
{
    w.show();
    w.navigator->select(may_2026);
}

// Centre of the row's description cell in viewport coordinates, which QTest::mouseClick expects on
// the viewport.
QPoint row_point(const form_syusei1& w, int row)
{
    return w.lv_syusei->visualRect(w.rows().index(row, form_syusei1::col_description)).center();
}

void click_row(form_syusei1& w, int row) { QTest::mouseClick(w.lv_syusei->viewport(), Qt::LeftButton, {}, row_point(w, row)); }

// A point near the bottom of the viewport, below the few rows these tests list.
QPoint empty_point(const form_syusei1& w) { return {20, w.lv_syusei->viewport()->height() - 5}; }

// Returns an empty string when no row is selected (-1).
QString selected_description(const form_syusei1& w)
{
    const int row = w.lv_syusei->selected_row();
    return row < 0 ? QString() : QString::fromStdString(w.rows().row(row).description);
}

}  // namespace

class FormSyusei1Test : public QObject {
    Q_OBJECT
private slots:
    void lists_every_kind_and_enables_the_actions_on_a_click()
    {
        WindowFixture f;
        may_entries(f);
        // A deposit on the 12th sorts between "b" (10th) and "c" (20th). Its row shows the account
        // ゆうちょ in column 4 and a space for the category.
        post(f.ledger, 5, 12, kind_deposit, 1000, 0, 1, "預け入れ");
        form_syusei1 w(f.context);
        open_on_may(w);
        QCOMPARE(w.rows().rowCount(), 4);
        QCOMPARE(row_texts(w.rows(), 1), (QStringList{"05/10", "b", "出金", "食費", " ", "100"}));
        QCOMPARE(row_texts(w.rows(), 2), (QStringList{"05/12", "預け入れ", "預金預入", " ", "ゆうちょ", "1,000"}));
        // Opening marks row 0, but change and delete stay disabled until a click.
        QCOMPARE(w.lv_syusei->selected_row(), 0);  // marked, but the actions wait for a click
        QVERIFY(!w.cmd_henko->isEnabled());
        QVERIFY(!w.cmd_sakujo->isEnabled());
        click_row(w, 2);
        QCOMPARE(w.lv_syusei->selected_row(), 2);
        QVERIFY(w.cmd_henko->isEnabled());
        QVERIFY(w.cmd_sakujo->isEnabled());
        // Changing the month clears that enablement.
        w.navigator->cmd_before->click();  // another month disables them again
        QVERIFY(!w.cmd_henko->isEnabled());
    }

    void without_a_selected_row_nothing_is_changed_or_deleted()
    {
        WindowFixture f;
        may_entries(f);
        form_syusei1 w(f.context);
        open_on_may(w);
        click_row(w, 1);
        // A click on empty space clears the selection, yet the buttons keep their earlier
        // enablement, so each action must find a selected row itself.
        QTest::mouseClick(w.lv_syusei->viewport(), Qt::LeftButton, {}, empty_point(w));
        QCOMPARE(w.lv_syusei->selected_row(), -1);
        QVERIFY(w.cmd_henko->isEnabled());  // still enabled, but they act on nothing
        w.cmd_henko->click();
        w.cmd_sakujo->click();
        double_click(w.lv_syusei->viewport(), empty_point(w));
        QTest::mouseClick(w.lv_syusei->viewport(), Qt::RightButton, {}, empty_point(w));
        // Gives any deferred menu or timer a chance to run before asserting that none did.
        QTest::qWait(80);
        QCOMPARE(f.dialogs.unanswered, 0);  // no window was run
        QVERIFY(f.dialogs.questions.isEmpty());
        QVERIFY(!w.menu_popup->isVisible());
        QCOMPARE(f.ledger.entry_count, 3);
    }

    void the_keyboard_chooses_changes_and_deletes()
    {
        WindowFixture f;
        may_entries(f);
        form_syusei1 w(f.context);
        open_on_may(w);
        w.lv_syusei->setFocus();
        // Moving down from row 0 selects "b" and enables the actions, as a click would.
        QTest::keyClick(w.lv_syusei, Qt::Key_Down);
        QCOMPARE(selected_description(w), QStringLiteral("b"));
        QVERIFY(w.cmd_henko->isEnabled());
        QVERIFY(w.cmd_sakujo->isEnabled());

        int answered = 0;
        f.dialogs.answer_window<form_input>([&](form_input& input) {
            ++answered;
            QCOMPARE(input.txt_tekiyou->text(), QStringLiteral("b"));
            input.cmd_cansel->click();
        });
        // Return opens the change for the selected row. QTRY waits in case it runs deferred.
        QTest::keyClick(w.lv_syusei, Qt::Key_Return);
        QTRY_COMPARE(answered, 1);

        f.dialogs.answer_yes_no({true});
        // Delete asks the same question as the delete button.
        QTest::keyClick(w.lv_syusei, Qt::Key_Delete);
        QCOMPARE(f.dialogs.questions, QStringList{QStringLiteral("削除していいですか？")});
        QCOMPARE(month_descriptions(f.ledger, 5), (QStringList{"a", "c"}));
    }

    void a_double_click_starts_the_change_from_the_timer()
    {
        WindowFixture f;
        may_entries(f);
        form_syusei1 w(f.context);
        open_on_may(w);
        int answered = 0;
        f.dialogs.answer_window<form_input>([&](form_input& input) {
            ++answered;
            // While the entry window runs, the correction points at May, index 2, which is "c".
            QCOMPARE(w.m_correction.entry.selected_index, 2);
            QCOMPARE(w.m_correction.entry.selected_month, 5);
            QCOMPARE(input.txt_tekiyou->text(), QStringLiteral("c"));
            input.cmd_cansel->click();
        });
        // The double click only starts Timer; the change runs on its tick, hence QTRY.
        double_click(w.lv_syusei->viewport(), row_point(w, 2));
        QTRY_COMPARE(answered, 1);
        QCOMPARE(w.Timer->interval(), 0);  // set by the timer's tick
        // Cancelled: the list and its selection stay.
        QCOMPARE(selected_description(w), QStringLiteral("c"));
        QCOMPARE(w.rows().rowCount(), 3);
        QVERIFY(!w.input());
    }

    // Amount only keeps "b" at row 1. Day 25 sorts after "c" (20th), so row 2. July and February
    // hold only the changed entry, so row 0. February 2026 is fiscal 2025. 2023 lies before the
    // oldest year and adds one fiscal year of 12 positions: 33 becomes 45.
    void a_change_moves_the_list_to_the_entry_data()
    {
        QTest::addColumn<Date>("date");
        QTest::addColumn<QString>("month");
        QTest::addColumn<int>("shown_year");
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("positions");
        QTest::newRow("amount only") << Date{2026, 5, 10} << "2026年 5月分" << 2026 << 1 << 33;
        QTest::newRow("later day") << Date{2026, 5, 25} << "2026年 5月分" << 2026 << 2 << 33;
        QTest::newRow("other month") << Date{2026, 7, 1} << "2026年 7月分" << 2026 << 0 << 33;
        QTest::newRow("other fiscal year") << Date{2026, 2, 3} << "2026年 2月分" << 2025 << 0 << 33;
        QTest::newRow("before the oldest year") << Date{2023, 6, 1} << "2023年 6月分" << 2023 << 0 << 45;
    }
    void a_change_moves_the_list_to_the_entry()
    {
        QFETCH(Date, date);
        QFETCH(QString, month);
        QFETCH(int, shown_year);
        QFETCH(int, row);
        QFETCH(int, positions);
        WindowFixture f;
        may_entries(f);
        form_syusei1 w(f.context);
        open_on_may(w);
        click_row(w, 1);
        int answered = 0;
        f.dialogs.answer_window<form_input>([&](form_input& input) {
            ++answered;
            input.cmb_date->set_value(date);
            input.txt_kingaku->set_amount(150);
            f.dialogs.answer_yes_no({true});
            input.cmd_input->click();
        });
        // The entry window runs inside this click, so everything is settled when it returns.
        w.cmd_henko->click();
        QCOMPARE(answered, 1);
        QVERIFY(!w.input());
        QCOMPARE(f.ledger.shown_year, shown_year);
        QCOMPARE(w.cmb_tuki->count(), positions);
        QCOMPARE(w.cmb_tuki->currentText(), month);
        QCOMPARE(w.lv_syusei->selected_row(), row);
        QCOMPARE(selected_description(w), QStringLiteral("b"));
        QCOMPARE(row_texts(w.rows(), row).at(form_syusei1::col_amount), QStringLiteral("150"));
        QVERIFY(w.cmd_henko->isEnabled());
        QVERIFY(w.cmd_sakujo->isEnabled());
        // The list's positions name their years again: one month back is the month before.
        w.navigator->cmd_before->click();
        QCOMPARE(f.ledger.shown_year, w.navigator->list().items[size_t(w.navigator->position())].fiscal_year);
    }

    // The date lowered oldest_year before its year turned out damaged: the list still gains the
    // older months while the entry stays where it was.
    void a_move_before_the_oldest_year_that_cannot_load_still_relabels_the_list()
    {
        WindowFixture f;
        may_entries(f);
        // The damaged 2023 file makes the load ask a question. The handler confirms the post, then
        // cancels the entry window once the load has failed.
        write_file(year_file(f, 2023), "not a record\r\n");  // its question is answered with cancel
        form_syusei1 w(f.context);
        open_on_may(w);
        click_row(w, 1);
        int answered = 0;
        f.dialogs.answer_window<form_input>([&](form_input& input) {
            ++answered;
            input.cmb_date->set_value({2023, 6, 1});
            f.dialogs.answer_yes_no({true});
            input.cmd_input->click();
            input.cmd_cansel->click();
        });
        w.cmd_henko->click();
        QCOMPARE(answered, 1);
        // oldest_year is lowered to 2023, so the list gains 12 positions starting at April 2023,
        // while the shown year and the May entries stay as they were.
        QCOMPARE(f.ledger.oldest_year, 2023);
        QCOMPARE(f.ledger.shown_year, 2026);
        QCOMPARE(w.cmb_tuki->count(), 45);
        QCOMPARE(w.cmb_tuki->itemText(0), QStringLiteral("2023年 4月分"));
        QCOMPARE(w.cmb_tuki->currentText(), QStringLiteral("2026年 5月分"));
        QCOMPARE(month_descriptions(f.ledger, 5), (QStringList{"a", "b", "c"}));
    }

    // Minimised once, the entry window is restored and closed through the batch window: the
    // correction window stays up and opens nothing again.
    void a_restored_change_closed_through_the_batch_window_stays_closed()
    {
        WindowFixture f;
        may_entries(f);
        form_syusei1 w(f.context);
        open_on_may(w);
        click_row(w, 0);
        int answered = 0;
        f.dialogs.answer_window<form_input>([&](form_input& input) {
            ++answered;
            // Minimising the entry window from its handler minimises the correction window too.
            input.setWindowState(Qt::WindowMinimized);
        });
        w.cmd_henko->click();
        QCOMPARE(answered, 1);
        QVERIFY(w.isMinimized());

        // Answered in the order they are run: the entry window, then the batch window it opens.
        bool batch_ran = false;
        f.dialogs.answer_window<form_input>([&](form_input& input) {
            ++answered;
            input.cmd_multi->click();
        });
        f.dialogs.answer_window<form_multi>([&](form_multi& batch) {
            batch_ran = true;
            batch.cmd_cansel->click();
        });
        // Restoring the correction window is what runs the entry window again.
        w.setWindowState(Qt::WindowNoState);
        QTRY_COMPARE(answered, 2);
        QTRY_VERIFY(!w.input());
        QVERIFY(batch_ran);
        QVERIFY(!w.isMinimized());
        QCOMPARE(month_descriptions(f.ledger, 5), (QStringList{"a", "b", "c"}));
    }

    void deleting_asks_and_leaves_no_row_selected()
    {
        WindowFixture f;
        may_entries(f);
        form_syusei1 w(f.context);
        open_on_may(w);
        click_row(w, 0);
        // A no answer still records the question and its title, and deletes nothing.
        f.dialogs.answer_yes_no({false});
        w.cmd_sakujo->click();
        QCOMPARE(f.dialogs.questions, QStringList{QStringLiteral("削除していいですか？")});
        QCOMPARE(f.dialogs.question_titles, QList<QString>{QStringLiteral("Tavelo")});
        QCOMPARE(f.ledger.entry_count, 3);

        f.dialogs.answer_yes_no({true});
        w.menu_del->trigger();
        QCOMPARE(column_texts(w.rows(), form_syusei1::col_description), (QStringList{"b", "c"}));
        QCOMPARE(month_descriptions(f.ledger, 5), (QStringList{"b", "c"}));
        // data_changed is 0 and the file already lacks "a", so the delete was saved before the
        // list was refreshed.
        QCOMPARE(f.ledger.data_changed, 0);  // the delete is on disk before the list shows it
        QCOMPARE(saved_descriptions(f, 2026), (QStringList{"b", "c"}));
        QCOMPARE(w.lv_syusei->selected_row(), -1);
        QVERIFY(!w.cmd_henko->isEnabled());
        QVERIFY(!w.cmd_sakujo->isEnabled());
    }

    void deleting_the_last_entry_of_the_year_closes_the_window()
    {
        WindowFixture f;
        prepare_ledger(f);
        // December's only entry. The menu opens the correction window as its child and hides
        // itself.
        post(f.ledger, 12, 1, kind_cash_income, 100, 1, 0, "only");
        form_menu menu(f.context);
        menu.show();
        menu.cmd_syusei->click();
        auto* w = menu.findChild<form_syusei1*>();
        QVERIFY(w);
        QVERIFY(!menu.isVisible());
        click_row(*w, 0);
        f.dialogs.answer_yes_no({true});
        w->cmd_sakujo->click();
        QCOMPARE(f.ledger.entry_count, 0);
        // Deleting the year's last entry closes the correction window and shows the menu again.
        // Both happen deferred, hence QTRY.
        QTRY_VERIFY(menu.isVisible());
        QTRY_VERIFY(!menu.findChild<form_syusei1*>());
    }

    void a_removed_entry_is_posted_once_after_a_minimised_entry_window()
    {
        WindowFixture f;
        may_entries(f);
        write_file(year_file(f, 2025), "not a record\r\n");
        // While 2025 is refused, the year the entry came from becomes unreadable too.
        int asked = 0;
        // Runs on each damaged-file prompt. The first prompt (2025) makes 2026 unreadable too, so
        // the reload of 2026 prompts a second time during the same click.
        f.prompts.when_damaged = [&](const std::string&) {
            if (++asked == 1)
                write_file(year_file(f, 2026), "not a record\r\n");
        };
        form_syusei1 w(f.context);
        open_on_may(w);
        click_row(w, 0);

        int answered = 0;
        f.dialogs.answer_window<form_input>([&](form_input& input) {
            ++answered;
            input.cmb_date->set_value({2026, 2, 3});  // fiscal year 2025
            f.dialogs.answer_yes_no({true});
            input.cmd_input->click();
            // Both years were refused: the entry is removed from 2026 but posted nowhere
            // (m_is_retry -1), and no year is shown (0).
            QCOMPARE(asked, 2);
            QCOMPARE(w.m_correction.m_is_retry, -1);  // removed from 2026, not posted anywhere
            QCOMPARE(f.ledger.shown_year, 0);
            QVERIFY(input.isVisible());
            input.setWindowState(Qt::WindowMinimized);
        });
        w.cmd_henko->click();
        QCOMPARE(answered, 1);
        // modal_result reads 2 while the entry window waits minimised.
        QCOMPARE(w.m_correction.modal_result, 2);
        QVERIFY(w.isMinimized());
        QVERIFY(w.input());

        // Without the damaged file, 2025 loads on the retry. The entry is posted once into
        // February 2026, fiscal 2025, which then holds only "a".
        QFile::remove(year_file(f, 2025));  // the user mends the file meanwhile
        f.dialogs.answer_window<form_input>([&](form_input& input) {
            ++answered;
            QCOMPARE(w.m_correction.m_is_retry, -1);  // survived the minimise and restore
            f.dialogs.answer_yes_no({true});
            input.cmd_input->click();
        });
        w.setWindowState(Qt::WindowNoState);
        QTRY_COMPARE(answered, 2);
        QTRY_VERIFY(!w.input());
        QCOMPARE(w.m_correction.m_is_retry, 0);
        QCOMPARE(f.ledger.shown_year, 2025);
        QCOMPARE(f.ledger.entry_count, 1);
        QCOMPARE(month_descriptions(f.ledger, 2), QStringList{"a"});
        QCOMPARE(w.cmb_tuki->currentText(), QStringLiteral("2026年 2月分"));
        QCOMPARE(selected_description(w), QStringLiteral("a"));
    }
};

QTEST_MAIN(FormSyusei1Test)
#include "form_syusei1_test.moc"
