/*
 * Paints each cell in two passes. First the style draws the background, selection and focus over
 * the whole cell with the text removed. Then the delegate draws the text itself, inset by
 * cell_padding on both sides and elided on the right. When a cell has no text but hint_role holds
 * some, that hint is drawn in the palette's placeholder colour.
 */
#include "windows/ui/models/list_row_delegate.h"

#include <QApplication>
#include <QPainter>
#include <algorithm>

namespace tavelo {

ListRowDelegate::ListRowDelegate(QObject* parent) : QStyledItemDelegate(parent) {}

void ListRowDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QStyleOptionViewItem cell = option;
    initStyleOption(&cell, index);
    const QString hint = index.data(hint_role).toString();
    const bool show_hint = cell.text.isEmpty() && !hint.isEmpty();
    // The selection and focus are drawn over the whole cell; the text keeps its padding.
    QStyleOptionViewItem background = cell;
    background.text.clear();
    const QWidget* view = option.widget;
    QStyle* style = view ? view->style() : QApplication::style();
    // The view's own style keeps the cell matching the rest of the view; the application's style
    // is used when no widget is given.
    style->drawControl(QStyle::CE_ItemViewItem, &background, painter, view);

    const QString text = show_hint ? hint : cell.text;
    if (text.isEmpty())
        return;
    const QRect area = cell.rect.adjusted(cell_padding, 0, -cell_padding, 0);
    const bool selected = cell.state & QStyle::State_Selected;
    QColor colour = cell.palette.color(selected ? QPalette::HighlightedText : QPalette::Text);
    if (show_hint)
        colour = cell.palette.color(QPalette::PlaceholderText);
    painter->save();
    painter->setFont(cell.font);
    painter->setPen(colour);
    // AlignVCenter is added to whatever horizontal alignment the model gives.
    painter->drawText(area, static_cast<int>(cell.displayAlignment | Qt::AlignVCenter),
                      cell.fontMetrics.elidedText(text, Qt::ElideRight, area.width()));
    painter->restore();
}

QSize ListRowDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QSize hint = QStyledItemDelegate::sizeHint(option, index);
    // The height is the largest of the base hint, row_height and the font's height plus 8 px, so a
    // large font still fits. The width grows by both paddings.
    hint.setHeight(std::max({hint.height(), row_height, option.fontMetrics.height() + 8}));
    hint.rwidth() += 2 * cell_padding;
    return hint;
}

}  // namespace tavelo
