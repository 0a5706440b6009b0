// The month-by-month summary (月別一覧): one fiscal year as a fixed table of its twelve months'
// income, expense and difference, and the year's totals, or as a chart of the same months ("表 /
// グラフ"). The figures are month_summary_rows'; table and chart show the same rows.
#pragma once

#include <array>
#include <cstdint>

#include "windows/app_context.h"
#include "windows/ui/widgets/view_window.h"

class QComboBox;
class QLabel;
class QPushButton;

namespace tavelo {

class MonthBarChart;
class PeriodNavigator;
class TableChartStack;

class form_tuki : public ViewWindow {
    Q_OBJECT
public:
    explicit form_tuki(AppContext& context, QWidget* parent = nullptr);

    // Rows 0..11 from the loaded year's months, row 12 from the year; the chart from the same rows.
    void tuki_hyoji();

    PeriodNavigator* navigator;
    QComboBox* cmb_nen;
    std::array<QLabel*, 13> lbl_tekiyo{};
    std::array<QLabel*, 13> lbl_in{};
    std::array<QLabel*, 13> lbl_out{};
    std::array<QLabel*, 13> lbl_zan{};
    TableChartStack* pages;  // the table or the chart
    MonthBarChart* chart;
    QPushButton* cmd_print;
    QPushButton* cmd_return;

public slots:
    void cmd_print_Click();

protected:
    void opened() override;

private:
    QWidget* build_table();

    AppContext& m_context;
};

}  // namespace tavelo
