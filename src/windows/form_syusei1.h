// The correction window (修正): every entry of one fiscal month, of all six kinds, in chain order;
// the chosen entry is changed through form_input in change mode or deleted. Rows come from
// correction_list_rows, so row r is the entry at chain position r. Posting and year switching are
// the core's.
#pragma once

#include <QTimer>
#include <cstdint>
#include <memory>

#include "reports/list_rows.h"
#include "windows/app_context.h"
#include "windows/form_input.h"
#include "windows/ui/models/row_table_model.h"
#include "windows/ui/widgets/view_window.h"

class QAction;
class QComboBox;
class QMenu;
class QPushButton;

namespace tavelo {

class ListView;
class PeriodNavigator;

class form_syusei1 : public ViewWindow {
    Q_OBJECT
public:
    enum Column { col_date, col_description, col_kind, col_category, col_bank, col_amount };

    explicit form_syusei1(AppContext& context, QWidget* parent = nullptr);
    ~form_syusei1() override;

    // Disables "変更" and "削除"; the navigation buttons are the navigator's. The list is not refilled.
    void cmd_enabled();
    // Starts the change of the selected row's entry; nothing without a selected row.
    void edit();
    // Runs the entry window for the change and brings the list up to date afterwards.
    void form_input_show();
    // Moves to the month of that fiscal year and slot (switching the year as the month list does),
    // selects the entry at that chain position and starts its change, as a double-click on it does.
    // Nothing when the year cannot be loaded or the position is past the month's entries.
    void show_entry(int fiscal_year, int slot, int position);
    // Fills the list with the entries of calendar month tuki of the loaded year.
    void syusei_hyoji(int tuki);
    const RowTableModel<CorrectionRow>& rows() const { return *m_model; }
    // The entry window while a change is open or minimised with this window.
    form_input* input() const { return m_input.get(); }

    QTimer* Timer;
    PeriodNavigator* navigator;
    QComboBox* cmb_tuki;
    ListView* lv_syusei;
    QPushButton* cmd_henko;
    QPushButton* cmd_sakujo;
    QPushButton* cmd_cansel;
    QMenu* menu_popup;
    QAction* menu_edit;
    QAction* menu_del;
    int16_t m_slot = 0;
    // Shared with the entry windows; m_correction.m_is_retry is −1 while an entry removed by an earlier
    // confirmation has not been posted yet.
    CorrectionLink m_correction;

public slots:
    void cmd_henko_Click() { edit(); }
    void cmd_sakujo_Click();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void opened() override;
    // After the entry window was minimised with this window: it is shown again, keeping m_is_retry.
    void restored() override;

private:
    void month_shown();
    void row_clicked();
    // After a completed change, or a failed one that removed the entry: the month now holding it.
    void show_changed_entry();

    AppContext& m_context;
    RowTableModel<CorrectionRow>* m_model;
    std::unique_ptr<form_input> m_input;
};

}  // namespace tavelo
