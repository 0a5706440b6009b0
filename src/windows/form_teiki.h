// The recurring entries (定期): the definitions in a list, added, changed and deleted through the
// definition dialog and kept in recurring.txt at once; "今すぐ記録" offers the dates one entry has
// due. The file, the judging and the posting are the use cases'.
#pragma once

#include <vector>

#include "ledger/recurring.h"
#include "windows/app_context.h"
#include "windows/ui/widgets/view_window.h"

class QPushButton;
class QTreeWidget;

namespace tavelo {

class form_teiki : public ViewWindow {
    Q_OBJECT
public:
    enum Column { col_description, col_kind, col_category, col_account, col_amount, col_when, col_last_recorded };

    // Edits the definitions the caller has just read from the file.
    form_teiki(AppContext& context, std::vector<RecurringEntry> entries, QWidget* parent = nullptr);

    const std::vector<RecurringEntry>& entries() const { return m_entries; }

    QTreeWidget* lv_teiki;
    QPushButton* cmd_add;
    QPushButton* cmd_change;
    QPushButton* cmd_delete;
    QPushButton* cmd_now;
    QPushButton* cmd_return;

public slots:
    void cmd_add_Click();
    void cmd_change_Click();
    void cmd_delete_Click();
    void cmd_now_Click();
    void update_buttons();

private:
    void fill_rows();
    int selected_row() const;
    // Keeps the list in the file; false (after telling why) when it could not be kept.
    bool keep(const std::vector<RecurringEntry>& entries);

    AppContext& m_context;
    std::vector<RecurringEntry> m_entries;
};

// When the 定期 window may open: recurring.txt read whole, or told with its path and line (and left
// as it was). The definitions, or nullopt.
std::optional<std::vector<RecurringEntry>> read_recurring_for_editing(AppContext& context, QWidget* parent);

// "毎月 27日", "3か月ごと 月末"
QString recurring_when_text(const RecurringEntry& entry);

}  // namespace tavelo
