// The settlement (決算): the income and expense categories with a positive sum in one fiscal month
// (決算(月間)) or one fiscal year (決算(年間)), with their amounts and shares, the period's totals, the
// sum of selected rows, the category detail and printing. The rows are settlement_rows'; the chart
// ("表 / グラフ") shows one side's rows as a donut, and a click on a category opens its detail.
#pragma once

#include <cstdint>
#include <memory>

#include "reports/summary_rows.h"
#include "windows/app_context.h"
#include "windows/ui/models/row_table_model.h"
#include "windows/ui/widgets/view_window.h"

class QAction;
class QComboBox;
class QLabel;
class QMenu;
class QPushButton;
class QRadioButton;

namespace tavelo {

class CategoryDonut;
class ListView;
class PeriodNavigator;
class TableChartStack;
class form_detail;

class form_kessan : public ViewWindow {
    Q_OBJECT
public:
    // The budget columns are shown on a side with any budget (budget.txt).
    enum Column { col_name, col_amount, col_share, col_budget, col_remaining, col_bar };
    enum Side : int16_t { side_in = 0, side_out = 1 };

    // settlement_yearly chooses the mode (−1: whole years, 0: months) for as long as the window is open.
    form_kessan(AppContext& context, int16_t settlement_yearly, QWidget* parent = nullptr);
    ~form_kessan() override;

    // Refills both lists for the period m_slot and disables "詳細".
    void cmd_enabled();
    // Opens the detail of the selected row of the list last clicked.
    void detail_show();
    // Fills both lists and totals for calendar month tuki (ignored in yearly mode), then the chart.
    void kessan_hyoji(int tuki);
    // Shows the rows of the side m_chart_side as the donut.
    void graph_hyoji();
    // The rows shown in a list; each row's category is its row in the side's table (m_in_rows, m_out_rows).
    const RowTableModel<SettlementRow>& rows(Side side) const { return side == side_in ? *m_in_model : *m_out_model; }
    ListView* list(Side side) const;
    // The detail window while it is open or minimised with this window.
    form_detail* detail() const { return m_detail.get(); }
    int16_t settlement_yearly() const { return m_yearly ? -1 : 0; }

    PeriodNavigator* navigator;
    QComboBox* cmb_nen;
    ListView* lv_in_list;
    ListView* lv_out_list;
    QLabel* lbl_in;
    QLabel* lbl_out;
    TableChartStack* pages;  // the lists or the chart
    CategoryDonut* chart;
    QRadioButton* opt_graph_out;  // the chart shows the expense categories ("支出")
    QRadioButton* opt_graph_in;   // or the income categories ("収入")
    QPushButton* cmd_syosai;
    QPushButton* cmd_print;
    QPushButton* cmd_cansel;
    QMenu* menu_popup;
    QAction* menu_sum;
    int16_t m_slot = 0;          // fiscal slot shown, or year_row in yearly mode
    int16_t m_list_side = side_in;  // the list last clicked
    Side m_chart_side = side_out;   // the side the chart shows

public slots:
    void cmd_print_Click();
    void menu_sum_Click();
    // A click on a category in the chart (its segment, or its entry in the list of "その他"): the
    // category's detail, as a double-click on its row opens it.
    void segment_Click(int row);

protected:
    void opened() override;
    // After the detail window was minimised with this window: it is shown again.
    void restored() override;

private:
    bool yearly() const { return m_yearly; }
    // A click, a selection change or a button release on one list.
    void choose_rows(Side side);
    void run_detail();
    QWidget* build_lists();
    QWidget* build_chart_choice();
    // The budget columns of a side are shown when any of its categories has a budget.
    void show_budget_columns();

    AppContext& m_context;
    bool m_yearly;
    int16_t m_selected_month = 0;  // the calendar month shown in monthly mode
    RowTableModel<SettlementRow>* m_in_model;
    RowTableModel<SettlementRow>* m_out_model;
    int64_t m_in_total = 0;
    int64_t m_out_total = 0;
    bool m_refilling = false;
    std::unique_ptr<form_detail> m_detail;
};

}  // namespace tavelo
