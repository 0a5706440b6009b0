/*
 * Builds the 月別一覧 window: a year navigator above a stack that switches between a fixed grid of
 * labels and a month bar chart, with print and return buttons. opened() lets the window grow and
 * opens the navigator. Each period_shown from the navigator calls tuki_hyoji, which refills all
 * thirteen label rows from month_summary_rows and gives the chart fresh bars with budgets added.
 * build_table runs once, inside the constructor, so the label arrays are filled before any refresh
 * is connected. Printing asks for the month summary report with both period numbers 0.
 */
#include "windows/form_tuki.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

#include "ledger/calendar.h"
#include "reports/budget_rows.h"
#include "reports/chart_rows.h"
#include "reports/print_request.h"
#include "reports/summary_rows.h"
#include "windows/charts/month_bar_chart.h"
#include "windows/charts/table_chart_stack.h"
#include "windows/print_launcher.h"
#include "windows/ui/widgets/accessible_name.h"
#include "windows/ui/models/cell_text.h"
#include "windows/ui/widgets/period_navigator.h"
#include "windows/ui/look/style.h"

namespace tavelo {

namespace {

// Grid columns: the four texts with a rule between each two.
enum TableColumn { col_tekiyo = 0, col_in = 2, col_out = 4, col_zan = 6, table_columns = 7 };
// Grid rows: headings, rule, twelve months, rule, the year.
constexpr int first_month_row = 2;
// The twelve months fill grid rows 2 through 13, so the rule under them is row 14 and the year's
// totals row is 15.
constexpr int year_rule_row = first_month_row + 12;
constexpr int year_grid_row = year_rule_row + 1;

}  // namespace

form_tuki::form_tuki(AppContext& context, QWidget* parent) : ViewWindow(parent), m_context(context)
{
    navigator = new PeriodNavigator(context, PeriodListKind::years, PeriodNavigator::Buttons::year_only, this);
    cmb_nen = navigator->cmb_period;
    chart = new MonthBarChart(this);
    chart->setProperty("help_section", QStringLiteral("month-chart"));
    // build_table runs here, before the stack is made and before period_shown is connected, so the
    // thirteen label rows always exist when tuki_hyoji fills them.
    pages = new TableChartStack(context, build_table(), chart, nullptr, this);
    cmd_print = style::make_button(QStringLiteral("印刷"), this);
    cmd_return = style::make_button(QStringLiteral("戻る"), this);

    lay_out_chart_window(this, navigator, pages, {cmd_print, cmd_return});
    // The heading is computed each time an image is made, so it names the year selected then, not
    // at construction.
    pages->image_heading = [this] { return QStringList{QStringLiteral("月別一覧"), cmb_nen->currentText()}; };

    connect(navigator, &PeriodNavigator::period_shown, this, &form_tuki::tuki_hyoji);
    connect(cmd_print, &QPushButton::clicked, this, &form_tuki::cmd_print_Click);
    connect(cmd_return, &QPushButton::clicked, this, &QWidget::close);
}

// Headings sit on grid row 0 at the even columns 0, 2, 4 and 6. The odd columns 1, 3 and 5 hold
// vertical rules spanning year_grid_row + 1 = 16 rows, from the headings down through the year
// row.
QWidget* form_tuki::build_table()
{
    QGridLayout* grid = make_table_grid(this);
    QWidget* box = grid->parentWidget();
    const char* headings[] = {"摘要", "入金", "出金", "残高"};
    for (int i = 0; i < 4; ++i) {
        QLabel* heading = make_table_cell(Qt::AlignHCenter, box);
        heading->setText(QString::fromUtf8(headings[i]));
        grid->addWidget(heading, 0, 2 * i);
    }
    grid->addWidget(make_rule(Qt::Horizontal, box), 1, 0, 1, table_columns);
    for (int row = 0; row <= 12; ++row) {
        // Index 12 is the year row. Months go to grid row 2 + row, so row 11 lands on 13; row 12
        // skips the rule and lands on year_grid_row (15).
        const int grid_row = row < 12 ? first_month_row + row : year_grid_row;
        lbl_tekiyo[row] = make_table_cell(row < 12 ? Qt::AlignLeft : Qt::AlignHCenter, box);
        lbl_in[row] = make_table_cell(Qt::AlignRight, box);
        lbl_out[row] = make_table_cell(Qt::AlignRight, box);
        lbl_zan[row] = make_table_cell(Qt::AlignRight, box);
        grid->addWidget(lbl_tekiyo[row], grid_row, col_tekiyo);
        grid->addWidget(lbl_in[row], grid_row, col_in);
        grid->addWidget(lbl_out[row], grid_row, col_out);
        grid->addWidget(lbl_zan[row], grid_row, col_zan);
    }
    lbl_tekiyo[12]->setText(QStringLiteral("合計"));
    grid->addWidget(make_rule(Qt::Horizontal, box), year_rule_row, 0, 1, table_columns);
    for (int column : {col_tekiyo + 1, col_in + 1, col_out + 1})
        grid->addWidget(make_rule(Qt::Vertical, box), 0, column, year_grid_row + 1, 1);
    for (int column : {col_in, col_out, col_zan})
        grid->setColumnMinimumWidth(column, 130);
    grid->setColumnMinimumWidth(col_tekiyo, 150);
    return box;
}

void form_tuki::opened()
{
    let_window_grow(this);
    navigator->open();
}

void form_tuki::tuki_hyoji()
{
    // The thirteen rows share one summary: months[0..11] fill the month rows in summary order, and
    // year fills row 12.
    const MonthSummary summary = month_summary_rows(m_context.ledger);
    auto show = [this](int row, const MonthSummaryRow& figures) {
        lbl_in[row]->setText(amount_text(figures.income, AmountMask::grouped));
        lbl_out[row]->setText(amount_text(figures.expense, AmountMask::grouped));
        lbl_zan[row]->setText(amount_text(figures.difference, AmountMask::grouped));
    };
    for (int row = 0; row < 12; ++row) {
        const MonthSummaryRow& month = summary.months[static_cast<size_t>(row)];
        // Each label is the month number as two_wide_month writes it, followed by 月分集計.
        lbl_tekiyo[row]->setText(QString::fromStdString(two_wide_month(month.month) + "月分集計"));
        show(row, month);
    }
    show(12, summary.year);
    // The bars are built with today's date from the context's clock. Budgets are added before the
    // chart takes the bars by move.
    MonthBars bars = month_bars(m_context.ledger, m_context.clock.today());
    add_month_budgets(bars, m_context.ledger, m_context.ledger.budgets);
    chart->set_bars(std::move(bars));
    set_chart_summary(chart, QStringLiteral("月別グラフ: 収入と支出 ") + shown_period(cmb_nen));
}

void form_tuki::cmd_print_Click()
{
    open_print_window(m_context, {report_month_summary, 0, 0}, this);
}

}  // namespace tavelo
