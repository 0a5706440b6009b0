/*
 * Runs the batch entry dialog around the core Batch m_batch. Every command changes m_batch through
 * the core's line functions and then calls hyoji, which rebuilds the list from m_batch, redraws
 * the totals and refreshes the line commands and the 登録 button. The list's selection is kept in
 * m_batch.selected_line, which is 1-based, with 0 for none; the list ends with a blank row whose
 * number is lines.size() + 1. The line dialog (form_multi_add) or a CSV file supplies new lines.
 * 登録 judges and confirms the batch, then records it, or in change mode corrects the linked entry,
 * and accepts the dialog only when the posting went through.
 */
#include "windows/form_multi.h"

#include <QCheckBox>
#include <QFile>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "actions/entry_posting.h"
#include "ledger/calendar.h"
#include "ledger/text.h"
#include "reports/budget_rows.h"
#include "storage/csv_import.h"
#include "windows/form_multi_add.h"
#include "windows/ui/widgets/accessible_name.h"
#include "windows/ui/widgets/date_picker.h"
#include "windows/ui/models/list_row_delegate.h"
#include "windows/ui/widgets/name_combo.h"
#include "windows/ui/changes/posting_messages.h"
#include "windows/ui/look/style.h"

namespace tavelo {

namespace {

// The column order must match the header labels set in build_controls.
enum Column { column_description, column_side, column_category, column_amount };

// A grouped amount with 円 appended, for the totals labels.
QString yen(int64_t amount) { return QString::fromStdString(format_amount(amount, AmountMask::grouped)) + u'円'; }

// Any side other than side_income reads as 出金.
QString side_text(int16_t side) { return side == side_income ? QStringLiteral("入金") : QStringLiteral("出金"); }

}  // namespace

form_multi::form_multi(AppContext& context, CorrectionLink* correction, int16_t h_hi, QWidget* parent)
    : QDialog(parent),
      m_context(context),
      m_correction(correction),
      m_h_hi(h_hi)
{
    build_controls();
    const Date today = m_context.clock.today();
    // Today is both the latest date allowed and the value shown; クリア sets both again.
    cmb_date->set_latest(today);
    cmb_date->set_value(today);
    cmb_bank->set_names(account_names(m_context.ledger));
    // The bank box stays disabled until 金融機関 is ticked, and batch_input ignores it while the box
    // is unticked.
    cmb_bank->setEnabled(false);

    connect(cmb_date, &QDateEdit::dateChanged, this, &form_multi::check);
    connect(cmb_bank, &NameComboBox::name_changed, this, &form_multi::check);
    connect(chk_bank, &QCheckBox::clicked, this, &form_multi::chk_bank_Click);
    connect(lv_multi, &QTreeWidget::itemSelectionChanged, this, &form_multi::selection_changed);
    connect(lv_multi, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item) {
        // Only real lines open the line dialog. The trailing blank row has index lines.size() and
        // is skipped.
        if (lv_multi->indexOfTopLevelItem(item) < static_cast<int>(m_batch.lines.size()))
            edit();
    });
    connect(lv_multi, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        // The items are enabled for the current selection before the menu shows.
        update_menu();
        menu_popup->popup(lv_multi->viewport()->mapToGlobal(at));
    });
    connect(menu_add, &QAction::triggered, this, &form_multi::menu_add_Click);
    connect(menu_edit, &QAction::triggered, this, &form_multi::edit);
    connect(menu_del, &QAction::triggered, this, &form_multi::menu_del_Click);
    connect(menu_up, &QAction::triggered, this, &form_multi::menu_up_Click);
    connect(menu_down, &QAction::triggered, this, &form_multi::menu_down_Click);
    connect(menu_csv, &QAction::triggered, this, &form_multi::menu_csv_Click);
    connect(cmd_input, &QPushButton::clicked, this, &form_multi::cmd_input_Click);
    connect(cmd_clear, &QPushButton::clicked, this, &form_multi::cmd_clear_Click);
    connect(cmd_cansel, &QPushButton::clicked, this, &form_multi::reject);
    // Draws the blank row and the zero totals and sets 登録's state before anything is added.
    hyoji();
}

form_multi::~form_multi() = default;

