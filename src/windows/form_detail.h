// The category detail: the entries of one income or expense category in the settlement's period, or
// for a whole year its twelve monthly totals ("一覧" / "月別"), with the category's total. Opened
// modally by the settlement with a DetailRequest. The rows are category_detail_rows'; the window
// never changes the ledger.
#pragma once

#include <QDialog>
#include <cstdint>
#include <string>

#include "windows/app_context.h"
#include "windows/ui/models/row_table_model.h"

class QAction;
class QLabel;
class QMenu;
class QPushButton;
class QRadioButton;

namespace tavelo {

class ListView;

// What the settlement asks the detail to show.
struct DetailRequest {
    int16_t selected_index = 0;     // the category code: its row, or expense_target_base + row for an expense
    int16_t selected_month = 0;     // the calendar month 1..12 the settlement shows (monthly mode)
    int16_t settlement_yearly = 0;  // −1: the settlement shows whole years, 0: months
};

// One row of the detail list: an entry, or in the monthly-totals view a month's total.
struct DetailListRow {
    int16_t month = 0;
    int16_t day = 0;
    bool month_total = false;
    std::string description;
    int64_t amount = 0;
};

class form_detail : public QDialog {
    Q_OBJECT
public:
    enum Column { col_date, col_description, col_amount };

    form_detail(AppContext& context, const DetailRequest& request, QWidget* parent = nullptr);

    // Fills the list and the total for the category (side 0 income, 1 expense; its row) in calendar
    // month tuki, or in the whole year in yearly mode.
    void detail_hyoji(int tuki, int side, int row);
    const RowTableModel<DetailListRow>& rows() const { return *m_model; }
    const DetailRequest& request() const { return m_request; }
    // How the last showing ended: 1 minimised (and hidden), 0 closed.
    int16_t modal_result() const { return m_modal_result; }

    QLabel* lbl_nen;
    QLabel* lbl_tuki;
    QLabel* lbl_teki;
    QRadioButton* opt_itiran;
    QRadioButton* opt_tuki;
    ListView* lv_detail;
    QLabel* lbl_t_kin;
    QPushButton* cmd_print;
    QPushButton* cmd_return;
    QMenu* menu_context;
    QAction* menu_sum;

public slots:
    void cmd_print_Click();
    void menu_sum_Click();
    void reject() override;

protected:
    // Minimised: modal_result 1 and hidden, so the settlement window minimises itself instead.
    void changeEvent(QEvent* event) override;

private:
    void refill();
    bool yearly() const;

    AppContext& m_context;
    const DetailRequest m_request;
    int16_t m_modal_result = 0;
    RowTableModel<DetailListRow>* m_model;
    int m_side = 0;
    int m_row = 0;
};

}  // namespace tavelo
