// The damaged-file dialog: asks whether to read a year file again, repair it or give up. The
// answer is the dialog's modal_result (1 再試行, 2 修復, 0 キャンセル); the repair itself is storage's.
#pragma once

#include <QDialog>

#include <cstdint>

#include "storage/prompts.h"

class QLabel;
class QPushButton;

namespace tavelo {

class Dialogs;

class form_msgbox : public QDialog {
    Q_OBJECT
public:
    explicit form_msgbox(QWidget* owner = nullptr);

    QLabel* lbl_msg;
    QPushButton* cmd_retry;
    QPushButton* cmd_patch;
    QPushButton* cmd_cancel;

    // Sets the message, shows the dialog modally through dialogs and returns what modal_result says.
    DamagedYearAnswer ask(Dialogs& dialogs, const QString& message);
    // The button that closed the dialog: 1 再試行, 2 修復, 0 for anything else.
    int16_t modal_result() const { return m_modal_result; }

private slots:
    void cmd_retry_Click();
    void cmd_patch_Click();
    void cmd_cancel_Click();

private:
    int16_t m_modal_result = 0;
};

// The answer that a modal_result value stands for.
DamagedYearAnswer damaged_year_answer(int16_t modal_result);

}  // namespace tavelo
