/*
 * Draws a ring chart of settlement rows with a legend to its right, and turns hovers and clicks on
 * a segment or its legend row into tooltips, a pointing cursor and row_clicked signals. set_rows
 * keeps the rows and regroups them into segments through donut_segments, passing how many legend
 * rows fit in the widget's height. Resizing regroups only when that would change the number of
 * segments. layout_in and arcs are recomputed from the current size and segments for every paint
 * and hit test, so what is drawn and what is hit agree. A gathered "その他" segment opens a menu of
 * its rows instead of emitting one row.
 */
#include "windows/charts/category_donut.h"

#include <QFontMetricsF>
#include <QHelpEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QToolTip>
#include <array>
#include <cmath>
#include <numbers>

#include "windows/ui/models/cell_text.h"

namespace tavelo {

namespace {

// Pixels kept free on every side of the chart.
constexpr qreal padding = 14;
constexpr qreal legend_gap = 28;    // between the ring and the legend
constexpr qreal hole = 0.58;        // the hole's radius as a part of the ring's
constexpr qreal least_labelled_sweep = 20;  // degrees; a smaller segment shows its share in the legend only
constexpr qreal degrees_per_radian = 180 / std::numbers::pi;

// Neighbours differ in lightness, so the segments stay apart in grey scale too; "その他" is grey and
// hatched.
constexpr std::array<QRgb, 7> segment_colours = {0xFF1F4E79, 0xFFF4B183, 0xFF2E7D4F, 0xFFBDD7EE,
                                                 0xFF7F3F98, 0xFFFFE699, 0xFFC55A11};

// Colours repeat every seven segments: segment 9 takes segment 2's colour.
QColor segment_colour(size_t index) { return QColor::fromRgb(segment_colours[index % segment_colours.size()]); }

// The colour of segment index of count. The ring closes on itself, so a last segment whose colour
// came round to the first one's takes a light one instead.
size_t colour_of(size_t index, size_t count)
{
    // With 8 segments the last has index 7, which would repeat colour 0 beside the first segment,
    // so it takes colour 3 instead. A single segment is left alone.
    if (count > 1 && index == count - 1 && index % segment_colours.size() == 0)
        return 3;
    return index;
}

QString share_caption(const DonutSegment& segment)
{
    // A segment whose share tests false gets an empty caption, both on the ring and in the legend.
    if (!segment.share)
        return {};
    return utf8_text(share_text(segment.share)) + QStringLiteral("%");
}

QString amount_caption(int64_t amount) { return amount_text(amount, AmountMask::grouped) + QStringLiteral("円"); }

// A category "その他" holds, as its list and its tooltip name it: "日用品　300円".
QString gathered_caption(const SettlementRow& row)
{
    return utf8_text(row.name) + QStringLiteral("　") + amount_caption(row.amount);
}

void fill_segment(QPainter& painter, const QPainterPath& shape, const DonutSegment& segment, size_t index)
{
    // The gathered segment is hatched grey whatever its position, so its index is ignored here.
    if (segment.other)
        chart_ink::fill_hatched(painter, shape, chart_ink::other, chart_ink::other_hatch);
    else
        painter.fillPath(shape, segment_colour(index));
}

// Text on a segment: white on the dark ones, dark on the light ones.
QColor text_on(const DonutSegment& segment, size_t index)
{
    if (segment.other)
        return chart_ink::text;
    // A lightness below 128 of 255 counts as dark.
    return segment_colour(index).lightness() < 128 ? Qt::white : chart_ink::text;
}

QPointF on_circle(const QPointF& centre, qreal radius, qreal clockwise_degrees)
{
    // Zero degrees is twelve o'clock and angles grow clockwise, because screen y grows downward:
    // 90 degrees gives the centre plus (radius, 0), the three o'clock point.
    const qreal radians = clockwise_degrees / degrees_per_radian;
    return centre + QPointF(std::sin(radians) * radius, -std::cos(radians) * radius);
}

void draw_centred(QPainter& painter, const QString& text, const QPointF& centre)
{
    const QFontMetricsF metrics(painter.font(), painter.device());
    // Centred horizontally by half the text's advance, and vertically by putting the baseline half
    // the ascent below the centre, one pixel higher.
    painter.drawText(QPointF(centre.x() - metrics.horizontalAdvance(text) / 2, centre.y() + metrics.ascent() / 2 - 1),
                     text);
}

}  // namespace

// The menu is a child of the widget, so Qt deletes it with the widget. Mouse tracking delivers
// moves without a pressed button, which the cursor change in mouseMoveEvent needs.
CategoryDonut::CategoryDonut(QWidget* parent) : ChartWidget(parent), m_other_menu(new QMenu(this))
{
    setMouseTracking(true);
}

void CategoryDonut::set_rows(std::vector<SettlementRow> rows, const QString& caption, int64_t total)
{
    // The segments are rebuilt at once, so every paint and hit test after this call sees the new
    // rows.
    m_rows = std::move(rows);
    m_caption = caption;
    m_total = total;
    regroup();
}

size_t CategoryDonut::legend_capacity() const
{
    // The same 1.7-line row height as layout_in, so the count that fits matches the rows drawn. A
    // 16-pixel font gives 28-pixel rows, and a 300-pixel widget then holds (300 - 28) / 28 = 9.7,
    // floored to 9. The capacity never drops below 1.
    const qreal row_height = std::ceil(QFontMetricsF(font()).height() * 1.7);
    return static_cast<size_t>(std::max<qreal>(std::floor((height() - 2 * padding) / row_height), 1));
}

void CategoryDonut::regroup()
{
    m_segments = donut_segments(m_rows, m_total, legend_capacity());
    update();
}

void CategoryDonut::resizeEvent(QResizeEvent* event)
{
    ChartWidget::resizeEvent(event);
    // Segments are computed again only to compare their count. A resize that keeps the count keeps
    // the current segments.
    if (m_segments.size() != donut_segments(m_rows, m_total, legend_capacity()).size())
        regroup();
}

void CategoryDonut::list_other(const DonutSegment& other, const QPoint& at)
{
    // The menu is reused, so the previous segment's actions are cleared before these rows are
    // added.
    m_other_menu->clear();
    for (size_t row : other.rows) {
        const SettlementRow& gathered = m_rows[row];
        QAction* entry = m_other_menu->addAction(gathered_caption(gathered));
        // Each action emits the row's index in m_rows, the order set_rows received, not a segment
        // index.
        connect(entry, &QAction::triggered, this, [this, row] { emit row_clicked(static_cast<int>(row)); });
    }
    m_other_menu->popup(at);
}

CategoryDonut::Layout CategoryDonut::layout_in(const QRectF& area) const
{
    const QRectF inner = area.adjusted(padding, padding, -padding, -padding);
    Layout layout;
    // The ring takes at most half the width, leaving the other half for the legend, and at most
    // the full height. floor keeps the radius whole: an inner area of 600 by 272 gives min(272,
    // 300) / 2 = 136.
    layout.outer = std::floor(std::min(inner.height(), inner.width() / 2) / 2);
    // With an outer radius of 136, the hole's radius is 136 * 0.58 = 78.88, rounded to 79.
    layout.inner = std::round(layout.outer * hole);
    // The ring touches the left padding and is centred vertically.
    layout.centre = QPointF(std::round(inner.left() + layout.outer), std::round(inner.center().y()));
    layout.row_height = std::ceil(QFontMetricsF(font()).height() * 1.7);
    // The legend starts legend_gap after the ring and runs to the right padding. It is one row
    // tall per segment and is centred on the ring's centre.
    const qreal left = inner.left() + 2 * layout.outer + legend_gap;
    const qreal height = layout.row_height * static_cast<qreal>(m_segments.size());
    layout.legend = QRectF(left, std::round(layout.centre.y() - height / 2), inner.right() - left, height);
    return layout;
}

std::vector<CategoryDonut::Arc> CategoryDonut::arcs() const
{
    // Sweeps are shares of the segments' own sum, not of m_total, so they add up to 360 whenever
    // that sum is positive. Amounts of 300 and 100 give 270 and 90 degrees.
    qreal ring = 0;
    for (const DonutSegment& segment : m_segments)
        ring += static_cast<qreal>(segment.amount);
    std::vector<Arc> arcs;
    qreal start = 0;
    for (const DonutSegment& segment : m_segments) {
        // A zero sum gives every segment a zero sweep, which no angle can fall inside.
        const qreal sweep = ring > 0 ? static_cast<qreal>(segment.amount) / ring * 360 : 0;
        arcs.push_back({start, sweep});
        start += sweep;
    }
    return arcs;
}

QRectF CategoryDonut::legend_row(const Layout& layout, size_t index) const
{
    return {layout.legend.left(), layout.legend.top() + layout.row_height * static_cast<qreal>(index),
            layout.legend.width(), layout.row_height};
}

int CategoryDonut::segment_at(const QPointF& point) const
{
    const Layout layout = layout_in(QRectF(rect()));
    // Legend rows are tested first, so pointing at a legend row counts as pointing at its segment.
    for (size_t i = 0; i < m_segments.size(); ++i) {
        if (legend_row(layout, i).contains(point))
            return static_cast<int>(i);
    }
    const QPointF offset = point - layout.centre;
    const qreal radius = std::hypot(offset.x(), offset.y());
    // A point in the hole or beyond the ring hits nothing.
    if (radius < layout.inner || radius > layout.outer)
        return -1;
    // atan2(x, -y) measures clockwise from twelve o'clock, like on_circle. A point straight left
    // gives -90 degrees, which becomes 270.
    qreal angle = std::atan2(offset.x(), -offset.y()) * degrees_per_radian;
    if (angle < 0)
        angle += 360;
    const std::vector<Arc> pieces = arcs();
    for (size_t i = 0; i < pieces.size(); ++i) {
        // The intervals are half-open, so an angle exactly on a boundary belongs to the later
        // segment.
        if (angle >= pieces[i].start && angle < pieces[i].start + pieces[i].sweep)
            return static_cast<int>(i);
    }
    return -1;
}

QPointF CategoryDonut::segment_middle(int index) const
{
    const Layout layout = layout_in(QRectF(rect()));
    // at throws std::out_of_range for an index with no segment.
    const Arc arc = arcs().at(static_cast<size_t>(index));
    // The middle of the band at the middle angle, the same point where draw_ring centres the share
    // caption.
    return on_circle(layout.centre, (layout.outer + layout.inner) / 2, arc.start + arc.sweep / 2);
}

void CategoryDonut::draw(QPainter& painter, const QRectF& area) const
{
    const Layout layout = layout_in(area);
    painter.setRenderHint(QPainter::Antialiasing, true);
    // With no segments, a plain grey ring is drawn with draw_note's text at its centre. The two
    // ellipses leave a hole under QPainterPath's default odd-even fill.
    if (m_segments.empty()) {
        QPainterPath ring;
        ring.addEllipse(layout.centre, layout.outer, layout.outer);
        ring.addEllipse(layout.centre, layout.inner, layout.inner);
        painter.fillPath(ring, QColor(0xF0, 0xF0, 0xF0));
        painter.strokePath(ring, QPen(chart_ink::grid, 1));
        draw_note(painter, layout.centre);
        return;
    }
    draw_ring(painter, layout);
    painter.setPen(chart_ink::text);
    // The caption sits half a line above the centre and the total half a line below it.
    const qreal half_line = QFontMetricsF(painter.font(), painter.device()).height() / 2;
    draw_centred(painter, m_caption, layout.centre - QPointF(0, half_line));
    draw_centred(painter, amount_caption(m_total), layout.centre + QPointF(0, half_line));
    draw_legend(painter, layout);
}

void CategoryDonut::draw_ring(QPainter& painter, const Layout& layout) const
{
    const QRectF outer(layout.centre - QPointF(layout.outer, layout.outer), QSizeF(2 * layout.outer, 2 * layout.outer));
    const QRectF inner(layout.centre - QPointF(layout.inner, layout.inner), QSizeF(2 * layout.inner, 2 * layout.inner));
    const std::vector<Arc> pieces = arcs();
    for (size_t i = 0; i < m_segments.size(); ++i) {
        // QPainterPath counts degrees anticlockwise from three o'clock.
        const qreal start = 90 - pieces[i].start;
        QPainterPath shape;
        // The outer arc runs clockwise with a negative sweep. The inner arc then runs back
        // anticlockwise, and closing the subpath joins the two into a band.
        shape.arcMoveTo(outer, start);
        shape.arcTo(outer, start, -pieces[i].sweep);
        shape.arcTo(inner, start - pieces[i].sweep, pieces[i].sweep);
        shape.closeSubpath();
        fill_segment(painter, shape, m_segments[i], colour_of(i, m_segments.size()));
        // A lone segment is not stroked, so no white seam is drawn across its full circle.
        if (m_segments.size() > 1)
            painter.strokePath(shape, QPen(Qt::white, 2, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
        // A segment under 20 degrees, about 5.6 % of the ring, shows its share only in the legend.
        if (pieces[i].sweep < least_labelled_sweep)
            continue;
        // colour_of is given again, so the text contrasts with the colour the segment was actually
        // filled with.
        painter.setPen(text_on(m_segments[i], colour_of(i, m_segments.size())));
        draw_centred(painter, share_caption(m_segments[i]),
                     on_circle(layout.centre, (layout.outer + layout.inner) / 2, pieces[i].start + pieces[i].sweep / 2));
    }
}

// One row per segment: its colour, its name, its amount and its share.
void CategoryDonut::draw_legend(QPainter& painter, const Layout& layout) const
{
    const QFontMetricsF metrics(painter.font(), painter.device());
    // The share column is as wide as the widest share, "100.00%", so every amount column ends at
    // the same x.
    const qreal share_width = metrics.horizontalAdvance(QStringLiteral("100.00%"));
    qreal amount_width = 0;
    for (const DonutSegment& segment : m_segments)
        amount_width = std::max(amount_width, metrics.horizontalAdvance(amount_caption(segment.amount)));
    const qreal box = std::round(metrics.height() * 0.8);
    for (size_t i = 0; i < m_segments.size(); ++i) {
        const QRectF row = legend_row(layout, i);
        const qreal baseline = row.center().y() + metrics.ascent() / 2 - 1;
        QPainterPath swatch;
        swatch.addRect(QRectF(row.left(), std::round(row.center().y() - box / 2), box, box));
        fill_segment(painter, swatch, m_segments[i], colour_of(i, m_segments.size()));
        painter.strokePath(swatch, QPen(chart_ink::axis, 1));

        painter.setPen(chart_ink::text);
        const QString share = share_caption(m_segments[i]);
        // Shares are right-aligned at the row's right edge.
        painter.drawText(QPointF(row.right() - metrics.horizontalAdvance(share), baseline), share);
        const QString amount = amount_caption(m_segments[i].amount);
        // Amounts are right-aligned 16 pixels left of the share column.
        const qreal amount_right = row.right() - share_width - 16;
        painter.drawText(QPointF(amount_right - metrics.horizontalAdvance(amount), baseline), amount);
        const qreal name_left = row.left() + box + 8;
        // Names fill the space from after the swatch up to 12 pixels before the widest amount.
        // When that space is negative, it is clamped to zero below and the name is elided away.
        const qreal name_width = amount_right - amount_width - 12 - name_left;
        const QString name = metrics.elidedText(utf8_text(m_segments[i].name), Qt::ElideRight, std::max<qreal>(name_width, 0));
        painter.drawText(QPointF(name_left, baseline), name);
    }
}

bool CategoryDonut::event(QEvent* event)
{
    // Only tooltip events are handled here; every other event goes to the base class.
    if (event->type() != QEvent::ToolTip)
        return ChartWidget::event(event);
    auto* help = static_cast<QHelpEvent*>(event);
    const int index = segment_at(help->pos());
    // Away from every segment, any tip still shown for a segment is hidden.
    if (index < 0) {
        QToolTip::hideText();
        event->ignore();
        return true;
    }
    const DonutSegment& segment = m_segments[static_cast<size_t>(index)];
    QString tip = utf8_text(segment.name) + QStringLiteral("\n") + amount_caption(segment.amount) +
                  QStringLiteral("  ") + share_caption(segment);
    // For the gathered segment, the tip lists each of its rows with its amount, one per line.
    if (segment.other) {
        for (size_t row : segment.rows)
            tip += QStringLiteral("\n　") + gathered_caption(m_rows[row]);
    }
    QToolTip::showText(help->globalPos(), tip, this);
    return true;
}

void CategoryDonut::mouseMoveEvent(QMouseEvent* event)
{
    const int index = segment_at(event->position());
    // The pointing hand shows where a left click would act.
    setCursor(index >= 0 ? Qt::PointingHandCursor : Qt::ArrowCursor);
    ChartWidget::mouseMoveEvent(event);
}

void CategoryDonut::mouseReleaseEvent(QMouseEvent* event)
{
    // The base class handles the release first, whatever the button.
    ChartWidget::mouseReleaseEvent(event);
    if (event->button() != Qt::LeftButton)
        return;
    const int index = segment_at(event->position());
    if (index < 0)
        return;
    const DonutSegment& segment = m_segments[static_cast<size_t>(index)];
    // The gathered segment opens its menu at the pointer. Any other segment emits its first row,
    // so its rows must not be empty.
    if (segment.other)
        list_other(segment, event->globalPosition().toPoint());
    else
        emit row_clicked(static_cast<int>(segment.rows.front()));
}

}  // namespace tavelo
