/*
 * Shows the entries of one fiscal month in a single-selection list, lets the user change the
 * chosen entry in a modal form_input, and deletes an entry after a yes/no question. The
 * PeriodNavigator picks the month, and its period_shown signal refills the model through
 * month_shown and syusei_hyoji. m_slot keeps the slot on show so that edit and cmd_sakujo_Click
 * can turn it back into a calendar month. Clicks, arrow keys, Enter, Delete, the buttons and the
 * popup menu all lead to edit or cmd_sakujo_Click, and double-click and Enter pass through the
 * single-shot Timer first. When the entry window closes, form_input_show either minimises this
 * window, closes it, jumps to the changed entry's month or reloads the list.
 */
#include "windows/form_syusei1.h"

#include <QAction>
#include <QComboBox>
#include <QMenu>
#include <QPushButton>
#include <QKeyEvent>
#include <QVBoxLayout>

#include "actions/entry_posting.h"
#include "ledger/calendar.h"
#include "ledger/posting.h"
#include "windows/ui/widgets/list_view.h"
#include "windows/ui/widgets/period_navigator.h"
#include "windows/ui/changes/posting_messages.h"
#include "windows/ui/look/style.h"

namespace tavelo {

namespace {

// A kind without a category or a bank shows one space in that cell.
QString name_cell(const std::string& name) { return name.empty() ? QStringLiteral(" ") : utf8_text(name); }

// column is an index of the Column enum, and an index outside it falls through to the empty
// string. Category and bank cells go through name_cell, and the amount is formatted with the
// grouped_blank_zero mask.
QString correction_cell(const CorrectionRow& row, int column)
{
    switch (static_cast<form_syusei1::Column>(column)) {
    case form_syusei1::col_date:
        return month_day_text(row.month, row.day);
    case form_syusei1::col_description:
        return utf8_text(row.description);
    case form_syusei1::col_kind:
        return utf8_text(kind_text(row.kind));
    case form_syusei1::col_category:
        return name_cell(row.category_name);
    case form_syusei1::col_bank:
        return name_cell(row.account_name);
    case form_syusei1::col_amount:
        return amount_text(row.amount, AmountMask::grouped_blank_zero);
    }
    return {};
}

// The six entries follow the order of Column, because correction_cell maps the same index to its
// field.
std::vector<ListColumn> correction_columns()
{
    return {{QStringLiteral("日付"), Qt::AlignLeft, 750},      {QStringLiteral("概要"), Qt::AlignLeft, 2580},
            {QStringLiteral("種別"), Qt::AlignHCenter, 1140},  {QStringLiteral("分類"), Qt::AlignHCenter, 1860},
            {QStringLiteral("銀行"), Qt::AlignHCenter, 1380}, {QStringLiteral("金額"), Qt::AlignRight, 1410}};
}

}  // namespace

form_syusei1::form_syusei1(AppContext& context, QWidget* parent) : ViewWindow(parent), m_context(context)
{
    Timer = new QTimer(this);
    Timer->setSingleShot(true);
    navigator = new PeriodNavigator(context, PeriodListKind::months, PeriodNavigator::Buttons::all_four, this);
    // cmb_tuki is the navigator's own period combo box. The window only keeps a pointer to it.
    cmb_tuki = navigator->cmb_period;
    m_model = new RowTableModel<CorrectionRow>(correction_columns(), correction_cell, this);
    lv_syusei = new ListView(m_model, QAbstractItemView::SingleSelection, this);
    lv_syusei->setAccessibleName(QStringLiteral("修正する記録"));
    cmd_henko = style::make_button(QStringLiteral("変更"), this);
    cmd_sakujo = style::make_button(QStringLiteral("削除"), this);
    cmd_cansel = style::make_button(QStringLiteral("戻る"), this);
    menu_popup = new QMenu(QStringLiteral("ポップアップ"), this);
    menu_edit = menu_popup->addAction(QStringLiteral("変更"));
    menu_del = menu_popup->addAction(QStringLiteral("削除"));
    // Both action buttons start disabled, and row_clicked enables them once a row is chosen.
    cmd_enabled();
    // This starting value is the slot of today's calendar month. month_shown replaces it with the
    // navigator's slot as soon as a period is shown.
    m_slot = static_cast<int16_t>(slot_of_month(context.ledger, context.clock.today().month));

    auto* layout = new QVBoxLayout(this);
    style::set_window_layout(layout);
    layout->addWidget(navigator);
    layout->addWidget(lv_syusei);
    layout->addLayout(style::button_row({cmd_henko, cmd_sakujo, cmd_cansel}));

    connect(navigator, &PeriodNavigator::period_shown, this, &form_syusei1::month_shown);
    connect(lv_syusei, &QAbstractItemView::clicked, this, &form_syusei1::row_clicked);
    // A row chosen by the arrow keys counts as a click; Enter and Delete on the list: eventFilter.
    connect(lv_syusei->selectionModel(), &QItemSelectionModel::currentRowChanged, this, &form_syusei1::row_clicked);
    // The menu opens only for a right-button release while a row is selected, at the point the
    // signal reports.
    connect(lv_syusei, &ListView::mouse_released, this, [this](Qt::MouseButton button, const QPoint& at) {
        if (button == Qt::RightButton && lv_syusei->selected_row() >= 0)
            menu_popup->popup(at);
    });
    // The change starts from a fresh event, once the double-click has been handled.
    connect(lv_syusei, &QAbstractItemView::doubleClicked, this, [this] {
        if (lv_syusei->selected_row() >= 0)
            Timer->start(1);
    });
    // Double-click and Enter both end here, so edit runs only after the event that started the
    // timer has returned.
    connect(Timer, &QTimer::timeout, this, [this] {
        Timer->setInterval(0);
        edit();
    });
    connect(cmd_henko, &QPushButton::clicked, this, &form_syusei1::cmd_henko_Click);
    connect(menu_edit, &QAction::triggered, this, &form_syusei1::edit);
    connect(cmd_sakujo, &QPushButton::clicked, this, &form_syusei1::cmd_sakujo_Click);
    connect(menu_del, &QAction::triggered, this, &form_syusei1::cmd_sakujo_Click);
    connect(cmd_cansel, &QPushButton::clicked, this, &QWidget::close);
}

form_syusei1::~form_syusei1() = default;

void form_syusei1::opened() { navigator->open(); }

// Every key of the application passes here first (ViewWindow). Enter on the list is 変更 (from a
// fresh event, as a double-click), Delete is 削除 with its question.
bool form_syusei1::eventFilter(QObject* watched, QEvent* event)
{
    // Only key presses on the list are handled here. All other events go to ViewWindow unchanged.
    if (watched != lv_syusei || event->type() != QEvent::KeyPress)
        return ViewWindow::eventFilter(watched, event);
    switch (static_cast<QKeyEvent*>(event)->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (lv_syusei->selected_row() >= 0)
            Timer->start(1);
        // Enter is consumed even with no row selected, so neither the list nor ViewWindow acts on
        // it.
        return true;
    case Qt::Key_Delete:
        // cmd_sakujo_Click returns on its own when no row is selected.
        cmd_sakujo_Click();
        return true;
    }
    return ViewWindow::eventFilter(watched, event);
}

void form_syusei1::cmd_enabled()
{
    cmd_henko->setEnabled(false);
    cmd_sakujo->setEnabled(false);
}

void form_syusei1::month_shown()
{
    // syusei_hyoji takes a calendar month, so the navigator's slot is turned into a month here and
    // back into a slot inside syusei_hyoji.
    m_slot = static_cast<int16_t>(navigator->slot());
    syusei_hyoji(month_of_slot(m_context.ledger, m_slot));
    // cmd_enabled runs after select_row, so the buttons end up disabled whatever the selection
    // change triggers.
    if (lv_syusei->row_count() > 0)
        lv_syusei->select_row(0);
    // The first row is marked for the keyboard, but nothing is chosen until the user chooses.
    cmd_enabled();
}

void form_syusei1::syusei_hyoji(int tuki)
{
    m_model->set_rows(correction_list_rows(m_context.ledger, slot_of_month(m_context.ledger, tuki)));
}

void form_syusei1::show_entry(int fiscal_year, int slot, int position)
{
    // A negative position means the navigator does not list that year and slot.
    const int target = navigator->position_of(fiscal_year, slot);
    if (target < 0)
        return;
    navigator->select(target);
    // Selecting can fail to show the month, for example when the year cannot be loaded. The
    // position and loaded year are therefore checked again before a row is picked.
    if (navigator->position() != target || m_context.ledger.shown_year != fiscal_year ||
        position >= lv_syusei->row_count())
        return;
    lv_syusei->select_row(position);
    // row_clicked enables the buttons, and the timer starts the change just as a double-click
    // would.
    row_clicked();
    Timer->start(1);
}

void form_syusei1::row_clicked()
{
    // Only enables the buttons and never disables them. cmd_enabled does that.
    if (lv_syusei->selected_row() < 0)
        return;
    cmd_henko->setEnabled(true);
    cmd_sakujo->setEnabled(true);
}

void form_syusei1::edit()
{
    const int row = lv_syusei->selected_row();
    // A non-null m_input means an entry window is already open or minimised, so no second one is
    // made.
    if (row < 0 || m_input)
        return;
    m_correction = CorrectionLink{};
    // The row index is the chain position inside the calendar month of m_slot. For example, row 4
    // is the fifth entry of that month.
    m_correction.entry = {static_cast<int16_t>(month_of_slot(m_context.ledger, m_slot)), static_cast<int16_t>(row)};
    m_input = std::make_unique<form_input>(m_context, &m_correction, this);
    form_input_show();
}

void form_syusei1::form_input_show()
{
    // Shown again, the entry window is no longer minimised, whichever way it closes this time.
    m_correction.modal_result = 0;
    m_context.dialogs.run_modal(*m_input);
    // A result of 2 keeps m_input alive and minimises this window too. When take_back_hidden
    // accepts m_input, restored calls this method again with the same window.
    if (m_correction.modal_result == 2) {
        setWindowState(windowState() | Qt::WindowMinimized);
        return;
    }
    // The entry window is destroyed before any closing or refilling, so edit can start a new one.
    m_input.reset();
    if (m_context.must_end) {
        close();
        return;
    }
    // After a change, or an unposted removal (m_is_retry −1), the list moves to the month now
    // holding the entry. Otherwise the period list is rebuilt only when its first year no longer
    // matches ledger.oldest_year.
    if (m_correction.changed || m_correction.m_is_retry == -1) {
        show_changed_entry();
        return;
    }
    // A date before the first year lowers oldest_year even when that year then cannot be loaded.
    if (navigator->list().items.empty() || navigator->list().items.front().fiscal_year != m_context.ledger.oldest_year)
        navigator->show_period(m_context.ledger.shown_year, m_slot);
}

void form_syusei1::restored()
{
    if (take_back_hidden(m_input.get()))
        form_input_show();
}

void form_syusei1::show_changed_entry()
{
    const Ledger& ledger = m_context.ledger;
    // A shown_year of 0 means no year is loaded, so the navigator is asked to show period 0, 0.
    if (ledger.shown_year == 0) {
        // The removed entry's year could not be loaded again: nothing is loaded to show.
        navigator->show_period(0, 0);
        return;
    }
    const SelectedEntry& entry = m_correction.entry;
    // The entry may now sit in another month. The list follows selected_month in the loaded year
    // and selects selected_index only when that row exists.
    navigator->show_period(ledger.shown_year, slot_of_month(ledger, entry.selected_month));
    if (entry.selected_index >= 0 && entry.selected_index < lv_syusei->row_count())
        lv_syusei->select_row(entry.selected_index);
    cmd_henko->setEnabled(true);
    cmd_sakujo->setEnabled(true);
    cmd_henko->setFocus();
}

void form_syusei1::cmd_sakujo_Click()
{
    // The row is the chain position in the month of m_slot, as in edit.
    const int row = lv_syusei->selected_row();
    if (row < 0)
        return;
    if (!m_context.dialogs.ask_yes_no(this, QStringLiteral("削除していいですか？")))
        return;
    Ledger& ledger = m_context.ledger;
    const int month = month_of_slot(ledger, m_slot);
    StorageContext storage = m_context.storage();
    const ChangeResult result =
        remove_entry(storage, ledger, {static_cast<int16_t>(month), static_cast<int16_t>(row)});
    // Any result other than posted has already been reported by tell_change_result, and the list
    // stays as it was.
    if (tell_change_result(m_context, this, result) != PostingEnd::posted)
        return;
    // When the ledger holds no entries at all, the window closes instead of showing an empty list.
    if (ledger.entry_count == 0) {
        close();
        return;
    }
    cmd_enabled();
    syusei_hyoji(month);
    // The list scrolls to the row just above the removed one. For example, deleting row 3 brings
    // row 2 into view, and deleting row 0 scrolls nowhere.
    if (row > 0)
        lv_syusei->scrollTo(m_model->index(row - 1, 0));
}

}  // namespace tavelo
