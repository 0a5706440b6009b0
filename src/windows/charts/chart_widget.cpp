/*
 * Implements the shared chart base: paintEvent and image both fill a white background and then
 * call the derived chart's draw with the widget's own size, so a saved picture matches the screen.
 * image first writes the heading lines, then shifts the painter down by the heading's height
 * before the chart is drawn, and paints at the requested pixel ratio. Derived charts call
 * draw_note and chart_ink::fill_hatched from inside their draw.
 */
#include "windows/charts/chart_widget.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <cmath>

#include "windows/ui/look/style.h"

namespace tavelo {

namespace {

// Distance between neighbouring hatch lines along the box's lower edge, in device-independent
// pixels.
constexpr qreal hatch_spacing = 5;
constexpr qreal heading_padding = 14;  // as far from the edge as the charts draw

void fill_background(QPainter& painter, const QRectF& area)
{
    painter.fillRect(area, Qt::white);
}

}  // namespace

ChartWidget::ChartWidget(QWidget* parent) : QWidget(parent)
{
    setFont(style::ui_font());
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

QImage ChartWidget::image(qreal pixel_ratio, const QStringList& heading) const
{
    QFont title_font = font();
    title_font.setBold(true);
    const QFontMetricsF metrics(title_font);
    const qreal line_height = std::ceil(metrics.height());
    // Padding plus one line per heading entry: two lines at a line height of 18 give 14 + 36 = 50;
    // an empty heading gives 0, so the image is exactly the widget's size.
    const qreal heading_height = heading.isEmpty() ? 0 : heading_padding + line_height * heading.size();
    const QSizeF whole(width(), height() + heading_height);
    // The buffer is sized in device pixels (640×430 at ratio 2 is 1280×860), and
    // setDevicePixelRatio lets the painter keep working in widget pixels, so draw needs no scaling
    // of its own.
    QImage image((whole * pixel_ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(pixel_ratio);
    QPainter painter(&image);
    fill_background(painter, QRectF(QPointF(0, 0), whole));
    painter.setPen(chart_ink::text);
    for (qsizetype i = 0; i < heading.size(); ++i) {
        painter.setFont(i == 0 ? title_font : font());
        const QRectF line(heading_padding, heading_padding + line_height * static_cast<qreal>(i),
                          whole.width() - 2 * heading_padding, line_height);
        painter.drawText(line, Qt::AlignLeft | Qt::AlignVCenter, heading[i]);
    }
    painter.setFont(font());
    // Shifting the origin keeps the chart's coordinates identical to the widget's, so draw never
    // has to know about the heading.
    painter.translate(0, heading_height);  // the chart exactly as the widget draws it
    draw(painter, QRectF(QPointF(0, 0), QSizeF(size())));
    return image;
}

void ChartWidget::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QRectF area(rect());
    fill_background(painter, area);
    painter.setFont(font());
    draw(painter, area);
    // The one-pixel border is drawn after the chart with antialiasing off, and the rectangle is
    // shrunk by one so the line falls inside the widget; only the screen gets it, not a saved
    // image.
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(QPen(chart_ink::grid, 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

void ChartWidget::draw_note(QPainter& painter, const QPointF& centre) const
{
    const QString note = QStringLiteral("データがありません");
    const QFontMetricsF metrics(painter.font(), painter.device());
    const QSizeF size(metrics.horizontalAdvance(note), metrics.height());
    painter.setPen(chart_ink::text);
    painter.drawText(QRectF(centre - QPointF(size.width() / 2, size.height() / 2), size), Qt::AlignCenter, note);
}

namespace chart_ink {

void fill_hatched(QPainter& painter, const QPainterPath& shape, const QColor& colour, const QColor& hatch_colour)
{
    // save and restore undo the clip, pen and render hint, so the caller's painter is unchanged
    // afterwards.
    painter.save();
    painter.fillPath(shape, colour);
    // Intersecting with any clip already set keeps the hatch lines inside the shape as well as
    // inside whatever the caller has clipped to.
    painter.setClipPath(shape, Qt::IntersectClip);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(QPen(hatch_colour, 1));
    const QRectF box = shape.boundingRect();
    // Lines rising to the right, spaced along the box's lower edge and beyond, so they cross all of it.
    for (qreal x = box.left() - box.height(); x < box.right(); x += hatch_spacing)
        painter.drawLine(QPointF(x, box.bottom()), QPointF(x + box.height(), box.top()));
    painter.restore();
}

}  // namespace chart_ink

}  // namespace tavelo
