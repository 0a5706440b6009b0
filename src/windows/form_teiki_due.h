// The recurring entries that fell due (定期): one row per due date, all ticked. "登録" posts the
// ticked ones and marks the rows passed over with "今回は記録しない"; "あとで" leaves every row due.
// The dates, the posting and the marks are the use case's; this window only gathers the choices.
#pragma once

#include <QDialog>
#include <vector>

#include "actions/recurring_posting.h"
#include "windows/app_context.h"

class QPushButton;
class QTreeWidget;

namespace tavelo {

class form_teiki_due : public QDialog {
    Q_OBJECT
public:
    enum Column { col_check, col_date, col_description, col_kind, col_category, col_amount };

    // entries receive the marks written when "登録" posts.
    form_teiki_due(AppContext& context, std::vector<RecurringEntry>& entries, std::vector<DueItem> items,
                   QWidget* parent = nullptr);

    // The items with the choices and amounts as the rows show them.
    std::vector<DueItem> chosen_items() const;

    QTreeWidget* lv_due;
    QPushButton* cmd_toroku;
    QPushButton* cmd_skip;
    QPushButton* cmd_later;

public slots:
    void cmd_toroku_Click();
    void cmd_skip_Click();

private:
    void fill_rows();

    AppContext& m_context;
    std::vector<RecurringEntry>& m_entries;
    std::vector<DueItem> m_items;
};

// At start-up: reads recurring.txt (a damaged file is told with its path and line and left as it
// was) and, when anything is due, shows the due list. Nothing is posted unless "登録" is pressed.
void offer_due_recurring_entries(AppContext& context, QWidget* parent);

}  // namespace tavelo
