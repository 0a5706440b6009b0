/*
 * Shows one fiscal month of entries in a list. The PeriodNavigator picks the month, and its
 * period_shown signal stores the navigator's slot in m_slot and calls cmd_enabled. cmd_enabled
 * turns that slot into a calendar month and hands it to list_hyoji, which turns it back into a
 * slot and asks monthly_list_rows for the rows and totals. The rows go into the table model and
 * the totals into the two labels. The right-click menu sums the selected rows' money in and out,
 * and printing sends m_slot to the print window as a monthly-list report.
 */
#include "windows/form_itiran.h"

#include <QAction>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

#include "ledger/calendar.h"
#include "reports/print_request.h"
#include "reports/selection_sums.h"
#include "windows/print_launcher.h"
#include "windows/ui/widgets/list_view.h"
#include "windows/ui/widgets/period_navigator.h"
#include "windows/ui/look/style.h"

namespace tavelo {

namespace {

// Formats one cell. The kind decides which money column is the entry's own side: the income column
// passes the income flag to side_amount_text, and the expense column passes its negation. The
// balance column always shows the running balance.
QString itiran_cell(const MonthlyListRow& row, int column)
{
    const bool income = is_income_kind(row.kind);
    switch (static_cast<form_itiran::Column>(column)) {
    case form_itiran::col_date:
        return month_day_text(row.month, row.day);
    case form_itiran::col_description:
        return utf8_text(row.description);
    case form_itiran::col_category:
        return utf8_text(row.category_name);
    case form_itiran::col_income:
        return side_amount_text(income, row.income);
    case form_itiran::col_expense:
        return side_amount_text(!income, row.expense);
    case form_itiran::col_balance:
        return amount_text(row.balance, AmountMask::grouped_blank_zero);
    }
    // Reached only for a column index outside the Column enum, which gives an empty cell.
    return {};
}

// Must list the columns in Column enum order, because itiran_cell casts the view's column index
// straight to Column. The third value of each is the width that ListView receives.
std::vector<ListColumn> itiran_columns()
{
    return {{QStringLiteral("日付"), Qt::AlignLeft, 720},   {QStringLiteral("概要"), Qt::AlignLeft, 2400},
            {QStringLiteral("分類"), Qt::AlignLeft, 2000},  {QStringLiteral("入金"), Qt::AlignRight, 1300},
            {QStringLiteral("出金"), Qt::AlignRight, 1300}, {QStringLiteral("残高"), Qt::AlignRight, 1300}};
}

}  // namespace

form_itiran::form_itiran(AppContext& context, QWidget* parent) : ViewWindow(parent), m_context(context)
{
    // cmb_month is the navigator's own period box, not a separate control.
    navigator = new PeriodNavigator(context, PeriodListKind::months, PeriodNavigator::Buttons::all_four, this);
    cmb_month = navigator->cmb_period;
    m_model = new RowTableModel<MonthlyListRow>(itiran_columns(), itiran_cell, this);
    // Extended selection lets several rows be picked, which the 選択合計 sum needs.
    lv_itiran = new ListView(m_model, QAbstractItemView::ExtendedSelection, this);
    lv_itiran->setAccessibleName(QStringLiteral("一覧"));
    lbl_t_in = make_total_label(this);
    lbl_t_out = make_total_label(this);
    cmd_print = style::make_button(QStringLiteral("印刷"), this);
    cmd_return = style::make_button(QStringLiteral("メニューに戻る"), this);
    menu_context = new QMenu(QStringLiteral("右クリックメニュー"), this);
    menu_sum = menu_context->addAction(QStringLiteral("選択合計"));

    auto* totals = new QHBoxLayout;
    totals->setSpacing(style::spacing);
    totals->addWidget(new QLabel(QStringLiteral("合計"), this));
    totals->addSpacing(style::spacing);
    totals->addWidget(new QLabel(QStringLiteral("入金"), this));
    totals->addWidget(lbl_t_in);
    totals->addSpacing(style::spacing);
    totals->addWidget(new QLabel(QStringLiteral("出金"), this));
    totals->addWidget(lbl_t_out);
    totals->addStretch();
    totals->addWidget(cmd_print);
    totals->addWidget(cmd_return);

    auto* layout = new QVBoxLayout(this);
    style::set_window_layout(layout);
    layout->addWidget(navigator);
    layout->addWidget(lv_itiran);
    layout->addLayout(totals);

    // m_slot must be set before cmd_enabled, because cmd_enabled reads it.
    connect(navigator, &PeriodNavigator::period_shown, this, [this] {
        m_slot = static_cast<int16_t>(navigator->slot());
        cmd_enabled();
    });
    lv_itiran->pop_up_on_right_release(menu_context);
    connect(menu_sum, &QAction::triggered, this, &form_itiran::menu_sum_Click);
    connect(cmd_print, &QPushButton::clicked, this, &form_itiran::cmd_print_Click);
    connect(cmd_return, &QPushButton::clicked, this, &QWidget::close);
}

void form_itiran::opened() { navigator->open(); }

// Slot to month here, and month back to slot in list_hyoji.
void form_itiran::cmd_enabled() { list_hyoji(month_of_slot(m_context.ledger, m_slot)); }

void form_itiran::list_hyoji(int tuki)
{
    std::optional<MonthlyList> list = monthly_list_rows(m_context.ledger, slot_of_month(m_context.ledger, tuki));
    // When monthly_list_rows gives no list, the model and both totals keep what they last showed.
    if (!list)
        return;
    m_model->set_rows(std::move(list->rows));
    lbl_t_in->setText(amount_text(list->income_total, AmountMask::grouped));
    lbl_t_out->setText(amount_text(list->expense_total, AmountMask::grouped));
}

void form_itiran::menu_sum_Click()
{
    // Adds the income and expense members over the selected rows only.
    const auto [income, expense] =
        selected_sums(*lv_itiran, *m_model, &MonthlyListRow::income, &MonthlyListRow::expense);
    show_selection_sum(m_context.dialogs, this, income_expense_sum_text(income, expense));
}

void form_itiran::cmd_print_Click()
{
    // The report takes the shown slot. The third value is left at 0.
    open_print_window(m_context, {report_monthly_list, m_slot, 0}, this);
}

}  // namespace tavelo
