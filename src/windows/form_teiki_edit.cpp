/*
 * Edits one recurring definition in a modal dialog. The constructor copies each field of the given
 * entry into a widget, and entry() builds a fresh RecurringEntry back from the widgets, for the
 * caller to read after accept. update_controls runs on every change of kind, the varying-amount
 * box and the last-date box, and enables only the fields that apply. entry() reads category and
 * account only from enabled fields, so a disabled one comes back empty. last_recorded is not shown
 * and passes through unchanged in m_last_recorded.
 */
#include "windows/form_teiki_edit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace tavelo {

namespace {

// Conversions copy year, month and day field by field in both directions.
QDate qdate(const Date& date) { return QDate(date.year, date.month, date.day); }
Date date_of(const QDate& date) { return {date.year(), date.month(), date.day()}; }

}  // namespace

form_teiki_edit::form_teiki_edit(const RecurringEntry& entry, QWidget* parent)
    : QDialog(parent), m_last_recorded(entry.last_recorded)
{
    setWindowTitle(QStringLiteral("定期"));
    txt_tekiyo = new QLineEdit(QString::fromStdString(entry.description), this);
    cmb_kind = new QComboBox(this);
    // The item data is the kind number, running from 1 to kind_count, so kind k sits at index k −
    // 1.
    for (int16_t kind = 1; kind <= kind_count; ++kind)
        cmb_kind->addItem(QString::fromStdString(std::string(kind_text(kind))), kind);
    cmb_kind->setCurrentIndex(entry.kind - 1);
    txt_bunrui = new QLineEdit(QString::fromStdString(entry.category), this);
    txt_koza = new QLineEdit(QString::fromStdString(entry.account), this);
    // A varying amount leaves the field empty and ticks chk_varies.
    txt_kingaku = new QLineEdit(entry.amount ? QString::number(*entry.amount) : QString(), this);
    chk_varies = new QCheckBox(QStringLiteral("金額は毎回入れる"), this);
    chk_varies->setChecked(!entry.amount);
    spn_day = new QSpinBox(this);
    // The lowest value, recurring_month_end, shows as 月末 through the special value text instead of
    // a number.
    spn_day->setRange(recurring_month_end, 31);
    spn_day->setSpecialValueText(QStringLiteral("月末"));
    spn_day->setSuffix(QStringLiteral("日"));
    spn_day->setValue(entry.day);
    spn_every = new QSpinBox(this);
    // The interval runs from 1 to 12 months.
    spn_every->setRange(1, 12);
    spn_every->setSuffix(QStringLiteral("か月ごと"));
    spn_every->setValue(entry.every_months);
    dtp_first = new QDateEdit(qdate(entry.first), this);
    dtp_first->setCalendarPopup(true);
    dtp_first->setDisplayFormat(QStringLiteral("yyyy/MM/dd"));
    chk_last = new QCheckBox(QStringLiteral("最後の日付"), this);
    txt_kingaku->setAccessibleName(QStringLiteral("金額"));
    spn_day->setAccessibleName(QStringLiteral("日"));
    spn_every->setAccessibleName(QStringLiteral("間隔"));
    chk_last->setChecked(entry.last.has_value());
    // With no last date, the picker starts at the first date, and the unticked chk_last keeps it
    // disabled.
    dtp_last = new QDateEdit(qdate(entry.last.value_or(entry.first)), this);
    dtp_last->setAccessibleName(QStringLiteral("最後の日付"));
    dtp_last->setCalendarPopup(true);
    dtp_last->setDisplayFormat(QStringLiteral("yyyy/MM/dd"));
    cmd_ok = new QPushButton(QStringLiteral("OK"), this);
    cmd_cancel = new QPushButton(QStringLiteral("キャンセル"), this);
    cmd_ok->setDefault(true);

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("摘要"), txt_tekiyo);
    form->addRow(QStringLiteral("種類"), cmb_kind);
    form->addRow(QStringLiteral("分類"), txt_bunrui);
    form->addRow(QStringLiteral("口座"), txt_koza);
    auto* amount = new QHBoxLayout;
    amount->addWidget(txt_kingaku);
    amount->addWidget(chk_varies);
    form->addRow(QStringLiteral("金額"), amount);
    auto* when = new QHBoxLayout;
    when->addWidget(spn_day);
    when->addWidget(spn_every);
    form->addRow(QStringLiteral("日"), when);
    form->addRow(QStringLiteral("最初の日付"), dtp_first);
    form->addRow(chk_last, dtp_last);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmd_ok);
    buttons->addWidget(cmd_cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);

    connect(cmd_ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cmd_cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(cmb_kind, &QComboBox::currentIndexChanged, this, &form_teiki_edit::update_controls);
    connect(chk_varies, &QCheckBox::toggled, this, &form_teiki_edit::update_controls);
    connect(chk_last, &QCheckBox::toggled, this, &form_teiki_edit::update_controls);
    update_controls();
}

void form_teiki_edit::update_controls()
{
    const auto kind = static_cast<int16_t>(cmb_kind->currentData().toInt());
    // Deposit and withdrawal take no category, and only bank kinds take an account.
    txt_bunrui->setEnabled(kind != kind_deposit && kind != kind_withdrawal);
    txt_koza->setEnabled(is_bank_kind(kind));
    txt_kingaku->setEnabled(!chk_varies->isChecked());
    dtp_last->setEnabled(chk_last->isChecked());
}

RecurringEntry form_teiki_edit::entry() const
{
    RecurringEntry entry;
    entry.description = txt_tekiyo->text().toStdString();
    entry.kind = static_cast<int16_t>(cmb_kind->currentData().toInt());
    if (txt_bunrui->isEnabled())
        entry.category = txt_bunrui->text().toStdString();
    if (txt_koza->isEnabled())
        entry.account = txt_koza->text().toStdString();
    if (!chk_varies->isChecked())
        entry.amount = txt_kingaku->text().remove(QLatin1Char(',')).toInt();
    entry.day = static_cast<int16_t>(spn_day->value());
    entry.every_months = static_cast<int16_t>(spn_every->value());
    entry.first = date_of(dtp_first->date());
    if (chk_last->isChecked())
        entry.last = date_of(dtp_last->date());
    // The last-recorded mark is not editable here, so it is carried over from the entry the dialog
    // opened with.
    entry.last_recorded = m_last_recorded;
    return entry;
}

}  // namespace tavelo
