// The charts of the month-by-month summary and the settlement: drawn from the rows the tables show
// and following the period shown, a donut segment opening its category's detail, and a chart saved
// as a PNG under its title and period. Today is 2026-12-12, the fiscal year starts in April, data since 2024.
#include <QComboBox>
#include <QMenu>
#include <QSignalSpy>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

#include "ledger/registry.h"
#include "support/review_windows.h"
#include "windows/charts/category_donut.h"
#include "windows/charts/month_bar_chart.h"
#include "windows/charts/table_chart_stack.h"
#include "windows/form_detail.h"
#include "windows/form_kessan.h"
#include "windows/form_tuki.h"
#include "windows/ui/widgets/list_view.h"
#include "windows/ui/widgets/period_navigator.h"

using namespace tavelo;
using namespace tavelo::test_support;

namespace {

constexpr int may_2026 = 25;  // month-list position

// The table's texts of a row: income, expense, difference; the same of the chart's month.
QStringList table_row(const form_tuki& w, int row)
{
    return {w.lbl_in[row]->text(), w.lbl_out[row]->text(), w.lbl_zan[row]->text()};
}

QStringList chart_month(const MonthSummaryRow& month)
{
    return {amount_text(month.income, AmountMask::grouped), amount_text(month.expense, AmountMask::grouped),
            amount_text(month.difference, AmountMask::grouped)};
}

QStringList segment_names(const CategoryDonut& chart)
{
    QStringList names;
    for (const DonutSegment& segment : chart.segments())
        names << QString::fromStdString(segment.name);
    return names;
}

// "グラフ", laid out as a user would see it.
void show_chart(TableChartStack* pages)
{
    pages->opt_graph->click();
    QApplication::processEvents();
}

void click(CategoryDonut* chart, int segment)
{
    QTest::mouseClick(chart, Qt::LeftButton, {}, chart->segment_middle(segment).toPoint());
}

}  // namespace

class ReviewChartsTest : public QObject {
    Q_OBJECT
private slots:
    void the_month_chart_shows_the_table_rows_of_the_year_shown()
    {
        WindowFixture f;
        prepare_ledger(f);
        post(f.ledger, 4, 10, kind_cash_income, 5000, 1, 0, "給与");
        post(f.ledger, 5, 8, kind_withdrawal, 3000, 0, 1, "引き出し");  // counts nowhere
        post(f.ledger, 3, 31, kind_cash_expense, 7000, 1, 0, "食材");     // a month below 0
        StorageContext storage = f.context.storage();  // saved, as the windows save every change
        f.ledger.data_changed = 1;
        QVERIFY(save_year(storage, f.ledger).ok());
        form_tuki w(f.context);
        w.show();
        QVERIFY(!w.pages->chart_shown());
        show_chart(w.pages);
        QVERIFY(w.pages->chart_shown());
        QCOMPARE(w.chart->bars().months.size(), size_t{12});
        for (int row = 0; row < 12; ++row)
            QCOMPARE(chart_month(w.chart->bars().months[static_cast<size_t>(row)]), table_row(w, row));
        QCOMPARE(table_row(w, 11), (QStringList{"0", "7,000", "-7,000"}));

        // 2025 holds nothing: an empty chart, no message. The year list and the buttons both move it.
        w.cmb_nen->setCurrentIndex(1);
        QCOMPARE(f.ledger.shown_year, 2025);
        QVERIFY(w.chart->bars().months.empty());
        QVERIFY(!w.chart->image(1).isNull());
        w.navigator->cmd_y_next->click();
        QCOMPARE(f.ledger.shown_year, 2026);
        QCOMPARE(f.dialogs.message_texts(), QStringList{});
        QCOMPARE(w.chart->bars().months.size(), size_t{12});
        QCOMPARE(chart_month(w.chart->bars().months[0]), (QStringList{"5,000", "0", "5,000"}));
    }