void form_multi::build_controls()
{
    setWindowTitle(QStringLiteral("Tavelo"));
    cmb_date = new DatePicker(this);
    chk_bank = new QCheckBox(QStringLiteral("金融機関"), this);
    cmb_bank = new NameComboBox(m_context.dialogs, this);
    lv_multi = new QTreeWidget(this);
    lv_multi->setAccessibleName(QStringLiteral("登録する行"));
    set_spoken_name(cmb_bank, QStringLiteral("金融機関"));
    lv_multi->setColumnCount(4);
    lv_multi->setHeaderLabels({QStringLiteral("概要"), QStringLiteral("種別"), QStringLiteral("分類"), QStringLiteral("金額")});
    lv_multi->headerItem()->setTextAlignment(column_side, Qt::AlignCenter);
    lv_multi->headerItem()->setTextAlignment(column_category, Qt::AlignCenter);
    lv_multi->headerItem()->setTextAlignment(column_amount, Qt::AlignRight | Qt::AlignVCenter);
    lv_multi->setRootIsDecorated(false);
    lv_multi->setUniformRowHeights(true);
    lv_multi->setAllColumnsShowFocus(true);
    lv_multi->setItemDelegate(new ListRowDelegate(lv_multi));
    lv_multi->setSelectionMode(QAbstractItemView::SingleSelection);
    lv_multi->setContextMenuPolicy(Qt::CustomContextMenu);
    lv_multi->setColumnWidth(column_description, 230);
    lv_multi->setColumnWidth(column_side, 70);
    lv_multi->setColumnWidth(column_category, 150);
    lv_multi->setMinimumSize(600, 260);
    lbl_in = new QLabel(this);
    lbl_out = new QLabel(this);
    lbl_sa_str = new QLabel(this);
    lbl_sa = new QLabel(this);
    for (QLabel* label : {lbl_in, lbl_out, lbl_sa}) {
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        style::use_amount_font(label);
        // Room for the largest sum a batch can reach without a jump of the layout.
        label->setMinimumWidth(label->fontMetrics().horizontalAdvance(QStringLiteral("9,999,999,999円")));
    }
    lbl_status = style::make_status_line(this);
    cmd_input = style::make_button(QStringLiteral("登録"), this);
    cmd_clear = style::make_button(QStringLiteral("クリア"), this);
    cmd_cansel = style::make_button(QStringLiteral("キャンセル"), this);
    // 登録 is the default, so Enter posts the batch; the other two never become default when they
    // have the focus.
    cmd_input->setDefault(true);
    cmd_clear->setAutoDefault(false);
    cmd_cansel->setAutoDefault(false);

    menu_popup = new QMenu(this);
    menu_add = menu_popup->addAction(QStringLiteral("追加"));
    menu_edit = menu_popup->addAction(QStringLiteral("編集"));
    menu_del = menu_popup->addAction(QStringLiteral("削除"));
    menu_up = menu_popup->addAction(QStringLiteral("上へ"));
    menu_down = menu_popup->addAction(QStringLiteral("下へ"));
    menu_csv = menu_popup->addAction(QStringLiteral("CSV読込"));

    auto* header = new QHBoxLayout;
    auto* date_caption = new QLabel(QStringLiteral("日付"), this);
    date_caption->setBuddy(cmb_date);
    header->addWidget(date_caption);
    header->addWidget(cmb_date);
    header->addSpacing(2 * style::spacing);
    header->addWidget(chk_bank);
    header->addWidget(cmb_bank, 1);

    auto* tools = new QHBoxLayout;
    tools->setSpacing(4);
    // Each tool button shows one of the pop-up's actions, so update_menu enabling an action
    // enables its button too. A null entry only adds a gap between the groups.
    for (QAction* action : std::initializer_list<QAction*>{menu_add, menu_edit, menu_del, nullptr, menu_up, menu_down, nullptr, menu_csv}) {
        if (!action) {
            tools->addSpacing(style::spacing);
            continue;
        }
        auto* button = new QToolButton(this);
        button->setDefaultAction(action);
        button->setToolButtonStyle(Qt::ToolButtonTextOnly);
        button->setMinimumWidth(56);
        tool_row.append(button);
        tools->addWidget(button);
    }
    tools->addStretch();

    auto* totals_box = new QFrame(this);
    totals_box->setFrameShape(QFrame::StyledPanel);
    auto* totals = new QGridLayout(totals_box);
    totals->setContentsMargins(style::spacing, style::spacing / 2, style::spacing, style::spacing / 2);
    totals->setHorizontalSpacing(2 * style::spacing);
    totals->setVerticalSpacing(4);
    totals->addWidget(new QLabel(QStringLiteral("収入計"), totals_box), 0, 0);
    totals->addWidget(lbl_in, 0, 1);
    totals->addWidget(new QLabel(QStringLiteral("支出計"), totals_box), 1, 0);
    totals->addWidget(lbl_out, 1, 1);
    auto* rule = new QFrame(totals_box);
    rule->setFrameShape(QFrame::HLine);
    rule->setFrameShadow(QFrame::Sunken);
    totals->addWidget(rule, 2, 0, 1, 2);
    totals->addWidget(lbl_sa_str, 3, 0);
    totals->addWidget(lbl_sa, 3, 1);
    for (QLabel* label : {lbl_in, lbl_out, lbl_sa_str, lbl_sa})
        label->setParent(totals_box);

    auto* buttons = new QVBoxLayout;
    buttons->addStretch();
    for (QPushButton* button : {cmd_input, cmd_clear, cmd_cansel})
        buttons->addWidget(button);

    auto* footer = new QHBoxLayout;
    footer->addWidget(totals_box, 0, Qt::AlignBottom);
    footer->addStretch();
    footer->addLayout(buttons);

    auto* top = new QVBoxLayout(this);
    style::set_window_layout(top);
    top->addLayout(header);
    top->addLayout(tools);
    top->addWidget(lv_multi);
    top->addLayout(footer);
    top->addWidget(lbl_status);
    style::fix_dialog_size(this);
}

