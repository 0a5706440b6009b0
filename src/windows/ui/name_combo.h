// An editable combo box for a category or bank name: pick a listed name or type a new one of at
// most 20 CP932 bytes (a refused character beeps). Typing leaves no item selected, even when the
// text equals a listed name: a typed name is always a new one.
#pragma once

#include <string>
#include <vector>

#include "ledger/ledger.h"
#include "windows/ui/popup_combo.h"

namespace tavelo {

class Dialogs;

inline constexpr int name_max_bytes = 20;

// The account names in row order, as the bank boxes list them.
std::vector<std::string> account_names(const Ledger& ledger);

class NameComboBox : public PopupComboBox {
    Q_OBJECT
public:
    NameComboBox(Dialogs& dialogs, QWidget* parent = nullptr);

    // Replaces the list; nothing is selected and the text is empty.
    void set_names(const std::vector<std::string>& names);
    void add_name(const std::string& name);
    // The selected row, or −1 when nothing is selected or a name was typed.
    int selected_row() const;
    // Selects a row (−1: none, text emptied).
    void select_row(int row);
    void set_typed_text(const QString& text);
    std::string name_text() const;

    // The picked row; a typed name is registered with `add` at row `count` (the table's count), added
    // to the list and selected, so that a second attempt after a failed posting registers it no more.
    int16_t row_registering_typed_name(Ledger& ledger, int16_t count,
                                       void (*add)(Ledger&, const std::string&));

signals:
    // A row was picked or the text was typed: the window re-checks its input.
    void name_changed();

private:
    bool m_typed = false;
};

}  // namespace tavelo
