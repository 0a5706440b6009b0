#include "windows/ui/keys/focus_return.h"

#include <QApplication>

namespace tavelo {

namespace {

void give_focus_back(QWidget* control)
{
    QWidget* window = control->window();
    window->activateWindow();
    control->setFocus(Qt::ActiveWindowFocusReason);
}

}  // namespace

FocusReturn::FocusReturn(QWidget* owner) : m_control(QApplication::focusWidget())
{
    if (!m_control && owner)
        m_control = owner->window()->focusWidget();
}

FocusReturn::~FocusReturn()
{
    // A control that went away or was hidden meanwhile (the window below closed or hid itself)
    // is left alone: whoever hid it decides where the focus goes.
    if (m_control && m_control->isVisible() && m_control->isEnabled())
        give_focus_back(m_control);
}

void show_with_focus(QWidget* window)
{
    window->show();
    window->raise();
    window->activateWindow();
    if (QWidget* last = window->focusWidget(); last && last->isVisible() && last->isEnabled())
        last->setFocus(Qt::ActiveWindowFocusReason);
}

}  // namespace tavelo
