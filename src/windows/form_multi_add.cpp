#include "windows/form_multi_add.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "windows/form_multi.h"
#include "windows/ui/amount_box.h"
#include "windows/ui/byte_limited_edit.h"
#include "windows/ui/name_combo.h"
#include "windows/ui/style.h"

namespace tavelo {

namespace {

constexpr int description_max_bytes = 26;

}  // namespace

form_multi_add::form_multi_add(form_multi& owner, Dialogs& dialogs) : QDialog(&owner), m_owner(owner)
{
    setWindowTitle(QStringLiteral("Tavelo"));
    txt_tekiyou = new ByteLimitedEdit(description_max_bytes, dialogs, this);
    cmb_kind = new PopupComboBox(this);
    cmb_bunrui = new NameComboBox(dialogs, this);
    txt_kingaku = new AmountBox(dialogs, this);
    cmd_input = style::make_button(QStringLiteral("登録"), this);
    cmd_clear = style::make_button(QStringLiteral("クリア"), this);
    cmd_cansel = style::make_button(QStringLiteral("キャンセル"), this);
    cmd_input->setDefault(true);
    cmd_clear->setAutoDefault(false);
    cmd_cansel->setAutoDefault(false);

    auto* fields = new QGridLayout;
    fields->addWidget(new QLabel(QStringLiteral("摘要"), this), 0, 0);
    fields->addWidget(txt_tekiyou, 0, 1);
    fields->addWidget(new QLabel(QStringLiteral("種別"), this), 1, 0);
    fields->addWidget(cmb_kind, 1, 1);
    fields->addWidget(new QLabel(QStringLiteral("分類"), this), 2, 0);
    fields->addWidget(cmb_bunrui, 2, 1);
    fields->addWidget(new QLabel(QStringLiteral("金額"), this), 3, 0);
    fields->addWidget(txt_kingaku, 3, 1);
    fields->addWidget(new QLabel(QStringLiteral("円"), this), 3, 2);
    fields->setColumnMinimumWidth(1, 280);
    auto* top = new QVBoxLayout(this);
    style::set_window_layout(top);
    top->addLayout(fields);
    top->addLayout(style::button_row({cmd_input, cmd_clear, cmd_cansel}));
    style::fix_dialog_size(this);

    cmb_kind->addItem(QStringLiteral("入金"));
    cmb_kind->addItem(QStringLiteral("出金"));
    cmb_kind_Click();
    connect(cmb_kind, &QComboBox::currentIndexChanged, this, &form_multi_add::cmb_kind_Click);
    connect(cmb_bunrui, &NameComboBox::name_changed, this, &form_multi_add::check);
    connect(txt_kingaku, &AmountBox::amount_changed, this, &form_multi_add::check);
    connect(cmd_input, &QPushButton::clicked, this, &form_multi_add::cmd_input_Click);
    connect(cmd_clear, &QPushButton::clicked, this, &form_multi_add::cmd_clear_Click);
    connect(cmd_cansel, &QPushButton::clicked, this, &form_multi_add::reject);
    check();
}

void form_multi_add::edit(const BatchLine& line)
{
    cmd_input->setText(QStringLiteral("変更"));
    txt_tekiyou->setText(QString::fromStdString(line.description));
    cmb_kind->setCurrentIndex(line.side);
    cmb_bunrui->select_row(line.category);
    txt_kingaku->set_amount(line.amount);
}

bool form_multi_add::edit_mode() const { return cmd_input->text() == QStringLiteral("変更"); }

void form_multi_add::check()
{
    const bool has_category = cmb_bunrui->selected_row() >= 0 || !cmb_bunrui->currentText().isEmpty();
    cmd_input->setEnabled(txt_kingaku->amount() >= 1 && has_category);
}

// A list position is the category number: registered names first, then the batch's new ones.
void form_multi_add::cmb_kind_Click()
{
    cmb_bunrui->set_names(m_owner.category_choices(static_cast<int16_t>(cmb_kind->currentIndex())));
    cmb_bunrui->setEnabled(true);
    cmb_bunrui->select_row(0);
}

void form_multi_add::cmd_input_Click()
{
    const auto side = static_cast<int16_t>(cmb_kind->currentIndex());
    const int16_t category = cmb_bunrui->selected_row() >= 0 ? static_cast<int16_t>(cmb_bunrui->selected_row())
                                                             : m_owner.add_tmp_bunrui(side, cmb_bunrui->name_text());
    std::string description = txt_tekiyou->text().toStdString();
    if (edit_mode())
        m_owner.edit_multi_zenmo(std::move(description), side, category, txt_kingaku->amount());
    else
        m_owner.add_multi_zenmo(std::move(description), side, category, txt_kingaku->amount());
    accept();
}

void form_multi_add::cmd_clear_Click()
{
    txt_tekiyou->clear();
    txt_kingaku->set_amount(0);
    txt_tekiyou->setFocus();
    cmb_kind->setCurrentIndex(0);
    cmb_kind_Click();
    check();
}

}  // namespace tavelo
