// The recurring entries offered at start-up: every due date listed and ticked, "登録" posting the
// ticked ones with their marks, "今回は記録しない" marking without posting, "あとで" changing
// nothing, a varying amount asked for, a damaged recurring.txt told and left alone. Today is
// 2026-12-12, the year starts in April.
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTreeWidget>
#include <QtTest>

#include "storage/recurring_file.h"
#include "storage/year_file.h"
#include "support/ledger_builder.h"
#include "support/window_fixture.h"
#include "windows/form_menu.h"
#include "windows/form_teiki.h"
#include "windows/form_teiki_due.h"
#include "windows/form_teiki_edit.h"

using namespace tavelo;
using namespace tavelo::test_support;

namespace {

// 家賃 1,000 on the 5th, recorded up to October: due 5 November and 5 December. 電気代 varies, from
// 10 December: due that day.
std::vector<RecurringEntry> rent_and_electricity()
{
    // Rent has a fixed amount, so its due rows can be posted as listed.
    RecurringEntry rent;
    rent.description = "家賃";
    rent.kind = kind_cash_expense;
    rent.category = "食費";
    rent.amount = 1000;
    rent.day = 5;
    rent.first = {2026, 4, 5};
    // Due dates are counted after this mark, which with the rent's day 5 makes the two rent rows
    // the due window shows.
    rent.last_recorded = Date{2026, 10, 5};
    RecurringEntry electricity;
    electricity.description = "電気代";
    electricity.kind = kind_cash_expense;
    electricity.category = "雑費";
    // No amount is set here, which makes electricity the varying entry whose amount has to be
    // typed into its row before 登録 can post it.
    electricity.day = 10;
    electricity.first = {2026, 12, 10};
    return {rent, electricity};
}

void prepare(WindowFixture& f)
{
    f.ledger = loaded_year();  // fiscal 2026; expense 0 雑費, 1 食費
    f.ledger.data_changed = 1;
    StorageContext storage = f.context.storage();
    // QVERIFY and QCOMPARE in this void helper return only from prepare, so a failure here is
    // reported while the calling test keeps running.
    QVERIFY(save_year(storage, f.ledger).ok());
    // save_recurring gives std::nullopt when the write succeeds; anything else is an error value.
    QCOMPARE(save_recurring(f.context.data_folder, rent_and_electricity()), std::nullopt);
}

int entries_in(const WindowFixture& f, int month)
{
    // slot_of_month maps a calendar month to its slot in the fiscal year that starts in April;
    // count is the number of entries posted in that month.
    return f.ledger.months[static_cast<size_t>(slot_of_month(f.ledger, month))].count;
}

std::optional<Date> mark_on_disk(const WindowFixture& f, size_t entry)
{
    const RecurringRead read = load_recurring(f.context.data_folder);
    // An index past the end also gives std::nullopt, the same as an entry that was never recorded.
    return entry < read.entries.size() ? read.entries[entry].last_recorded : std::nullopt;
}

QString recurring_path(const WindowFixture& f)
{
    return QString::fromStdString(join_path(f.context.data_folder, recurring_file_name));
}

}  // namespace

class RecurringWindowsTest : public QObject {
    Q_OBJECT
private slots:
    void everyDueDateIsListedTickedAndPostedWithItsMark()
    {
        WindowFixture f;
        prepare(f);
        QStringList dates;
        f.dialogs.answer_window<form_teiki_due>([&](form_teiki_due& window) {
            for (int row = 0; row < window.lv_due->topLevelItemCount(); ++row) {
                const QTreeWidgetItem* item = window.lv_due->topLevelItem(row);
                // Rows are ordered by date, so row 0 and row 1 are the two rent dates and row 2 is
                // electricity.
                dates << item->text(form_teiki_due::col_date) + " " + item->text(form_teiki_due::col_description);
                QCOMPARE(item->checkState(form_teiki_due::col_check), Qt::Checked);
            }
            // Typing an amount into electricity's empty amount cell lets 登録 post that row.
            window.lv_due->topLevelItem(2)->setText(form_teiki_due::col_amount, QStringLiteral("6,800"));
            // Passed over, then ticked again: recorded after all.
            window.lv_due->topLevelItem(1)->setSelected(true);
            // Skip acts on the selected row, marking it "記録しない"; ticking it again clears that
            // mark, so the row is posted after all.
            window.cmd_skip->click();
            QCOMPARE(window.lv_due->topLevelItem(1)->text(form_teiki_due::col_check), QStringLiteral("記録しない"));
            window.lv_due->topLevelItem(1)->setCheckState(form_teiki_due::col_check, Qt::Checked);
            QCOMPARE(window.lv_due->topLevelItem(1)->text(form_teiki_due::col_check), QString());
            window.cmd_toroku->click();
        });
        offer_due_recurring_entries(f.context, nullptr);
        QCOMPARE(dates, (QStringList{"2026/11/05 家賃", "2026/12/05 家賃", "2026/12/10 電気代"}));
        QCOMPARE(f.dialogs.unanswered, 0);
        // Month 11 gets the first rent entry; month 12 gets the second rent entry plus
        // electricity, which makes 2.
        QCOMPARE(entries_in(f, 11), 1);
        QCOMPARE(entries_in(f, 12), 2);
        // Each mark moves to the latest date posted for that entry.
        QCOMPARE(mark_on_disk(f, 0), std::optional<Date>(Date{2026, 12, 5}));
        QCOMPARE(mark_on_disk(f, 1), std::optional<Date>(Date{2026, 12, 10}));
        QCOMPARE(f.ledger.data_changed, int16_t{0});  // on disk with the marks
    }

