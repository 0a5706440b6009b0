// The year by month as a chart: each fiscal month's income and expense as a pair of bars and the
// holdings at each month's end (残高) as a line, over a value axis in yen, and the month's budget, when it has
// one, as a dashed mark across its expense bar. It draws the core's month bars and
// computes nothing; the window hands them over after every year switch.
#pragma once

#include "reports/chart_rows.h"
#include "windows/charts/chart_widget.h"

namespace tavelo {

class MonthBarChart : public ChartWidget {
    Q_OBJECT
public:
    explicit MonthBarChart(QWidget* parent = nullptr);

    void set_bars(MonthBars bars);
    const MonthBars& bars() const { return m_bars; }

    QSize sizeHint() const override { return {640, 400}; }
    QSize minimumSizeHint() const override { return {420, 260}; }

protected:
    void draw(QPainter& painter, const QRectF& area) const override;

private:
    MonthBars m_bars;
};

}  // namespace tavelo
