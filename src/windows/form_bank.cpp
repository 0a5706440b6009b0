/*
 * Shows one bank account's passbook for a fiscal year and lets the user sum selected rows or print
 * it. opened() lists the accounts and selects the first, then opens the period navigator. Each
 * year the navigator shows, and each change of account once a year exists, runs bank_hyoji.
 * bank_hyoji replaces the model's rows with passbook_rows' result for the combo's position and
 * scrolls to the newest line. The account's combo position is also the index in the print request.
 */
#include "windows/form_bank.h"

#include <QAction>
#include <QComboBox>
#include <QMenu>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "ledger/entry_input.h"
#include "reports/print_request.h"
#include "reports/selection_sums.h"
#include "windows/print_launcher.h"
#include "windows/ui/widgets/accessible_name.h"
#include "windows/ui/widgets/list_view.h"
#include "windows/ui/widgets/period_navigator.h"
#include "windows/ui/look/style.h"

namespace tavelo {

namespace {

// Formats one cell. The deposit column gets pays_into_account's flag and the withdrawal column its
// negation, so each row's amount lands on the side its kind says.
QString bank_cell(const PassbookRow& row, int column)
{
    const bool into_account = pays_into_account(row.kind);
    switch (static_cast<form_bank::Column>(column)) {
    case form_bank::col_date:
        return month_day_text(row.month, row.day);
    case form_bank::col_description:
        return utf8_text(row.description);
    case form_bank::col_deposit:
        return side_amount_text(into_account, row.deposit);
    case form_bank::col_withdrawal:
        return side_amount_text(!into_account, row.withdrawal);
    case form_bank::col_balance:
        return amount_text(row.balance, AmountMask::grouped_blank_zero);
    }
    // A column outside the enum gives an empty cell.
    return {};
}

// 46, 200, 100, 100 and 100 pixels at 96 dpi.
std::vector<ListColumn> bank_columns()
{
    // The widths are 15 units per pixel: 690 / 15 = 46 and 3000 / 15 = 200.
    return {{QStringLiteral("日付"), Qt::AlignLeft, 690},   {QStringLiteral("概要"), Qt::AlignLeft, 3000},
            {QStringLiteral("入金"), Qt::AlignRight, 1500}, {QStringLiteral("出金"), Qt::AlignRight, 1500},
            {QStringLiteral("残高"), Qt::AlignRight, 1500}};
}

}  // namespace

form_bank::form_bank(AppContext& context, QWidget* parent) : ViewWindow(parent), m_context(context)
{
    navigator = new PeriodNavigator(context, PeriodListKind::years, PeriodNavigator::Buttons::year_only, this);
    // cmb_nen is the navigator's own year combo, not a second widget, so cmb_bank_Click reads the
    // navigator's state.
    cmb_nen = navigator->cmb_period;
    cmb_bank = new QComboBox(this);
    cmb_bank->setObjectName(QStringLiteral("cmb_bank"));
    cmb_bank->setMinimumHeight(style::button_height);
    cmb_bank->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    m_model = new RowTableModel<PassbookRow>(bank_columns(), bank_cell, this);
    // Extended selection lets several rows be picked for the selection sum.
    lv_bank = new ListView(m_model, QAbstractItemView::ExtendedSelection, this);
    set_spoken_name(cmb_bank, QStringLiteral("口座"));
    lv_bank->setAccessibleName(QStringLiteral("預金一覧"));
    cmd_print = style::make_button(QStringLiteral("印刷"), this);
    cmd_return = style::make_button(QStringLiteral("メニューに戻る"), this);
    menu_context = new QMenu(QStringLiteral("右クリックメニュー"), this);
    menu_sum = menu_context->addAction(QStringLiteral("選択合計"));

    auto* bank_row = new QHBoxLayout;
    bank_row->addWidget(cmb_bank);
    bank_row->addStretch();
    auto* layout = new QVBoxLayout(this);
    style::set_window_layout(layout);
    layout->addWidget(navigator);
    layout->addLayout(bank_row);
    layout->addWidget(lv_bank);
    layout->addLayout(style::button_row({cmd_print, cmd_return}));

    // Every year the navigator shows redraws the list for the current account.
    connect(navigator, &PeriodNavigator::period_shown, this, &form_bank::bank_hyoji);
    connect(cmb_bank, &QComboBox::currentIndexChanged, this, &form_bank::cmb_bank_Click);
    lv_bank->pop_up_on_right_release(menu_context);
    connect(menu_sum, &QAction::triggered, this, &form_bank::menu_sum_Click);
    connect(cmd_print, &QPushButton::clicked, this, &form_bank::cmd_print_Click);
    connect(cmd_return, &QPushButton::clicked, this, &QWidget::close);
}

// The accounts are listed before a year is chosen: choosing the first draws nothing yet, and the
// year list's last position (today's year) then loads its year and draws the list.
void form_bank::opened()
{
    // The combo positions follow account_names' order, and that position is the index handed to
    // passbook_rows and to printing.
    for (const std::string& name : account_names(m_context.ledger))
        cmb_bank->addItem(utf8_text(name));
    cmb_bank->setCurrentIndex(0);
    navigator->open();
}

void form_bank::cmb_bank_Click()
{
    // With no year position yet (index -1), the list is left undrawn.
    if (cmb_nen->currentIndex() >= 0)
        bank_hyoji();
}

void form_bank::bank_hyoji()
{
    // When passbook_rows yields nothing, the list is emptied rather than keeping the previous
    // account's rows.
    std::optional<Passbook> book = passbook_rows(m_context.ledger, cmb_bank->currentIndex());
    m_model->set_rows(book ? std::move(book->rows) : std::vector<PassbookRow>{});
    // A passbook is read from its latest line, as a paper one is opened at its last page; once the
    // window is laid out, so that the list knows its height.
    QTimer::singleShot(0, lv_bank, [this] { lv_bank->scrollToBottom(); });
}

void form_bank::menu_sum_Click()
{
    // Sums the deposit and withdrawal fields over the selected rows only.
    const auto [deposits, withdrawals] =
        selected_sums(*lv_bank, *m_model, &PassbookRow::deposit, &PassbookRow::withdrawal);
    show_selection_sum(m_context.dialogs, this, income_expense_sum_text(deposits, withdrawals));
}

void form_bank::cmd_print_Click()
{
    // The account is sent as its combo position; with no account chosen that position is -1.
    open_print_window(m_context, {report_bank_ledger, 0, static_cast<int16_t>(cmb_bank->currentIndex())}, this);
}

}  // namespace tavelo
