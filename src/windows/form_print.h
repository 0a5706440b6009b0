// The print window: a printer and a paper size, or a file, for the report a print request names
// (report_kind, report_month, report_target). A view opens it modally through open_print_window:
//     open_print_window(context, {report_monthly_list, slot, 0}, this);
// It closes itself after the output, after キャンセル and after a cancelled save dialog. The
// reports themselves come from the core; printers are reached through Printers.
#pragma once

#include <QDialog>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "reports/print_request.h"
#include "windows/app_context.h"
#include "windows/print/printers.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;

namespace tavelo {

class form_print : public QDialog {
    Q_OBJECT
public:
    // Lists the printers anew: the default one is preselected, A4, no file. The printers are
    // context.printers, or the CUPS printers when that is null.
    form_print(AppContext& context, const PrintRequest& request, QWidget* owner = nullptr);
    ~form_print() override;

    // Prints these lines instead of the report the ledger's request names (検索, 年次推移: reports
    // that are not a function of the loaded year).
    void set_lines(std::vector<std::string> lines) { m_lines = std::move(lines); }

    // The name filters of the save dialog, the first one preselected.
    static QString file_filters();
    const PrintRequest& request() const { return m_request; }

    QGroupBox* frm_printer;
    QLabel* Label2;
    QComboBox* cmb_printer;
    QLabel* Label1;
    QLabel* lbl_port;
    QCheckBox* chk_file;
    QGroupBox* frm_paper;
    QRadioButton* opt_a4;
    QRadioButton* opt_b5;
    QPushButton* cmd_ok;
    QPushButton* cmd_cancel;
    QPushButton* cmd_preview;

public slots:
    void cmb_printer_Click(int index);
    void chk_file_Click();
    void cmd_ok_Click();
    void cmd_preview_Click();

private:
    // Object names as the controls are called, for tests and tools that look them up.
    void name_controls();
    void fill_printers();
    Paper chosen_paper() const;
    QString chosen_printer() const;
    // Writes the requested report through a channel; report kind 5 gives the settlement, like 4.
    void write_report(OutputChannel& channel) const;
    // file_save: the report into the file at path, as text or, with the PDF filter, as a PDF.
    std::optional<QString> file_save(const QString& path, const QString& filter);

    AppContext& m_context;
    const PrintRequest m_request;
    std::unique_ptr<Printers> m_own_printers;
    Printers& m_printers;
    PrinterList m_list;
    std::optional<std::vector<std::string>> m_lines;
};

}  // namespace tavelo
