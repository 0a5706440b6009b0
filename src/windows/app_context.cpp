/*
 * Ends a run from inside a window by marking the shared context and queuing a close of the
 * widget's top-level window.
 */
#include "windows/app_context.h"

#include <QMetaObject>
#include <QWidget>

namespace tavelo {

void end_run(AppContext& context, QWidget* widget)
{
    context.must_end = true;
    QMetaObject::invokeMethod(widget->window(), &QWidget::close, Qt::QueuedConnection);
}

}  // namespace tavelo
