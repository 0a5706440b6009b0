// 検索: finds entries in every fiscal year by description (width and case ignored), amount, date,
// kind, category and account, and lists them with their count and the money in and out. The search
// itself is search_all_years, which reads the other years one at a time beside the loaded one. A
// double-click opens the correction window on that entry in its year; "印刷" and "ファイルに出力"
// (CSV) take the rows as they are listed.
#pragma once

#include <memory>
#include <optional>

#include "reports/search_rows.h"
#include "windows/app_context.h"
#include "windows/ui/models/row_table_model.h"
#include "windows/ui/widgets/view_window.h"

class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;

namespace tavelo {

class ListView;

class form_kensaku : public ViewWindow {
    Q_OBJECT
public:
    enum Column { col_year, col_date, col_description, col_kind, col_category, col_bank, col_amount };

    explicit form_kensaku(AppContext& context, QWidget* parent = nullptr);

    // The query the inputs give, or the message that says which input is wrong.
    struct QueryInput {
        std::optional<SearchQuery> query;
        QString problem;
    };
    QueryInput query_of_inputs() const;
    // Runs the search and shows its rows, count and totals; a year that could not be read is named.
    void kensaku_hyoji();
    const RowTableModel<SearchRow>& rows() const { return *m_model; }
    const SearchResult& result() const { return m_result; }

    QLineEdit* txt_tekiyo;
    QLineEdit* txt_kin_from;
    QLineEdit* txt_kin_to;
    QLineEdit* txt_date_from;
    QLineEdit* txt_date_to;
    QComboBox* cmb_kind;
    QComboBox* cmb_bunrui;
    QComboBox* cmb_bank;
    QPushButton* cmd_kensaku;
    ListView* lv_kensaku;
    QLabel* lbl_count;
    QLabel* lbl_in;
    QLabel* lbl_out;
    QPushButton* cmd_print;
    QPushButton* cmd_file;
    QMenu* menu_file;
    QAction* menu_csv;
    QAction* menu_csv_sjis;
    QPushButton* cmd_return;

public slots:
    void cmd_kensaku_Click() { kensaku_hyoji(); }
    void cmd_print_Click();
    void menu_csv_Click() { export_rows(false); }
    void menu_csv_sjis_Click() { export_rows(true); }
    // Opens the correction window on the row's entry, in its year; the search runs again after it.
    void open_correction(int row);

protected:
    void opened() override;

private:
    void fill_choices();
    void export_rows(bool sjis);

    AppContext& m_context;
    RowTableModel<SearchRow>* m_model;
    SearchResult m_result;
    // The names the listed rows' numbers stand for, shared with the model, which may still paint
    // while the window is torn down.
    std::shared_ptr<SearchNames> m_shown_names = std::make_shared<SearchNames>();
};

}  // namespace tavelo
