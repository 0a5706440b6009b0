#include "windows/form_input.h"

#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "ledger/batch.h"
#include "ledger/calendar.h"
#include "ledger/entry_date.h"
#include "ledger/registry.h"
#include "storage/posting_across_years.h"
#include "windows/form_multi.h"
#include "windows/ui/amount_box.h"
#include "windows/ui/byte_limited_edit.h"
#include "windows/ui/date_picker.h"
#include "windows/ui/name_combo.h"
#include "windows/ui/posting_messages.h"
#include "windows/ui/style.h"

namespace tavelo {

namespace {

constexpr int description_max_bytes = 26;

// Kind list positions (kind code − 1).
bool uses_income_categories(int index) { return index == 0 || index == 4; }
bool uses_expense_categories(int index) { return index == 1 || index == 5; }
bool uses_bank(int index) { return index >= 2; }
bool is_transfer(int index) { return index == 2 || index == 3; }

}  // namespace

form_input::form_input(AppContext& context, CorrectionLink* correction, QWidget* parent)
    : QDialog(parent), m_context(context), m_correction(context.ledger.selected_index >= 0 ? correction : nullptr)
{
    Ledger& ledger = m_context.ledger;
    ledger.modal_result = 0;
    build_controls();
    run_batch = [](form_multi& batch) { batch.exec(); };

    for (int16_t kind = 1; kind <= kind_count; ++kind)
        cmb_kind->addItem(QString::fromStdString(std::string(kind_text(kind))));
    connect(cmb_kind, &QComboBox::currentIndexChanged, this, &form_input::cmb_kind_Click);
    cmb_kind->setCurrentIndex(0);
    cmb_kind_Click();
    cmb_date->set_latest(m_context.clock.today());
    refill_banks();
    if (uses_bank(cmb_kind->currentIndex()))
        cmb_bank->select_row(ledger.account_count > 0 ? 0 : -1);
    cmb_date->set_value(m_context.clock.today());
    if (change_mode())
        show_entry_to_change();

    connect(cmb_date, &QDateEdit::dateChanged, this, &form_input::check_input);
    connect(txt_tekiyou, &QLineEdit::textChanged, this, &form_input::check_input);
    connect(cmb_bunrui, &NameComboBox::name_changed, this, &form_input::check_input);
    connect(cmb_bank, &NameComboBox::name_changed, this, &form_input::check_input);
    connect(txt_kingaku, &AmountBox::amount_changed, this, &form_input::check_input);
    connect(cmd_input, &QPushButton::clicked, this, &form_input::cmd_input_Click);
    connect(cmd_multi, &QPushButton::clicked, this, &form_input::cmd_multi_Click);
    connect(cmd_clear, &QPushButton::clicked, this, &form_input::clear);
    connect(cmd_cansel, &QPushButton::clicked, this, &form_input::reject);
    if (change_mode())
        cmd_input->setEnabled(false);  // "変更" becomes usable once something is changed
    else
        check_input();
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
    cmd_input->setDefault(true);
    for (QPushButton* button : {cmd_multi, cmd_clear, cmd_cansel})
        button->setAutoDefault(false);
    cmd_input->setEnabled(false);

    auto* fields = new QGridLayout;
    fields->setHorizontalSpacing(style::spacing);
    fields->setVerticalSpacing(style::spacing);
    const std::pair<const char*, QWidget*> rows[] = {{"日付", cmb_date},     {"摘要", txt_tekiyou},
                                                     {"種別", cmb_kind},     {"分類", cmb_bunrui},
                                                     {"金融機関名", cmb_bank}, {"金額", txt_kingaku}};
    int row = 0;
    for (const auto& [caption, control] : rows) {
        fields->addWidget(new QLabel(QString::fromUtf8(caption), this), row, 0);
        fields->addWidget(control, row, 1);
        ++row;
    }
    fields->addWidget(new QLabel(QStringLiteral("円"), this), row - 1, 2);
    fields->setColumnMinimumWidth(1, 300);


    auto* top = new QVBoxLayout(this);
    style::set_window_layout(top);
    top->addLayout(fields);
    top->addSpacing(style::spacing);
    top->addLayout(style::button_row({cmd_input, cmd_multi, cmd_clear, cmd_cansel}));
    style::fix_dialog_size(this);
    setWindowFlag(Qt::WindowMinimizeButtonHint, true);
}

void form_input::show_entry_to_change()
{
    const Ledger& ledger = m_context.ledger;
    const int month = ledger.selected_month;
    const EntryRecord& entry =
        entry_at_link(ledger, link_at_position(ledger, slot_of_month(ledger, month), ledger.selected_index));
    h_hi = entry.day;
    cmb_date->set_value({calendar_year_of(ledger, ledger.shown_year, month), month, entry.day});
    txt_tekiyou->setText(QString::fromStdString(entry.description));
    cmb_kind->setCurrentIndex(entry.kind - 1);
    if (!is_transfer(entry.kind - 1))
        cmb_bunrui->select_row(entry.category);
    if (uses_bank(entry.kind - 1))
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
    cmb_kind->setCurrentIndex(0);
    // Names registered meanwhile appear.
    fill_categories(0);
    check_input();
}

void form_input::fill_categories(int kind_index)
{
    const Ledger& ledger = m_context.ledger;
    if (uses_income_categories(kind_index))
        cmb_bunrui->set_names(category_choices(ledger, Batch{}, side_income));
    else if (uses_expense_categories(kind_index))
        cmb_bunrui->set_names(category_choices(ledger, Batch{}, side_expense));
    else
        cmb_bunrui->set_names({});
    const bool has_categories = !is_transfer(kind_index);
    cmb_bunrui->setEnabled(has_categories);
    if (has_categories)
        cmb_bunrui->select_row(0);
}

void form_input::refill_banks()
{
    const int row = cmb_bank->selected_row();
    cmb_bank->set_names(account_names(m_context.ledger));
    if (cmb_bank->isEnabled())
        cmb_bank->select_row(row >= 0 ? row : (m_context.ledger.account_count > 0 ? 0 : -1));
}

void form_input::cmb_kind_Click()
{
    const int index = cmb_kind->currentIndex();
    if (index < 0)
        return;
    fill_categories(index);
    cmb_bank->setEnabled(uses_bank(index));
    // The main bank is preselected; with no account the box stays empty for a new name.
    cmb_bank->select_row(uses_bank(index) && m_context.ledger.account_count > 0 ? 0 : -1);
    check_input();
}

void form_input::check_input()
{
    const bool bank_missing = cmb_bank->isEnabled() && cmb_bank->selected_row() < 0 && cmb_bank->currentText().isEmpty();
    const bool category_missing =
        cmb_bunrui->isEnabled() && cmb_bunrui->selected_row() < 0 && cmb_bunrui->currentText().isEmpty();
    const bool acceptable = entry_date_allowed(m_context.ledger, cmb_date->value(), m_context.clock.today()) &&
                            txt_kingaku->amount() >= 1 && !bank_missing && !category_missing;
    cmd_input->setEnabled(acceptable);
    cmd_multi->setEnabled(acceptable && !is_transfer(cmb_kind->currentIndex()));
}

int16_t form_input::category_for_posting(int kind_index)
{
    if (!cmb_bunrui->isEnabled())
        return 0;
    Ledger& ledger = m_context.ledger;
    if (uses_expense_categories(kind_index))
        return cmb_bunrui->row_registering_typed_name(ledger, ledger.expense_category_count, add_expense_category);
    return cmb_bunrui->row_registering_typed_name(ledger, ledger.income_category_count, add_income_category);
}

int16_t form_input::account_for_posting()
{
    if (!cmb_bank->isEnabled())
        return 0;
    return cmb_bank->row_registering_typed_name(m_context.ledger, m_context.ledger.account_count, add_account);
}

void form_input::cmd_input_Click()
{
    const Date date = cmb_date->value();
    const bool new_category = cmb_bunrui->isEnabled() && cmb_bunrui->selected_row() < 0;
    const bool expense = uses_expense_categories(cmb_kind->currentIndex());
    const bool new_account = cmb_bank->isEnabled() && cmb_bank->selected_row() < 0;
    if (!registry_takes_new_names(m_context, this, new_category && !expense, new_category && expense, new_account))
        return;
    const std::optional<int> fiscal_year = confirm_entry_posting(m_context, this, date);
    if (!fiscal_year)
        return;

    const int kind_index = cmb_kind->currentIndex();
    EntryRecord record;
    record.day = static_cast<int16_t>(date.day);
    record.description = txt_tekiyou->text().toStdString();
    record.kind = static_cast<int16_t>(kind_index + 1);
    record.category = category_for_posting(kind_index);
    record.account = account_for_posting();
    record.amount = txt_kingaku->amount();

    if (change_mode()) {
        if (post_change(record, date.month, *fiscal_year))
            accept();
        return;
    }
    StorageContext storage = m_context.storage();
    const YearPosting posting = post_into_year(storage, m_context.ledger, *fiscal_year, [&](Ledger& l) {
        return insert_entry(l, date.month, record, true);
    });
    if (report_year_posting(m_context.dialogs, this, posting))
        clear();
}

bool form_input::post_change(const EntryRecord& record, int month, int fiscal_year)
{
    Ledger& ledger = m_context.ledger;
    StorageContext storage = m_context.storage();
    const Correction correction{fiscal_year, month, record.day, h_hi, m_correction->m_is_retry == -1};
    const YearPosting posting = post_correction(storage, ledger, correction, {record});
    return finish_correction(m_context, *m_correction, this, posting);
}

bool finish_correction(AppContext& context, CorrectionLink& link, QWidget* parent, const YearPosting& posting)
{
    if (posting.entry_removed)
        link.m_is_retry = -1;
    if (!report_year_posting(context.dialogs, parent, posting))
        return false;
    link.m_is_retry = 0;
    link.changed = true;
    context.ledger.modal_result = 0;
    return true;
}

void form_input::cmd_multi_Click()
{
    hide();
    QWidget* owner = change_mode() ? parentWidget() : this;
    form_multi batch(m_context, m_correction, h_hi, owner);
    batch.cmb_date->set_value(cmb_date->value());
    if (cmb_bank->isEnabled()) {
        if (cmb_bank->selected_row() >= 0)
            batch.check_bank_row(cmb_bank->selected_row());
        else
            batch.check_bank_text(cmb_bank->currentText());
    }
    const int kind_index = cmb_kind->currentIndex();
    const int16_t side = uses_income_categories(kind_index) ? side_income : side_expense;
    const int16_t category = cmb_bunrui->selected_row() >= 0
                                 ? static_cast<int16_t>(cmb_bunrui->selected_row())
                                 : batch.add_tmp_bunrui(side, cmb_bunrui->name_text());
    batch.add_multi_zenmo(txt_tekiyou->text().toStdString(), side, category, txt_kingaku->amount());
    batch.hyoji();
    run_batch(batch);
    if (change_mode()) {
        done(QDialog::Rejected);
        return;
    }
    show();
    refill_banks();
    clear();
}

void form_input::reject()
{
    m_context.ledger.modal_result = 0;
    QDialog::reject();
}

// A minimised change window hides itself; the correction window follows it (modal_result 2).
void form_input::changeEvent(QEvent* event)
{
    QDialog::changeEvent(event);
    if (event->type() != QEvent::WindowStateChange || !change_mode() || !isMinimized())
        return;
    m_context.ledger.modal_result = 2;
    hide();
}

}  // namespace tavelo
