// The batch entry window: several lines of one date, optionally on one bank account, posted in one
// confirmation. Opened only by form_input, which hands over its date, bank and line; finishes the
// work in the entry window's mode (new entries, or the correction of one entry). Lines are added and
// edited in form_multi_add, reordered and deleted from a pop-up menu, or read from a CSV file. The
// lines and the typed category names live in a core Batch; posting is the core's, all or nothing.
#pragma once

#include <QDialog>
#include <QList>
#include <optional>
#include <string>

#include "actions/correction_link.h"
#include "ledger/batch.h"
#include "ledger/entry_input.h"
#include "windows/app_context.h"
#include "windows/ui/changes/posting_messages.h"

class QAction;
class QCheckBox;
class QLabel;
class QMenu;
class QPushButton;
class QToolButton;
class QTreeWidget;

namespace tavelo {

class DatePicker;
class NameComboBox;

class form_multi : public QDialog {
    Q_OBJECT
public:
    // correction is the link of the change in change mode (null for new entries); h_hi the day of
    // the entry being changed.
    form_multi(AppContext& context, CorrectionLink* correction, int16_t h_hi, QWidget* parent = nullptr);
    ~form_multi() override;

    bool change_mode() const { return m_correction != nullptr; }
    const Batch& batch() const { return m_batch; }
    const Ledger& ledger() const { return m_context.ledger; }
    // The date the lines are booked on.
    Date batch_date() const;
    // After the batch was registered: the warning when it took a category past its budget.
    const std::optional<std::string>& budget_warning() const { return m_budget_warning; }

    // The hand-over from the entry window: its date (stored_date: the stored date of the entry being
    // changed, kept as it is), its bank when it names one, and its line as the first line (a typed
    // category name becomes a new name of the batch).
    void take_over(const Date& date, bool stored_date, const std::optional<NameChoice>& bank, const LineInput& line);

    // Adds a line above the selected row, as the CSV import does.
    void add_multi_zenmo(std::string tekiyo, int16_t io, int16_t bunrui, int32_t kin);
    void hyoji();
    void check();
    void edit();
    // Sets the line commands (the pop-up menu's items and the tool row's buttons) for the selected row.
    void update_menu();

    DatePicker* cmb_date;
    QCheckBox* chk_bank;
    NameComboBox* cmb_bank;
    QTreeWidget* lv_multi;
    QLabel* lbl_in;
    QLabel* lbl_out;
    QLabel* lbl_sa_str;
    QLabel* lbl_sa;
    QPushButton* cmd_input;
    QPushButton* cmd_clear;
    QPushButton* cmd_cansel;
    QMenu* menu_popup;
    QAction* menu_add;
    QAction* menu_edit;
    QAction* menu_del;
    QAction* menu_up;
    QAction* menu_down;
    QAction* menu_csv;
    // The same commands as buttons above the list, for those who never right-click.
    QList<QToolButton*> tool_row;
    // What the last command did to the lines, until the next one.
    QLabel* lbl_status;

public slots:
    void chk_bank_Click();
    void cmd_input_Click();
    void cmd_clear_Click();
    void menu_add_Click();
    void menu_del_Click();
    void menu_up_Click();
    void menu_down_Click();
    void menu_csv_Click();

private:
    void build_controls();
    void selection_changed();
    BatchInput batch_input() const;
    void run_line_dialog(bool edit_line);
    PostingEnd post_lines(BatchInput& input);

    AppContext& m_context;
    CorrectionLink* m_correction;
    int16_t m_h_hi;
    Batch m_batch;
    std::optional<std::string> m_budget_warning;
    bool m_filling = false;
};

}  // namespace tavelo
