/*
 * Shows settlement figures for one fiscal month, or for the whole year when built with -1. Two
 * category lists, income and expense, show amount and share, plus budget, remaining and a bar when
 * budgets exist for that side, together with totals and a donut chart of one side. The navigator's
 * period_shown leads to cmd_enabled and then kessan_hyoji. kessan_hyoji gets rows from
 * settlement_rows, adds budgets, refills both models under m_refilling and redraws the chart.
 * Selecting in one list clears the other and records the side in m_list_side, which 詳細,
 * double-click, chart clicks and the selection sum all read. The detail window lives in m_detail;
 * when it ends with result 1, this window minimizes and restored() runs it again.
 */
#include "windows/form_kessan.h"

#include <QAction>
#include <QButtonGroup>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <algorithm>

#include "ledger/calendar.h"
#include "reports/budget_rows.h"
#include "reports/chart_rows.h"
#include "reports/print_request.h"
#include "reports/selection_sums.h"
#include "windows/charts/budget_bar_delegate.h"
#include "windows/charts/category_donut.h"
#include "windows/charts/table_chart_stack.h"
#include "windows/form_detail.h"
#include "windows/print_launcher.h"
#include "windows/ui/widgets/accessible_name.h"
#include "windows/ui/widgets/list_view.h"
#include "windows/ui/widgets/period_navigator.h"
#include "windows/ui/look/style.h"

namespace tavelo {

namespace {

// Budget and remaining are blank when the row has no value. The bar column's text is always empty,
// because a delegate paints that column.
QString settlement_cell(const SettlementRow& row, int column)
{
    switch (static_cast<form_kessan::Column>(column)) {
    case form_kessan::col_name:
        return utf8_text(row.name);
    case form_kessan::col_amount:
        return amount_text(row.amount, AmountMask::grouped);
    case form_kessan::col_share:
        return utf8_text(share_text(row.share));
    case form_kessan::col_budget:
        return row.budget ? amount_text(*row.budget, AmountMask::grouped) : QString();
    case form_kessan::col_remaining:
        return row.remaining ? amount_text(*row.remaining, AmountMask::grouped) : QString();
    case form_kessan::col_bar:
        return {};
    }
    return {};
}

// The heading names the side, such as 収入 or 支出. The sixth, untitled column is the bar.
std::vector<ListColumn> settlement_columns(const char* heading)
{
    return {{QString::fromUtf8(heading), Qt::AlignLeft, 2250},
            {QStringLiteral("金額"), Qt::AlignRight, 1290},
            {QStringLiteral("割合"), Qt::AlignRight, 855},
            {QStringLiteral("予算"), Qt::AlignRight, 1290},
            {QStringLiteral("残り"), Qt::AlignRight, 1290},
            {QString(), Qt::AlignLeft, 1200}};
}

}  // namespace

form_kessan::form_kessan(AppContext& context, int16_t settlement_yearly, QWidget* parent)
    : ViewWindow(parent), m_context(context), m_yearly(settlement_yearly == -1)
{
    navigator = new PeriodNavigator(context, m_yearly ? PeriodListKind::years : PeriodListKind::months,
                                    PeriodNavigator::Buttons::all_four, this);
    cmb_nen = navigator->cmb_period;
    m_in_model = new RowTableModel<SettlementRow>(settlement_columns("収入"), settlement_cell, this);
    m_out_model = new RowTableModel<SettlementRow>(settlement_columns("支出"), settlement_cell, this);
    lv_in_list = new ListView(m_in_model, QAbstractItemView::ExtendedSelection, this);
    lv_out_list = new ListView(m_out_model, QAbstractItemView::ExtendedSelection, this);
    lv_in_list->setAccessibleName(QStringLiteral("収入の分類"));
    lv_out_list->setAccessibleName(QStringLiteral("支出の分類"));
    for (Side side : {side_in, side_out}) {
        const RowTableModel<SettlementRow>* model = side == side_in ? m_in_model : m_out_model;
        // The delegate reads the model's row each time it paints, so the bar follows the current
        // rows after every refill.
        list(side)->setItemDelegateForColumn(col_bar, new BudgetBarDelegate([model](int row) {
            const SettlementRow& shown = model->row(row);
            return budget_bar(shown.budget, shown.amount);
        }, this));
    }
    // Must come after both lists exist, because it hides or shows their columns.
    show_budget_columns();
    lbl_in = make_total_label(this);
    lbl_out = make_total_label(this);
    cmd_syosai = style::make_button(QStringLiteral("詳細"), this);
    cmd_print = style::make_button(QStringLiteral("印刷"), this);
    cmd_cansel = style::make_button(QStringLiteral("戻る"), this);
    cmd_syosai->setEnabled(false);
    menu_popup = new QMenu(QStringLiteral("ポップアップ"), this);
    menu_sum = menu_popup->addAction(QStringLiteral("選択合計"));
    if (m_yearly) {
        // In yearly mode the slot stays year_row, and the navigator's previous button is disabled.
        m_slot = year_row;
        navigator->cmd_before->setEnabled(false);
    }

    chart = new CategoryDonut(this);
    chart->setProperty("help_section", QStringLiteral("donut-chart"));
    pages = new TableChartStack(context, build_lists(), chart, build_chart_choice(), this);

    lay_out_chart_window(this, navigator, pages, {cmd_syosai, cmd_print, cmd_cansel});
    // The image heading is the mode title with the chart's side, followed by the period shown in
    // the box.
    pages->image_heading = [this] {
        const QString title = m_yearly ? QStringLiteral("決算(年間)") : QStringLiteral("決算(月間)");
        return QStringList{title + QStringLiteral("　") + (m_chart_side == side_in ? QStringLiteral("収入") : QStringLiteral("支出")),
                           cmb_nen->currentText()};
    };

    connect(navigator, &PeriodNavigator::period_shown, this, [this] {
        // In yearly mode the navigator's slot is ignored, so m_slot keeps year_row.
        if (!m_yearly)
            m_slot = static_cast<int16_t>(navigator->slot());
        cmd_enabled();
    });
    for (Side side : {side_in, side_out}) {
        ListView* view = list(side);
        connect(view->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this, side] {
            // Ignored during refills and cross-list clearing. Otherwise clearing the other list
            // would call choose_rows for that side, which would clear this list in turn.
            if (!m_refilling)
                choose_rows(side);
        });
        // A mouse release also records the side. The right button then opens the 選択合計 menu at the
        // release point.
        connect(view, &ListView::mouse_released, this, [this, side](Qt::MouseButton button, const QPoint& at) {
            choose_rows(side);
            if (button == Qt::RightButton)
                menu_popup->popup(at);
        });
        connect(view, &QAbstractItemView::doubleClicked, this, [this, side] {
            m_list_side = side;
            detail_show();
        });
    }
    connect(menu_sum, &QAction::triggered, this, &form_kessan::menu_sum_Click);
    connect(chart, &CategoryDonut::row_clicked, this, &form_kessan::segment_Click);
    connect(cmd_syosai, &QPushButton::clicked, this, &form_kessan::detail_show);
    connect(cmd_print, &QPushButton::clicked, this, &form_kessan::cmd_print_Click);
    connect(cmd_cansel, &QPushButton::clicked, this, &QWidget::close);
}

