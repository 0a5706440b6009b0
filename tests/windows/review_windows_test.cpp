// The review windows: the period list's navigation and year switch, the monthly list's running
// balance and selection sum, the month-by-month table, the settlement and the category detail, and
// how the menu opens them. Today is 2026-12-12, the fiscal year starts in April, data since 2024.
#include <QAction>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

#include "reports/reports.h"
#include "support/review_windows.h"
#include "windows/form_detail.h"
#include "windows/form_itiran.h"
#include "windows/form_kessan.h"
#include "windows/form_menu.h"
#include "windows/form_syusei1.h"
#include "windows/form_tuki.h"
#include "windows/ui/widgets/list_view.h"
#include "windows/ui/widgets/period_navigator.h"

using namespace tavelo;
using namespace tavelo::test_support;

namespace {

// Month-list positions: 2024-04 is 0, 2025-04 is 12, 2026-04 is 24; today's month (2026-12) is 32.
constexpr int may_2026 = 25;
// Months count from April 2024 as 0, so April 2026 is 24 and December, eight months later, is 32.
// The month list therefore spans positions 0 to 32.
constexpr int today_position = 32;

// "≪＜＞≫" as 1 (enabled) and 0 (disabled).
QString enabled_buttons(const PeriodNavigator& navigator)
{
    // The flags follow the button order: year back, month back, month forward, year forward. For
    // example, "1100" means only the two backward moves are possible.
    QString flags;
    for (const QPushButton* button :
         {navigator.cmd_y_before, navigator.cmd_before, navigator.cmd_next, navigator.cmd_y_next})
        flags += button->isEnabled() ? QLatin1Char('1') : QLatin1Char('0');
    return flags;
}

// The loaded year 2026 opens with −20,000 of holdings carried from 2024 and 2025. April: an income;
// May: every kind, among them a deposit and a withdrawal the monthly list leaves out.
void household(WindowFixture& f)
{
    prepare_ledger(f);
    Ledger& l = f.ledger;
    // cash_flows is indexed by year minus first_year. The pairs net to 100,000 − 30,000 + 0 −
    // 90,000 = −20,000, which is the holdings carried into 2026.
    l.cash_flows[2024 - l.first_year] = {100000, 30000};
    l.cash_flows[2025 - l.first_year] = {0, 90000};
    // This April income takes the holdings to −20,000 + 5,000 = −15,000, the balance the April row
    // of the monthly list shows.
    post(l, 4, 10, kind_cash_income, 5000, 1, 0, "四月の給与");
    post(l, 5, 1, kind_deposit, 10000, 0, 0, "預け入れ");
    post(l, 5, 3, kind_cash_expense, 7000, 1, 0, "食材");
    post(l, 5, 8, kind_withdrawal, 3000, 0, 1, "引き出し");
    post(l, 5, 15, kind_bank_income, 22000, 1, 1, "振込");
    post(l, 5, 20, kind_bank_expense, 1000, 0, 0, "引き落とし");
}

// Returns an empty string when there is no message yet, so the comparisons that use it fail
// instead of reading past an empty list.
QString last_message(const WindowFixture& f) { return f.dialogs.messages.isEmpty() ? QString() : f.dialogs.messages.last().text; }

}  // namespace

