// The batch window's line dialog: one line's description, side, category and amount, in add mode
// ("登録") or edit mode ("変更"). It lists the categories of the batch it is given and hands the line
// back as it was entered; the batch window adds it (a typed category name becomes a new name there).
#pragma once

#include <QDialog>

#include "ledger/batch.h"
#include "ledger/entry_input.h"

class QPushButton;

namespace tavelo {

class AmountBox;
class ByteLimitedEdit;
class Dialogs;
class NameComboBox;
class PopupComboBox;

class form_multi_add : public QDialog {
    Q_OBJECT
public:
    form_multi_add(const Ledger& ledger, const Batch& batch, Dialogs& dialogs, QWidget* owner);

    // Edit mode: the caption "変更" and the line's values.
    void edit(const BatchLine& line);
    bool edit_mode() const;
    // The line as entered; read once "登録" or "変更" has accepted the dialog.
    LineInput line() const;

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
    const Ledger& m_ledger;
    const Batch& m_batch;
};

}  // namespace tavelo
