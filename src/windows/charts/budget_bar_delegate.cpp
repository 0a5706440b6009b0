/*
 * Paints a budget bar on top of each cell's ordinary item painting: a light track inset from the
 * cell, a fill whose width is the bar's permille of the track, and a one-pixel outline. The static
 * rect helpers compute the same rectangles paint uses, so other code can find where a bar lies.
 */
#include "windows/charts/budget_bar_delegate.h"

#include <QPainter>
#include <QPainterPath>

#include "windows/charts/chart_widget.h"

namespace tavelo {

namespace {

constexpr int margin_x = 6;
constexpr int margin_y = 5;

}  // namespace

BudgetBarDelegate::BudgetBarDelegate(BarOfRow bar_of_row, QObject* parent)
    : QStyledItemDelegate(parent), m_bar_of_row(std::move(bar_of_row))
{
}

QRect BudgetBarDelegate::bar_rect(const QRect& cell) { return cell.adjusted(margin_x, margin_y, -margin_x, -margin_y); }

QRect BudgetBarDelegate::filled_rect(const QRect& cell, const BudgetBar& bar)
{
    const QRect track = bar_rect(cell);
    QRect filled = track;
    // Integer arithmetic with the multiplication first: a 200-pixel track at 755 permille fills
    // 200 * 755 / 1000 = 151 pixels, with the remainder dropped.
    filled.setWidth(track.width() * bar.permille / 1000);
    return filled;
}

void BudgetBarDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    // The standard item painting goes first, so the bar is drawn over whatever it put in the cell.
    QStyledItemDelegate::paint(painter, option, index);
    const std::optional<BudgetBar> bar = m_bar_of_row(index.row());
    if (!bar)
        return;
    painter->save();
    const QRect track = bar_rect(option.rect);
    painter->fillRect(track, budget_ink::track);
    const QRect filled = filled_rect(option.rect, *bar);
    // An over-budget row is hatched whatever its width, while a within-budget fill of zero width
    // is skipped.
    if (bar->over) {
        QPainterPath shape;
        shape.addRect(filled);
        chart_ink::fill_hatched(*painter, shape, budget_ink::over, budget_ink::over_hatch);
    } else if (filled.width() > 0) {
        painter->fillRect(filled, budget_ink::within);
    }
    painter->setPen(QPen(budget_ink::outline, 1));
    painter->setBrush(Qt::NoBrush);
    // Shrunk by one pixel so the one-pixel outline stays inside the track instead of spilling past
    // its right and bottom edges.
    painter->drawRect(track.adjusted(0, 0, -1, -1));
    painter->restore();
}

}  // namespace tavelo
