/*
 * Gives a fixed-size top-level window three behaviours: Esc pressed in any of its own widgets
 * closes it, its first showing centres it over a visible parent and emits opened(), and each
 * return from the minimised state emits restored(). The constructor installs an application-wide
 * event filter, so key presses reach eventFilter before the focused control sees them.
 */
#include "windows/ui/view_window.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QTimer>
#include <QWindowStateChangeEvent>

namespace tavelo {

QLabel* make_total_label(QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    label->setMinimumWidth(120);
    label->setMargin(4);
    return label;
}

ViewWindow::ViewWindow(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint)
{
    setWindowTitle(QStringLiteral("Tavelo"));
    // The window sees every key before its controls do.
    QApplication::instance()->installEventFilter(this);
}

bool ViewWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress || !watched->isWidgetType())
        return false;
    auto* widget = static_cast<QWidget*>(watched);
    // Only keys aimed at a widget of this window count; a key in another top-level window, such as
    // an owned dialog, passes through.
    if (widget->window() != this || static_cast<QKeyEvent*>(event)->key() != Qt::Key_Escape)
        return false;
    close();
    // Returning true consumes Esc, so the focused control never sees it.
    return true;
}

void ViewWindow::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Later shows, after a hide, do not re-centre the window or emit opened() again.
    if (m_opened)
        return;
    m_opened = true;
    if (layout())
        layout()->setSizeConstraint(QLayout::SetFixedSize);
    if (QWidget* owner = parentWidget(); owner && owner->isVisible())
        move(owner->frameGeometry().center() - QRect(QPoint(), sizeHint()).center());
    opened();
}

}  // namespace tavelo

namespace tavelo {

bool ViewWindow::take_back_hidden(QWidget* modal)
{
    // A null or visible modal is left alone and gives false; a hidden one has only its minimised
    // bit cleared.
    if (!modal || modal->isVisible())
        return false;
    modal->setWindowState(modal->windowState() & ~Qt::WindowMinimized);
    return true;
}

void ViewWindow::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() != QEvent::WindowStateChange || isMinimized())
        return;
    // Only a change out of the minimised state counts.
    if (!(static_cast<QWindowStateChangeEvent*>(event)->oldState() & Qt::WindowMinimized))
        return;
    // Deferred to the next event-loop turn and checked again there, so restored() is emitted only
    // if the window is still not minimised once the state change has settled.
    QTimer::singleShot(0, this, [this] {
        if (!isMinimized())
            restored();
    });
}

}  // namespace tavelo
