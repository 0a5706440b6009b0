// The single entry window: records one entry at a time (new-entry mode, opened from the main menu
// with selected_index −1) or changes one entry (change mode, opened by the correction window with
// selected_index and selected_month naming it). "複数登録" hands the input over to form_multi.
// Posting, registering names and switching years are the core's; this window gathers the input.
#pragma once

#include <QDialog>
#include <cstdint>
#include <functional>

#include "windows/app_context.h"

class QPushButton;

namespace tavelo {

class AmountBox;
class ByteLimitedEdit;
class DatePicker;
class NameComboBox;
class PopupComboBox;
class form_multi;

// What the correction window shares with the entry windows while one of its entries is changed.
struct CorrectionLink {
    // −1: an earlier confirmation removed the entry from its old year but could not post it, so the
    // next one only inserts. The correction window sets 0 before it opens the entry window.
    int16_t m_is_retry = 0;
    // Set when the change has been posted: the correction window then disables its "変更".
    bool changed = false;
};

struct YearPosting;

// Reports the outcome of a correction and updates the link: m_is_retry −1 when the entry was removed
// and not posted, `changed` and modal_result 0 when it was posted. True when the window may close.
bool finish_correction(AppContext& context, CorrectionLink& link, QWidget* parent, const YearPosting& posting);

class form_input : public QDialog {
    Q_OBJECT
public:
    // The mode follows ledger.selected_index; change mode needs the correction window's link.
    form_input(AppContext& context, CorrectionLink* correction = nullptr, QWidget* parent = nullptr);

    bool change_mode() const { return m_correction != nullptr; }
    void clear();

    // How the batch window is run once it has been handed the input; tests replace it.
    std::function<void(form_multi&)> run_batch;

    // Day of the entry being changed, read by the batch window to tell whether the date changed.
    int16_t h_hi = 0;

    DatePicker* cmb_date;
    ByteLimitedEdit* txt_tekiyou;
    PopupComboBox* cmb_kind;
    NameComboBox* cmb_bunrui;
    NameComboBox* cmb_bank;
    AmountBox* txt_kingaku;
    QPushButton* cmd_input;
    QPushButton* cmd_multi;
    QPushButton* cmd_clear;
    QPushButton* cmd_cansel;

public slots:
    void cmb_kind_Click();
    // Enables "登録" and "複数登録" while the input is complete and the date allowed.
    void check_input();
    void cmd_input_Click();
    void cmd_multi_Click();
    void reject() override;

protected:
    void changeEvent(QEvent* event) override;

private:
    void build_controls();
    void show_entry_to_change();
    void fill_categories(int kind_index);
    int16_t category_for_posting(int kind_index);
    int16_t account_for_posting();
    void refill_banks();
    // True when the change was posted and the window may close.
    bool post_change(const EntryRecord& record, int month, int fiscal_year);

    AppContext& m_context;
    CorrectionLink* m_correction;
};

}  // namespace tavelo
