/*
 * Holds helpers that build the labels, rules and boxed grids of the review windows,
 * keep_on_screen, which clamps a window into its screen's available area, and ViewWindow, their
 * common base. ViewWindow installs itself as an application-wide event filter so that Esc closes
 * it from any of its own widgets. On its first show it fixes its size, centres itself on its
 * owner, clamps itself onto the screen and calls opened() once. When it leaves the minimised state
 * it calls restored() from a zero-delay timer.
 */
#include "windows/ui/widgets/view_window.h"

#include <QApplication>
#include <QFrame>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QScreen>
#include <QTimer>
#include <QWindowStateChangeEvent>
#include <algorithm>

#include "windows/ui/look/style.h"

namespace tavelo {

QLabel* make_total_label(QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    label->setMinimumWidth(120);
    style::use_amount_font(label);
    label->setMargin(4);
    return label;
}

QFrame* make_rule(Qt::Orientation orientation, QWidget* parent)
{
    auto* line = new QFrame(parent);
    line->setFrameShape(orientation == Qt::Horizontal ? QFrame::HLine : QFrame::VLine);
    line->setFrameShadow(QFrame::Plain);
    return line;
}

QGridLayout* make_table_grid(QWidget* parent)
{
    // The frame is the grid's parent widget, and callers reach it through parentWidget(); the
    // frame itself belongs to parent.
    auto* box = new QFrame(parent);
    box->setFrameShape(QFrame::Box);
    box->setFrameShadow(QFrame::Plain);
    auto* grid = new QGridLayout(box);
    // One pixel of margin keeps the cells off the box's border line.
    grid->setContentsMargins(1, 1, 1, 1);
    grid->setSpacing(0);
    return grid;
}

QLabel* make_table_cell(Qt::Alignment alignment, QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setAlignment(alignment | Qt::AlignVCenter);
    label->setContentsMargins(8, 3, 8, 3);
    return label;
}

void keep_on_screen(QWidget& window)
{
    const QScreen* screen = window.screen();
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    // Uses the larger of the frame size and the size hint in each direction.
    const QSize size = window.frameGeometry().size().expandedTo(window.sizeHint());
    // Clamps one coordinate: at 1800, first 0, length 400 and room 1920 give min(1800, 1520) =
    // 1520. A length of 2000 gives min(100, −80) = −80, which max raises to 0, so the top-left
    // corner stays in the area.
    const auto inside = [](int at, int first, int length, int room) {
        return std::max(first, std::min(at, first + room - length));
    };
    const QPoint at = window.pos();
    window.move(inside(at.x(), area.left(), size.width(), area.width()),
                inside(at.y(), area.top(), size.height(), area.height()));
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
    // The filter sees every widget's keys in the application, so keys of other windows are passed
    // on.
    if (widget->window() != this || static_cast<QKeyEvent*>(event)->key() != Qt::Key_Escape)
        return false;
    close();
    // Returning true consumes the Esc, so the focused control never receives it.
    return true;
}

void ViewWindow::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Everything below runs only on the first show; later shows keep the window's place.
    if (m_opened)
        return;
    m_opened = true;
    if (layout())
        layout()->setSizeConstraint(QLayout::SetFixedSize);
    if (QWidget* owner = parentWidget(); owner && owner->isVisible())
        move(owner->frameGeometry().center() - QRect(QPoint(), sizeHint()).center());
    keep_on_screen(*this);
    // Comes last, so dialogs raised while filling appear over a window that is already placed.
    opened();
}

}  // namespace tavelo

namespace tavelo {

bool ViewWindow::take_back_hidden(QWidget* modal)
{
    // A null modal or one that is already visible is left alone.
    if (!modal || modal->isVisible())
        return false;
    // Clears only the minimised bit and keeps any other state flags.
    modal->setWindowState(modal->windowState() & ~Qt::WindowMinimized);
    return true;
}

void ViewWindow::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // Only a state change that leaves the window unminimised goes on.
    if (event->type() != QEvent::WindowStateChange || isMinimized())
        return;
    if (!(static_cast<QWindowStateChangeEvent*>(event)->oldState() & Qt::WindowMinimized))
        return;
    // Runs restored from a fresh event; the check is repeated because the window may have been
    // minimised again before the timer fires.
    QTimer::singleShot(0, this, [this] {
        if (!isMinimized())
            restored();
    });
}

}  // namespace tavelo
