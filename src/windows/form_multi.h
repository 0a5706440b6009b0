// The batch entry window: several lines of one date, optionally on one bank account, posted in one
// confirmation. Opened only by form_input, which hands over its date, bank and line; finishes the
// work in the entry window's mode (new entries, or the correction of one entry). Lines are added and
// edited in form_multi_add, reordered and deleted from a pop-up menu, or read from a CSV file. The
// lines and the typed category names live in a core Batch; posting is the core's, all or nothing.
#pragma once

#include <QDialog>
#include <functional>
#include <string>
#include <vector>

#include "ledger/batch.h"
#include "windows/app_context.h"

class QAction;
class QCheckBox;
class QLabel;
class QMenu;
class QPushButton;
class QTreeWidget;

namespace tavelo {

class DatePicker;
class NameComboBox;
class form_multi_add;
struct CorrectionLink;

class form_multi : public QDialog {
    Q_OBJECT
public:
    // correction is the correction window's link in change mode (ledger.selected_index ≥ 0); h_hi the
    // day of the entry being changed.
    form_multi(AppContext& context, CorrectionLink* correction, int16_t h_hi, QWidget* parent = nullptr);
    ~form_multi() override;

    bool change_mode() const { return m_correction != nullptr; }
    const Batch& batch() const { return m_batch; }
    const Ledger& ledger() const { return m_context.ledger; }

    // The hand-over from the entry window.
    void check_bank_row(int row);
    void check_bank_text(const QString& name);

    // The line operations the dialog and the CSV import use.
    void add_multi_zenmo(std::string tekiyo, int16_t io, int16_t bunrui, int32_t kin);
    void edit_multi_zenmo(std::string tekiyo, int16_t io, int16_t bunrui, int32_t kin);
    // Adds a new category name of the side; returns the category number it stands for.
    int16_t add_tmp_bunrui(int16_t io, std::string name);
    std::vector<std::string> category_choices(int16_t io) const;
    void hyoji();
    void check();
    void edit();
    // Sets the pop-up menu's items for the selected row.
    void update_menu();

    // How form_multi_add is run once filled; tests replace it.
    std::function<void(form_multi_add&)> run_dialog;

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
    void run_line_dialog(bool edit_line);
    int16_t account_for_posting();
    // True when the batch was posted and the window may close.
    bool post_lines(const BatchBooking& booking, int fiscal_year);

    AppContext& m_context;
    CorrectionLink* m_correction;
    int16_t m_h_hi;
    Batch m_batch;
    bool m_filling = false;
};

}  // namespace tavelo
