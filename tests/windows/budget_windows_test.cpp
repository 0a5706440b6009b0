// Budgets in the windows: the settlement's budget columns and bars, the month chart's marks, the 予算
// window that keeps budget.txt, a damaged file refused and left alone, and the status line after a
// registration that takes a category past its budget. Today is 2026-12-12, the year starts in April.
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

#include "ledger/registry.h"
#include "storage/budget_file.h"
#include "support/review_windows.h"
#include "windows/charts/budget_bar_delegate.h"
#include "windows/charts/month_bar_chart.h"
#include "windows/form_input.h"
#include "windows/form_kessan.h"
#include "windows/form_menu.h"
#include "windows/form_tuki.h"
#include "windows/form_yosan.h"
#include "windows/ui/widgets/amount_box.h"
#include "windows/ui/widgets/byte_limited_edit.h"
#include "windows/ui/widgets/date_picker.h"
#include "windows/ui/widgets/list_view.h"
#include "windows/ui/widgets/name_combo.h"
#include "windows/ui/widgets/period_navigator.h"

using namespace tavelo;
using namespace tavelo::test_support;

namespace {

// The list position that makes the period navigator show May 2026; passed to select() by the
// settlement and budget windows.
constexpr int may_2026 = 25;  // month-list position

// Puts the same amount in all twelve slots, so a year's budget is twelve times it: 5,000 a month
// sums to 60,000.
MonthBudgets every_month(int32_t amount)
{
    MonthBudgets months;
    months.fill(amount);
    return months;
}

// Expense rows 0 雑費, 1 食費, 2 住居費, 3 日用品. In May 2026: 食費 7,000 against 5,000 (over),
// 住居費 50,000 against 100,000 (half), 日用品 300 without a budget.
void prepare_budgeted_may(WindowFixture& f)
{
    prepare_ledger(f);
    add_expense_category(f.ledger, "住居費");
    add_expense_category(f.ledger, "日用品");
    // Category row 2 is 住居費, so this rent alone makes its May spending 50,000, exactly half its
    // budget.
    post(f.ledger, 5, 1, kind_bank_expense, 50000, 2, 0, "家賃");
    post(f.ledger, 5, 3, kind_cash_expense, 7000, 1, 0, "食材");
    post(f.ledger, 5, 5, kind_cash_expense, 300, 3, 0, "洗剤");
    // A budget names its category both by row and by name, and the two must agree: the
    // damaged-file test below is refused when they don't.
    set_budget(f.ledger.budgets, {true, 1, "食費", every_month(5000)});
    set_budget(f.ledger.budgets, {true, 2, "住居費", every_month(100000)});
}

// The colours along the middle line of a bar cell, as the list draws it.
struct BarInk {
    // How many pixels on the track's middle row exactly match the within colour; blended edge
    // pixels count as neither colour.
    int within = 0;
    int over = 0;
    int width = 0;  // of the bar's track
};

// Grabs what the viewport has painted and scans one pixel row across the rectangle the delegate
// gives for the bar. The window must be shown and its events processed first, or the grab holds no
// drawn rows.
BarInk bar_ink(ListView* list, int row)
{
    const QModelIndex index = list->model()->index(row, form_kessan::col_bar);
    const QRect cell = list->visualRect(index);
    const QImage image = list->viewport()->grab().toImage();
    const QRect track = BudgetBarDelegate::bar_rect(cell);
    BarInk ink{0, 0, track.width()};
    const int y = track.center().y();
    for (int x = track.left(); x <= track.right(); ++x) {
        const QColor colour = image.pixelColor(x, y);
        ink.within += colour == budget_ink::within;
        ink.over += colour == budget_ink::over;
    }
    return ink;
}

}  // namespace

