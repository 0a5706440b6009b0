// The application's style: Qt's Fusion style, the same on every desktop, with one change. Fusion
// draws the focused button and the default button with the same highlighted frame, so a user cannot
// tell which button Enter presses. Here the default button keeps that frame and a tinted face, and
// the focused button shows a ring inside its face instead. The scroll bars' thumbs are drawn dark
// enough to be seen at a glance.
#pragma once

#include <QProxyStyle>

namespace tavelo {

class AppStyle : public QProxyStyle {
    Q_OBJECT
public:
    AppStyle();

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget = nullptr) const override;
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget = nullptr) const override;
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                            const QWidget* widget = nullptr) const override;
};

}  // namespace tavelo
