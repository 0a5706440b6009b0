// Keyboard focus back where the user left it. A modal window that closes leaves the focus nowhere
// on a desktop without a window manager (and on some with one), so Esc and Enter do nothing in the
// window below until it is clicked. The Dialogs seam and the window opening helpers use these.
#pragma once

#include <QPointer>
#include <QWidget>

namespace tavelo {

// Remembers the control that has the keyboard focus (or the owner's last focused control) and,
// when it goes out of scope, activates that control's window and gives the focus back to it.
class FocusReturn {
public:
    explicit FocusReturn(QWidget* owner = nullptr);
    ~FocusReturn();
    FocusReturn(const FocusReturn&) = delete;
    FocusReturn& operator=(const FocusReturn&) = delete;

private:
    QPointer<QWidget> m_control;
};

// Shows a window that was hidden again, on top and active, with the focus on its last focused
// control.
void show_with_focus(QWidget* window);

}  // namespace tavelo
