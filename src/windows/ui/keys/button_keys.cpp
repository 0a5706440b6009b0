#include "windows/ui/keys/button_keys.h"

#include <QKeyEvent>
#include <QPushButton>
#include <QToolButton>

namespace tavelo {

namespace {

bool is_enter(const QKeyEvent* key)
{
    const Qt::KeyboardModifiers modifiers = key->modifiers() & ~Qt::KeypadModifier;
    return (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && modifiers == Qt::NoModifier;
}

// A command button or a tool button; check boxes and option buttons are fields.
QAbstractButton* command_button(QObject* object)
{
    if (auto* button = qobject_cast<QPushButton*>(object))
        return button;
    return qobject_cast<QToolButton*>(object);
}

}  // namespace

ButtonKeys::ButtonKeys(QObject* parent) : QObject(parent) {}

bool ButtonKeys::eventFilter(QObject* watched, QEvent* event)
{
    // The focused widget receives the key first; a key it passes on reaches its window as another
    // delivery, which is left to the window (and its default button).
    if (event->type() != QEvent::KeyPress)
        return false;
    QAbstractButton* button = command_button(watched);
    if (!button || !button->hasFocus() || !is_enter(static_cast<QKeyEvent*>(event)))
        return false;
    if (button->isEnabled() && !static_cast<QKeyEvent*>(event)->isAutoRepeat())
        button->click();
    return true;
}

}  // namespace tavelo
