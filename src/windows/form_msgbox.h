// The damaged-file dialog: asks whether to read a year file again, repair it or give up. The
// answer is left in the ledger's modal_result (1 再試行, 2 修復, 0 キャンセル); the repair itself is storage's.
#pragma once

#include <QDialog>

#include "ledger/ledger.h"
#include "storage/prompts.h"

class QLabel;
class QPushButton;

namespace tavelo {

class Dialogs;

class form_msgbox : public QDialog {
    Q_OBJECT
public:
    form_msgbox(Ledger& ledger, QWidget* owner = nullptr);

    QLabel* lbl_msg;
    QPushButton* cmd_retry;
    QPushButton* cmd_patch;
    QPushButton* cmd_cancel;

    // Sets the message, shows the dialog modally through dialogs and returns what modal_result says.
    DamagedYearAnswer ask(Dialogs& dialogs, const QString& message);

private slots:
    void cmd_retry_Click();
    void cmd_patch_Click();
    void cmd_cancel_Click();

private:
    Ledger& m_ledger;
};

// The answer that a modal_result value stands for.
DamagedYearAnswer damaged_year_answer(int16_t modal_result);

}  // namespace tavelo
