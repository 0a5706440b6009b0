// Tavelo's own pictures, drawn here: the mark (a coin resting on an open ledger), the title banner
// of the main menu and the window icon made from the mark.
#pragma once

#include <QIcon>
#include <QWidget>

class QPainter;
class QRectF;

namespace tavelo {

// The mark inside a square.
void paint_mark(QPainter& painter, const QRectF& square);
// The banner: a band with the mark, the name and the subtitle.
void paint_banner(QPainter& painter, const QRectF& area);
QIcon app_icon();

// The picture across the top of the main menu.
class TitleBanner : public QWidget {
    Q_OBJECT
public:
    explicit TitleBanner(QWidget* parent = nullptr);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace tavelo