    // The line is the holdings at each month's end, and today's fiscal year draws no point for the
    // months still to come.
    void the_month_chart_line_is_the_holdings_up_to_today()
    {
        WindowFixture f;
        prepare_ledger(f);
        post(f.ledger, 4, 10, kind_cash_income, 5000, 1, 0, "給与");
        post(f.ledger, 6, 10, kind_cash_expense, 2000, 1, 0, "食材");
        const int64_t opening = opening_balance(f.ledger, f.ledger.shown_year);
        form_tuki w(f.context);
        w.show();
        const std::vector<std::optional<int64_t>>& line = w.chart->bars().balances;
        QCOMPARE(line.size(), size_t{12});
        QCOMPARE(line[0], std::optional<int64_t>(opening + 5000));
        QCOMPARE(line[2], std::optional<int64_t>(opening + 3000));
        QCOMPARE(line[8], std::optional<int64_t>(opening + 3000));  // December, today's month
        QCOMPARE(line[9], std::optional<int64_t>());
        QCOMPARE(line[11], std::optional<int64_t>());
    }

    void a_donut_segment_opens_the_detail_of_its_category()
    {
        WindowFixture f;
        prepare_ledger(f);
        add_expense_category(f.ledger, "住居費");  // expense row 2
        add_expense_category(f.ledger, "日用品");  // 3
        add_expense_category(f.ledger, "交際費");  // 4
        post(f.ledger, 5, 1, kind_bank_expense, 50000, 2, 0, "家賃");
        post(f.ledger, 5, 3, kind_cash_expense, 7000, 1, 0, "食材");
        post(f.ledger, 5, 5, kind_cash_expense, 300, 3, 0, "洗剤");
        post(f.ledger, 5, 6, kind_cash_expense, 200, 4, 0, "お茶");
        post(f.ledger, 5, 25, kind_bank_income, 22000, 1, 0, "給与");
        form_kessan w(f.context, 0);
        w.show();
        w.navigator->select(may_2026);
        show_chart(w.pages);
        // The legend has room for every category, however small.
        QCOMPARE(segment_names(*w.chart), (QStringList{"住居費", "食費", "日用品", "交際費"}));

        int answered = 0;
        int16_t detailed = 0;
        f.dialogs.answer_window<form_detail>([&](form_detail& detail) {
            ++answered;
            detailed = detail.request().selected_index;
            QCOMPARE(detail.lbl_teki->text(), QStringLiteral("住居費"));
            detail.cmd_return->click();
        });
        click(w.chart, 0);
        QCOMPARE(answered, 1);
        QCOMPARE(detailed, 1002);
        QVERIFY(!w.detail());

        // The income side: the same click opens an income category's detail.
        w.opt_graph_in->click();
        QCOMPARE(segment_names(*w.chart), QStringList{"給与"});
        f.dialogs.answer_window<form_detail>([&](form_detail& detail) {
            ++answered;
            detailed = detail.request().selected_index;
            detail.cmd_return->click();
        });
        click(w.chart, 0);
        QCOMPARE(answered, 2);
        QCOMPARE(detailed, 1);

        // June has nothing: an empty donut.
        w.navigator->cmd_next->click();
        QVERIFY(w.chart->segments().empty());
        QCOMPARE(w.chart->segment_at(QPointF(w.chart->width() / 2.0, w.chart->height() / 2.0)), -1);
    }

    // A legend of three rows for four categories: the two smallest share "その他", whose click lists
    // them; an entry of the list is a click on its category.
    void other_gathers_only_what_the_legend_cannot_hold_and_lists_it()
    {
        CategoryDonut chart;
        chart.resize(460, 120);
        std::vector<SettlementRow> rows = {{1, "食費", 7000, 1400}, {2, "住居費", 50000, 8800},
                                           {3, "日用品", 300, 100}, {4, "交際費", 200, 100}};
        chart.set_rows(rows, QStringLiteral("支出合計"), 57500);
        chart.show();
        QCOMPARE(segment_names(chart), (QStringList{"住居費", "食費", "その他"}));
        QSignalSpy clicked(&chart, &CategoryDonut::row_clicked);
        click(&chart, 2);
        QVERIFY(clicked.isEmpty());
        QStringList listed;
        for (QAction* entry : chart.other_menu()->actions())
            listed << entry->text();
        QCOMPARE(listed, (QStringList{"日用品　300円", "交際費　200円"}));
        chart.other_menu()->actions().at(1)->trigger();
        QCOMPARE(clicked.size(), 1);
        QCOMPARE(clicked.at(0).at(0).toInt(), 3);  // 交際費's row
        click(&chart, 0);
        QCOMPARE(clicked.size(), 2);
        QCOMPARE(clicked.at(1).at(0).toInt(), 1);  // 住居費's row

        // A taller chart names all four.
        chart.resize(460, 380);
        QApplication::processEvents();
        QCOMPARE(segment_names(chart), (QStringList{"住居費", "食費", "日用品", "交際費"}));
    }

