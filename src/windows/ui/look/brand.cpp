/*
 * Draws the application's mark, banner and icon from QPainter paths and strokes alone, each part
 * scaled from the rectangle it is given, so the pictures stay sharp at any size. paint_mark fills
 * a rounded gradient square and places paint_ledger below paint_coin inside it. paint_banner draws
 * a band, a faint ring, the framed mark and two lines of text. app_icon renders the mark into
 * pixmaps of seven sizes, and TitleBanner paints the banner over its whole rectangle. paint_mark
 * and paint_banner save and restore the painter, so callers get their pen, brush and render hints
 * back.
 */
#include "windows/ui/look/brand.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include "windows/ui/look/style.h"

namespace tavelo {

namespace {

// The six colours every picture here uses; the gradients of the mark and the banner run between
// the two teals.
const QColor deep_teal(0x0f, 0x5e, 0x5b);
const QColor light_teal(0x2a, 0x9d, 0x8f);
const QColor paper(0xfb, 0xf8, 0xf0);
const QColor ink(0x25, 0x4a, 0x48);
const QColor gold(0xe9, 0xb1, 0x3b);
const QColor dark_gold(0xb5, 0x7f, 0x1a);

// An open book seen from the front: two pages meeting at a spine, with ruled lines.
void paint_ledger(QPainter& painter, const QRectF& r)
{
    // Each page is a closed path: it starts at the spine's top 12% down, curves up to the outer
    // corner at 8%, runs down the outer edge to 4% above the bottom and curves back to the spine's
    // foot. The right page mirrors the left about mid.
    const qreal mid = r.center().x();
    QPainterPath left;
    left.moveTo(mid, r.top() + r.height() * 0.12);
    left.quadTo(mid - r.width() * 0.25, r.top(), r.left(), r.top() + r.height() * 0.08);
    left.lineTo(r.left(), r.bottom() - r.height() * 0.04);
    left.quadTo(mid - r.width() * 0.25, r.bottom() - r.height() * 0.14, mid, r.bottom());
    left.closeSubpath();
    QPainterPath right;
    right.moveTo(mid, r.top() + r.height() * 0.12);
    right.quadTo(mid + r.width() * 0.25, r.top(), r.right(), r.top() + r.height() * 0.08);
    right.lineTo(r.right(), r.bottom() - r.height() * 0.04);
    right.quadTo(mid + r.width() * 0.25, r.bottom() - r.height() * 0.14, mid, r.bottom());
    right.closeSubpath();

    painter.setPen(Qt::NoPen);
    painter.setBrush(paper);
    painter.drawPath(left);
    painter.drawPath(right);

    // The rule width follows the height with a floor of one pixel, so small icons still show
    // lines: a 16 px mark gives a ledger 8 px tall, whose 0.28 px rules become 1 px.
    QPen rule(ink, qMax<qreal>(1.0, r.height() * 0.035));
    rule.setCapStyle(Qt::RoundCap);
    painter.setPen(rule);
    // Three rules on each page, at 41%, 60% and 79% of the height, each inset by 8% of the width
    // from the page's outer edge and from the spine.
    for (int i = 1; i <= 3; ++i) {
        const qreal y = r.top() + r.height() * (0.22 + 0.19 * i);
        painter.drawLine(QPointF(r.left() + r.width() * 0.08, y), QPointF(mid - r.width() * 0.08, y));
        painter.drawLine(QPointF(mid + r.width() * 0.08, y), QPointF(r.right() - r.width() * 0.08, y));
    }
    // The spine is drawn after the pages and rules, so it lies over their inner ends.
    painter.setPen(QPen(light_teal, qMax<qreal>(1.0, r.height() * 0.04)));
    painter.drawLine(QPointF(mid, r.top() + r.height() * 0.12), QPointF(mid, r.bottom()));
}

// A gold coin with a yen sign made of strokes, so no font is needed.
void paint_coin(QPainter& painter, const QRectF& r)
{
    // The rim pen is centred on the ellipse's edge, so the ellipse is inset by half the pen width
    // (3.5% on each side) to keep the rim inside r.
    painter.setPen(QPen(dark_gold, r.width() * 0.07));
    painter.setBrush(gold);
    painter.drawEllipse(r.adjusted(r.width() * 0.035, r.height() * 0.035, -r.width() * 0.035, -r.height() * 0.035));

    QPen stroke(Qt::white, r.width() * 0.09);
    stroke.setCapStyle(Qt::RoundCap);
    stroke.setJoinStyle(Qt::RoundJoin);
    painter.setPen(stroke);
    const QPointF c = r.center();
    const qreal s = r.width();
    // The yen sign: two arms meet just above the centre, a stem runs down from that point, and two
    // crossbars cross the stem, all sized from the coin's width.
    painter.drawLine(QPointF(c.x() - s * 0.2, c.y() - s * 0.24), c + QPointF(0, -s * 0.02));
    painter.drawLine(QPointF(c.x() + s * 0.2, c.y() - s * 0.24), c + QPointF(0, -s * 0.02));
    painter.drawLine(c + QPointF(0, -s * 0.02), c + QPointF(0, s * 0.26));
    painter.drawLine(c + QPointF(-s * 0.16, s * 0.04), c + QPointF(s * 0.16, s * 0.04));
    painter.drawLine(c + QPointF(-s * 0.16, s * 0.15), c + QPointF(s * 0.16, s * 0.15));
}

}  // namespace

// Only the width sets the scale of every part, so the square passed in should really be square.
// The coin is centred horizontally (0.33 + 0.34 / 2 = 0.5 of the width) and overlaps the top of
// the ledger.
void paint_mark(QPainter& painter, const QRectF& square)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal s = square.width();
    QLinearGradient background(square.topLeft(), square.bottomRight());
    background.setColorAt(0, light_teal);
    background.setColorAt(1, deep_teal);
    painter.setPen(Qt::NoPen);
    painter.setBrush(background);
    painter.drawRoundedRect(square, s * 0.2, s * 0.2);
    paint_ledger(painter, QRectF(square.left() + s * 0.12, square.top() + s * 0.36, s * 0.76, s * 0.5));
    paint_coin(painter, QRectF(square.left() + s * 0.33, square.top() + s * 0.08, s * 0.34, s * 0.34));
    painter.restore();
}

