// The bank account ledger (預金一覧): one account's deposits and withdrawals in one fiscal year as
// a passbook, with the account's balance after each, the sum of selected rows and printing. The
// rows are passbook_rows'; the window formats them and computes no figure.
#pragma once

#include "reports/list_rows.h"
#include "windows/app_context.h"
#include "windows/ui/models/row_table_model.h"
#include "windows/ui/widgets/view_window.h"

class QAction;
class QComboBox;
class QMenu;
class QPushButton;

namespace tavelo {

class ListView;
class PeriodNavigator;

class form_bank : public ViewWindow {
    Q_OBJECT
public:
    enum Column { col_date, col_description, col_deposit, col_withdrawal, col_balance };

    explicit form_bank(AppContext& context, QWidget* parent = nullptr);

    // Fills the list for the loaded year and the account chosen in cmb_bank.
    void bank_hyoji();
    const RowTableModel<PassbookRow>& rows() const { return *m_model; }

    PeriodNavigator* navigator;
    QComboBox* cmb_nen;
    QComboBox* cmb_bank;
    ListView* lv_bank;
    QPushButton* cmd_print;
    QPushButton* cmd_return;
    QMenu* menu_context;
    QAction* menu_sum;

public slots:
    void cmb_bank_Click();
    void cmd_print_Click();
    void menu_sum_Click();

protected:
    void opened() override;

private:
    AppContext& m_context;
    RowTableModel<PassbookRow>* m_model;
};

}  // namespace tavelo
