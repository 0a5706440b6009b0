// The base of the review windows' charts: each chart draws itself with QPainter in device-independent
// pixels, so the same drawing fills the widget at any scale and an image at twice the density with
// nothing cached. This class paints the widget, renders the image and draws what every chart shares
// (background, empty note, hatching); the data and the shapes are the derived chart's.
#pragma once

#include <QColor>
#include <QImage>
#include <QStringList>
#include <QWidget>

class QPainter;
class QPainterPath;

namespace tavelo {

class ChartWidget : public QWidget {
    Q_OBJECT
public:
    explicit ChartWidget(QWidget* parent = nullptr);

    // The chart as the widget shows it now, pixel_ratio device pixels to a pixel, on white, below
    // heading: its first line (the chart's title) in bold, the others (its period) plain. An image
    // leaves the window, so it says itself what it shows.
    QImage image(qreal pixel_ratio, const QStringList& heading = {}) const;

protected:
    // Draws the whole chart into area (background already filled).
    virtual void draw(QPainter& painter, const QRectF& area) const = 0;
    void paintEvent(QPaintEvent* event) override;

    // "データがありません", centred on centre.
    void draw_note(QPainter& painter, const QPointF& centre) const;
};

// Colours and marks that read in grey scale too: the two sides differ in lightness, and the lighter
// one is hatched and outlined.
namespace chart_ink {

inline const QColor text{0x30, 0x30, 0x30};
inline const QColor grid{0xDD, 0xDD, 0xDD};
inline const QColor axis{0x60, 0x60, 0x60};
inline const QColor income{0x2E, 0x5C, 0x8A};
inline const QColor income_outline{0x1B, 0x3A, 0x57};
inline const QColor expense{0xF2, 0xB7, 0x7A};
inline const QColor expense_outline{0x8A, 0x4B, 0x12};
inline const QColor line{0x20, 0x20, 0x20};
inline const QColor other{0xB4, 0xB4, 0xB4};
inline const QColor other_hatch{0x5A, 0x5A, 0x5A};

// Fills shape with colour and diagonal lines of hatch_colour, drawn as lines so they stay sharp at
// every scale.
void fill_hatched(QPainter& painter, const QPainterPath& shape, const QColor& colour, const QColor& hatch_colour);

}  // namespace chart_ink

}  // namespace tavelo