void paint_banner(QPainter& painter, const QRectF& area)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    QLinearGradient band(area.topLeft(), area.topRight());
    band.setColorAt(0, deep_teal);
    band.setColorAt(1, light_teal);
    painter.setPen(Qt::NoPen);
    painter.setBrush(band);
    // The corner radius is a fixed 10 px, whatever the banner's size.
    painter.drawRoundedRect(area, 10, 10);

    // A soft ring on the right, echoing the coin.
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(QColor(255, 255, 255, 28), area.height() * 0.16));
    // The ring's radius of 0.62 heights is larger than the band, so it is clipped to the area;
    // clipping is switched off again before the mark is drawn so the mark and text are not
    // affected.
    painter.setClipRect(area);
    painter.drawEllipse(QPointF(area.right() - area.height() * 0.3, area.center().y()), area.height() * 0.62,
                        area.height() * 0.62);
    painter.setClipping(false);

    const qreal h = area.height();
    // The mark is a square 0.68 of the banner's height, about 79 px at the 116 px size hint, with
    // a white outline one pixel outside it.
    const QRectF mark(area.left() + h * 0.18, area.top() + h * 0.16, h * 0.68, h * 0.68);
    painter.setPen(QPen(QColor(255, 255, 255, 150), 2));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(mark.adjusted(-1, -1, 1, 1), h * 0.14, h * 0.14);
    paint_mark(painter, mark);

    // Both lines of text start 0.2 heights to the right of the mark.
    const qreal text_left = mark.right() + h * 0.2;
    QFont title;
    // The families are tried in order. The title's pixel size is 40% of the height: 116 × 0.4
    // rounds to 46 px.
    title.setFamilies({QStringLiteral("DejaVu Sans"), QStringLiteral("IPAPGothic"), QStringLiteral("Noto Sans CJK JP")});
    title.setPixelSize(qRound(h * 0.4));
    title.setBold(true);
    title.setLetterSpacing(QFont::PercentageSpacing, 102);
    painter.setFont(title);
    painter.setPen(Qt::white);
    painter.drawText(QRectF(text_left, area.top() + h * 0.1, area.right() - text_left, h * 0.5),
                     Qt::AlignLeft | Qt::AlignBottom, QStringLiteral("Tavelo"));

    QFont subtitle;
    subtitle.setFamilies({QStringLiteral("IPAPGothic"), QStringLiteral("IPAGothic"), QStringLiteral("Noto Sans CJK JP")});
    subtitle.setPixelSize(qRound(h * 0.15));
    painter.setFont(subtitle);
    painter.setPen(QColor(0xe6, 0xf4, 0xf1));
    painter.drawText(QRectF(text_left + 2, area.top() + h * 0.62, area.right() - text_left, h * 0.25),
                     Qt::AlignLeft | Qt::AlignTop, QStringLiteral("家計簿 ― 現金出納帳"));
    painter.restore();
}

QIcon app_icon()
{
    QIcon icon;
    // One pixmap for each size lets the icon use an exact match instead of scaling. Each pixmap
    // starts transparent, so the mark's rounded corners show what lies behind them.
    for (int size : {16, 24, 32, 48, 64, 128, 256}) {
        QPixmap pixmap(size, size);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        paint_mark(painter, QRectF(0, 0, size, size));
        // The painter is ended before the pixmap is added, so the icon receives the finished
        // drawing.
        painter.end();
        icon.addPixmap(pixmap);
    }
    return icon;
}

TitleBanner::TitleBanner(QWidget* parent) : QWidget(parent)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // The widget is not treated as opaque, so its parent's background shows through at the
    // banner's rounded corners.
    setAttribute(Qt::WA_OpaquePaintEvent, false);
}

// As wide as three menu buttons and the two gaps between them, 3 × 150 + 2 × 10 = 470 px, and 116
// px tall.
QSize TitleBanner::sizeHint() const { return {3 * style::menu_button_width + 2 * style::spacing, 116}; }

void TitleBanner::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // The half-pixel inset keeps the antialiased edges of the band inside the widget.
    paint_banner(painter, QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
}

}  // namespace tavelo