void form_multi::take_over(const Date& date, bool stored_date, const std::optional<NameChoice>& bank,
                           const LineInput& line)
{
    // A stored date is shown as kept unchanged, and keeps_stored later reports this to the core;
    // any other date is set as a plain value.
    if (stored_date)
        cmb_date->show_stored(date);
    else
        cmb_date->set_value(date);
    // Without a bank, the box keeps the unticked, disabled state from the constructor.
    if (bank) {
        chk_bank->setChecked(true);
        cmb_bank->setEnabled(true);
        cmb_bank->show_choice(*bank);
    }
    // batch_line turns a typed category name into a new name of the batch before the line is
    // added.
    add_line(m_batch, batch_line(m_batch, m_context.ledger, line));
    hyoji();
}

void form_multi::add_multi_zenmo(std::string tekiyo, int16_t io, int16_t bunrui, int32_t kin)
{
    // Adds the line as given, without batch_line and without a redraw; the caller calls hyoji once
    // after all its lines.
    add_line(m_batch, {std::move(tekiyo), io, bunrui, kin});
}

void form_multi::hyoji()
{
    // Clearing and reselecting the list fires selection changes. m_filling makes selection_changed
    // ignore them, so m_batch.selected_line stays as the core set it.
    m_filling = true;
    lv_multi->clear();
    QList<QTreeWidgetItem*> rows;
    for (const BatchLine& line : m_batch.lines) {
        auto* item = new QTreeWidgetItem;
        item->setText(column_description, QString::fromStdString(line.description));
        item->setText(column_side, side_text(line.side));
        item->setText(column_category,
                      QString::fromStdString(category_name(m_context.ledger, m_batch, line.side, line.category)));
        item->setText(column_amount, QString::fromStdString(format_amount(line.amount, AmountMask::grouped_blank_zero)));
        rows.append(item);
    }
    // The blank row: selecting it appends at the end. Its hint is drawn, not held.
    auto* blank = new QTreeWidgetItem;
    blank->setText(column_amount, QStringLiteral(" "));
    blank->setData(column_description, ListRowDelegate::hint_role, QStringLiteral("（ここに追加）"));
    rows.append(blank);
    const QFont amounts = style::amount_font(lv_multi->font());
    for (QTreeWidgetItem* item : rows) {
        item->setTextAlignment(column_side, Qt::AlignCenter);
        item->setTextAlignment(column_category, Qt::AlignCenter);
        item->setTextAlignment(column_amount, Qt::AlignRight | Qt::AlignVCenter);
        item->setFont(column_amount, amounts);
    }
    lv_multi->addTopLevelItems(rows);
    // selected_line may name the blank row: with 2 lines, 3 selects rows[2], the blank row; 0 or a
    // larger number leaves nothing selected.
    if (m_batch.selected_line > 0 && m_batch.selected_line <= rows.size()) {
        QTreeWidgetItem* selected = rows[m_batch.selected_line - 1];
        lv_multi->setCurrentItem(selected);
        lv_multi->scrollToItem(selected);
    }
    m_filling = false;

    const BatchTotals totals = batch_totals(m_batch);
    lbl_in->setText(yen(totals.income));
    lbl_out->setText(yen(totals.expense));
    // An even batch counts as a surplus. Income 5,000 and expense 5,000 show 差引収入 0円; income 5,000
    // and expense 8,000 show 差引支出 3,000円.
    const bool surplus = totals.income >= totals.expense;
    lbl_sa_str->setText(surplus ? QStringLiteral("差引収入") : QStringLiteral("差引支出"));
    lbl_sa->setText(yen(surplus ? totals.income - totals.expense : totals.expense - totals.income));
    update_menu();
    check();
}

