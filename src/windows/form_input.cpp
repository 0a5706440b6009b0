/*
 * A dialog to post a new entry or, given a CorrectionLink, to change a stored one. The constructor
 * fills the kinds, categories and accounts with today's date, and in change mode loads the stored
 * entry over them. Every edit reruns check_input, which enables 登録 and, for flow kinds, 複数登録. 登録
 * judges, confirms and posts through record_entry or correct_entry. It then closes in change mode,
 * or clears the form and shows a status line with any budget warning. 複数登録 hands the typed input
 * to form_multi modally. Through m_correction->modal_result the opener learns how the dialog
 * ended: 0 closed, 2 minimised.
 */
#include "windows/form_input.h"

#include <QEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "actions/entry_posting.h"
#include "ledger/batch.h"
#include "ledger/calendar.h"
#include "reports/budget_rows.h"
#include "windows/form_multi.h"
#include "windows/ui/widgets/amount_box.h"
#include "windows/ui/widgets/byte_limited_edit.h"
#include "windows/ui/widgets/date_picker.h"
#include "windows/ui/keys/focus_return.h"
#include "windows/ui/widgets/name_combo.h"
#include "windows/ui/changes/posting_messages.h"
#include "windows/ui/look/style.h"

namespace tavelo {

form_input::form_input(AppContext& context, CorrectionLink* correction, QWidget* parent)
    : QDialog(parent), m_context(context), m_correction(correction)
{
    Ledger& ledger = m_context.ledger;
    // The result is reset on opening so a value left from an earlier showing is not read as this
    // one's.
    if (m_correction)
        m_correction->modal_result = 0;
    build_controls();

    // Kinds run from 1 to kind_count and sit at combo index kind - 1; kind() and select_kind rely
    // on that offset.
    for (int16_t kind = 1; kind <= kind_count; ++kind)
        cmb_kind->addItem(QString::fromStdString(std::string(kind_text(kind))));
    connect(cmb_kind, &QComboBox::currentIndexChanged, this, &form_input::cmb_kind_Click);
    // The signal was connected only after the items were added. The first addItem already set
    // index 0, so setting 0 again emits nothing, and cmb_kind_Click is called directly to fill the
    // categories.
    cmb_kind->setCurrentIndex(0);
    cmb_kind_Click();
    cmb_date->set_latest(m_context.clock.today());
    // Runs after cmb_kind_Click set the bank box's enabled state; refill_banks only selects an
    // account when the box is enabled.
    refill_banks();
    if (is_bank_kind(kind()))
        cmb_bank->select_row(ledger.account_count > 0 ? 0 : -1);
    // The date starts at today, the same value given as the latest date above; clear() repeats
    // this pair.
    cmb_date->set_value(m_context.clock.today());
    // Change mode overwrites these defaults with the stored entry.
    if (change_mode())
        show_entry_to_change();

    // Any edit to any field rechecks whether the input can be posted.
    connect(cmb_date, &QDateEdit::dateChanged, this, &form_input::check_input);
    connect(txt_tekiyou, &QLineEdit::textChanged, this, &form_input::check_input);
    connect(cmb_bunrui, &NameComboBox::name_changed, this, &form_input::check_input);
    connect(cmb_bank, &NameComboBox::name_changed, this, &form_input::check_input);
    connect(txt_kingaku, &AmountBox::amount_changed, this, &form_input::check_input);
    connect(cmd_input, &QPushButton::clicked, this, &form_input::cmd_input_Click);
    connect(cmd_multi, &QPushButton::clicked, this, &form_input::cmd_multi_Click);
    connect(cmd_clear, &QPushButton::clicked, this, &form_input::clear);
    connect(cmd_cansel, &QPushButton::clicked, this, &form_input::reject);
    check_input();
    if (change_mode())
        cmd_input->setEnabled(false);  // "変更" becomes usable once something is changed
}

void form_input::build_controls()
{
    setWindowTitle(QStringLiteral("Tavelo"));
    cmb_date = new DatePicker(this);
    txt_tekiyou = new ByteLimitedEdit(description_max_bytes, m_context.dialogs, this);
    cmb_kind = new PopupComboBox(this);
    cmb_bunrui = new NameComboBox(m_context.dialogs, this);
    cmb_bank = new NameComboBox(m_context.dialogs, this);
    txt_kingaku = new AmountBox(m_context.dialogs, this);
    cmd_input = style::make_button(QStringLiteral("登録"), this);
    cmd_multi = style::make_button(QStringLiteral("複数登録"), this);
    cmd_clear = style::make_button(QStringLiteral("クリア"), this);
    cmd_cansel = style::make_button(QStringLiteral("キャンセル"), this);
    // 登録 is the only default button, so Enter posts; the others never take Enter.
    cmd_input->setDefault(true);
    for (QPushButton* button : {cmd_multi, cmd_clear, cmd_cansel})
        button->setAutoDefault(false);
    // Disabled until check_input finds the input complete.
    cmd_input->setEnabled(false);

    lbl_status = style::make_status_line(this);

    auto* top = new QVBoxLayout(this);
    style::set_window_layout(top);
    top->addLayout(style::field_grid({{QStringLiteral("日付"), cmb_date, true},
                                      {QStringLiteral("摘要"), txt_tekiyou},
                                      {QStringLiteral("種別"), cmb_kind, true},
                                      {QStringLiteral("分類"), cmb_bunrui},
                                      {QStringLiteral("金融機関名"), cmb_bank},
                                      {QStringLiteral("金額"), style::amount_with_yen(txt_kingaku, this), true}},
                                     this));
    top->addSpacing(style::space_above_buttons);
    top->addLayout(style::button_row({cmd_input, cmd_multi, cmd_clear, cmd_cansel}));
    top->addWidget(lbl_status);
    style::fix_dialog_size(this);
    // Needed so changeEvent can see a minimisation.
    setWindowFlag(Qt::WindowMinimizeButtonHint, true);
}

// Combo index 0 is kind 1; with no selection (index -1) this gives 0.
int16_t form_input::kind() const { return static_cast<int16_t>(cmb_kind->currentIndex() + 1); }

void form_input::select_kind(int16_t kind) { cmb_kind->setCurrentIndex(kind - 1); }

EntryInput form_input::input() const
{
    return {cmb_date->value(),  txt_tekiyou->text().toStdString(), kind(), cmb_bunrui->choice(),
            cmb_bank->choice(), txt_kingaku->amount(), cmb_date->keeps_stored()};
}

// Finds the stored entry from the month's slot and the selected position. It keeps its day in h_hi
// for correct_entry and form_multi, and keeps the entry and its full date for the change question.
void form_input::show_entry_to_change()
{
    const Ledger& ledger = m_context.ledger;
    const int month = m_correction->entry.selected_month;
    const EntryRecord& entry = entry_at_link(
        ledger, link_at_position(ledger, slot_of_month(ledger, month), m_correction->entry.selected_index));
    h_hi = entry.day;
    m_before = entry;
    m_before_date = {calendar_year_of(ledger, ledger.shown_year, month), month, entry.day};
    cmb_date->show_stored(m_before_date);
    txt_tekiyou->setText(QString::fromStdString(entry.description));
    // select_kind fires cmb_kind_Click, which refills the categories and resets the account. The
    // stored category and account are therefore selected only after it.
    select_kind(entry.kind);
    if (category_side(entry.kind))
        cmb_bunrui->select_row(entry.category);
    if (is_bank_kind(entry.kind))
        cmb_bank->select_row(entry.account);
    txt_kingaku->set_amount(entry.amount);
    cmd_input->setText(QStringLiteral("変更"));
}

void form_input::clear()
{
    const Date today = m_context.clock.today();
    cmb_date->set_latest(today);
    cmb_date->set_value(today);
    txt_tekiyou->clear();
    txt_kingaku->set_amount(0);
    txt_tekiyou->setFocus();
    // If the kind is already cash income the index does not change and no signal fires, hence the
    // explicit refill below.
    select_kind(kind_cash_income);
    // Names registered meanwhile appear.
    fill_categories(kind_cash_income);
    check_input();
}

// Kinds without a category side get an empty, disabled box; otherwise the first category is
// chosen.
void form_input::fill_categories(int16_t kind)
{
    const std::optional<int16_t> side = category_side(kind);
    cmb_bunrui->set_names(side ? category_choices(m_context.ledger, Batch{}, *side) : std::vector<std::string>{});
    cmb_bunrui->setEnabled(side.has_value());
    if (side)
        cmb_bunrui->select_row(0);
}

// The chosen row survives the reload of names. With none chosen, the first account is picked, or
// -1 when there are no accounts.
void form_input::refill_banks()
{
    const int row = cmb_bank->selected_row();
    cmb_bank->set_names(account_names(m_context.ledger));
    if (cmb_bank->isEnabled())
        cmb_bank->select_row(row >= 0 ? row : (m_context.ledger.account_count > 0 ? 0 : -1));
}

void form_input::cmb_kind_Click()
{
    // Ignores the moment the combo has no selection.
    if (cmb_kind->currentIndex() < 0)
        return;
    fill_categories(kind());
    const bool uses_bank = is_bank_kind(kind());
    cmb_bank->setEnabled(uses_bank);
    // The main bank is preselected; with no account the box stays empty for a new name.
    cmb_bank->select_row(uses_bank && m_context.ledger.account_count > 0 ? 0 : -1);
    check_input();
}

void form_input::check_input()
{
    const bool acceptable = entry_input_complete(m_context.ledger, input(), m_context.clock.today());
    cmd_input->setEnabled(acceptable);
    // Several lines can be posted only for flow kinds, and only when the single entry is already
    // complete.
    cmd_multi->setEnabled(acceptable && is_flow_kind(kind()));
}

void form_input::cmd_input_Click()
{
    EntryInput entry = input();
    // A rejected judgement or a declined confirmation leaves the form untouched for correction.
    if (!judged_acceptable(m_context, this, judge_entry(m_context.ledger, entry)))
        return;
    if (!confirm_entry_posting(m_context, this, posting_question(entry)))
        return;
    const PostingEnd end = post(entry);
    // A storage result that forces the application to end closes the dialog as rejected.
    if (end == PostingEnd::must_end) {
        done(QDialog::Rejected);
        return;
    }
    // Typed names are registered now: the boxes show them picked, so a second attempt does not
    // register them again.
    if (cmb_bunrui->isEnabled())
        cmb_bunrui->show_choice(entry.category);
    if (cmb_bank->isEnabled())
        cmb_bank->show_choice(entry.account);
    // kept: the form stays as typed, with the names now shown as picked.
    if (end == PostingEnd::kept)
        return;
    if (change_mode()) {
        accept();
        return;
    }
    clear();
    // The names are registered by now, so the record is only looked up, for the budget check.
    const EntryRecord record = entry_record_registering_names(m_context.ledger, entry);
    // The status line names the posted entry. The budget check covers that entry's month with only
    // this one record.
    lbl_status->setText(with_budget_warning(
        registered_entry_text(entry.date, entry.description, entry.amount),
        budget_exceeded_message(m_context.ledger, m_context.ledger.budgets, entry.date.month, {record})));
}

QString form_input::posting_question(const EntryInput& entry) const
{
    QString question;
    // In change mode each changed field gets its own line above the final question.
    if (change_mode())
        for (const std::string& line : entry_change_lines(m_context.ledger, m_before_date, m_before, entry))
            question += QString::fromStdString(line) + u'\n';
    return question + QStringLiteral("これでいいですか？");
}

PostingEnd form_input::post(EntryInput& entry)
{
    StorageContext storage = m_context.storage();
    // A change goes through correct_entry with the stored day h_hi; a new entry goes through
    // record_entry.
    const ChangeResult result = change_mode()
                                    ? correct_entry(storage, m_context.ledger, *m_correction, entry, h_hi)
                                    : record_entry(storage, m_context.ledger, entry);
    // Shows the outcome to the user and turns it into the PostingEnd the caller branches on.
    return tell_change_result(m_context, this, result);
}

void form_input::cmd_multi_Click()
{
    // Hidden while form_multi runs. In change mode form_multi is owned by the parent, because this
    // dialog closes afterwards.
    hide();
    QWidget* owner = change_mode() ? parentWidget() : this;
    form_multi batch(m_context, m_correction, h_hi, owner);
    const EntryInput entry = input();
    // The account is handed over only for bank kinds.
    const std::optional<NameChoice> bank = is_bank_kind(entry.kind) ? std::optional(entry.account) : std::nullopt;
    batch.take_over(entry.date, entry.stored_date, bank,
                    {entry.description, category_side(entry.kind).value_or(side_income), entry.category, entry.amount});
    const bool posted = m_context.dialogs.run_modal(batch) == QDialog::Accepted;
    // A change, or a run that must end the application, closes this dialog whether or not anything
    // was posted.
    if (change_mode() || m_context.must_end) {
        done(QDialog::Rejected);
        return;
    }
    show_with_focus(this);
    // form_multi may have registered new account names, so the bank list is reloaded before the
    // form is cleared.
    refill_banks();
    clear();
    // The status reports the batch's date and line count only when the batch was posted.
    if (posted)
        lbl_status->setText(with_budget_warning(
            registered_batch_text(batch.batch_date(), static_cast<int>(batch.batch().lines.size())),
            batch.budget_warning()));
}

void form_input::reject()
{
    if (m_correction)
        m_correction->modal_result = 0;
    QDialog::reject();
}

// A minimised change window hides itself and tells the window that opened it (modal_result 2).
void form_input::changeEvent(QEvent* event)
{
    QDialog::changeEvent(event);
    // Only a change window that has just been minimised reacts; a new-entry window minimises
    // normally.
    if (event->type() != QEvent::WindowStateChange || !change_mode() || !isMinimized())
        return;
    m_correction->modal_result = 2;
    hide();
}

}  // namespace tavelo