class BudgetWindowsTest : public QObject {
    Q_OBJECT
private slots:
    void the_settlement_shows_each_budget_what_remains_and_a_bar()
    {
        WindowFixture f;
        prepare_budgeted_may(f);
        form_kessan w(f.context, 0);
        w.show();
        w.navigator->select(may_2026);
        // Lets the new month's rows lay out and paint before the columns are read and the bars
        // grabbed.
        QApplication::processEvents();
        const auto& model = w.rows(form_kessan::side_out);
        // Only these three rows appear on the expense side, in category order; 雑費 is not among
        // them.
        QCOMPARE(column_texts(model, form_kessan::col_name), (QStringList{"食費", "住居費", "日用品"}));
        QCOMPARE(column_texts(model, form_kessan::col_budget), (QStringList{"5,000", "100,000", ""}));
        // Remaining is budget minus spending: 5,000 − 7,000 = −2,000 and 100,000 − 50,000 =
        // 50,000. 日用品 has no budget, so its cells stay empty rather than showing zero.
        QCOMPARE(column_texts(model, form_kessan::col_remaining), (QStringList{"-2,000", "50,000", ""}));
        QVERIFY(!w.lv_out_list->isColumnHidden(form_kessan::col_bar));
        QVERIFY(w.lv_in_list->isColumnHidden(form_kessan::col_budget));  // no income budgets

        const BarInk over = bar_ink(w.lv_out_list, 0);
        // An overspent bar is drawn in the over colour across more than half its track and has no
        // within colour at all.
        QVERIFY2(over.over > over.width / 2, qPrintable(QString::number(over.over)));
        QCOMPARE(over.within, 0);
        const BarInk half = bar_ink(w.lv_out_list, 1);
        QCOMPARE(half.over, 0);
        // 50,000 of 100,000 should fill half the track; two pixels of slack allow for rounding at
        // the bar's end.
        QVERIFY2(std::abs(half.within - half.width / 2) <= 2, qPrintable(QString::number(half.within)));
        const BarInk none = bar_ink(w.lv_out_list, 2);
        QCOMPARE(none.within + none.over, 0);

        // The year sums the twelve months' budgets.
        form_kessan year(f.context, -1);
        year.show();
        QCOMPARE(column_texts(year.rows(form_kessan::side_out), form_kessan::col_budget),
                 (QStringList{"60,000", "1,200,000", ""}));
    }

    void without_budgets_the_settlement_keeps_its_three_columns()
    {
        WindowFixture f;
        prepare_budgeted_may(f);
        // Clearing the budgets after the postings leaves spending in place, so only the absence of
        // budgets can hide the columns.
        f.ledger.budgets = {};
        form_kessan w(f.context, 0);
        w.show();
        for (ListView* list : {w.lv_in_list, w.lv_out_list})
            for (int column : {form_kessan::col_budget, form_kessan::col_remaining, form_kessan::col_bar})
                QVERIFY(list->isColumnHidden(column));
    }

    void the_month_chart_marks_each_months_budget()
    {
        WindowFixture f;
        prepare_budgeted_may(f);
        // This index counts months from January, so 4 is May, while the chart's bars start in
        // April.
        f.ledger.budgets.month_totals[4] = 60000;  // May
        form_tuki w(f.context);
        w.show();
        const MonthBars& bars = w.chart->bars();
        QCOMPARE(bars.budgets.size(), size_t{12});
        QCOMPARE(bars.budgets[1], std::optional<int64_t>(60000));   // May's own total
        // April has no month total of its own, so its mark falls back to the sum of the category
        // budgets: 5,000 + 100,000 = 105,000.
        QCOMPARE(bars.budgets[0], std::optional<int64_t>(105000));  // April: the categories' sum
    }

    void the_budget_window_keeps_what_is_typed_in_budget_txt()
    {
        WindowFixture f;
        prepare_budgeted_may(f);
        // Starting with no budgets means everything saved below comes from what is typed here.
        f.ledger.budgets = {};
        form_yosan w(f.context);
        w.show();
        w.navigator->select(may_2026);
        // The first row stands for the month's own total, ahead of the categories.
        QCOMPARE(column_texts(w.rows(), form_yosan::col_name).mid(0, 3),
                 (QStringList{"（月の合計）", "食費", "住居費"}));
        w.lv_list->select_row(1);  // 食費
        QCOMPARE(w.lbl_bunrui->text(), QStringLiteral("食費"));
        QTest::keyClicks(w.txt_same, "6000");
        // Typing into the same-for-every-month box updates the row at once: 6,000 budget, 7,000
        // spent, −1,000 remaining.
        QCOMPARE(row_texts(w.rows(), 1), (QStringList{"食費", "6,000", "7,000", "-1,000"}));

        w.lv_list->select_row(2);  // 住居費: April's rent alone
        w.opt_each->click();
        // With per-month entry, the first box is April. It lands in months[3] because the saved
        // months count from January.
        QTest::keyClicks(w.txt_month[0], "80000");
        QVERIFY(w.changed());
        w.cmd_save->click();
        QVERIFY(!w.changed());
        QCOMPARE(w.lbl_status->text(), QStringLiteral("予算を保存しました"));
        // Saving updates the ledger's budgets as well as writing budget.txt; reading the file back
        // must give the same budgets.
        QCOMPARE(f.ledger.budgets, w.budgets());
        const BudgetsRead read = load_budgets(f.context.data_folder, f.ledger);
        QCOMPARE(read.error, std::nullopt);
        QCOMPARE(read.budgets, w.budgets());
        QCOMPARE(find_budget(read.budgets, true, 1)->months, every_month(6000));
        MonthBudgets april{};
        april[3] = 80000;
        QCOMPARE(find_budget(read.budgets, true, 2)->months, april);
    }