class ReviewWindowsTest : public QObject {
    Q_OBJECT
private slots:
    void navigation_enables_only_moves_inside_the_list_data()
    {
        // The rows follow a simple rule on a list of 33 positions. A year back needs position ≥
        // 12, so 11 gives "0111". A year forward needs position + 12 ≤ 32, so 21 gives "1110" and
        // 20 gives "1111". With 2026 as the oldest year, the list holds only positions 0 to 8.
        QTest::addColumn<QString>("window");
        QTest::addColumn<int>("oldest_year");
        QTest::addColumn<int>("position");
        QTest::addColumn<QString>("enabled");
        // A month list of 33 positions.
        QTest::newRow("months, today") << "itiran" << 2024 << today_position << "1100";
        QTest::newRow("months, n - 12") << "itiran" << 2024 << 21 << "1110";
        QTest::newRow("months, n - 13") << "itiran" << 2024 << 20 << "1111";
        QTest::newRow("months, 12") << "itiran" << 2024 << 12 << "1111";
        QTest::newRow("months, 11") << "itiran" << 2024 << 11 << "0111";
        QTest::newRow("months, first") << "syusei" << 2024 << 0 << "0011";
        QTest::newRow("months of one year, today") << "itiran" << 2026 << 8 << "0100";
        // Year lists: "＜" and "＞" never move a year list.
        QTest::newRow("years, last") << "tuki" << 2024 << 2 << "1000";
        QTest::newRow("years, middle") << "kessan_year" << 2024 << 1 << "1001";
        QTest::newRow("years, first") << "kessan_year" << 2024 << 0 << "0001";
        QTest::newRow("one year") << "tuki" << 2026 << 0 << "0000";
    }
    void navigation_enables_only_moves_inside_the_list()
    {
        QFETCH(QString, window);
        QFETCH(int, oldest_year);
        QFETCH(int, position);
        QFETCH(QString, enabled);
        WindowFixture f;
        prepare_ledger(f);
        f.ledger.oldest_year = static_cast<int16_t>(oldest_year);
        std::unique_ptr<ViewWindow> view;
        PeriodNavigator* navigator = nullptr;
        // The window under test is built from its name. A settlement built with −1 is the yearly
        // one, as the menu rows further down confirm.
        if (window == "itiran") {
            auto* w = new form_itiran(f.context);
            navigator = w->navigator;
            view.reset(w);
        } else if (window == "syusei") {
            auto* w = new form_syusei1(f.context);
            navigator = w->navigator;
            view.reset(w);
        } else if (window == "tuki") {
            auto* w = new form_tuki(f.context);
            navigator = w->navigator;
            view.reset(w);
        } else {
            auto* w = new form_kessan(f.context, -1);
            navigator = w->navigator;
            view.reset(w);
        }
        view->show();
        // select moves the list straight to the position, and the buttons must then reflect where
        // it landed.
        navigator->select(position);
        QCOMPARE(navigator->position(), position);
        QCOMPARE(enabled_buttons(*navigator), enabled);
        // Only the month-by-month table hides the month buttons. The yearly settlement still shows
        // them, disabled, which is why its rows read "1001" and "0001".
        QCOMPARE(navigator->cmd_before->isVisibleTo(view.get()), window != "tuki");
    }

    void the_buttons_move_by_months_and_years()
    {
        WindowFixture f;
        prepare_ledger(f);
        form_itiran w(f.context);
        w.show();
        QCOMPARE(w.cmb_month->count(), 33);
        QCOMPARE(w.cmb_month->currentText(), QStringLiteral("2026年12月分"));
        // Starting from 2026-12 at position 32: a year back goes to 20, a month back to 19, a
        // month forward to 20, and a year forward returns to 32.
        const std::pair<QPushButton*, const char*> steps[] = {
            {w.navigator->cmd_y_before, "2025年12月分"}, {w.navigator->cmd_before, "2025年11月分"},
            {w.navigator->cmd_next, "2025年12月分"},     {w.navigator->cmd_y_next, "2026年12月分"}};
        for (const auto& [button, text] : steps) {
            button->click();
            QCOMPARE(w.cmb_month->currentText(), QString::fromUtf8(text));
        }
        // m_slot counts months from April, so December is slot 8.
        QCOMPARE(w.m_slot, 8);
    }

    void the_year_switch_saves_a_changed_year_and_falls_back()
    {
        WindowFixture f;
        prepare_ledger(f);
        post(f.ledger, 12, 1, kind_cash_income, 500, 1, 0, "十二月");
        f.ledger.data_changed = 1;
        // The 2024 year file is made unreadable so that the later switch to 2024 fails.
        write_file(year_file(f, 2024), "not a record\r\n");
        form_itiran w(f.context);
        w.show();
        QCOMPARE(w.rows().rowCount(), 1);

        // Leaving a changed year saves it before the other year loads. That is why the 2026 file
        // now exists and the changed flag is cleared.
        w.navigator->cmd_y_before->click();  // 2025: the changed 2026 is saved first
        QCOMPARE(f.ledger.shown_year, 2025);
        QCOMPARE(f.ledger.data_changed, 0);
        QVERIFY(file_exists(year_file(f, 2026).toStdString()));
        QCOMPARE(w.rows().rowCount(), 0);
        QCOMPARE(w.lbl_t_in->text(), QStringLiteral("0"));

        // The damaged year shows the damage prompt once and the switch is cancelled. The window
        // stays on 2025-12 at position 20, which m_good_index records as the last position that
        // loaded, and all four moves stay enabled there.
        w.navigator->cmd_y_before->click();  // 2024 is damaged: cancelled, back on 2025
        QCOMPARE(f.prompts.damaged_messages.size(), 1u);
        QCOMPARE(f.ledger.shown_year, 2025);
        QCOMPARE(w.cmb_month->currentText(), QStringLiteral("2025年12月分"));
        QCOMPARE(w.navigator->m_good_index, 20);
        QCOMPARE(enabled_buttons(*w.navigator), QStringLiteral("1111"));

        // 2026 is loaded back from the file that the first switch wrote, so the December entry
        // reappears without any message.
        w.navigator->cmd_y_next->click();  // 2026 again, from its file
        QCOMPARE(f.ledger.shown_year, 2026);
        QCOMPARE(row_texts(w.rows(), 0).at(form_itiran::col_description), QStringLiteral("十二月"));
        QVERIFY(f.dialogs.messages.isEmpty());
    }

