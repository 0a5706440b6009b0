// 年次推移: income, expense, their difference and the year-end holdings of every fiscal year from the
// oldest to today's, as a list or a chart ("表 / グラフ"). The rows are year_trend_rows, from the
// yearly sums alone: opening it reads no year file. "ファイルに出力" writes the chosen year as CSV
// or as a journal, reading that one year read-only.
#pragma once

#include "reports/year_trend.h"
#include "windows/app_context.h"
#include "windows/ui/models/row_table_model.h"
#include "windows/ui/widgets/view_window.h"

class QAction;
class QMenu;
class QPushButton;

namespace tavelo {

class ListView;
class MonthBarChart;
class TableChartStack;

class form_suii : public ViewWindow {
    Q_OBJECT
public:
    enum Column { col_year, col_in, col_out, col_sa, col_zan };

    explicit form_suii(AppContext& context, QWidget* parent = nullptr);

    // Fills the list and the chart from the ledger; the last year is selected.
    void suii_hyoji();
    const RowTableModel<YearTrendRow>& rows() const { return *m_model; }

    ListView* lv_suii;
    TableChartStack* pages;
    MonthBarChart* chart;
    QPushButton* cmd_print;
    QPushButton* cmd_file;
    QMenu* menu_file;
    QAction* menu_csv;
    QAction* menu_csv_sjis;
    QAction* menu_journal;
    QPushButton* cmd_return;

public slots:
    void cmd_print_Click();
    // The selected year's entries as CSV (UTF-8 with BOM, or Shift_JIS), or as a journal.
    void menu_csv_Click() { export_year(Export::csv); }
    void menu_csv_sjis_Click() { export_year(Export::csv_sjis); }
    void menu_journal_Click() { export_year(Export::journal); }

protected:
    void opened() override { suii_hyoji(); }

private:
    enum class Export { csv, csv_sjis, journal };
    void export_year(Export what);

    AppContext& m_context;
    RowTableModel<YearTrendRow>* m_model;
};

}  // namespace tavelo