    void closing_with_changes_asks_to_save_them()
    {
        WindowFixture f;
        prepare_budgeted_may(f);
        form_yosan w(f.context);
        w.show();
        w.lv_list->select_row(0);
        QTest::keyClicks(w.txt_same, "1");
        // The scripted "no" must be queued before close(), because the save question is asked
        // while the window closes.
        f.dialogs.answer_yes_no({false});
        w.close();
        QCOMPARE(f.dialogs.questions, QStringList{QStringLiteral("予算を保存しますか？")});
        // Declining the save leaves no budget file behind.
        QVERIFY(!QFile::exists(QString::fromStdString(f.context.data_folder + "/budget.txt")));
    }

    void a_damaged_budget_file_is_named_and_left_as_it_was()
    {
        WindowFixture f;
        prepare_budgeted_may(f);
        const QString path = QString::fromStdString(f.context.data_folder + "/budget.txt");
        const QByteArray damaged = "tavelo-budget\t1\ncategory\texpense\t1\t外食\t4\t100\n";
        write_file(path, damaged);
        const Budgets before = f.ledger.budgets;
        QVERIFY(!read_budgets_for_editing(f.context, nullptr));
        QCOMPARE(f.dialogs.messages.size(), qsizetype{1});
        QCOMPARE(f.dialogs.messages[0].icon, Dialogs::Icon::stop);
        QCOMPARE(f.dialogs.messages[0].text,
                 QStringLiteral("予算のファイルを読めません。ファイルはそのままにします。\n") + path +
                     QStringLiteral(": 2行目: 分類の名前が合いません（支出の1番は「食費」、予算は「外食」）"));
        // A refused file is left byte for byte as it was, and the ledger keeps the budgets it
        // already had.
        QCOMPARE(read_file(path), damaged);
        QCOMPARE(f.ledger.budgets, before);

        // The menu does not open the window over it.
        form_menu menu(f.context);
        menu.show();
        // The menu button shows the same refusal again and stays open instead of opening the
        // budget window.
        menu.cmd_yosan->click();
        QCOMPARE(f.dialogs.messages.size(), qsizetype{2});
        QVERIFY(menu.isVisible());
        QCOMPARE(read_file(path), damaged);
    }

    void a_registration_past_the_budget_is_told_on_the_status_line()
    {
        WindowFixture f;
        prepare_budgeted_may(f);
        form_input w(f.context);
        w.show();
        auto register_food = [&](int amount) {
            w.cmb_date->set_value({2026, 12, 5});
            w.cmb_kind->setCurrentIndex(1);  // 出金
            w.cmb_bunrui->select_row(1);     // 食費
            w.txt_tekiyou->setText(QStringLiteral("食材"));
            w.txt_kingaku->set_amount(amount);
            // Answers yes to the confirmation that the registration asks before it posts.
            f.dialogs.answer_yes_no({true});
            w.cmd_input->click();
        };
        register_food(4000);
        QCOMPARE(w.lbl_status->text(), QStringLiteral("登録しました: 12/5 食材 4,000円"));
        // December's food spending goes from 4,000 to 6,200 against a 5,000 budget, so the status
        // line reports 1,200 over.
        register_food(2200);
        QCOMPARE(w.lbl_status->text(),
                 QStringLiteral("登録しました: 12/5 食材 2,200円　食費の予算を1,200円超えました（12月）"));
        // Only the registration that crosses the budget is told; later ones that stay past it get
        // the plain status line.
        register_food(100);  // already past: nothing more to say
        QCOMPARE(w.lbl_status->text(), QStringLiteral("登録しました: 12/5 食材 100円"));
    }
};

QTEST_MAIN(BudgetWindowsTest)
#include "budget_windows_test.moc"