Date form_multi::batch_date() const { return cmb_date->value(); }

BatchInput form_multi::batch_input() const
{
    // The third field tells the core whether the date is the entry's stored one, to be kept as it
    // is.
    BatchInput input{cmb_date->value(), std::nullopt, cmb_date->keeps_stored()};
    // The bank is part of the input only while 金融機関 is ticked.
    if (chk_bank->isChecked())
        input.bank = cmb_bank->choice();
    return input;
}

void form_multi::check()
{
    // The core decides completeness from the ledger, the lines, the date and bank, and today's
    // date.
    cmd_input->setEnabled(batch_input_complete(m_context.ledger, m_batch, batch_input(), m_context.clock.today()));
}

void form_multi::selection_changed()
{
    if (m_filling)
        return;
    const QList<QTreeWidgetItem*> selected = lv_multi->selectedItems();
    // The row index plus 1: the first line is 1, and the blank row after n lines is n + 1; no
    // selection is 0.
    m_batch.selected_line =
        selected.isEmpty() ? int16_t{0} : static_cast<int16_t>(lv_multi->indexOfTopLevelItem(selected.first()) + 1);
    update_menu();
}

void form_multi::update_menu()
{
    const LineCommands commands = line_commands(m_batch);
    menu_up->setEnabled(commands.up);
    menu_down->setEnabled(commands.down);
    menu_edit->setEnabled(commands.edit_or_delete);
    menu_del->setEnabled(commands.edit_or_delete);
    // Adding and CSV import are always possible, with or without a selection.
    menu_add->setEnabled(true);
    menu_csv->setEnabled(true);
}

void form_multi::chk_bank_Click()
{
    if (chk_bank->isChecked()) {
        cmb_bank->setEnabled(true);
        // With no account registered the box stays empty, ready for a new name.
        cmb_bank->select_row(m_context.ledger.account_count > 0 ? 0 : -1);
    } else {
        // The selection is cleared first, so the disabled box holds no leftover bank.
        cmb_bank->select_row(-1);
        cmb_bank->setEnabled(false);
    }
    check();
}

void form_multi::run_line_dialog(bool edit_line)
{
    // The dialog lists the ledger's categories and this batch's, including names typed earlier in
    // the batch.
    form_multi_add dialog(m_context.ledger, m_batch, m_context.dialogs, this);
    // Editing reads the selected line; edit() calls this only when line_commands allows edit or
    // delete.
    if (edit_line)
        dialog.edit(m_batch.lines[m_batch.selected_line - 1]);
    if (m_context.dialogs.run_modal(dialog) == QDialog::Accepted) {
        const LineInput input = dialog.line();
        // As in take_over, batch_line turns a typed category into a new name of the batch.
        BatchLine line = batch_line(m_batch, m_context.ledger, input);
        if (edit_line)
            replace_selected_line(m_batch, std::move(line));
        else
            add_line(m_batch, std::move(line));
        lbl_status->setText((edit_line ? QStringLiteral("変更しました: ") : QStringLiteral("追加しました: ")) +
                            entry_note(input.description, input.amount));
    }
    // The list is redrawn after キャンセル too, which leaves the lines as they were.
    hyoji();
}

void form_multi::menu_add_Click()
{
    // With nothing selected, the selection moves to the blank row, so the new line goes at the
    // end.
    select_end_if_unselected(m_batch);
    run_line_dialog(false);
}

