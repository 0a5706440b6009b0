// An editable combo box for a category or bank name: pick a listed name or type a new one of at
// most 20 CP932 bytes (a refused character beeps). A typed text equal to a listed name is that
// listed name, whether 登録 is clicked or Enter pressed; any other typed text is a new name.
// Registering it is the core's.
#pragma once

#include <string>
#include <vector>

#include "ledger/entry_input.h"
#include "windows/ui/widgets/popup_combo.h"

namespace tavelo {

class Dialogs;

class NameComboBox : public PopupComboBox {
    Q_OBJECT
public:
    NameComboBox(Dialogs& dialogs, QWidget* parent = nullptr);

    // Replaces the list; nothing is selected and the text is empty.
    void set_names(const std::vector<std::string>& names);
    // The selected row, the row of a typed listed name, or −1 when nothing is selected or a new name
    // was typed.
    int selected_row() const;
    // Selects a row (−1: none, text emptied).
    void select_row(int row);
    // The picked row or the typed name.
    NameChoice choice() const;
    // Shows a choice: a typed name as typed text; a row beyond the list (a typed name the core has
    // just registered there) is listed first, so the box then shows it picked.
    void show_choice(const NameChoice& choice);

signals:
    // A row was picked or the text was typed: the window re-checks its input.
    void name_changed();

private:
    bool m_typed = false;
};

}  // namespace tavelo
