// Test support for the batch window: selecting a list row as a click does, and lines added
// through the line dialog.
#pragma once

#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>

#include "support/entry_windows.h"
#include "windows/form_multi.h"
#include "windows/form_multi_add.h"
#include "windows/ui/widgets/amount_box.h"
#include "windows/ui/widgets/byte_limited_edit.h"
#include "windows/ui/widgets/date_picker.h"
#include "windows/ui/widgets/name_combo.h"
#include "windows/ui/widgets/popup_combo.h"

namespace tavelo::test_support {

// Selects the 1-based list row (line count + 1 is the blank row).
inline void select_list_row(form_multi& window, int row)
{
    window.lv_multi->setCurrentItem(window.lv_multi->topLevelItem(row - 1));
}

// Adds lines at the end, as a user does with the blank row selected.
inline void append_lines(form_multi& window, const std::vector<BatchLine>& lines)
{
    for (const BatchLine& line : lines) {
        window.hyoji();
        select_list_row(window, window.lv_multi->topLevelItemCount());
        window.add_multi_zenmo(line.description, line.side, line.category, line.amount);
    }
    window.hyoji();
}

// What the line dialog is given: a category row, or a typed new name when `typed` is set.
struct DialogInput {
    QString description;
    int side = 0;
    int category = 0;
    int amount = 0;
    QString typed;
};

inline void fill_line_dialog(form_multi_add& dialog, const DialogInput& input)
{
    dialog.txt_tekiyou->setText(input.description);
    dialog.cmb_kind->setCurrentIndex(input.side);
    if (input.typed.isEmpty()) {
        dialog.cmb_bunrui->select_row(input.category);
    } else {
        dialog.cmb_bunrui->lineEdit()->clear();
        type_text(dialog.cmb_bunrui->lineEdit(), input.typed);
    }
    dialog.txt_kingaku->set_amount(input.amount);
}

// Runs "追加" with the dialog filled and confirmed; the line goes above the selected row.
inline void add_through_dialog(ScriptedDialogs& dialogs, form_multi& window, const DialogInput& input)
{
    dialogs.answer_window<form_multi_add>([input](form_multi_add& dialog) {
        fill_line_dialog(dialog, input);
        dialog.cmd_input->click();
    });
    window.update_menu();
    window.menu_add->trigger();
}

// A pop-up menu command, with the items enabled for the selected row as when the menu opens.
inline void run_menu(form_multi& window, QAction* item)
{
    window.update_menu();
    item->trigger();
}

inline QStringList list_column(const form_multi& window, int column)
{
    QStringList out;
    for (int i = 0; i < window.lv_multi->topLevelItemCount(); ++i)
        out << window.lv_multi->topLevelItem(i)->text(column);
    return out;
}

}  // namespace tavelo::test_support