void form_multi::edit()
{
    // A double-click, the 編集 item and its tool button all land here; the check stops an edit
    // without a selected line.
    if (line_commands(m_batch).edit_or_delete)
        run_line_dialog(true);
}

void form_multi::menu_del_Click()
{
    // The core removes the line and sets the selection; the list is then redrawn from the batch,
    // as for 上へ and 下へ below.
    remove_selected_line(m_batch);
    hyoji();
}

void form_multi::menu_up_Click()
{
    move_selected_line_up(m_batch);
    hyoji();
}

void form_multi::menu_down_Click()
{
    move_selected_line_down(m_batch);
    hyoji();
}

void form_multi::menu_csv_Click()
{
    // An empty path means the file dialog was cancelled.
    const QString path = m_context.dialogs.open_file(this, QStringLiteral("CSV読込"), QString());
    if (path.isEmpty())
        return;
    // The path is handed to the reader in the file system's encoding.
    const CsvFileRead read = read_csv_file(QFile::encodeName(path).toStdString());
    // A file that cannot be read leaves the batch untouched and shows the reader's reason.
    if (!read.ok()) {
        m_context.dialogs.message(this, QString::fromStdString(*read.problem));
        return;
    }
    // Imported lines take the default category of their side.
    select_end_if_unselected(m_batch);
    for (const CsvRecord& record : read.records)
        add_multi_zenmo(record.description, record.side, 0, record.amount);
    // The status line gives the number of records added and the text encoding the reader found.
    lbl_status->setText(QStringLiteral("CSV読込: %1行を追加しました（%2）")
                            .arg(read.records.size())
                            .arg(QString::fromStdString(std::string(encoding_name(read.encoding)))));
    hyoji();
}

void form_multi::cmd_clear_Click()
{
    const Date today = m_context.clock.today();
    // Today is read again, so クリア in a window left open past midnight starts from the new day.
    cmb_date->set_latest(today);
    cmb_date->set_value(today);
    chk_bank->setChecked(false);
    // setChecked does not emit clicked, so the slot is called here to clear and disable the bank
    // box.
    chk_bank_Click();
    // Only the lines and the selection are reset here; the rest of the batch is left as it is.
    m_batch.lines.clear();
    m_batch.selected_line = 0;
    hyoji();
}

void form_multi::cmd_input_Click()
{
    // Two checks run in order, and either can stop the posting: the core's judgement of the batch
    // as shown to the user, then the confirmation.
    BatchInput input = batch_input();
    if (!judged_acceptable(m_context, this, judge_batch(m_context.ledger, m_batch, input)))
        return;
    if (!confirm_entry_posting(m_context, this))
        return;
    const PostingEnd end = post_lines(input);
    // post_lines takes input by reference, so the bank shown again is the one the posting left in
    // it; this is skipped when the run must end.
    if (end != PostingEnd::must_end && input.bank)
        cmb_bank->show_choice(*input.bank);
    switch (end) {
    case PostingEnd::posted: {
        // The names are registered by now, so the booking is only looked up, for the budget check.
        const BatchBooking booking = booking_registering_names(m_context.ledger, m_batch, input);
        // The warning is kept so the caller can read it through budget_warning after the dialog
        // has closed.
        m_budget_warning = budget_exceeded_message(m_context.ledger, m_context.ledger.budgets, booking.month,
                                                   batch_records(booking, m_batch.lines));
        accept();
        return;
    }
    // The dialog stays open with the batch as it is.
    case PostingEnd::kept:
        return;
    // The run must end, so the dialog closes as rejected.
    case PostingEnd::must_end:
        reject();
        return;
    }
}

PostingEnd form_multi::post_lines(BatchInput& input)
{
    StorageContext storage = m_context.storage();
    // Change mode corrects the linked entry and passes m_h_hi, the day of the entry being changed;
    // otherwise the lines are recorded as new entries.
    const ChangeResult result = change_mode()
                                    ? correct_batch(storage, m_context.ledger, *m_correction, m_batch, input, m_h_hi)
                                    : record_batch(storage, m_context.ledger, m_batch, input);
    // tell_change_result turns the core's result into how the dialog goes on.
    return tell_change_result(m_context, this, result);
}

}  // namespace tavelo