    void a_chart_follows_the_window_and_is_saved_as_a_png_of_twice_its_size()
    {
        WindowFixture f;
        prepare_ledger(f);
        post(f.ledger, 4, 10, kind_cash_income, 5000, 1, 0, "給与");
        form_tuki w(f.context);
        w.show();
        show_chart(w.pages);
        // The chart grows with the window, and the image is the chart as large as it is shown.
        const QSize shown = w.chart->size();
        w.resize(w.size() + QSize(200, 150));
        QApplication::processEvents();
        QCOMPARE(w.chart->size(), shown + QSize(200, 150));
        const QString path = f.folder.filePath("chart.png");
        f.dialogs.answer_file(path);
        w.pages->cmd_save_image->click();
        QCOMPARE(f.dialogs.save_captions, QStringList{"画像として保存"});
        QCOMPARE(f.dialogs.save_filters, QStringList{"PNG 画像 (*.png)"});
        // The image is the chart under its title and period, which the window alone shows.
        QCOMPARE(w.pages->image_heading(), (QStringList{"月別一覧", w.cmb_nen->currentText()}));
        QVERIFY(w.cmb_nen->currentText().startsWith("2026年度"));
        QImage saved(path, "PNG");
        QVERIFY(!saved.isNull());
        const QImage chart_only = w.chart->image(2).convertToFormat(QImage::Format_RGB32);
        saved = saved.convertToFormat(QImage::Format_RGB32);
        QCOMPARE(saved.width(), w.chart->width() * 2);
        const int heading = saved.height() - chart_only.height();
        QVERIFY(heading > 0);
        // Below it, the chart as shown (but for a few anti-aliased pixels of the moved line).
        const QImage body = saved.copy(0, heading, saved.width(), chart_only.height());
        int differing = 0;
        for (int y = 0; y < body.height(); ++y)
            for (int x = 0; x < body.width(); ++x)
                differing += body.pixel(x, y) != chart_only.pixel(x, y);
        QVERIFY2(differing < body.width() * body.height() / 10000, qPrintable(QString::number(differing)));
        const QImage top = saved.copy(0, 0, saved.width(), heading);
        bool inked = false;  // the heading's text is drawn
        for (int y = 0; y < top.height() && !inked; ++y)
            for (int x = 0; x < top.width() && !inked; ++x)
                inked = qGray(top.pixel(x, y)) < 128;
        QVERIFY(inked);

        // A failed write leaves the earlier image and says why.
        const QByteArray before = read_file(path);
        const WriteFault full_disk{"chart.png", WriteFault::Stage::rename, 0, 28};
        f.context.write_fault = &full_disk;
        f.dialogs.answer_file(path);
        w.pages->cmd_save_image->click();
        QCOMPARE(f.dialogs.message_texts(),
                 QStringList{QStringLiteral("画像を保存できませんでした。\n\n") + path + "\nディスクの空きがありません"});
        QCOMPARE(read_file(path), before);

        f.dialogs.answer_file(QString());  // cancelled: nothing is written
        w.pages->cmd_save_image->click();
        QCOMPARE(f.dialogs.message_texts().size(), 1);
    }
};

QTEST_MAIN(ReviewChartsTest)
#include "review_charts_test.moc"