form_kessan::~form_kessan() = default;

QWidget* form_kessan::build_lists()
{
    auto* box = new QWidget(this);
    auto* lists = new QGridLayout(box);
    lists->setContentsMargins(0, 0, 0, 0);
    lists->setHorizontalSpacing(style::spacing * 2);
    lists->setVerticalSpacing(style::spacing);
    lists->addWidget(lv_in_list, 0, 0, 1, 2);
    lists->addWidget(lv_out_list, 0, 2, 1, 2);
    lists->addWidget(new QLabel(QStringLiteral("収入合計"), box), 1, 0, Qt::AlignRight);
    lists->addWidget(lbl_in, 1, 1);
    lists->addWidget(new QLabel(QStringLiteral("支出合計"), box), 1, 2, Qt::AlignRight);
    lists->addWidget(lbl_out, 1, 3);
    return box;
}

QWidget* form_kessan::build_chart_choice()
{
    auto* box = new QWidget(this);
    opt_graph_out = new QRadioButton(QStringLiteral("支出"), box);
    opt_graph_in = new QRadioButton(QStringLiteral("収入"), box);
    QButtonGroup* group = choice_row(box, {{opt_graph_out, side_out}, {opt_graph_in, side_in}});
    connect(group, &QButtonGroup::idToggled, this, [this](int side, bool checked) {
        if (!checked)
            return;
        m_chart_side = static_cast<Side>(side);
        graph_hyoji();
    });
    return box;
}

ListView* form_kessan::list(Side side) const { return side == side_in ? lv_in_list : lv_out_list; }

void form_kessan::opened()
{
    let_window_grow(this);
    navigator->open();
}

void form_kessan::cmd_enabled()
{
    // In yearly mode 0 is passed, and kessan_hyoji ignores it. 詳細 is disabled because the refill
    // clears every selection.
    kessan_hyoji(m_yearly ? 0 : month_of_slot(m_context.ledger, m_slot));
    cmd_syosai->setEnabled(false);
}

