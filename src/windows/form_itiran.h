// The monthly list (一覧): one fiscal month's income and expense entries in day order with the
// running balance of total holdings, the month's totals, the sum of selected rows and printing.
// The rows are monthly_list_rows'; the window formats them and computes no figure.
#pragma once

#include <cstdint>

#include "reports/list_rows.h"
#include "windows/app_context.h"
#include "windows/ui/models/row_table_model.h"
#include "windows/ui/widgets/view_window.h"

class QAction;
class QComboBox;
class QLabel;
class QMenu;
class QPushButton;

namespace tavelo {

class ListView;
class PeriodNavigator;

class form_itiran : public ViewWindow {
    Q_OBJECT
public:
    enum Column { col_date, col_description, col_category, col_income, col_expense, col_balance };

    explicit form_itiran(AppContext& context, QWidget* parent = nullptr);

    // Fills the list and both totals for calendar month tuki of the loaded year.
    void list_hyoji(int tuki);
    // The navigation buttons are the navigator's; this redraws the month m_slot.
    void cmd_enabled();
    const RowTableModel<MonthlyListRow>& rows() const { return *m_model; }

    PeriodNavigator* navigator;
    QComboBox* cmb_month;
    ListView* lv_itiran;
    QLabel* lbl_t_in;
    QLabel* lbl_t_out;
    QPushButton* cmd_print;
    QPushButton* cmd_return;
    QMenu* menu_context;
    QAction* menu_sum;
    // Fiscal slot of the month shown.
    int16_t m_slot = 0;

public slots:
    void cmd_print_Click();
    void menu_sum_Click();

protected:
    void opened() override;

private:
    AppContext& m_context;
    RowTableModel<MonthlyListRow>* m_model;
};

}  // namespace tavelo
