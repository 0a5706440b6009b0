/*
 * Builds the line dialog for one batch line. The side combo decides which categories the category
 * box lists, and each change of category or amount re-runs check, which enables 登録 only for a
 * complete line. edit() fills the fields from an existing line and renames the button 変更;
 * edit_mode tells the two modes apart by that caption. line() reads the fields back as a LineInput
 * once the dialog was accepted.
 */
#include "windows/form_multi_add.h"

#include <QPushButton>
#include <QVBoxLayout>

#include "windows/ui/widgets/amount_box.h"
#include "windows/ui/widgets/byte_limited_edit.h"
#include "windows/ui/widgets/name_combo.h"
#include "windows/ui/look/style.h"

namespace tavelo {

form_multi_add::form_multi_add(const Ledger& ledger, const Batch& batch, Dialogs& dialogs, QWidget* owner)
    : QDialog(owner), m_ledger(ledger), m_batch(batch)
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

    auto* top = new QVBoxLayout(this);
    style::set_window_layout(top);
    top->addLayout(style::field_grid({{QStringLiteral("摘要"), txt_tekiyou},
                                      {QStringLiteral("種別"), cmb_kind, true},
                                      {QStringLiteral("分類"), cmb_bunrui},
                                      {QStringLiteral("金額"), style::amount_with_yen(txt_kingaku, this), true}},
                                     this));
    top->addSpacing(style::space_above_buttons);
    top->addLayout(style::button_row({cmd_input, cmd_clear, cmd_cansel}));
    style::fix_dialog_size(this);

    // The combo index is the side: 入金 is 0 and 出金 is 1. line() and edit() both rely on this.
    cmb_kind->addItem(QStringLiteral("入金"));
    cmb_kind->addItem(QStringLiteral("出金"));
    // Called before the signal is connected, to list the categories of the first side.
    cmb_kind_Click();
    connect(cmb_kind, &QComboBox::currentIndexChanged, this, &form_multi_add::cmb_kind_Click);
    connect(cmb_bunrui, &NameComboBox::name_changed, this, &form_multi_add::check);
    connect(txt_kingaku, &AmountBox::amount_changed, this, &form_multi_add::check);
    connect(cmd_input, &QPushButton::clicked, this, &form_multi_add::cmd_input_Click);
    connect(cmd_clear, &QPushButton::clicked, this, &form_multi_add::cmd_clear_Click);
    connect(cmd_cansel, &QPushButton::clicked, this, &form_multi_add::reject);
    // Sets 登録's state for the empty line.
    check();
}

void form_multi_add::edit(const BatchLine& line)
{
    cmd_input->setText(QStringLiteral("変更"));
    txt_tekiyou->setText(QString::fromStdString(line.description));
    // The side is set first, because a change of index reloads the categories and selects row 0;
    // the line's category is selected after that.
    cmb_kind->setCurrentIndex(line.side);
    cmb_bunrui->select_row(line.category);
    txt_kingaku->set_amount(line.amount);
}

// The mode is read from the caption, so it is true only after edit() has run.
bool form_multi_add::edit_mode() const { return cmd_input->text() == QStringLiteral("変更"); }

LineInput form_multi_add::line() const
{
    return {txt_tekiyou->text().toStdString(), static_cast<int16_t>(cmb_kind->currentIndex()), cmb_bunrui->choice(),
            txt_kingaku->amount()};
}

void form_multi_add::check() { cmd_input->setEnabled(line_input_complete(line())); }

// A list position is the category number: registered names first, then the batch's new ones.
void form_multi_add::cmb_kind_Click()
{
    // Each change of side replaces the whole list and selects its first name.
    cmb_bunrui->set_names(category_choices(m_ledger, m_batch, static_cast<int16_t>(cmb_kind->currentIndex())));
    cmb_bunrui->setEnabled(true);
    cmb_bunrui->select_row(0);
}

void form_multi_add::cmd_input_Click() { accept(); }

void form_multi_add::cmd_clear_Click()
{
    txt_tekiyou->clear();
    txt_kingaku->set_amount(0);
    txt_tekiyou->setFocus();
    // setCurrentIndex(0) reloads the categories only when the side was 1, so cmb_kind_Click is
    // called here to reset them in either case.
    cmb_kind->setCurrentIndex(0);
    cmb_kind_Click();
    check();
}

}  // namespace tavelo