void form_kessan::kessan_hyoji(int tuki)
{
    const Ledger& ledger = m_context.ledger;
    // m_selected_month changes only in monthly mode. In yearly mode it keeps the last month shown.
    int period = year_row;
    if (!m_yearly) {
        period = slot_of_month(ledger, tuki);
        m_selected_month = static_cast<int16_t>(tuki);
    }
    std::optional<Settlement> settlement = settlement_rows(ledger, period);
    // With no settlement for the period, the lists, totals and chart keep what they showed.
    if (!settlement)
        return;
    add_settlement_budgets(*settlement, ledger, ledger.budgets);
    // Guards the selectionChanged handlers while the models are replaced and the selections
    // cleared.
    m_refilling = true;
    m_in_model->set_rows(std::move(settlement->income));
    m_out_model->set_rows(std::move(settlement->expense));
    lv_in_list->clearSelection();
    lv_out_list->clearSelection();
    m_refilling = false;
    // Kept for the chart and for the selection sum's share.
    m_in_total = settlement->income_total;
    m_out_total = settlement->expense_total;
    lbl_in->setText(amount_text(m_in_total, AmountMask::grouped));
    lbl_out->setText(amount_text(m_out_total, AmountMask::grouped));
    graph_hyoji();
}

// For each side, the budget, remaining and bar columns are shown only when at least one category
// budget has that side's expense flag. It is called from the constructor.
void form_kessan::show_budget_columns()
{
    const Budgets& budgets = m_context.ledger.budgets;
    for (Side side : {side_in, side_out}) {
        const bool expense = side == side_out;
        const bool any = std::any_of(budgets.categories.begin(), budgets.categories.end(),
                                     [&](const CategoryBudget& budget) { return budget.expense == expense; });
        for (int column : {col_budget, col_remaining, col_bar})
            list(side)->set_column_shown(column, any);
    }
}

void form_kessan::graph_hyoji()
{
    const bool income = m_chart_side == side_in;
    const int64_t total = income ? m_in_total : m_out_total;
    // The chart takes the chosen side's rows and total, so switching sides needs no refill.
    chart->set_rows(rows(m_chart_side).rows(), income ? QStringLiteral("収入合計") : QStringLiteral("支出合計"), total);
    set_chart_summary(chart, QStringLiteral("決算グラフ: %1の分類 %2 合計 %3円")
                                 .arg(income ? QStringLiteral("収入") : QStringLiteral("支出"),
                                      shown_period(navigator->cmb_period), amount_text(total, AmountMask::grouped)));
}

void form_kessan::segment_Click(int row)
{
    // Selects the clicked segment's row in that side's list, then opens its detail as a
    // double-click would.
    list(m_chart_side)->select_row(row);
    m_list_side = m_chart_side;
    detail_show();
}

void form_kessan::choose_rows(Side side)
{
    // 詳細 is enabled only for exactly one selected row. The other list is cleared with the guard
    // set, so its handler does not undo this choice.
    const size_t count = list(side)->selected_rows().size();
    m_refilling = true;
    list(side == side_in ? side_out : side_in)->clearSelection();
    m_refilling = false;
    m_list_side = side;
    cmd_syosai->setEnabled(count == 1);
}

void form_kessan::detail_show()
{
    const auto side = static_cast<Side>(m_list_side);
    const int row = list(side)->selected_row();
    if (row < 0)
        return;
    const int16_t category = rows(side).row(row).category;
    // Expense categories are offset by expense_target_base, so one number carries both side and
    // category. For example, expense category 3 becomes expense_target_base + 3, while income
    // category 3 stays 3.
    const DetailRequest request{static_cast<int16_t>(side == side_out ? expense_target_base + category : category),
                                m_selected_month, settlement_yearly()};
    // Replaces any detail window already held.
    m_detail = std::make_unique<form_detail>(m_context, request, this);
    run_detail();
}

void form_kessan::run_detail()
{
    m_context.dialogs.run_modal(*m_detail);
    // Result 1 minimizes this window and keeps m_detail for restored(). Any other result drops it.
    if (m_detail->modal_result() == 1) {
        setWindowState(windowState() | Qt::WindowMinimized);
        return;
    }
    m_detail.reset();
}

void form_kessan::restored()
{
    // When take_back_hidden accepts the kept detail window, it is run again.
    if (take_back_hidden(m_detail.get()))
        run_detail();
}

void form_kessan::menu_sum_Click()
{
    const auto side = static_cast<Side>(m_list_side);
    // With one member pointer, selected_sums gives a single sum over the chosen side's selected
    // rows.
    const auto [sum] = selected_sums(*list(side), rows(side), &SettlementRow::amount);
    // The side's total goes along with the sum.
    show_selection_sum(m_context.dialogs, this, settlement_sum_text(sum, side == side_in ? m_in_total : m_out_total));
}

void form_kessan::cmd_print_Click()
{
    // In yearly mode m_slot is year_row, so the report covers the year.
    open_print_window(m_context, {report_settlement, m_slot, 0}, this);
}

}  // namespace tavelo
