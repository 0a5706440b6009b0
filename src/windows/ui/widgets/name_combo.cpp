/*
 * Makes an editable combo box whose text is limited by a ByteLimitedEdit, and tracks whether the
 * shown text was typed or picked from the list; choice() turns that into a row or a typed name.
 * Typing sets the flag, while picking or select_row clears it, and each path emits name_changed().
 */
#include "windows/ui/widgets/name_combo.h"

#include "windows/ui/widgets/byte_limited_edit.h"

namespace tavelo {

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
    select_row(-1);
}

int NameComboBox::selected_row() const
{
    if (!m_typed)
        return currentIndex();
    // A typed text matches a listed name only exactly, case included; typing a listed name's text
    // gives its row, and anything else gives −1.
    return findText(currentText(), Qt::MatchFixedString | Qt::MatchCaseSensitive);
}

void NameComboBox::select_row(int row)
{
    m_typed = false;
    setCurrentIndex(row);
    if (row < 0)
        setEditText(QString());
    emit name_changed();
}

NameChoice NameComboBox::choice() const
{
    const int row = selected_row();
    if (row >= 0)
        return {static_cast<int16_t>(row), {}};
    return {-1, currentText().toStdString()};
}

void NameComboBox::show_choice(const NameChoice& choice)
{
    if (choice.is_new()) {
        // The index is cleared first, so no row's text replaces the typed text set next.
        setCurrentIndex(-1);
        setEditText(QString::fromStdString(choice.typed));
        m_typed = true;
        emit name_changed();
        return;
    }
    // A row at or beyond the end gets the typed text appended as a new item before it is selected.
    if (choice.row >= count())
        addItem(QString::fromStdString(choice.typed));
    select_row(choice.row);
}

}  // namespace tavelo
