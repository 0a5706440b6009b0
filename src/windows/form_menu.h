// The main menu: the first and last window of a run. "登録" opens the single entry window and
// "明細読込" the statement import; the view buttons check that there is data to show and open their
// windows, hiding the menu meanwhile; closing the menu saves the loaded year. In a run that only
// looks, every button that changes the ledger is disabled and one line says why. Start-up itself (lock, definitions) is the program's, in src/app.
#pragma once

#include <QWidget>
#include <optional>

#include "storage/files.h"
#include "ledger/calendar.h"
#include "windows/app_context.h"

class QLabel;
class QPushButton;

namespace tavelo {

class TitleBanner;

class form_menu : public QWidget {
    Q_OBJECT
public:
    explicit form_menu(AppContext& context, QWidget* parent = nullptr);
    ~form_menu() override;

    // What the user chose after a failed save at shutdown.
    enum class SaveFailureAnswer { retry, quit_without_saving };

    // Hides the menu and shows a window it owns; when that window is closed (it must delete itself
    // on close, which this sets) the menu is shown and redrawn again, or closed when the run must
    // end (AppContext::must_end).
    void open_child(QWidget* window);

    // Offers the recurring entries due by today (the due list): at start-up, and again when the menu
    // comes back from a window on a later day than that offer (a run left open past midnight).
    void offer_due_recurring();

    TitleBanner* Picture1;
    QPushButton* cmd_toroku;
    QPushButton* cmd_itiran;
    QPushButton* cmd_yokin;
    QPushButton* cmd_tukibetu;
    QPushButton* cmd_genzai;
    QPushButton* cmd_kessan_tuki;
    QPushButton* cmd_kessan_nen;
    QPushButton* cmd_syusei;
    QPushButton* cmd_end;
    QPushButton* cmd_meisai;
    QPushButton* cmd_kensaku;  // 検索
    QPushButton* cmd_suii;     // 年次推移
    QPushButton* cmd_yosan;
    QPushButton* cmd_teiki;
    QPushButton* cmd_modosu;  // バックアップから戻す
    // Why the run only looks (AppContext::read_only); hidden when it may change the ledger.
    QLabel* lbl_view_only;

signals:
    // The menu has closed: end the run with this exit code. The loaded year is saved, or the user
    // chose to drop it (0); after a fatal failure nothing is saved (1).
    void finished(int exit_code);

public slots:
    void cmd_toroku_Click();
    void cmd_itiran_Click();
    void cmd_yokin_Click();
    void cmd_tukibetu_Click();
    void cmd_genzai_Click();
    void cmd_kessan_tuki_Click();
    void cmd_kessan_nen_Click();
    void cmd_syusei_Click();
    void cmd_end_Click();
    void cmd_meisai_Click();
    void cmd_kensaku_Click();
    void cmd_suii_Click();
    void cmd_yosan_Click();
    void cmd_teiki_Click();
    void cmd_modosu_Click();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    // The arrow keys on a button move the focus to the button in that direction.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPushButton* add_button(const char* name, const QString& caption, void (form_menu::*slot)());
    // The data check of every view button; shows "データ未登録です！" when it fails.
    bool data_recorded();
    bool account_recorded();
    // Saves the loaded year if it changed. False only when the user chose to end without saving.
    bool save_before_exit();
    void child_closed();

    AppContext& m_context;
    std::optional<Date> m_offered_day;
};

// Asks after a failed save at shutdown: a stop box with the path and the reason, "再試行" (default,
// also Esc) and "保存せずに終了".
form_menu::SaveFailureAnswer ask_after_failed_save(Dialogs& dialogs, QWidget* parent, const FileError& error);

}  // namespace tavelo