    void laterChangesNothingAndAVaryingAmountIsAskedFor()
    {
        WindowFixture f;
        prepare(f);
        const QByteArray before = read_file(recurring_path(f));
        f.dialogs.answer_window<form_teiki_due>([](form_teiki_due& window) {
            QCOMPARE(window.findChild<QLabel*>()->text(),
                     QStringLiteral("金額が空の行は、金額の欄をダブルクリックして金額を入れてください。"));
            // The first 登録 is refused because electricity still has no amount, and that refusal
            // posts no row, not even the rent rows.
            window.cmd_toroku->click();  // 電気代 has no amount yet
            window.cmd_later->click();
        });
        offer_due_recurring_entries(f.context, nullptr);
        QCOMPARE(f.dialogs.message_texts(), QStringList{"「電気代」の金額を入れてください"});
        QCOMPARE(entries_in(f, 11) + entries_in(f, 12), 0);
        // Choosing あとで leaves recurring.txt byte for byte as it was.
        QCOMPARE(read_file(recurring_path(f)), before);
    }

    void aSkippedDateIsMarkedAndAnUntickedOneStaysDue()
    {
        WindowFixture f;
        prepare(f);
        f.dialogs.answer_window<form_teiki_due>([](form_teiki_due& window) {
            window.lv_due->topLevelItem(0)->setSelected(true);
            // The skipped first rent date is marked without being posted, so month 11 stays empty
            // while the December rent is still posted.
            window.cmd_skip->click();
            // Electricity is unticked, so it is neither posted nor marked and stays due.
            window.lv_due->topLevelItem(2)->setCheckState(form_teiki_due::col_check, Qt::Unchecked);
            window.cmd_toroku->click();
        });
        offer_due_recurring_entries(f.context, nullptr);
        QCOMPARE(entries_in(f, 11), 0);
        QCOMPARE(entries_in(f, 12), 1);
        // The rent mark covers both the skipped date and the posted date, which leaves only
        // electricity due at the next start.
        QCOMPARE(mark_on_disk(f, 0), std::optional<Date>(Date{2026, 12, 5}));
        QCOMPARE(mark_on_disk(f, 1), std::optional<Date>());
        // The next start offers only the date left due.
        int rows = 0;
        f.dialogs.answer_window<form_teiki_due>([&](form_teiki_due& window) {
            rows = window.lv_due->topLevelItemCount();
            window.cmd_later->click();
        });
        offer_due_recurring_entries(f.context, nullptr);
        QCOMPARE(rows, 1);
    }

    void aDamagedFileIsToldAndLeftAsItWas()
    {
        WindowFixture f;
        prepare(f);
        write_file(recurring_path(f), "tavelo-recurring\t1\nentry\t家賃\n");
        offer_due_recurring_entries(f.context, nullptr);
        QCOMPARE(f.dialogs.message_texts(), QStringList{recurring_path(f) + ": 2行目: 定期の行を読めません"});
        // The damaged file is reported, not repaired or overwritten.
        QCOMPARE(read_file(recurring_path(f)), QByteArray("tavelo-recurring\t1\nentry\t家賃\n"));
        QCOMPARE(f.dialogs.unanswered, 0);
    }

