/*
 * Gives the dialog a title and no close box, and lets a close event through only once the dialog
 * has been accepted.
 */
#include "windows/ui/widgets/fixed_dialog.h"

#include <QCloseEvent>

namespace tavelo {

FixedDialog::FixedDialog(QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint)
{
    setWindowTitle(QStringLiteral("Tavelo"));
}

void FixedDialog::closeEvent(QCloseEvent* event)
{
    if (result() == QDialog::Accepted) {
        event->accept();
        return;
    }
    event->ignore();
}

}  // namespace tavelo
