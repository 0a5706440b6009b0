// The statement import ("明細読込"): reads a bank or card statement file into entries with their own
// dates. The file is chosen, its columns mapped in form_meisai_settei (saved mappings offered by
// name), kinds and categories given by the rules of form_meisai_kisoku, and every line previewed with
// its status before "登録" posts the ticked ones, fiscal year by fiscal year. Reading, checking and
// posting are the core's; this window shows, asks and tells.
#pragma once

#include <QDialog>
#include <string>
#include <vector>

#include "ledger/statement_rules.h"
#include "storage/statement_import.h"
#include "storage/statement_settings.h"
#include "windows/app_context.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;

namespace tavelo {

class StatementPreviewModel;

class form_meisai : public QDialog {
    Q_OBJECT
public:
    explicit form_meisai(AppContext& context, QWidget* parent = nullptr);

    // Reads the file and runs the mapping dialog on it, the last used mapping preselected; the
    // preview follows when a mapping is chosen.
    void open_statement(const QString& file_path);

    const StatementPreviewModel& preview() const { return *m_preview; }
    const StatementMapping& mapping() const { return m_mapping; }

    QLineEdit* txt_file;
    QPushButton* cmd_file;
    QPushButton* cmd_settei;
    QPushButton* cmd_kisoku;
    QLabel* lbl_settei;
    QLabel* lbl_note;
    QTableView* lv_meisai;
    QLabel* lbl_count;
    QPushButton* cmd_input;
    QPushButton* cmd_cansel;

public slots:
    void cmd_file_Click();
    void cmd_settei_Click();
    void cmd_kisoku_Click();
    void cmd_input_Click();
    // The notes, the count of ticked lines and "登録" after the lines or their ticks changed.
    void update_state();

private:
    void build_controls();
    void load_settings();
    // Runs the mapping dialog on the file; true when a mapping was chosen.
    bool choose_mapping(const std::string& path, const StatementFile& file, const std::string& preset_name,
                        const StatementMapping& mapping);
    void remember_mapping();
    void build_preview();

    AppContext& m_context;
    std::vector<StatementRule> m_rules;
    StatementPresets m_presets;
    std::string m_path;
    StatementFile m_file;
    StatementMapping m_mapping;
    std::string m_preset_name;
    std::vector<std::string> m_notes;
    int m_skipped_lines = 0;
    StatementPreviewModel* m_preview;
};

}  // namespace tavelo
