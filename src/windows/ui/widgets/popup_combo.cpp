#include "windows/ui/widgets/popup_combo.h"

#include <QAbstractItemView>
#include <QCoreApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QKeyEvent>

namespace tavelo {

PopupComboBox::PopupComboBox(QWidget* parent) : QComboBox(parent) {}

void PopupComboBox::keyPressEvent(QKeyEvent* event)
{
    if (event->key() != Qt::Key_PageUp && event->key() != Qt::Key_PageDown) {
        QComboBox::keyPressEvent(event);
        return;
    }
    if (QGuiApplication::platformName() == QLatin1String("xcb"))
        QCursor::setPos(mapToGlobal(QPoint(width() - 1, 0)));
    showPopup();
    // Then the key takes its effect in the list it opened: the highlight moves a page.
    if (view()->isVisible())
        QCoreApplication::sendEvent(view(), event);
}

}  // namespace tavelo