    void a_failed_save_keeps_the_changed_year_shown()
    {
        WindowFixture f;
        prepare_ledger(f);
        post(f.ledger, 12, 1, kind_cash_income, 500, 1, 0, "十二月");
        f.ledger.data_changed = 1;
        // A write fault on the 2026 year file makes the save before the switch fail.
        const WriteFault fault{"2026.zmo"};
        f.context.write_fault = &fault;
        form_itiran w(f.context);
        w.show();
        w.navigator->cmd_y_before->click();
        QCOMPARE(f.dialogs.messages.size(), 1);
        // The stop message begins with the year file's path and ": ". The switch is then
        // abandoned: the year, the changed flag, the position and the rows all stay as they were.
        QVERIFY(last_message(f).startsWith(year_file(f, 2026) + QStringLiteral(": ")));
        QCOMPARE(f.dialogs.messages[0].icon, Dialogs::Icon::stop);
        QCOMPARE(f.ledger.shown_year, 2026);
        QCOMPARE(f.ledger.data_changed, 1);
        QCOMPARE(w.navigator->position(), today_position);
        QCOMPARE(w.rows().rowCount(), 1);
    }

    void a_first_year_that_cannot_be_loaded_shows_an_empty_year()
    {
        WindowFixture f;
        prepare_ledger(f);
        // shown_year 0 means no year has been loaded yet. The window then finds the 2026 file
        // damaged as it opens.
        f.ledger.shown_year = 0;  // as after start-up
        write_file(year_file(f, 2026), "not a record\r\n");
        form_itiran w(f.context);
        w.show();
        QCOMPARE(f.prompts.damaged_messages.size(), 1u);
        QCOMPARE(f.ledger.shown_year, 0);
        // m_good_index stays −1 because no position has ever loaded. The list and both totals show
        // an empty year instead.
        QCOMPARE(w.navigator->m_good_index, -1);
        QCOMPARE(w.rows().rowCount(), 0);
        QCOMPARE(w.lbl_t_in->text(), QStringLiteral("0"));
        QCOMPARE(w.lbl_t_out->text(), QStringLiteral("0"));
    }

    void months_of_the_loaded_year_never_touch_the_disk()
    {
        WindowFixture f;
        household(f);
        f.ledger.data_changed = 1;
        form_itiran w(f.context);
        w.show();
        // A save would rewrite this file and a load would find it damaged.
        write_file(year_file(f, 2026), "not a record\r\n");
        for (int position : {may_2026, 24, 31, today_position})
            w.navigator->select(position);
        w.navigator->cmd_before->click();
        QCOMPARE(read_file(year_file(f, 2026)), QByteArray("not a record\r\n"));
        QVERIFY(f.prompts.damaged_messages.empty());
        QCOMPARE(f.ledger.data_changed, 1);
        // The household's six entries are all still in memory, and the year is still marked
        // changed.
        QCOMPARE(f.ledger.entry_count, 6);
    }

