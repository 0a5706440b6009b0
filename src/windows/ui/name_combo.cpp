/*
 * An editable name box whose m_typed flag tells a picked row from typed text. A keystroke sets the
 * flag; a pick from the list, select_row or set_names clears it; selected_row reports −1 while it
 * is set. row_registering_typed_name turns typed text into a new table entry and then selects that
 * entry, which clears the flag.
 */
#include "windows/ui/name_combo.h"

#include "windows/ui/byte_limited_edit.h"

namespace tavelo {

std::vector<std::string> account_names(const Ledger& ledger)
{
    std::vector<std::string> names;
    // Reads the first account_count entries in table order, so a combo index equals an account
    // row.
    for (int row = 0; row < ledger.account_count; ++row)
        names.push_back(ledger.accounts[row].name);
    return names;
}

NameComboBox::NameComboBox(Dialogs& dialogs, QWidget* parent) : PopupComboBox(parent)
{
    setEditable(true);
    setLineEdit(new ByteLimitedEdit(name_max_bytes, dialogs, this));
    setInsertPolicy(QComboBox::NoInsert);
    // No completion: a typed text stays exactly as typed.
    setCompleter(nullptr);
    connect(lineEdit(), &QLineEdit::textEdited, this, [this] {
        m_typed = true;
        emit name_changed();
    });
    connect(this, &QComboBox::activated, this, [this] {
        m_typed = false;
        emit name_changed();
    });
}

void NameComboBox::set_names(const std::vector<std::string>& names)
{
    clear();
    for (const std::string& name : names)
        addItem(QString::fromStdString(name));
    // Row −1 also empties the text and emits name_changed once for the whole replacement.
    select_row(-1);
}

void NameComboBox::add_name(const std::string& name) { addItem(QString::fromStdString(name)); }

int NameComboBox::selected_row() const { return m_typed ? -1 : currentIndex(); }

void NameComboBox::select_row(int row)
{
    m_typed = false;
    setCurrentIndex(row);
    if (row < 0)
        setEditText(QString());
    emit name_changed();
}

void NameComboBox::set_typed_text(const QString& text)
{
    setCurrentIndex(-1);
    setEditText(text);
    m_typed = true;
    emit name_changed();
}

std::string NameComboBox::name_text() const { return currentText().toStdString(); }

int16_t NameComboBox::row_registering_typed_name(Ledger& ledger, int16_t count,
                                                 void (*add)(Ledger&, const std::string&))
{
    if (selected_row() >= 0)
        return static_cast<int16_t>(selected_row());
    const std::string name = name_text();
    // The name is appended both to the table and to this list, so row count is the entry just
    // registered; selecting it clears m_typed, and a retry then returns at the first check.
    add(ledger, name);
    ledger.data_changed = 1;
    add_name(name);
    select_row(count);
    return count;
}

}  // namespace tavelo
