// The batch window's line dialog: one line's description, side, category and amount, in add mode
// ("登録") or edit mode ("変更"). A typed category name becomes a new name of the batch.
#pragma once

#include <QDialog>

#include "ledger/batch.h"

class QPushButton;

namespace tavelo {

class AmountBox;
class ByteLimitedEdit;
class Dialogs;
class NameComboBox;
class PopupComboBox;
class form_multi;

class form_multi_add : public QDialog {
    Q_OBJECT
public:
    form_multi_add(form_multi& owner, Dialogs& dialogs);

    // Edit mode: the caption "変更" and the line's values.
    void edit(const BatchLine& line);
    bool edit_mode() const;

    ByteLimitedEdit* txt_tekiyou;
    PopupComboBox* cmb_kind;
    NameComboBox* cmb_bunrui;
    AmountBox* txt_kingaku;
    QPushButton* cmd_input;
    QPushButton* cmd_clear;
    QPushButton* cmd_cansel;

public slots:
    void check();
    void cmb_kind_Click();
    void cmd_input_Click();
    void cmd_clear_Click();

private:
    form_multi& m_owner;
};

}  // namespace tavelo
