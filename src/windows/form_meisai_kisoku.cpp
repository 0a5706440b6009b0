/*
 * Edits the ordered list of statement rules on the dialog's own copy, m_rules. hyoji refills the
 * tree after each add, change, delete or move, and selecting a row loads that rule into the
 * fields. The kind decides which fields apply: cmb_kind_Click fills the categories of the kind's
 * side and enables the bank only for transfer kinds, and rule_from_fields reads only enabled
 * fields. OK saves the list and accepts only when the save succeeded; the caller then takes
 * rules().
 */
#include "windows/form_meisai_kisoku.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <utility>

#include "ledger/batch.h"
#include "ledger/entry_input.h"
#include "storage/statement_settings.h"
#include "windows/ui/widgets/byte_limited_edit.h"
#include "windows/ui/models/cell_text.h"
#include "windows/ui/widgets/name_combo.h"
#include "windows/ui/changes/save_now.h"
#include "windows/ui/look/style.h"

namespace tavelo {

namespace {

// In the order of the header labels set in build_controls.
enum Column { column_text, column_kind, column_category, column_account };

// Kinds 3 and 4 name the account the cash goes to or comes from (on a cash statement).
bool is_transfer_kind(int16_t kind) { return kind == kind_deposit || kind == kind_withdrawal; }

}  // namespace

form_meisai_kisoku::form_meisai_kisoku(AppContext& context, std::vector<StatementRule> rules, QWidget* owner)
    : QDialog(owner), m_context(context), m_rules(std::move(rules))
{
    build_controls();
    // Combo index is kind minus one: kinds 1 to kind_count fill indexes 0 to kind_count−1. The
    // conversions in the constructor, show_rule, cmb_kind_Click and rule_from_fields all depend on
    // this.
    for (int16_t kind = 1; kind <= kind_count; ++kind)
        cmb_kind->addItem(utf8_text(kind_text(kind)));
    cmb_bank->set_names(account_names(m_context.ledger));
    connect(cmb_kind, &QComboBox::currentIndexChanged, this, &form_meisai_kisoku::cmb_kind_Click);
    // m_filling ignores the selection changes fired while hyoji clears and refills the tree, so
    // the fields are not overwritten from a half-built list.
    connect(lv_rules, &QTreeWidget::itemSelectionChanged, this, [this] {
        if (!m_filling)
            show_rule(selected_rule());
    });
    // Whether 追加 and 変更 are enabled depends on the text, so they are rechecked on every edit.
    connect(txt_moji, &QLineEdit::textChanged, this, &form_meisai_kisoku::update_buttons);
    connect(cmd_add, &QPushButton::clicked, this, &form_meisai_kisoku::cmd_add_Click);
    connect(cmd_change, &QPushButton::clicked, this, &form_meisai_kisoku::cmd_change_Click);
    connect(cmd_del, &QPushButton::clicked, this, &form_meisai_kisoku::cmd_del_Click);
    connect(cmd_up, &QPushButton::clicked, this, &form_meisai_kisoku::cmd_up_Click);
    connect(cmd_down, &QPushButton::clicked, this, &form_meisai_kisoku::cmd_down_Click);
    connect(cmd_ok, &QPushButton::clicked, this, &form_meisai_kisoku::cmd_ok_Click);
    connect(cmd_cansel, &QPushButton::clicked, this, &QDialog::reject);
    // A new rule starts as a cash expense.
    cmb_kind->setCurrentIndex(kind_cash_expense - 1);
    // −1 fills the list with nothing selected and sets the buttons.
    hyoji(-1);
}

void form_meisai_kisoku::build_controls()
{
    setWindowTitle(QStringLiteral("Tavelo"));
    lv_rules = new QTreeWidget(this);
    lv_rules->setAccessibleName(QStringLiteral("分類ルール"));
    lv_rules->setHeaderLabels(
        {QStringLiteral("含む文字"), QStringLiteral("種別"), QStringLiteral("分類"), QStringLiteral("金融機関")});
    lv_rules->setRootIsDecorated(false);
    lv_rules->setSelectionMode(QAbstractItemView::SingleSelection);
    lv_rules->setColumnWidth(column_text, 200);
    lv_rules->setColumnWidth(column_kind, 90);
    lv_rules->setColumnWidth(column_category, 140);
    lv_rules->setFixedSize(580, 220);
    // The match text is limited to the byte length of an entry's description.
    txt_moji = new ByteLimitedEdit(description_max_bytes, m_context.dialogs, this);
    cmb_kind = new PopupComboBox(this);
    cmb_bunrui = new NameComboBox(m_context.dialogs, this);
    cmb_bank = new NameComboBox(m_context.dialogs, this);
    cmb_bunrui->lineEdit()->setPlaceholderText(QStringLiteral("空欄なら雑益・雑費"));
    cmd_add = style::make_button(QStringLiteral("追加"), this);
    cmd_change = style::make_button(QStringLiteral("変更"), this);
    cmd_del = style::make_button(QStringLiteral("削除"), this);
    cmd_up = style::make_button(QStringLiteral("上へ"), this);
    cmd_down = style::make_button(QStringLiteral("下へ"), this);
    cmd_ok = style::make_button(QStringLiteral("OK"), this);
    cmd_cansel = style::make_button(QStringLiteral("キャンセル"), this);
    cmd_ok->setDefault(true);
    for (QPushButton* button : {cmd_add, cmd_change, cmd_del, cmd_up, cmd_down, cmd_cansel})
        button->setAutoDefault(false);

    auto* note = new QLabel(QStringLiteral("摘要に「含む文字」がある行は、上のルールから順に最初に合ったものの種別と分類になります。\n"
                                           "どのルールにも合わない行は「雑益」か「雑費」になります。"),
                            this);

    auto* list_buttons = new QVBoxLayout;
    list_buttons->setSpacing(style::spacing);
    for (QPushButton* button : {cmd_up, cmd_down, cmd_del})
        list_buttons->addWidget(button);
    list_buttons->addStretch();
    auto* list_row = new QHBoxLayout;
    list_row->addWidget(lv_rules);
    list_row->addLayout(list_buttons);

    auto* fields = new QGridLayout;
    fields->setHorizontalSpacing(style::spacing);
    // Each caption becomes its control's buddy, so its mnemonic focuses the control.
    const std::pair<const char*, QWidget*> rows[] = {
        {"含む文字", txt_moji}, {"種別", cmb_kind}, {"分類", cmb_bunrui}, {"金融機関", cmb_bank}};
    int row = 0;
    for (const auto& [caption, control] : rows) {
        auto* label = new QLabel(QString::fromUtf8(caption), this);
        label->setBuddy(control);
        fields->addWidget(label, row, 0);
        fields->addWidget(control, row, 1);
        ++row;
    }
    fields->setColumnMinimumWidth(1, 260);
    auto* edit_buttons = new QVBoxLayout;
    edit_buttons->setSpacing(style::spacing);
    edit_buttons->addWidget(cmd_add);
    edit_buttons->addWidget(cmd_change);
    edit_buttons->addStretch();
    auto* edit_row = new QHBoxLayout;
    edit_row->addLayout(fields);
    edit_row->addStretch();
    edit_row->addLayout(edit_buttons);

    auto* top = new QVBoxLayout(this);
    style::set_window_layout(top);
    top->addWidget(note);
    top->addLayout(list_row);
    top->addLayout(edit_row);
    top->addSpacing(style::spacing);
    top->addLayout(style::button_row({cmd_ok, cmd_cansel}));
    style::fix_dialog_size(this);
}

void form_meisai_kisoku::hyoji(int selected)
{
    // Set first, because clear() and setCurrentItem emit itemSelectionChanged.
    m_filling = true;
    lv_rules->clear();
    QList<QTreeWidgetItem*> items;
    for (const StatementRule& rule : m_rules) {
        auto* item = new QTreeWidgetItem;
        item->setText(column_text, QString::fromStdString(rule.text));
        item->setText(column_kind, utf8_text(kind_text(rule.kind)));
        item->setText(column_category, QString::fromStdString(rule.category));
        item->setText(column_account, QString::fromStdString(rule.account));
        items.append(item);
    }
    lv_rules->addTopLevelItems(items);
    // An index out of range, such as −1 or the result of deleting the only rule, leaves nothing
    // selected.
    if (selected >= 0 && selected < items.size()) {
        lv_rules->setCurrentItem(items[selected]);
        lv_rules->scrollToItem(items[selected]);
    }
    m_filling = false;
    // The buttons depend on the selection, so they are set after the refill with m_filling already
    // false.
    update_buttons();
}

int form_meisai_kisoku::selected_rule() const
{
    const QList<QTreeWidgetItem*> selected = lv_rules->selectedItems();
    // The top-level index equals the index in m_rules, because hyoji adds the items in the same
    // order.
    return selected.isEmpty() ? -1 : lv_rules->indexOfTopLevelItem(selected.first());
}

void form_meisai_kisoku::show_rule(int row)
{
    if (row >= 0) {
        // row comes from selected_rule, so it lies inside m_rules.
        const StatementRule& rule = m_rules[static_cast<size_t>(row)];
        txt_moji->setText(QString::fromStdString(rule.text));
        cmb_kind->setCurrentIndex(rule.kind - 1);
        // Called directly because setCurrentIndex emits nothing when the kind is unchanged. The
        // category list must be refilled and the bank reset before the rule's own choices are
        // shown below.
        cmb_kind_Click();
        cmb_bunrui->show_choice({-1, rule.category});
        cmb_bank->show_choice({-1, rule.account});
    }
    update_buttons();
}

void form_meisai_kisoku::cmb_kind_Click()
{
    const int16_t kind = static_cast<int16_t>(cmb_kind->currentIndex() + 1);
    // A kind with no category side gets an empty, disabled category box.
    const std::optional<int16_t> side = category_side(kind);
    cmb_bunrui->set_names(side ? category_choices(m_context.ledger, Batch{}, *side) : std::vector<std::string>{});
    cmb_bunrui->setEnabled(side.has_value());
    // Any kind change clears the bank; the bank is enabled only for deposit and withdrawal.
    cmb_bank->select_row(-1);
    cmb_bank->setEnabled(is_transfer_kind(kind));
}

StatementRule form_meisai_kisoku::rule_from_fields() const
{
    StatementRule rule;
    rule.text = txt_moji->text().toStdString();
    rule.kind = static_cast<int16_t>(cmb_kind->currentIndex() + 1);
    // A disabled field leaves the rule's category or account empty, so a rule keeps only the
    // fields its kind uses.
    if (cmb_bunrui->isEnabled())
        rule.category = cmb_bunrui->currentText().toStdString();
    if (cmb_bank->isEnabled())
        rule.account = cmb_bank->currentText().toStdString();
    return rule;
}

bool form_meisai_kisoku::rule_usable(const StatementRule& rule)
{
    // rule_problem returns the text of the problem; it is shown and the list stays unchanged.
    const std::optional<std::string> problem = rule_problem(rule);
    if (!problem)
        return true;
    m_context.dialogs.message(this, QString::fromStdString(*problem), Dialogs::Icon::warning);
    return false;
}

void form_meisai_kisoku::update_buttons()
{
    const int row = selected_rule();
    const bool has_text = !txt_moji->text().isEmpty();
    cmd_add->setEnabled(has_text);
    cmd_change->setEnabled(has_text && row >= 0);
    cmd_del->setEnabled(row >= 0);
    cmd_up->setEnabled(row > 0);
    // With 3 rules and row 2 selected, 上へ is enabled and 下へ is not, because 2 + 1 < 3 is false.
    cmd_down->setEnabled(row >= 0 && row + 1 < static_cast<int>(m_rules.size()));
}

void form_meisai_kisoku::cmd_add_Click()
{
    const StatementRule rule = rule_from_fields();
    if (!rule_usable(rule))
        return;
    m_rules.push_back(rule);
    hyoji(static_cast<int>(m_rules.size()) - 1);
}

void form_meisai_kisoku::cmd_change_Click()
{
    const int row = selected_rule();
    const StatementRule rule = rule_from_fields();
    // row is tested first, so with no selection no warning is shown.
    if (row < 0 || !rule_usable(rule))
        return;
    m_rules[static_cast<size_t>(row)] = rule;
    hyoji(row);
}

void form_meisai_kisoku::cmd_del_Click()
{
    const int row = selected_rule();
    if (row < 0)
        return;
    m_rules.erase(m_rules.begin() + row);
    // Deleting row 2 of 3 selects the new last row, 1; deleting the only rule passes −1 and
    // selects nothing.
    hyoji(std::min(row, static_cast<int>(m_rules.size()) - 1));
}

void form_meisai_kisoku::move_selected(int step)
{
    const int row = selected_rule();
    const int other = row + step;
    if (row < 0 || other < 0 || other >= static_cast<int>(m_rules.size()))
        return;
    // After the swap, the moved rule is selected at its new place.
    std::swap(m_rules[static_cast<size_t>(row)], m_rules[static_cast<size_t>(other)]);
    hyoji(other);
}

void form_meisai_kisoku::cmd_up_Click() { move_selected(-1); }

void form_meisai_kisoku::cmd_down_Click() { move_selected(1); }

void form_meisai_kisoku::cmd_ok_Click()
{
    // When saving fails the dialog stays open with the edits kept, so OK can be tried again.
    if (const std::optional<FileError> error =
            save_statement_rules(m_context.data_folder, m_rules, m_context.write_fault)) {
        tell_unsaved_file(m_context.dialogs, this, QStringLiteral("分類ルール"), *error);
        return;
    }
    accept();
}

}  // namespace tavelo
