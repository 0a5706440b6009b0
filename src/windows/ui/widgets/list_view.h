// The list of a review window: a report-style list over a RowTableModel with the columns' widths
// taken from their twips, whole rows selected, and the mouse notifications the windows react to
// (the row under a pressed button, a released button for the right-click menus). Also the
// "選択合計" box that the lists' right-click menus show.
#pragma once

#include <QTreeView>
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "windows/ui/models/cell_text.h"
#include "windows/ui/models/row_table_model.h"

class QMenu;

namespace tavelo {

class Dialogs;
class RowTableModelBase;

// 15 twips are one pixel at 96 dpi for a 9-point font; a column grows with the font and the dpi.
// (A column's width is its text's width in twips plus the cell's margins.)
int twips_to_pixels(int twips, double font_points, double dpi);

class ListView : public QTreeView {
    Q_OBJECT
public:
    // mode: SingleSelection or ExtendedSelection (several rows, with Ctrl and Shift).
    ListView(RowTableModelBase* model, QAbstractItemView::SelectionMode mode, QWidget* parent = nullptr);

    // The selected rows, ascending.
    std::vector<int> selected_rows() const;
    // The current row when it is selected, else the first selected row; −1 when none is.
    int selected_row() const;
    // Marks the row selected and current and scrolls it into view; −1 leaves no row selected.
    void select_row(int row);
    int row_count() const;
    // Shows or hides a column; the list's least width follows the columns shown.
    void set_column_shown(int column, bool shown);
    // The right-click menu: pops up where the right button is released over the list.
    void pop_up_on_right_release(QMenu* menu);

signals:
    void mouse_released(Qt::MouseButton button, const QPoint& global_position);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void apply_column_widths();

    RowTableModelBase* m_model;
};

// The box of a right-click menu's "選択合計": the text with an OK button and the title "選択合計".
void show_selection_sum(Dialogs& dialogs, QWidget* parent, const std::string& text);

// The sums of figures of the rows selected in list, whose model is rows: one sum for each figure
// named, in order, e.g. selected_sums(*lv_itiran, *m_model, &MonthlyListRow::income, &MonthlyListRow::expense).
template <typename Row, typename... Figure>
std::array<int64_t, sizeof...(Figure)> selected_sums(const ListView& list, const RowTableModel<Row>& rows,
                                                      Figure Row::*... figures)
{
    std::array<int64_t, sizeof...(Figure)> sums{};
    for (int index : list.selected_rows()) {
        const Row& row = rows.row(index);
        size_t i = 0;
        ((sums[i++] += static_cast<int64_t>(row.*figures)), ...);
    }
    return sums;
}

}  // namespace tavelo
