/*
 * Draws MonthBars. draw sets up one plot rectangle inside the padded area, keeping room on the
 * left for the widest amount label, above for the legend line and below for the group labels, and
 * rounds it to whole pixels. Plot maps amounts to y through the axis's low and high, and group
 * indexes to x centres. Every helper takes that same Plot, so bars, marks, labels and the line
 * agree. Drawing goes grid and amounts, labels, bars, budget marks, then the balance line on top.
 * With no months, only the axes and the empty note are drawn.
 */
#include "windows/charts/month_bar_chart.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>

#include "windows/ui/models/cell_text.h"

namespace tavelo {

namespace {

constexpr qreal padding = 14;
constexpr qreal legend_gap = 12;  // between the legend and the plot
constexpr qreal label_gap = 8;    // between a label and the plot
constexpr qreal marker_radius = 3.5;

// The plot area and the value axis over it.
struct Plot {
    QRectF rect;
    ChartAxis axis;
    size_t groups = 12;  // months, or years

    // Linear from axis.low at the bottom edge to axis.high at the top edge: with low −100000, high
    // 300000 and a height of 400, 0 lands 100 pixels above the bottom.
    qreal y(int64_t value) const
    {
        return rect.bottom() - static_cast<qreal>(value - axis.low) * rect.height() / static_cast<qreal>(axis.high - axis.low);
    }
    // Dividing by at least 1 keeps a group count of 0 from dividing by zero.
    qreal group_width() const { return rect.width() / static_cast<qreal>(std::max<size_t>(groups, 1)); }
    // Takes a group index, not a month number: with a width of 600 and 12 groups, index 0 is
    // centred 25 pixels from the left edge.
    qreal centre(size_t month) const { return rect.left() + group_width() * (static_cast<qreal>(month) + 0.5); }
};

void draw_bar(QPainter& painter, const QRectF& bar, bool income)
{
    QPainterPath shape;
    shape.addRect(bar);
    if (income)
        painter.fillPath(shape, chart_ink::income);
    else
        chart_ink::fill_hatched(painter, shape, chart_ink::expense, chart_ink::expense_outline);
    painter.setPen(QPen(income ? chart_ink::income_outline : chart_ink::expense_outline, 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(bar);
}

void draw_marker(QPainter& painter, const QPointF& at)
{
    painter.setPen(QPen(chart_ink::line, 1.5));
    painter.setBrush(Qt::white);
    painter.drawEllipse(at, marker_radius, marker_radius);
}

// The budget mark: a short dashed rule across the expense bar at the month's planned expense.
void draw_budget_mark(QPainter& painter, qreal left, qreal right, qreal y)
{
    painter.save();
    QPen pen(chart_ink::line, 2, Qt::DashLine, Qt::FlatCap);
    pen.setDashPattern({2, 1.5});
    painter.setPen(pen);
    painter.drawLine(QPointF(left, y), QPointF(right, y));
    painter.restore();
}

// 入金 (a plain bar), 出金 (a hatched bar), 残高 (the line with its marker) and, when the chart
// has budgets, 予算 (the dashed mark), from left along top.
void draw_legend(QPainter& painter, const QFontMetricsF& metrics, QPointF top_left, bool with_budget)
{
    // A legend swatch is 70% of the line height; bar swatches are 1.4 swatches wide, the line and
    // the budget mark 2.4.
    const qreal box = std::round(metrics.height() * 0.7);
    const qreal middle = top_left.y() + metrics.height() / 2;
    qreal x = top_left.x();
    // Each caption starts 6 pixels after its swatch and leaves 20 pixels before the next item,
    // moving x along as it goes.
    auto caption = [&](const char* text) {
        const QString shown = QString::fromUtf8(text);
        x += 6;
        painter.setPen(chart_ink::text);
        painter.drawText(QPointF(x, top_left.y() + metrics.ascent()), shown);
        x += metrics.horizontalAdvance(shown) + 20;
    };
    for (bool income : {true, false}) {
        draw_bar(painter, QRectF(std::round(x), std::round(middle - box / 2), box * 1.4, box), income);
        x += box * 1.4;
        caption(income ? "入金" : "出金");
    }
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(QPen(chart_ink::line, 2));
    painter.drawLine(QPointF(x, middle), QPointF(x + box * 2.4, middle));
    draw_marker(painter, QPointF(x + box * 1.2, middle));
    painter.restore();
    x += box * 2.4;
    caption("残高");
    if (!with_budget)
        return;
    draw_budget_mark(painter, x, x + box * 2.4, std::round(middle));
    x += box * 2.4;
    caption("予算");
}

// Grid lines at every step with their amounts on the left, and the line of 0 darker.
void draw_value_axis(QPainter& painter, const Plot& plot, const QFontMetricsF& metrics)
{
    // Steps from low to high by axis.step, so it relies on that step being positive.
    for (int64_t value = plot.axis.low; value <= plot.axis.high; value += plot.axis.step) {
        const qreal y = std::round(plot.y(value));
        painter.setPen(QPen(chart_ink::grid, 1));
        painter.drawLine(QPointF(plot.rect.left(), y), QPointF(plot.rect.right(), y));
        const QString label = amount_text(value, AmountMask::grouped);
        const qreal width = metrics.horizontalAdvance(label);
        painter.setPen(chart_ink::text);
        // Right-aligned label_gap to the left of the plot; the baseline sits half an ascent below
        // the grid line, so the text reads as centred on it.
        painter.drawText(QPointF(plot.rect.left() - label_gap - width, y + metrics.ascent() / 2 - 1), label);
    }
    painter.setPen(QPen(chart_ink::axis, 1));
    // Drawn after the grid in the darker axis colour, so it covers the grid line at 0, together
    // with the plot's left edge.
    const qreal zero = std::round(plot.y(0));
    painter.drawLine(QPointF(plot.rect.left(), zero), QPointF(plot.rect.right(), zero));
    painter.drawLine(plot.rect.topLeft(), plot.rect.bottomLeft());
}

void draw_month_labels(QPainter& painter, const Plot& plot, const QFontMetricsF& metrics, const MonthBars& bars)
{
    const std::vector<MonthSummaryRow>& months = bars.months;
    painter.setPen(chart_ink::text);
    for (size_t i = 0; i < months.size(); ++i) {
        // A label from the bars wins; past the end of labels the month number with 月 is used.
        const QString label = i < bars.labels.size() ? QString::fromStdString(bars.labels[i])
                                                     : QString::number(months[i].month) + QStringLiteral("月");
        const qreal width = metrics.horizontalAdvance(label);
        painter.drawText(QPointF(plot.centre(i) - width / 2, plot.rect.bottom() + label_gap + metrics.ascent()), label);
    }
}

void draw_bars(QPainter& painter, const Plot& plot, const std::vector<MonthSummaryRow>& months)
{
    // A bar is 36% of a group, capped at 30 pixels: a 50-pixel group gives 18. Income sits left of
    // the centre and expense right, with a 2-pixel gap between them.
    const qreal width = std::round(std::min(plot.group_width() * 0.36, 30.0));
    const qreal zero = std::round(plot.y(0));
    for (size_t i = 0; i < months.size(); ++i) {
        const qreal centre = std::round(plot.centre(i));
        for (bool income : {true, false}) {
            const int64_t value = income ? months[i].income : months[i].expense;
            // A zero amount draws nothing at all, not even an empty outline.
            if (value == 0)
                continue;
            const qreal left = income ? centre - 1 - width : centre + 1;
            const qreal top = std::round(plot.y(value));
            // Taking the min and max against the zero line lets negative amounts hang below it.
            draw_bar(painter, QRectF(QPointF(left, std::min(top, zero)), QPointF(left + width, std::max(top, zero))), income);
        }
    }
}

// Beside each month's expense bar, a little wider than it, at the month's planned expense.
void draw_budget_marks(QPainter& painter, const Plot& plot, const std::vector<std::optional<int64_t>>& budgets)
{
    const qreal width = std::round(std::min(plot.group_width() * 0.36, 30.0));
    for (size_t i = 0; i < budgets.size(); ++i) {
        if (!budgets[i])
            continue;
        const qreal centre = std::round(plot.centre(i));
        // From centre−2 to centre+1+width+4: the mark reaches 3 pixels past the expense bar's left
        // edge and 4 past its right edge.
        draw_budget_mark(painter, centre - 2, centre + 1 + width + 4, std::round(plot.y(*budgets[i])));
    }
}

// Through the groups that have a balance; a group without one (a month still to come) ends the line.
void draw_balance_line(QPainter& painter, const Plot& plot, const std::vector<std::optional<int64_t>>& balances)
{
    QPolygonF points;
    // Stops at the first empty balance, so any balance after a gap is never drawn.
    for (size_t i = 0; i < balances.size() && balances[i]; ++i)
        points << QPointF(plot.centre(i), plot.y(*balances[i]));
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(QPen(chart_ink::line, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawPolyline(points);
    // Markers come after the polyline, so their white fill sits on top of the line.
    for (const QPointF& point : points)
        draw_marker(painter, point);
    painter.restore();
}

const QString unit_caption = QStringLiteral("（円）");

// The widest of the axis's amount labels and its unit above them.
qreal label_width(const ChartAxis& axis, const QFontMetricsF& metrics)
{
    // Starting from the unit's width ensures 「（円）」 above the labels fits in the same margin.
    qreal width = metrics.horizontalAdvance(unit_caption);
    for (int64_t value = axis.low; value <= axis.high; value += axis.step)
        width = std::max(width, metrics.horizontalAdvance(amount_text(value, AmountMask::grouped)));
    return width;
}

}  // namespace

MonthBarChart::MonthBarChart(QWidget* parent) : ChartWidget(parent) {}

void MonthBarChart::set_bars(MonthBars bars)
{
    m_bars = std::move(bars);
    update();
}

void MonthBarChart::draw(QPainter& painter, const QRectF& area) const
{
    const QFontMetricsF metrics(painter.font(), painter.device());
    const QRectF inner = area.adjusted(padding, padding, -padding, -padding);
    // The left margin is rounded up so the plot's edge falls on a whole pixel.
    const qreal left = std::ceil(label_width(m_bars.axis, metrics) + label_gap);
    const qreal top = std::ceil(metrics.height() + legend_gap);
    const qreal bottom = std::ceil(metrics.height() + label_gap);
    // The group count follows the labels when there are any; otherwise there are 12 months.
    Plot plot{inner.adjusted(left, top, 0, -bottom), m_bars.axis, m_bars.labels.empty() ? 12 : m_bars.labels.size()};
    // Rounding all four edges keeps the axis lines and bar outlines crisp on whole pixels.
    plot.rect = QRectF(QPointF(std::round(plot.rect.left()), std::round(plot.rect.top())),
                       QPointF(std::round(plot.rect.right()), std::round(plot.rect.bottom())));

    // The legend starts at the plot's left edge on the top line, and shows 予算 only when budgets
    // were given.
    draw_legend(painter, metrics, QPointF(plot.rect.left(), inner.top()), !m_bars.budgets.empty());
    painter.setPen(chart_ink::text);
    painter.drawText(
        QPointF(plot.rect.left() - label_gap - metrics.horizontalAdvance(unit_caption), inner.top() + metrics.ascent()),
        unit_caption);
    // With no months there is no axis range worth drawing; only the frame lines and the note are
    // drawn.
    if (m_bars.months.empty()) {
        painter.setPen(QPen(chart_ink::axis, 1));
        painter.drawLine(plot.rect.bottomLeft(), plot.rect.bottomRight());
        painter.drawLine(plot.rect.topLeft(), plot.rect.bottomLeft());
        draw_note(painter, plot.rect.center());
        return;
    }
    draw_value_axis(painter, plot, metrics);
    draw_month_labels(painter, plot, metrics, m_bars);
    draw_bars(painter, plot, m_bars.months);
    draw_budget_marks(painter, plot, m_bars.budgets);
    draw_balance_line(painter, plot, m_bars.balances);
}

}  // namespace tavelo
