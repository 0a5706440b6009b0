#include "windows/ui/help.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QFileInfo>
#include <QKeyEvent>
#include <QUrl>

namespace tavelo {

QString help_page_path()
{
    const QString program_folder = QCoreApplication::applicationDirPath();
    for (const QString& candidate :
         {program_folder + QStringLiteral("/../share/tavelo/help/index.html"), program_folder + QStringLiteral("/help/index.html")}) {
        const QFileInfo page(candidate);
        if (page.isFile())
            return page.canonicalFilePath();
    }
    return {};
}

bool open_help_page()
{
    const QString page = help_page_path();
    if (page.isEmpty())
        return false;
    return QDesktopServices::openUrl(QUrl::fromLocalFile(page));
}

HelpKey::HelpKey(std::function<void()> open, QObject* parent) : QObject(parent), m_open(std::move(open)) {}

bool HelpKey::eventFilter(QObject* watched, QEvent* event)
{
    // Every widget sees a key press after the application's filters, so one filter covers every
    // window, modal dialogs included. Auto-repeat would open one browser tab per repeat.
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_F1 && !key->isAutoRepeat()) {
            m_open();
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace tavelo
