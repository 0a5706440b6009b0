// Where the money went: one settlement side as a donut, largest category first from twelve o'clock
// clockwise, the side's total in the hole, and a legend with each category's name, amount and share.
// A click on a segment or its legend row reports the segment; what that opens is the window's.
// It draws the core's donut segments and computes nothing but their angles.
#pragma once

#include <QString>
#include <cstdint>
#include <vector>

#include "reports/chart_rows.h"
#include "windows/charts/chart_widget.h"

namespace tavelo {

class CategoryDonut : public ChartWidget {
    Q_OBJECT
public:
    explicit CategoryDonut(QWidget* parent = nullptr);

    // The segments of one side, the caption of its total ("支出合計") and the total itself.
    void set_segments(std::vector<DonutSegment> segments, const QString& caption, int64_t total);
    const std::vector<DonutSegment>& segments() const { return m_segments; }

    // The segment whose piece of the ring or legend row holds point, or −1.
    int segment_at(const QPointF& point) const;
    // The middle of a segment's piece of the ring, where its share is written.
    QPointF segment_middle(int index) const;

    QSize sizeHint() const override { return {640, 380}; }
    QSize minimumSizeHint() const override { return {460, 260}; }

signals:
    void segment_clicked(int index);

protected:
    void draw(QPainter& painter, const QRectF& area) const override;
    bool event(QEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    // Where the ring and the legend go in an area of the widget's size.
    struct Layout {
        QPointF centre;
        qreal outer = 0;
        qreal inner = 0;
        QRectF legend;     // the legend's rows, one below the other
        qreal row_height = 0;
    };
    Layout layout_in(const QRectF& area) const;
    // Each segment's start and sweep in degrees, clockwise from twelve o'clock.
    struct Arc {
        qreal start = 0;
        qreal sweep = 0;
    };
    std::vector<Arc> arcs() const;
    QRectF legend_row(const Layout& layout, size_t index) const;
    void draw_ring(QPainter& painter, const Layout& layout) const;
    void draw_legend(QPainter& painter, const Layout& layout) const;

    std::vector<DonutSegment> m_segments;
    QString m_caption;
    int64_t m_total = 0;
};

}  // namespace tavelo