    void definitionsAreAddedChangedAndDeletedInTheFileAtOnce()
    {
        WindowFixture f;
        prepare(f);
        // The window is built from the entries passed in, while each edit is written straight to
        // the data folder.
        form_teiki window(f.context, rent_and_electricity());
        QCOMPARE(window.lv_teiki->topLevelItemCount(), 2);
        QCOMPARE(window.lv_teiki->topLevelItem(0)->text(form_teiki::col_when), QStringLiteral("毎月 5日"));
        // Change stays disabled until a row is current.
        QVERIFY(!window.cmd_change->isEnabled());

        // A definition without a category is refused and its dialog shown again; then one is typed.
        f.dialogs.answer_window<form_teiki_edit>([](form_teiki_edit& dialog) {
            dialog.txt_tekiyo->setText(QStringLiteral("給料"));
            // The combo box index is the kind minus 1, so its first item is kind 1.
            dialog.cmb_kind->setCurrentIndex(kind_bank_income - 1);
            dialog.txt_koza->setText(QStringLiteral("みずほ"));
            dialog.txt_kingaku->setText(QStringLiteral("250000"));
            dialog.spn_day->setValue(recurring_month_end);
            dialog.cmd_ok->click();
        });
        f.dialogs.answer_window<form_teiki_edit>([](form_teiki_edit& dialog) {
            dialog.txt_bunrui->setText(QStringLiteral("給与"));
            dialog.cmd_ok->click();
        });
        window.cmd_add_Click();
        QCOMPARE(f.dialogs.message_texts(), QStringList{"「給料」: 分類がありません"});
        const RecurringRead read = load_recurring(f.context.data_folder);
        QCOMPARE(read.entries.size(), size_t{3});
        QCOMPARE(read.entries[2].category, std::string("給与"));
        QCOMPARE(read.entries[2].day, recurring_month_end);
        // A new definition starts from today's date on the test clock.
        QCOMPARE(read.entries[2].first, (Date{2026, 12, 12}));
        QCOMPARE(window.lv_teiki->topLevelItem(2)->text(form_teiki::col_when), QStringLiteral("毎月 月末"));

        // A change keeps the date last recorded.
        window.lv_teiki->setCurrentItem(window.lv_teiki->topLevelItem(0));
        f.dialogs.answer_window<form_teiki_edit>([](form_teiki_edit& dialog) {
            dialog.txt_kingaku->setText(QStringLiteral("1200"));
            dialog.cmd_ok->click();
        });
        window.cmd_change->click();
        QCOMPARE(load_recurring(f.context.data_folder).entries[0].amount, std::optional<int32_t>(1200));
        QCOMPARE(load_recurring(f.context.data_folder).entries[0].last_recorded, std::optional<Date>(Date{2026, 10, 5}));

        // One yes is queued for the delete question that follows.
        f.dialogs.answer_yes_no({true});
        window.cmd_delete->click();
        QCOMPARE(f.dialogs.questions.last(), QStringLiteral("「家賃」を削除しますか？"));
        QCOMPARE(load_recurring(f.context.data_folder).entries.size(), size_t{2});
        QCOMPARE(f.dialogs.unanswered, 0);
    }

    void recordNowOffersTheSelectedEntrysDueDates()
    {
        WindowFixture f;
        prepare(f);
        form_teiki window(f.context, rent_and_electricity());
        // Record now offers only the current row's due dates: the two rent dates.
        window.lv_teiki->setCurrentItem(window.lv_teiki->topLevelItem(0));
        int rows = 0;
        f.dialogs.answer_window<form_teiki_due>([&](form_teiki_due& due) {
            rows = due.lv_due->topLevelItemCount();
            due.cmd_toroku->click();
        });
        window.cmd_now->click();
        QCOMPARE(rows, 2);
        QCOMPARE(window.lv_teiki->topLevelItem(0)->text(form_teiki::col_last_recorded), QStringLiteral("2026/12/05"));
        // After the rent has been posted up to its last due date, a second click finds nothing due
        // and shows a message instead of the window.
        window.cmd_now->click();
        QCOMPARE(f.dialogs.message_texts(), QStringList{"記録する日付がありません"});
    }

    void theMenuOffersAgainOnALaterDayOnly()
    {
        WindowFixture f;
        prepare(f);
        form_menu menu(f.context);
        menu.show();
        int offers = 0;
        // Each call queues one answer for a single due window, so offers counts how many times the
        // window actually opened.
        auto answer_later = [&] {
            f.dialogs.answer_window<form_teiki_due>([&](form_teiki_due& window) {
                ++offers;
                window.cmd_later->click();
            });
        };
        answer_later();
        menu.offer_due_recurring();
        QCOMPARE(offers, 1);
        // Closing a child window shows the menu again, and that is where the menu checks whether
        // it should offer again.
        auto open_and_close_a_window = [&] {
            auto* child = new QWidget;
            menu.open_child(child);
            child->close();
            // QTRY_VERIFY waits until the menu is visible again, and processEvents lets any queued
            // offer run before offers is compared.
            QTRY_VERIFY(menu.isVisible());
            QApplication::processEvents();
        };
        open_and_close_a_window();  // the same day: nothing more
        QCOMPARE(offers, 1);
        // The clock moves on one day and a new answer is queued before a child window is closed
        // again.
        f.clock.set({2026, 12, 13});
        answer_later();
        open_and_close_a_window();
        QCOMPARE(offers, 2);
        QCOMPARE(f.dialogs.unanswered, 0);
    }

    void theMenuRefusesADamagedFile()
    {
        WindowFixture f;
        prepare(f);
        write_file(recurring_path(f), "tavelo-recurring\t9\n");
        form_menu menu(f.context);
        menu.show();
        menu.cmd_teiki->click();
        QCOMPARE(f.dialogs.message_texts(), QStringList{recurring_path(f) + ": 1行目: 読めない版です（9）"});
        QVERIFY(menu.findChildren<form_teiki*>().isEmpty());
        QVERIFY(menu.isVisible());
    }
};

QTEST_MAIN(RecurringWindowsTest)
#include "recurring_windows_test.moc"
