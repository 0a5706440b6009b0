// First run: asks for the month in which the fiscal year begins and how fiscal years are named.
// Only ＯＫ closes it; the caller reads settings() and stores them.
#pragma once

#include "storage/prompts.h"
#include "windows/ui/widgets/fixed_dialog.h"

class QComboBox;
class QLabel;
class QPushButton;
class QRadioButton;

namespace tavelo {

class form_start : public FixedDialog {
    Q_OBJECT
public:
    explicit form_start(QWidget* owner = nullptr);

    StartSettings settings() const { return m_settings; }

    QLabel* Label1;
    QComboBox* cmb_tuki;
    QLabel* Label2;
    QRadioButton* opt_mae;
    QRadioButton* opt_usiro;
    QPushButton* cmd_ok;

private slots:
    void cmb_tuki_Click(int index);
    void opt_mae_Click(bool checked);
    void opt_usiro_Click(bool checked);
    void cmd_ok_Click();

private:
    StartSettings m_settings;
};

}  // namespace tavelo
