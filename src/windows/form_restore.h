// バックアップから戻す: the backup sets with the entries each holds per fiscal year, what going back
// to the selected one would change, and the restore itself after the question. The current files
// are kept as a set of their own first; afterwards the ledger is read again as at start-up.
#pragma once

#include <vector>

#include "storage/backup_restore.h"
#include "windows/app_context.h"
#include "windows/ui/widgets/view_window.h"

class QLabel;
class QPushButton;
class QTreeWidget;

namespace tavelo {

class form_restore : public ViewWindow {
    Q_OBJECT
public:
    enum SetColumn { col_set, col_years };
    enum ChangeColumn { col_year, col_now, col_restored, col_change };

    explicit form_restore(AppContext& context, QWidget* parent = nullptr);

    // Reads the sets and the current files again and fills both lists.
    void fill();

    QTreeWidget* lv_sets;
    QTreeWidget* lv_changes;
    QLabel* lbl_files;
    QPushButton* cmd_restore;
    QPushButton* cmd_return;

public slots:
    void cmd_restore_Click();
    void show_changes();

protected:
    void opened() override { fill(); }

private:
    const BackupSet* selected_set() const;

    AppContext& m_context;
    std::vector<BackupSet> m_sets;
    DataSet m_now;
};

// "2005-11-19", "2005-11-20 戻す前"
QString backup_set_caption(const std::string& set_name);

}  // namespace tavelo
