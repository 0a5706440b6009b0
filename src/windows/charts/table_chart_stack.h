// The "表 / グラフ" choice of a review window: its table or its chart, one at a time, the one the
// window showed last (in any run) first. Above the chart, "画像として保存" writes the chart under
// its title and period as a PNG drawn at twice the pixel density, replaced whole or not at all. The window fills both pages; printing stays the window's text report.
#pragma once

#include <QStackedWidget>
#include <QStringList>
#include <functional>
#include <initializer_list>
#include <utility>

class QButtonGroup;
class QPushButton;
class QRadioButton;

namespace tavelo {

struct AppContext;
class ChartWidget;

class TableChartStack : public QStackedWidget {
    Q_OBJECT
public:
    // chart_controls (may be null) stands above the chart, on the left.
    TableChartStack(AppContext& context, QWidget* table, ChartWidget* chart, QWidget* chart_controls,
                    QWidget* parent = nullptr);

    bool chart_shown() const;
    // The table's size (at least the chart's smallest): the window opens as it did without a chart,
    // and the chart takes the table's room until the window is made larger.
    QSize sizeHint() const override;

    QWidget* choice;  // "表" and "グラフ" side by side, for the window's top line
    QRadioButton* opt_hyo;
    QRadioButton* opt_graph;
    QPushButton* cmd_save_image;
    // What a saved image says above the chart: the window's title, then the period shown. The
    // window sets it; without it the image has no heading.
    std::function<QStringList()> image_heading;

public slots:
    // Asks for a file name and writes the chart there; a failed write is reported with its reason.
    void cmd_save_image_Click();

private:
    AppContext& m_context;
    ChartWidget* m_chart;
    QString m_window_name;  // the key of the remembered choice
};

// Radio buttons of box side by side on one line, in one group with the given ids, the first
// checked.
QButtonGroup* choice_row(QWidget* box, std::initializer_list<std::pair<QRadioButton*, int>> choices);

// The layout of a review window with a chart: the navigation and the 表 / グラフ choice on the top
// line, the pages below, the window's buttons at the bottom.
void lay_out_chart_window(QWidget* window, QWidget* navigator, TableChartStack* pages,
                          std::initializer_list<QPushButton*> buttons);

// Lets a review window be resized after it opened at its layout's size, so that its chart can grow.
void let_window_grow(QWidget* window);

}  // namespace tavelo
