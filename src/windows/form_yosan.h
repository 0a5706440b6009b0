// The budgets (予算): for the month total and every category, a plan the same every month or one
// per fiscal month, typed in amount boxes (0: no budget for the month); beside each, what the period
// shown spent against it. The
// plan is kept in budget.txt when "保存" is pressed; the figures are budget_plan_rows', the file is
// storage's, and the report printed is the budget report of the period shown.
#pragma once

#include <array>

#include "ledger/budget.h"
#include "reports/budget_rows.h"
#include "windows/app_context.h"
#include "windows/ui/models/row_table_model.h"
#include "windows/ui/widgets/view_window.h"

class QComboBox;
class QLabel;
class QPushButton;
class QRadioButton;

namespace tavelo {

class AmountBox;
class ListView;
class PeriodNavigator;

class form_yosan : public ViewWindow {
    Q_OBJECT
public:
    enum Column { col_name, col_budget, col_actual, col_remaining };

    // Edits a copy of the ledger's budgets, which the caller has just read from the file.
    explicit form_yosan(AppContext& context, QWidget* parent = nullptr);

    // Refills the list for the period shown, keeping the selected row.
    void yosan_hyoji();
    // The plan being edited (saved or not).
    const Budgets& budgets() const { return m_budgets; }
    const RowTableModel<BudgetPlanRow>& rows() const { return *m_model; }
    bool changed() const { return m_changed; }

    PeriodNavigator* navigator;
    QComboBox* cmb_tuki;
    ListView* lv_list;
    QLabel* lbl_bunrui;
    QRadioButton* opt_same;   // "毎月同じ"
    QRadioButton* opt_each;   // "月ごと"
    AmountBox* txt_same;
    std::array<QLabel*, 12> lbl_month{};      // in fiscal order
    std::array<AmountBox*, 12> txt_month{};   // in fiscal order
    QLabel* lbl_status;
    QPushButton* cmd_save;
    QPushButton* cmd_print;
    QPushButton* cmd_return;

public slots:
    void cmd_save_Click();
    void cmd_print_Click();

protected:
    void opened() override;
    void closeEvent(QCloseEvent* event) override;

private:
    QWidget* build_editor();
    // Shows the plan of the selected row in the editor.
    void show_plan();
    // Takes the editor's amounts into the plan of the selected row.
    void take_plan();
    void update_editor();
    MonthBudgets plan_of(const BudgetPlanRow& row) const;
    // Saves; false (after telling why) when the file could not be written.
    bool save();

    AppContext& m_context;
    Budgets m_budgets;
    RowTableModel<BudgetPlanRow>* m_model;
    bool m_changed = false;
    bool m_showing = false;  // the editor is being filled: its signals change nothing
};

// Reads budget.txt for the 予算 window; a damaged file is reported with its path and line (and left
// as it was), and the window is not opened: false.
bool read_budgets_for_editing(AppContext& context, QWidget* parent);

}  // namespace tavelo
