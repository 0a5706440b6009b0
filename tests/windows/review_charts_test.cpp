// The charts of the month-by-month summary and the settlement: drawn from the rows the tables show
// and following the period shown, a donut segment opening its category's detail, and a chart saved
// as a PNG. Today is 2026-12-12, the fiscal year starts in April, data since 2024.
#include <QComboBox>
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
#include "windows/ui/list_view.h"
#include "windows/ui/period_navigator.h"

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
        QCOMPARE(segment_names(*w.chart), (QStringList{"住居費", "食費", "その他"}));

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

        // "その他" stands for two categories: nothing opens.
        click(w.chart, 2);
        QCOMPARE(f.dialogs.unanswered, 0);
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
        const QImage saved(path, "PNG");
        QVERIFY(!saved.isNull());
        QCOMPARE(saved.size(), w.chart->size() * 2);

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
