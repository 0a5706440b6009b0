// The single entry window: records one entry at a time (new-entry mode, opened from the main menu
// without a correction) or changes one entry (change mode: the CorrectionLink names it and carries
// the change's state). "複数登録" hands the input over to form_multi. Judging, posting, registering
// names and switching years are the use cases'; this window gathers the input, asks and tells.
#pragma once

#include <QDialog>
#include <cstdint>

#include "actions/correction_link.h"
#include "ledger/entry_input.h"
#include "windows/app_context.h"
#include "windows/ui/changes/posting_messages.h"

class QLabel;
class QPushButton;

namespace tavelo {

class AmountBox;
class ByteLimitedEdit;
class DatePicker;
class NameComboBox;
class PopupComboBox;

class form_input : public QDialog {
    Q_OBJECT
public:
    // Change mode when given the link of a change, new-entry mode without one.
    form_input(AppContext& context, CorrectionLink* correction = nullptr, QWidget* parent = nullptr);

    bool change_mode() const { return m_correction != nullptr; }
    void clear();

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
    // What the last registration recorded, until the next one.
    QLabel* lbl_status;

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
    // The kind list holds the kinds in code order: position = kind code − 1.
    int16_t kind() const;
    void select_kind(int16_t kind);
    EntryInput input() const;
    void show_entry_to_change();
    void fill_categories(int16_t kind);
    void refill_banks();
    PostingEnd post(EntryInput& entry);
    // "これでいいですか？", in change mode below a line for each field the change alters.
    QString posting_question(const EntryInput& entry) const;

    AppContext& m_context;
    CorrectionLink* m_correction;
    // The entry being changed as it was shown, for the question listing what changes.
    EntryRecord m_before;
    Date m_before_date;
};

}  // namespace tavelo