    void the_monthly_list_runs_the_balance_over_earlier_years_and_months()
    {
        WindowFixture f;
        household(f);
        form_itiran w(f.context);
        w.show();
        // Position 24 is April 2026, so its only row carries the balance −15,000.
        w.navigator->select(24);
        QCOMPARE(row_texts(w.rows(), 0), (QStringList{"04/10", "四月の給与", "給与", "5,000", " ", "-15,000"}));
        w.navigator->select(may_2026);
        // Slot 1 is May. Three of its five entries appear, and the running balance goes from
        // −15,000 by the 7,000 expense to −22,000.
        QCOMPARE(w.m_slot, 1);
        QCOMPARE(w.rows().rowCount(), 3);  // the deposit and the withdrawal have no row
        QCOMPARE(row_texts(w.rows(), 0), (QStringList{"05/03", "食材", "食費", " ", "7,000", "-22,000"}));
        QCOMPARE(row_texts(w.rows(), 1), (QStringList{"05/15", "振込", "給与", "22,000", " ", ""}));
        QCOMPARE(row_texts(w.rows(), 2), (QStringList{"05/20", "引き落とし", "雑費", " ", "1,000", "-1,000"}));
        // The totals count only the rows shown: income is the 22,000 transfer, and expenses are
        // 7,000 + 1,000 = 8,000.
        QCOMPARE(w.lbl_t_in->text(), QStringLiteral("22,000"));
        QCOMPARE(w.lbl_t_out->text(), QStringLiteral("8,000"));
        const QAbstractItemModel& model = w.rows();
        // The balance column has its own heading and right-aligned figures.
        QCOMPARE(model.headerData(form_itiran::col_balance, Qt::Horizontal).toString(), QStringLiteral("残高"));
        QCOMPARE(model.index(0, form_itiran::col_balance).data(Qt::TextAlignmentRole).toInt() & Qt::AlignRight,
                 int(Qt::AlignRight));
    }

    void the_monthly_list_and_the_report_show_the_same_figures()
    {
        WindowFixture f;
        household(f);
        form_itiran w(f.context);
        w.show();
        w.navigator->select(may_2026);
        // The report is asked for May through the month slot 1, the same slot the window shows.
        const ReportLines report = build_report(f.ledger, {report_monthly_list, 1, 0});
        // Title, period, three heading lines; then one line per row up to the closing lines.
        const size_t first_row = 5;
        // The lines between the first row and the closing line must match the list's rows one for
        // one.
        QCOMPARE(report.closing_line - first_row, size_t(w.rows().rowCount()));
        // Amounts are compared as numbers, because the report and the list may pad or group them
        // differently. A text that cannot be parsed becomes −1 and would fail the check.
        auto amount = [](const QString& text) { return parse_amount(text.toStdString()).value_or(-1); };
        for (int row = 0; row < w.rows().rowCount(); ++row) {
            // Splitting on the box-drawing bar leaves the text before the first bar in cell 0, so
            // list column i sits in cell i + 1.
            const QStringList cells = QString::fromStdString(report.lines[first_row + size_t(row)]).split(u'│');
            const QStringList shown = row_texts(w.rows(), row);
            QCOMPARE(cells.at(1).trimmed(), shown.at(form_itiran::col_date));
            QCOMPARE(cells.at(2).trimmed(), shown.at(form_itiran::col_description));
            QCOMPARE(cells.at(3).trimmed(), shown.at(form_itiran::col_category));
            for (int column : {form_itiran::col_income, form_itiran::col_expense, form_itiran::col_balance})
                QCOMPARE(amount(cells.at(column + 1)), amount(shown.at(column)));
        }
        // The totals line comes right after the closing line, with income in cell 4 and expense in
        // cell 5.
        const QStringList totals = QString::fromStdString(report.lines[report.closing_line + 1]).split(u'│');
        QCOMPARE(amount(totals.at(4)), amount(w.lbl_t_in->text()));
        QCOMPARE(amount(totals.at(5)), amount(w.lbl_t_out->text()));
    }

    void columns_take_their_twips_and_grow_with_the_font()
    {
        // There are 1,440 twips to an inch, and sizes scale from 9 pt. So 1300 twips at 192 dpi is
        // 1300 / 1440 × 192 ≈ 173 pixels, and at 10.5 pt and 96 dpi it is 86.7 × 10.5 / 9 ≈ 101
        // pixels.
        QCOMPARE(twips_to_pixels(720, 9, 96), 48);  // 15 twips a pixel at 96 dpi
        QCOMPARE(twips_to_pixels(1300, 9, 192), 173);
        QCOMPARE(twips_to_pixels(1300, 10.5, 96), 101);
        WindowFixture f;
        prepare_ledger(f);
        form_itiran w(f.context);
        QHeaderView* header = w.lv_itiran->header();
        // The longest description, 26 bytes, fits its column in the window's font.
        const QString longest(13, QChar(u'表'));
        // The longest description must fit its column with 6 pixels to spare, measured in the
        // list's own font.
        QVERIFY(w.lv_itiran->fontMetrics().horizontalAdvance(longest) + 6 <= header->sectionSize(form_itiran::col_description));
        QFont font = w.lv_itiran->font();
        font.setPointSizeF(9);
        w.lv_itiran->setFont(font);
        const int small = header->sectionSize(form_itiran::col_description);
        font.setPointSizeF(18);
        w.lv_itiran->setFont(font);
        // Doubling the font from 9 to 18 points about doubles the column, within 12 pixels. For
        // the same reason, the list's minimum width at 18 points is more than twice the width at 9
        // points.
        QVERIFY(std::abs(header->sectionSize(form_itiran::col_description) - 2 * small) <= 12);
        QVERIFY(w.lv_itiran->minimumWidth() > 2 * twips_to_pixels(9020, 9, w.lv_itiran->logicalDpiX()));
    }

