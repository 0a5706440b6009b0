// Where the money went: one settlement side as a donut, largest category first from twelve o'clock
// clockwise, the side's total in the hole, and a legend with each category's name, amount and share.
// Every category has its own segment while the legend has a row for it; only what the legend
// cannot hold is gathered as "その他", and a click on that lists what it holds. A click on a
// category reports its row; what that opens is the window's. It draws the core's donut segments
// and computes nothing but their angles.
#pragma once

#include <QString>
#include <cstdint>
#include <vector>

#include "reports/chart_rows.h"
#include "windows/charts/chart_widget.h"

class QMenu;

namespace tavelo {

class CategoryDonut : public ChartWidget {
    Q_OBJECT
public:
    explicit CategoryDonut(QWidget* parent = nullptr);

    // The settlement rows of one side, the caption of its total ("支出合計") and the total itself.
    void set_rows(std::vector<SettlementRow> rows, const QString& caption, int64_t total);
    // The segments as the widget's size has room for them in the legend.
    const std::vector<DonutSegment>& segments() const { return m_segments; }
    // The list a click on "その他" opens: one entry a gathered category, with its amount.
    QMenu* other_menu() const { return m_other_menu; }

    // The segment whose piece of the ring or legend row holds point, or −1.
    int segment_at(const QPointF& point) const;
    // The middle of a segment's piece of the ring, where its share is written.
    QPointF segment_middle(int index) const;

    QSize sizeHint() const override { return {640, 380}; }
    QSize minimumSizeHint() const override { return {460, 260}; }

signals:
    // A category's segment, its legend row or its entry in the list of "その他" was clicked: its
    // position in the rows given.
    void row_clicked(int row);

protected:
    void draw(QPainter& painter, const QRectF& area) const override;
    bool event(QEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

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
    // How many legend rows fit in the widget, and the segments for that many.
    size_t legend_capacity() const;
    void regroup();
    void list_other(const DonutSegment& other, const QPoint& at);
    // Each segment's start and sweep in degrees, clockwise from twelve o'clock.
    struct Arc {
        qreal start = 0;
        qreal sweep = 0;
    };
    std::vector<Arc> arcs() const;
    QRectF legend_row(const Layout& layout, size_t index) const;
    void draw_ring(QPainter& painter, const Layout& layout) const;
    void draw_legend(QPainter& painter, const Layout& layout) const;

    std::vector<SettlementRow> m_rows;
    std::vector<DonutSegment> m_segments;
    QMenu* m_other_menu;
    QString m_caption;
    int64_t m_total = 0;
};

}  // namespace tavelo
