/*
 * Builds the modal category-detail dialog and fills it for the request it was given. The
 * constructor splits selected_index into a side and a row, names the period and the category in
 * the heading, and runs detail_hyoji. detail_hyoji re-encodes the side and row into a category
 * code and asks category_detail_rows for that period. The radio buttons rerun the fill. Printing
 * picks the report that matches the view on screen. Closing sets m_modal_result to 0 and
 * minimising sets it to 1; the opener reads this value.
 */
#include "windows/form_detail.h"

#include <QAction>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "ledger/calendar.h"
#include "ledger/periods.h"
#include "reports/list_rows.h"
#include "reports/print_request.h"
#include "reports/selection_sums.h"
#include "windows/print_launcher.h"
#include "windows/ui/widgets/list_view.h"
#include "windows/ui/look/style.h"
#include "windows/ui/widgets/view_window.h"

namespace tavelo {

namespace {

// Month-total rows show a single space instead of a date. Their amount uses the grouped mask, so a
// zero total still shows, while entry amounts use grouped_blank_zero.
QString detail_cell(const DetailListRow& row, int column)
{
    switch (static_cast<form_detail::Column>(column)) {
    case form_detail::col_date:
        return row.month_total ? QStringLiteral(" ") : month_day_text(row.month, row.day);
    case form_detail::col_description:
        return utf8_text(row.description);
    case form_detail::col_amount:
        return amount_text(row.amount, row.month_total ? AmountMask::grouped : AmountMask::grouped_blank_zero);
    }
    return {};
}

std::vector<ListColumn> detail_columns()
{
    // 750 units are 50 pixels at 15 units per pixel.
    return {{QStringLiteral("日付"), Qt::AlignLeft, 750},
            {QStringLiteral("概要"), Qt::AlignLeft, 3000},
            {QStringLiteral("金額"), Qt::AlignRight, 1500}};
}

// One list row per entry, none of them a month total, so the vector is reserved to the entry
// count.
std::vector<DetailListRow> entry_rows(const CategoryDetail& detail)
{
    std::vector<DetailListRow> rows;
    rows.reserve(detail.entries.size());
    for (const DetailEntryRow& entry : detail.entries)
        rows.push_back({entry.month, entry.day, false, entry.description, entry.amount});
    return rows;
}

// One row per month with day 0. Its description comes from month_total_label, and detail_cell
// hides its date.
std::vector<DetailListRow> month_rows(const CategoryDetail& detail)
{
    std::vector<DetailListRow> rows;
    for (const DetailMonthRow& month : detail.months)
        rows.push_back({month.month, 0, true, month_total_label(month.month), month.amount});
    return rows;
}

}  // namespace

form_detail::form_detail(AppContext& context, const DetailRequest& request, QWidget* parent)
    : QDialog(parent), m_context(context), m_request(request)
{
    const Ledger& ledger = m_context.ledger;
    setWindowTitle(QStringLiteral("Tavelo"));
    // The label holds this text when fix_dialog_size runs below, before the real year label
    // replaces it.
    lbl_nen = new QLabel(QStringLiteral("2000年度(2000年 4月～2001年 3月)"), this);
    lbl_tuki = new QLabel(this);
    lbl_teki = new QLabel(this);
    opt_itiran = new QRadioButton(QStringLiteral("一覧"), this);
    opt_tuki = new QRadioButton(QStringLiteral("月別"), this);
    opt_itiran->setChecked(true);
    m_model = new RowTableModel<DetailListRow>(detail_columns(), detail_cell, this);
    lv_detail = new ListView(m_model, QAbstractItemView::ExtendedSelection, this);
    lv_detail->setAccessibleName(QStringLiteral("分類の明細"));
    lbl_t_kin = make_total_label(this);
    cmd_print = style::make_button(QStringLiteral("印刷"), this);
    cmd_return = style::make_button(QStringLiteral("戻る"), this);
    // Neither button becomes the default, so Enter does not press print or return.
    for (QPushButton* button : {cmd_print, cmd_return})
        button->setAutoDefault(false);
    menu_context = new QMenu(QStringLiteral("右クリックメニュー"), this);
    menu_sum = menu_context->addAction(QStringLiteral("選択合計"));

    auto* heading = new QHBoxLayout;
    heading->setSpacing(style::spacing * 2);
    heading->addWidget(lbl_nen);
    heading->addWidget(lbl_tuki);
    heading->addWidget(lbl_teki);
    heading->addStretch();
    heading->addWidget(opt_itiran);
    heading->addWidget(opt_tuki);
    auto* bottom = new QHBoxLayout;
    bottom->setSpacing(style::spacing);
    bottom->addWidget(new QLabel(QStringLiteral("合計"), this));
    bottom->addWidget(lbl_t_kin);
    bottom->addStretch();
    bottom->addWidget(cmd_print);
    bottom->addWidget(cmd_return);
    auto* layout = new QVBoxLayout(this);
    style::set_window_layout(layout);
    layout->addLayout(heading);
    layout->addWidget(lv_detail);
    layout->addLayout(bottom);
    style::fix_dialog_size(this);
    // The minimise button is what lets changeEvent see a minimisation at all.
    setWindowFlag(Qt::WindowMinimizeButtonHint, true);

    const bool whole_year = yearly();
    lbl_nen->setVisible(whole_year);
    lbl_tuki->setVisible(!whole_year);
    opt_itiran->setVisible(whole_year);
    opt_tuki->setVisible(whole_year);
    if (whole_year) {
        lbl_nen->setText(QString::fromStdString(fiscal_year_label(ledger, ledger.shown_year)));
    } else {
        // The request carries a calendar month; month_text and detail_hyoji need its slot within
        // the shown year.
        const int slot = slot_of_month(ledger, m_request.selected_month);
        lbl_tuki->setText(QString::fromStdString(month_text(ledger, ledger.shown_year, slot)));
    }
    // Codes at or above expense_target_base are expenses. For example, expense_target_base + 3
    // gives side 1 and row 3, and a code of 3 gives side 0 and row 3.
    const bool expense = m_request.selected_index >= expense_target_base;
    m_side = expense ? 1 : 0;
    m_row = expense ? m_request.selected_index - expense_target_base : m_request.selected_index;
    const auto& table = expense ? ledger.expense_categories : ledger.income_categories;
    // An out-of-range row leaves the category name blank, but the list is still filled.
    if (m_row >= 0 && m_row < static_cast<int>(table.size()))
        lbl_teki->setText(QString::fromStdString(table[static_cast<size_t>(m_row)].name));
    detail_hyoji(m_request.selected_month, m_side, m_row);

    // Both buttons run the same refill; which view appears depends on opt_tuki's checked state at
    // fill time.
    connect(opt_itiran, &QRadioButton::clicked, this, &form_detail::refill);
    connect(opt_tuki, &QRadioButton::clicked, this, &form_detail::refill);
    lv_detail->pop_up_on_right_release(menu_context);
    connect(menu_sum, &QAction::triggered, this, &form_detail::menu_sum_Click);
    connect(cmd_print, &QPushButton::clicked, this, &form_detail::cmd_print_Click);
    connect(cmd_return, &QPushButton::clicked, this, &form_detail::reject);
}

bool form_detail::yearly() const { return m_request.settlement_yearly == -1; }

void form_detail::refill() { detail_hyoji(m_request.selected_month, m_side, m_row); }

void form_detail::detail_hyoji(int tuki, int side, int row)
{
    const Ledger& ledger = m_context.ledger;
    // Yearly mode reads the year_row period; monthly mode reads the month's slot.
    const int period = yearly() ? year_row : slot_of_month(ledger, tuki);
    // Undoes the constructor's split: side 1 with row 3 becomes expense_target_base + 3.
    const int code = side == 1 ? expense_target_base + row : row;
    const std::optional<CategoryDetail> detail = category_detail_rows(ledger, code, period);
    // With no detail the list is emptied and the total reads 0 instead of keeping the previous
    // figures.
    if (!detail) {
        m_model->set_rows({});
        lbl_t_kin->setText(amount_text(0, AmountMask::grouped));
        return;
    }
    lbl_t_kin->setText(amount_text(detail->total, AmountMask::grouped));
    // The monthly-totals view is only offered in yearly mode; in monthly mode the entries are
    // always listed, whatever opt_tuki's state.
    m_model->set_rows(yearly() && opt_tuki->isChecked() ? month_rows(*detail) : entry_rows(*detail));
}

void form_detail::menu_sum_Click()
{
    // Sums the amount of the selected rows; in the monthly view these are month totals.
    const auto [sum] = selected_sums(*lv_detail, *m_model, &DetailListRow::amount);
    show_selection_sum(m_context.dialogs, this, amount_sum_text(sum));
}

void form_detail::cmd_print_Click()
{
    // The report kind follows the view: monthly totals when 月別 is checked in yearly mode, entries
    // otherwise.
    const int16_t kind = yearly() && opt_tuki->isChecked() ? report_detail_totals : report_detail_entries;
    // The same period detail_hyoji reads, so the printout matches the list.
    const auto month = static_cast<int16_t>(yearly() ? year_row : slot_of_month(m_context.ledger, m_request.selected_month));
    open_print_window(m_context, {kind, month, m_request.selected_index}, this);
}

void form_detail::reject()
{
    // 0 tells the opener the dialog was closed, not minimised.
    m_modal_result = 0;
    QDialog::reject();
}

void form_detail::changeEvent(QEvent* event)
{
    QDialog::changeEvent(event);
    // Only a change into the minimised state counts; restoring or other events pass through.
    if (event->type() != QEvent::WindowStateChange || !isMinimized())
        return;
    // The result is set before hide() so the opener reads 1 once the showing ends.
    m_modal_result = 1;
    hide();
}

}  // namespace tavelo