    void selection_sums_add_the_selected_rows()
    {
        WindowFixture f;
        household(f);
        form_itiran w(f.context);
        w.show();
        w.navigator->select(may_2026);
        w.menu_sum->trigger();  // nothing selected
        // With nothing selected both sums are 0, each right-aligned in ten characters before 円.
        QCOMPARE(last_message(f), QStringLiteral("入金合計　         0円\r\n出金合計　         0円"));
        QCOMPARE(f.dialogs.messages.last().title, QStringLiteral("選択合計"));
        // Rows 0 and 1 are the 7,000 food expense and the 22,000 transfer, so each side sums one
        // row.
        w.lv_itiran->selectionModel()->select(w.rows().index(0, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
        w.lv_itiran->selectionModel()->select(w.rows().index(1, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
        w.menu_sum->trigger();
        QCOMPARE(last_message(f), QStringLiteral("入金合計　    22,000円\r\n出金合計　     7,000円"));
    }

    void the_month_table_shows_each_month_and_the_year()
    {
        WindowFixture f;
        household(f);
        // March belongs to the 2026 fiscal year as its last month, so this entry lands in row 11.
        post(f.ledger, 3, 31, kind_cash_expense, 1234, 1, 0, "三月");
        form_tuki w(f.context);
        w.show();
        // Three fiscal years run from 2024 to 2026, and 2026 is current.
        QCOMPARE(w.cmb_nen->count(), 3);
        QCOMPARE(w.cmb_nen->currentText(), QStringLiteral("2026年度(2026年 4月～2027年 3月)"));
        const struct {
            int row;
            const char* tekiyo;
            const char* in;
            const char* out;
            const char* zan;
        } expected[] = {
            {0, " 4月分集計", "5,000", "0", "5,000"},
            {1, " 5月分集計", "22,000", "8,000", "14,000"},  // the deposit and withdrawal count nowhere
            {2, " 6月分集計", "0", "0", "0"},
            {8, "12月分集計", "0", "0", "0"},
            {11, " 3月分集計", "0", "1,234", "-1,234"},
            {12, "合計", "27,000", "9,234", "17,766"},
        };
        // Row 12 is the year: income 5,000 + 22,000 = 27,000, expense 8,000 + 1,234 = 9,234, and
        // the difference is 17,766.
        for (const auto& e : expected) {
            QCOMPARE(w.lbl_tekiyo[e.row]->text(), QString::fromUtf8(e.tekiyo));
            QCOMPARE(w.lbl_in[e.row]->text(), QString::fromUtf8(e.in));
            QCOMPARE(w.lbl_out[e.row]->text(), QString::fromUtf8(e.out));
            QCOMPARE(w.lbl_zan[e.row]->text(), QString::fromUtf8(e.zan));
        }
        f.ledger.cash_flows[2025 - f.ledger.first_year] = {};  // so that 2025 loads as an empty year
        w.navigator->cmd_y_before->click();
        QCOMPARE(f.ledger.shown_year, 2025);
        // The year row of the empty 2025 reads 0.
        QCOMPARE(w.lbl_in[12]->text(), QStringLiteral("0"));
    }

    void the_settlement_lists_positive_categories_with_the_default_last()
    {
        WindowFixture f;
        household(f);
        add_income_category(f.ledger, "臨時");  // no amount: not listed
        // This entry goes to income row 0, the default category. It is listed after 給与 even though
        // it is the smaller of the two.
        post(f.ledger, 5, 25, kind_cash_income, 2000, 0, 0, "雑収入");
        form_kessan w(f.context, 0);
        w.show();
        w.navigator->select(may_2026);
        QCOMPARE(column_texts(w.rows(form_kessan::side_in), form_kessan::col_name), (QStringList{"給与", "雑益"}));
        QCOMPARE(column_texts(w.rows(form_kessan::side_in), form_kessan::col_amount), (QStringList{"22,000", "2,000"}));
        // Shares are each amount over the side's total: 22,000 / 24,000 = 91.67 and 2,000 / 24,000
        // = 8.33. On the expense side, 7,000 and 1,000 of 8,000 give 87.50 and 12.50.
        QCOMPARE(column_texts(w.rows(form_kessan::side_in), form_kessan::col_share), (QStringList{"91.67", "8.33"}));
        QCOMPARE(column_texts(w.rows(form_kessan::side_out), form_kessan::col_name), (QStringList{"食費", "雑費"}));
        QCOMPARE(column_texts(w.rows(form_kessan::side_out), form_kessan::col_share), (QStringList{"87.50", "12.50"}));
        QCOMPARE(w.lbl_in->text(), QStringLiteral("24,000"));
        QCOMPARE(w.lbl_out->text(), QStringLiteral("8,000"));

        // One row enables "詳細", two disable it; choosing in the other list empties the first.
        ListView* in = w.lv_in_list;
        in->select_row(0);
        QVERIFY(w.cmd_syosai->isEnabled());
        in->selectionModel()->select(w.rows(form_kessan::side_in).index(1, 0),
                                     QItemSelectionModel::Select | QItemSelectionModel::Rows);
        QVERIFY(!w.cmd_syosai->isEnabled());
        w.menu_sum->trigger();
        // With both income rows selected, the sum is the whole side: 24,000, or 100.00%.
        QCOMPARE(last_message(f), QStringLiteral("合計　    24,000円\r\n割合　    100.00％"));
        // Choosing a row in the expense list clears the income selection and records the expense
        // side in m_list_side. The sum and the detail then follow the 1,000 row of 雑費.
        w.lv_out_list->select_row(1);
        QVERIFY(in->selected_rows().empty());
        QCOMPARE(w.m_list_side, form_kessan::side_out);
        QVERIFY(w.cmd_syosai->isEnabled());
        w.menu_sum->trigger();
        QCOMPARE(last_message(f), QStringLiteral("合計　     1,000円\r\n割合　     12.50％"));

        // June has no amounts, so both lists are empty and 詳細 is disabled. The sum reports a 0.00%
        // share instead of dividing by a zero total.
        w.navigator->cmd_next->click();  // June: nothing to share
        QCOMPARE(w.rows(form_kessan::side_in).rowCount(), 0);
        QCOMPARE(w.lbl_in->text(), QStringLiteral("0"));
        QVERIFY(!w.cmd_syosai->isEnabled());
        w.menu_sum->trigger();
        QCOMPARE(last_message(f), QStringLiteral("合計　         0円\r\n割合　      0.00％"));
    }

    void the_yearly_settlement_moves_by_years()
    {
        WindowFixture f;
        household(f);
        form_kessan w(f.context, -1);
        w.show();
        // The yearly settlement uses year_row as its slot. Its only income row is 5,000 + 22,000 =
        // 27,000, and 2026, the last of three years, allows only a year back.
        QCOMPARE(w.m_slot, year_row);
        QCOMPARE(w.cmb_nen->count(), 3);
        QCOMPARE(column_texts(w.rows(form_kessan::side_in), form_kessan::col_amount), (QStringList{"27,000"}));
        QCOMPARE(enabled_buttons(*w.navigator), QStringLiteral("1000"));
        // print_to_file sends the print to the file and records the request. The bytes are then
        // checked against print_report's own output for the same request.
        PrintRequest asked;
        print_to_file(f, f.folder.filePath("settlement.txt"), &asked);
        w.cmd_print->click();
        QCOMPARE(asked.report_kind, report_settlement);
        QCOMPARE(asked.report_month, year_row);
        FileChannel expected("unused");
        print_report(f.ledger, {report_settlement, year_row, 0}, expected);
        QVERIFY(!expected.bytes().empty());
        QCOMPARE(read_file(f.folder.filePath("settlement.txt")), QByteArray::fromStdString(expected.bytes()));
        f.ledger.cash_flows[2025 - f.ledger.first_year] = {};  // so that 2025 loads as an empty year
        // From the middle year, 2025, both year moves are open, while the month moves stay closed.
        w.navigator->cmd_y_before->click();
        QCOMPARE(f.ledger.shown_year, 2025);
        QCOMPARE(w.m_slot, year_row);
        QCOMPARE(enabled_buttons(*w.navigator), QStringLiteral("1001"));
    }

    void the_detail_keeps_income_and_expense_of_the_same_row_apart_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QStringList>("amounts");
        QTest::addColumn<QString>("total");
        // Income row 1 and expense row 1 share the number 1. Expense rows are asked for with 1000
        // added, so 1001 picks 食費 and 1 picks 給与.
        QTest::newRow("income row 1") << 1 << "給与" << QStringList{"300", "200"} << "500";
        QTest::newRow("expense row 1") << 1001 << "食費" << QStringList{"50", "70"} << "120";
    }
    void the_detail_keeps_income_and_expense_of_the_same_row_apart()
    {
        QFETCH(int, code);
        QFETCH(QString, name);
        QFETCH(QStringList, amounts);
        QFETCH(QString, total);
        WindowFixture f;
        prepare_ledger(f);
        post(f.ledger, 5, 3, kind_cash_expense, 50, 1, 0, "食費現金");
        post(f.ledger, 5, 4, kind_bank_expense, 70, 1, 0, "食費引落");
        post(f.ledger, 5, 25, kind_cash_income, 300, 1, 0, "給与現金");
        post(f.ledger, 5, 26, kind_bank_income, 200, 1, 0, "給与振込");
        // The request names the category code, month 5 and 0, which makes it a monthly detail: the
        // year label and the month-total option are hidden.
        form_detail w(f.context, {static_cast<int16_t>(code), 5, 0});
        QCOMPARE(w.lbl_teki->text(), name);
        QCOMPARE(w.lbl_tuki->text(), QStringLiteral("2026年 5月分"));
        QVERIFY(w.lbl_nen->isHidden());
        QVERIFY(w.opt_tuki->isHidden());
        QCOMPARE(column_texts(w.rows(), form_detail::col_amount), amounts);
        QCOMPARE(w.lbl_t_kin->text(), total);
        w.lv_detail->selectionModel()->select(w.rows().index(1, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
        w.menu_sum->trigger();
        // The sum of the second selected row is right-aligned so that the number ends ten
        // characters after 合計.
        QCOMPARE(last_message(f), QStringLiteral("合計　") + QString(10 - amounts[1].size(), u' ') + amounts[1] + "円");
        PrintRequest asked;
        print_to_file(f, f.folder.filePath("detail.txt"), &asked);
        w.cmd_print->click();
        QCOMPARE(asked.report_kind, report_detail_entries);
        // The print asks for month slot 1, May counted from April, instead of calendar month 5.
        QCOMPARE(asked.report_month, 1);
        QCOMPARE(asked.report_target, code);
    }

    void the_yearly_detail_lists_entries_or_twelve_month_totals()
    {
        WindowFixture f;
        household(f);
        // Category 1 over the whole year lists its two entries. The month-total view instead gives
        // twelve rows from April to March, totalling 5,000 + 22,000 = 27,000.
        form_detail w(f.context, {1, 0, -1});  // 給与, the whole year
        QCOMPARE(w.lbl_nen->text(), QStringLiteral("2026年度(2026年 4月～2027年 3月)"));
        QVERIFY(w.lbl_tuki->isHidden());
        QCOMPARE(column_texts(w.rows(), form_detail::col_date), (QStringList{"04/10", "05/15"}));
        w.opt_tuki->click();
        QCOMPARE(w.rows().rowCount(), 12);
        QCOMPARE(row_texts(w.rows(), 0), (QStringList{" ", " 4月分合計", "5,000"}));
        QCOMPARE(row_texts(w.rows(), 2), (QStringList{" ", " 6月分合計", "0"}));
        QCOMPARE(row_texts(w.rows(), 11), (QStringList{" ", " 3月分合計", "0"}));
        QCOMPARE(w.lbl_t_kin->text(), QStringLiteral("27,000"));
        w.opt_itiran->click();
        QCOMPARE(w.rows().rowCount(), 2);
    }

    void a_minimised_detail_comes_back_with_the_settlement()
    {
        WindowFixture f;
        household(f);
        form_kessan w(f.context, 0);
        w.show();
        w.navigator->select(may_2026);
        // Row 0 of the expense list is 食費, so the detail is requested with code 1001 for month 5.
        w.lv_out_list->select_row(0);  // 食費, expense row 1
        int answered = 0;
        f.dialogs.answer_window<form_detail>([&](form_detail& detail) {
            ++answered;
            QCOMPARE(detail.request().selected_index, 1001);
            QCOMPARE(detail.request().selected_month, 5);
            QCOMPARE(detail.lbl_teki->text(), QStringLiteral("食費"));
            detail.setWindowState(Qt::WindowMinimized);
        });
        w.cmd_syosai->click();
        QCOMPARE(answered, 1);
        // Minimising the detail also minimises the settlement. The detail stays open, with
        // modal_result 1, while it is down.
        QVERIFY(w.isMinimized());
        QVERIFY(w.detail());
        QCOMPARE(w.detail()->modal_result(), 1);

        f.dialogs.answer_window<form_detail>([&](form_detail& detail) {
            ++answered;
            detail.cmd_return->click();
            QCOMPARE(detail.modal_result(), 0);
        });
        // Restoring the settlement brings the detail back. Its 戻る button then closes it with 0,
        // and the settlement drops its pointer; the QTRY forms wait for the event loop to deliver
        // this.
        w.setWindowState(Qt::WindowNoState);
        QTRY_COMPARE(answered, 2);
        QTRY_VERIFY(!w.detail());
        QVERIFY(!w.isMinimized());
    }

    void the_menu_hides_while_a_view_is_open_data()
    {
        // Each row gives the button's object name, the class the view should be, and the yearly
        // flag, which matters only for the settlement.
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("window");
        QTest::addColumn<int>("yearly");
        QTest::newRow("一覧") << "cmd_itiran" << "tavelo::form_itiran" << 0;
        QTest::newRow("月別一覧") << "cmd_tukibetu" << "tavelo::form_tuki" << 0;
        QTest::newRow("決算(月間)") << "cmd_kessan_tuki" << "tavelo::form_kessan" << 0;
        QTest::newRow("決算(年間)") << "cmd_kessan_nen" << "tavelo::form_kessan" << -1;
        QTest::newRow("修正") << "cmd_syusei" << "tavelo::form_syusei1" << 0;
        QTest::newRow("預金一覧") << "cmd_yokin" << "tavelo::form_bank" << 0;
        QTest::newRow("現在有高") << "cmd_genzai" << "tavelo::form_aridaka" << 0;
    }
    void the_menu_hides_while_a_view_is_open()
    {
        QFETCH(QString, button);
        QFETCH(QString, window);
        QFETCH(int, yearly);
        WindowFixture f;
        household(f);
        form_menu menu(f.context);
        menu.show();
        menu.findChild<QPushButton*>(button)->click();
        QWidget* view = nullptr;
        // The view is found among the menu's direct children by class name. The menu stays hidden
        // until Escape closes the view.
        for (QWidget* child : menu.findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            if (window == QLatin1String(child->metaObject()->className()))
                view = child;
        QVERIFY(view);
        if (auto* settlement = qobject_cast<form_kessan*>(view))
            QCOMPARE(settlement->settlement_yearly(), yearly);
        QVERIFY(view->isVisible());
        QVERIFY(!menu.isVisible());
        QTest::keyClick(view->focusWidget() ? view->focusWidget() : view, Qt::Key_Escape);
        QTRY_VERIFY(menu.isVisible());
    }

    // A year the period list cannot hold: storage's fatal message, then the view and the menu close
    // and the run ends with exit code 1, the year file untouched.
    void a_fatal_failure_switching_the_year_ends_the_run()
    {
        WindowFixture f;
        prepare_ledger(f);
        // The 2025 year file holds more than the period list can take. Its bytes are kept to show
        // that the fatal path never writes it.
        write_overfull_year(f, 2025);
        const QByteArray overfull = read_file(year_file(f, 2025));
        form_menu menu(f.context);
        QSignalSpy finished(&menu, &form_menu::finished);
        menu.show();
        menu.cmd_tukibetu->click();
        auto* view = menu.findChild<form_tuki*>();
        QVERIFY(view);
        // 2026 is position 2, the last of three years, once the view has loaded it.
        QTRY_COMPARE(view->navigator->position(), 2);  // 2026, loaded
        view->navigator->cmd_y_before->click();
        // Loading 2025 ends in the single fatal message and sets must_end. The menu then emits
        // finished with EXIT_FAILURE, deletes the view and stays hidden.
        QCOMPARE(f.prompts.fatal_messages, std::vector<std::string>{"メモリが足りません！"});
        QVERIFY(f.context.must_end);
        QTRY_COMPARE(finished.count(), 1);
        QCOMPARE(finished[0][0].toInt(), EXIT_FAILURE);
        QVERIFY(menu.findChildren<form_tuki*>().isEmpty());
        QVERIFY(!menu.isVisible());
        QCOMPARE(read_file(year_file(f, 2025)), overfull);
    }
};

QTEST_MAIN(ReviewWindowsTest)
#include "review_windows_test.moc"
