// The current holdings (現在有高): the total in the banks, each account's balance five rows at a
// time, the cash on hand and the grand total, as holdings_rows gives them over every year. Below
// them the wallet count (現金照合): the user types the cash actually on hand, sees the difference
// to the cash the ledger computes, and may post it as an entry of today (cash_count.h builds it;
// it goes through the entry windows' posting path and is saved at once).
#pragma once

#include <array>
#include <cstdint>

#include "reports/summary_rows.h"
#include "windows/app_context.h"
#include "windows/ui/widgets/view_window.h"

class QLabel;
class QPushButton;
class QScrollBar;

namespace tavelo {

class AmountBox;

class form_aridaka : public ViewWindow {
    Q_OBJECT
public:
    static constexpr int shown_accounts = 5;

    explicit form_aridaka(AppContext& context, QWidget* parent = nullptr);

    // Fills the five account rows from account row top on; rows with no account keep their text.
    void aridaka_hyoji(int16_t top);

    QLabel* Label1;
    QLabel* lbl_tyokin;
    QLabel* Label4;
    std::array<QLabel*, shown_accounts> lbl_bank{};
    std::array<QLabel*, shown_accounts> lbl_kin{};
    QScrollBar* vsc;
    QLabel* Label2;
    QLabel* lbl_genkin;
    QLabel* Label3;
    QLabel* lbl_kei;
    // The wallet count.
    AmountBox* txt_temoto;
    QLabel* lbl_sagaku;
    QPushButton* cmd_syogo;
    QPushButton* cmd_print;
    QPushButton* cmd_ok;

public slots:
    void cmd_print_Click();
    void cmd_syogo_Click();

protected:
    // Enter: ＯＫ, or 差額を登録 from the amount box; a button with the focus takes it itself.
    void keyPressEvent(QKeyEvent* event) override;

private:
    QWidget* build_accounts_box();
    QWidget* build_wallet_count();
    // Reads the holdings and shows the three totals, the scroll range and the account rows.
    void show_holdings();
    // The counted cash against the ledger's: blank until the user has typed an amount.
    void show_difference();

    AppContext& m_context;
    Holdings m_holdings;
    bool m_counted = false;
};

}  // namespace tavelo
