#include "windows/ui/look/app_style.h"

#include <QPainter>
#include <QPushButton>
#include <QToolButton>
#include <QStyleFactory>
#include <QStyleOption>

namespace tavelo {

namespace {

// The focus ring: a rounded frame in the highlight colour, two pixels inside the button's edge.
void paint_focus_ring(QPainter* painter, const QStyleOption& option)
{
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, true);
    QPen pen(option.palette.color(QPalette::Active, QPalette::Highlight));
    pen.setWidthF(2.0);
    pen.setStyle(Qt::DotLine);
    painter->setPen(pen);
    painter->setBrush(Qt::NoBrush);
    painter->drawRoundedRect(QRectF(option.rect).adjusted(4, 4, -4, -4), 2.0, 2.0);
    painter->restore();
}

// Fusion's scroll bar thumb is a pale grey on a pale groove, hard to find: it is drawn again in a
// plainly darker grey with a dark edge.
void paint_scroll_bar_thumb(QPainter* painter, const QStyleOptionComplex& option, const QRect& thumb)
{
    if (!thumb.isValid() || !(option.state & QStyle::State_Enabled))
        return;
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, true);
    const bool pressed = (option.activeSubControls & QStyle::SC_ScrollBarSlider) && (option.state & QStyle::State_Sunken);
    painter->setPen(QPen(option.palette.color(QPalette::Shadow), 1.0));
    painter->setBrush(option.palette.color(pressed ? QPalette::Shadow : QPalette::Dark));
    painter->drawRoundedRect(QRectF(thumb).adjusted(1.5, 1.5, -1.5, -1.5), 3.0, 3.0);
    painter->restore();
}

}  // namespace

AppStyle::AppStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {}

void AppStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                             const QWidget* widget) const
{
    // The face of a push or tool button is drawn without the focus: the ring comes on top.
    if (element == PE_PanelButtonCommand || element == PE_PanelButtonTool) {
        QStyleOption* face = nullptr;
        QStyleOptionButton push;
        QStyleOptionToolButton tool;
        if (const auto* button = qstyleoption_cast<const QStyleOptionButton*>(option)) {
            push = *button;
            face = &push;
        } else if (const auto* button = qstyleoption_cast<const QStyleOptionToolButton*>(option)) {
            tool = *button;
            face = &tool;
        }
        if (face) {
            face->state &= ~State_HasFocus;
            QProxyStyle::drawPrimitive(element, face, painter, widget);
            return;
        }
    }
    // Buttons draw their own ring (below); Fusion's faint frame would only blur it.
    if (element == PE_FrameFocusRect &&
        (qobject_cast<const QPushButton*>(widget) != nullptr || qobject_cast<const QToolButton*>(widget) != nullptr))
        return;
    QProxyStyle::drawPrimitive(element, option, painter, widget);
}

void AppStyle::drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                           const QWidget* widget) const
{
    QProxyStyle::drawControl(element, option, painter, widget);
    if (element == CE_PushButton && (option->state & State_HasFocus))
        paint_focus_ring(painter, *option);
}

void AppStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                                  const QWidget* widget) const
{
    QProxyStyle::drawComplexControl(control, option, painter, widget);
    if (control == CC_ToolButton && (option->state & State_HasFocus))
        paint_focus_ring(painter, *option);
    if (control == CC_ScrollBar)
        paint_scroll_bar_thumb(painter, *option, subControlRect(control, option, SC_ScrollBarSlider, widget));
}

}  // namespace tavelo
