/*
 * Turns a tree view into a flat, non-editable list over a RowTableModelBase that selects whole
 * rows, and sizes its columns from the model's twips. Column widths are recomputed on
 * construction, when a column is shown or hidden, and on a font change. Each pass also resets the
 * view's minimum width to the shown columns plus the frame and the scroll bar, and its minimum
 * height to 16 rows. The selection helpers return model row numbers, with −1 for none.
 */
#include "windows/ui/widgets/list_view.h"

#include <QHeaderView>
#include <QMenu>
#include <QMouseEvent>
#include <QScrollBar>
#include <algorithm>
#include <cmath>

#include "windows/ui/dialogs/dialogs.h"
#include "windows/ui/models/row_table_model.h"

namespace tavelo {

namespace {

constexpr double twips_per_pixel = 15.0;
constexpr double twips_font_points = 9.0;
constexpr double twips_dpi = 96.0;
constexpr int visible_rows = 16;

}  // namespace

int twips_to_pixels(int twips, double font_points, double dpi)
{
    // At 9 points and 96 dpi, 1440 twips give 96 pixels; at 12 points and 144 dpi they give 96 ×
    // 4/3 × 1.5 = 192, rounded to the nearest pixel.
    return static_cast<int>(std::lround(twips / twips_per_pixel * (font_points / twips_font_points) * (dpi / twips_dpi)));
}

ListView::ListView(RowTableModelBase* model, QAbstractItemView::SelectionMode mode, QWidget* parent)
    : QTreeView(parent), m_model(model)
{
    setModel(model);
    setRootIsDecorated(false);
    setItemsExpandable(false);
    setUniformRowHeights(true);  // row heights are not measured row by row: long lists open at once
    setSortingEnabled(false);
    setAllColumnsShowFocus(true);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(mode);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    header()->setStretchLastSection(false);
    header()->setSectionsMovable(false);
    header()->setSectionResizeMode(QHeaderView::Interactive);
    apply_column_widths();
}

void ListView::apply_column_widths()
{
    // A font sized in pixels reports a point size of −1; the 9-point base is used instead.
    const double points = font().pointSizeF() > 0 ? font().pointSizeF() : twips_font_points;
    // The twips measure a column's text; the view adds its margins on both sides of a cell.
    const int cell_margins = 2 * (style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1);
    int total = 0;
    for (size_t column = 0; column < m_model->columns().size(); ++column) {
        const int width = twips_to_pixels(m_model->columns()[column].twips, points, logicalDpiX()) + cell_margins;
        header()->resizeSection(static_cast<int>(column), width);
        // A hidden column still gets its width, so it is sized when shown later, but it does not
        // count toward the minimum width.
        if (!isColumnHidden(static_cast<int>(column)))
            total += width;
    }
    const int frame = 2 * frameWidth();
    setMinimumWidth(total + frame + verticalScrollBar()->sizeHint().width());
    // Each row is taken as the font's line height plus 4 pixels; a 16-pixel line gives 16 × 20 =
    // 320 pixels below the header.
    setMinimumHeight(header()->sizeHint().height() + visible_rows * (fontMetrics().height() + 4) + frame);
}

void ListView::set_column_shown(int column, bool shown)
{
    // Nothing is recomputed when the column is already in the requested state.
    if (isColumnHidden(column) == !shown)
        return;
    setColumnHidden(column, !shown);
    apply_column_widths();
}

std::vector<int> ListView::selected_rows() const
{
    std::vector<int> rows;
    for (const QModelIndex& index : selectionModel()->selectedRows())
        rows.push_back(index.row());
    // selectedRows() lists rows in the order of the selection's ranges, not by row number.
    std::sort(rows.begin(), rows.end());
    return rows;
}

int ListView::selected_row() const
{
    const QModelIndex current = currentIndex();
    // The current row is preferred only while it is selected; with Ctrl a row can be current yet
    // unselected.
    if (current.isValid() && selectionModel()->isRowSelected(current.row(), QModelIndex()))
        return current.row();
    const std::vector<int> rows = selected_rows();
    return rows.empty() ? -1 : rows.front();
}

void ListView::select_row(int row)
{
    // An out-of-range row, −1 included, clears the selection but leaves the current index as it
    // is.
    if (row < 0 || row >= row_count()) {
        clearSelection();
        return;
    }
    const QModelIndex index = m_model->index(row, 0);
    // ClearAndSelect with Rows replaces any earlier selection with this whole row, in extended
    // mode too.
    selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    scrollTo(index);
}

int ListView::row_count() const { return m_model->rowCount(); }

void ListView::pop_up_on_right_release(QMenu* menu)
{
    connect(this, &ListView::mouse_released, menu, [menu](Qt::MouseButton button, const QPoint& at) {
        if (button == Qt::RightButton)
            menu->popup(at);
    });
}

// A press where there is no row leaves no row selected, whatever the selection mode.
void ListView::mousePressEvent(QMouseEvent* event)
{
    // Cleared before the base handler runs, so a press on empty space starts from no selection and
    // no current index.
    if (!indexAt(event->position().toPoint()).isValid()) {
        clearSelection();
        selectionModel()->clearCurrentIndex();
    }
    QTreeView::mousePressEvent(event);
}

void ListView::mouseReleaseEvent(QMouseEvent* event)
{
    QTreeView::mouseReleaseEvent(event);
    // Emitted after the base handler, with the screen position that QMenu::popup expects.
    emit mouse_released(event->button(), event->globalPosition().toPoint());
}

void ListView::changeEvent(QEvent* event)
{
    QTreeView::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        apply_column_widths();
}

void show_selection_sum(Dialogs& dialogs, QWidget* parent, const std::string& text)
{
    dialogs.message(parent, QString::fromStdString(text), Dialogs::Icon::information, QStringLiteral("選択合計"));
}

}  // namespace tavelo
