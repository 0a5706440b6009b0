// The statement import's rules: a description containing a text gets a kind and a category (or, for
// a transfer on a cash statement, an account). The rules are listed in the order they are tried and
// edited in the fields below the list; "OK" saves them in the data folder. Matching is the core's.
#pragma once

#include <QDialog>
#include <vector>

#include "ledger/statement_rules.h"
#include "windows/app_context.h"

class QPushButton;
class QTreeWidget;

namespace tavelo {

class ByteLimitedEdit;
class NameComboBox;
class PopupComboBox;

class form_meisai_kisoku : public QDialog {
    Q_OBJECT
public:
    form_meisai_kisoku(AppContext& context, std::vector<StatementRule> rules, QWidget* owner);

    // The rules as saved; read once "OK" has accepted the dialog.
    const std::vector<StatementRule>& rules() const { return m_rules; }

    QTreeWidget* lv_rules;
    ByteLimitedEdit* txt_moji;
    PopupComboBox* cmb_kind;
    NameComboBox* cmb_bunrui;
    NameComboBox* cmb_bank;
    QPushButton* cmd_add;
    QPushButton* cmd_change;
    QPushButton* cmd_del;
    QPushButton* cmd_up;
    QPushButton* cmd_down;
    QPushButton* cmd_ok;
    QPushButton* cmd_cansel;

public slots:
    void cmb_kind_Click();
    void update_buttons();
    void cmd_add_Click();
    void cmd_change_Click();
    void cmd_del_Click();
    void cmd_up_Click();
    void cmd_down_Click();
    void cmd_ok_Click();

private:
    void build_controls();
    void hyoji(int selected);
    int selected_rule() const;
    void show_rule(int row);
    StatementRule rule_from_fields() const;
    // False, after telling why, when the rule cannot be used.
    bool rule_usable(const StatementRule& rule);
    void move_selected(int step);

    AppContext& m_context;
    std::vector<StatementRule> m_rules;
    bool m_filling = false;
};

}  // namespace tavelo
