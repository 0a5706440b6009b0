// The statement import's column mapping dialog: the file's lines in a table, which columns hold the
// date, the description and the amounts, the lines to skip at the top and the bottom, the encoding,
// and where the money is (cash or one bank account). Saved mappings (presets) are offered by name;
// picking one fills the dialog. Filled with show_file and show_mapping, run, then read with
// mapping() and preset_name(); saving the preset is the caller's.
#pragma once

#include <QDialog>
#include <string>

#include "ledger/ledger.h"
#include "storage/statement_import.h"
#include "storage/statement_settings.h"

class QLabel;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTableView;

namespace tavelo {

class Dialogs;
class NameComboBox;
class PopupComboBox;
class StatementRowsModel;

class form_meisai_settei : public QDialog {
    Q_OBJECT
public:
    form_meisai_settei(const Ledger& ledger, Dialogs& dialogs, const StatementPresets& presets, QWidget* owner);

    // The file as read, and its path for reading it again in another encoding.
    void show_file(const std::string& path, const StatementFile& file);
    // A mapping and the name it is saved under (empty: none).
    void show_mapping(const std::string& preset_name, const StatementMapping& mapping);

    StatementMapping mapping() const;
    // The name to save the mapping under; empty for a mapping used once.
    std::string preset_name() const;
    // The file read in the chosen encoding.
    const StatementFile& file() const { return m_file; }

    NameComboBox* cmb_preset;
    QTableView* lv_lines;
    PopupComboBox* cmb_encoding;
    QSpinBox* spn_header;
    QSpinBox* spn_footer;
    PopupComboBox* cmb_date;
    PopupComboBox* cmb_tekiyou;
    PopupComboBox* cmb_tekiyou2;  // a second description column, joined after the first
    QRadioButton* opt_one;
    PopupComboBox* cmb_amount;
    PopupComboBox* cmb_sign;
    QRadioButton* opt_separate;
    PopupComboBox* cmb_out;
    PopupComboBox* cmb_in;
    QRadioButton* opt_cash;
    QRadioButton* opt_bank;
    NameComboBox* cmb_bank;
    QLabel* lbl_problem;
    QPushButton* cmd_ok;
    QPushButton* cmd_cansel;

public slots:
    // Enables the controls that apply and "OK" while the mapping can be used.
    void check();
    void cmb_preset_Click(int row);
    void cmb_encoding_Click();
    // Clears the column choices of the amount layout that no longer applies.
    void opt_layout_Click();

private:
    void build_controls();
    void read_file(TextEncoding encoding);
    // Lists the file's columns in the column boxes, named by the header line's text when there is
    // one, keeping what each had chosen.
    void fill_columns(int columns);
    void select_column(PopupComboBox* box, int column);

    const Ledger& m_ledger;
    Dialogs& m_dialogs;
    const StatementPresets& m_presets;
    std::string m_path;
    StatementFile m_file;
    StatementRowsModel* m_rows;
    bool m_filling = false;
};

}  // namespace tavelo
