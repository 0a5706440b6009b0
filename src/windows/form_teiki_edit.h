// One recurring entry's definition, filled from a value, run modally, then read back. Whether it
// can be kept is judged by the 定期 window's save, not here.
#pragma once

#include <QDialog>

#include "ledger/recurring.h"

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLineEdit;
class QPushButton;
class QSpinBox;

namespace tavelo {

class form_teiki_edit : public QDialog {
    Q_OBJECT
public:
    explicit form_teiki_edit(const RecurringEntry& entry, QWidget* parent = nullptr);

    // The definition as the controls show it; its last recorded date is the one it was filled with.
    RecurringEntry entry() const;

    QLineEdit* txt_tekiyo;
    QComboBox* cmb_kind;
    QLineEdit* txt_bunrui;
    QLineEdit* txt_koza;
    QLineEdit* txt_kingaku;
    QCheckBox* chk_varies;  // "金額は毎回入れる"
    QSpinBox* spn_day;      // 0 shows "月末"
    QSpinBox* spn_every;
    QDateEdit* dtp_first;
    QCheckBox* chk_last;
    QDateEdit* dtp_last;
    QPushButton* cmd_ok;
    QPushButton* cmd_cancel;

private slots:
    void update_controls();

private:
    std::optional<Date> m_last_recorded;
};

}  // namespace tavelo
