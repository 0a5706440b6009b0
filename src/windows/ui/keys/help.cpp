#include "windows/ui/keys/help.h"

#include <QApplication>
#include <QFileInfo>
#include <QKeyEvent>
#include <QProcess>
#include <QUrl>
#include <QWidget>

#include "windows/ui/keys/help_window.h"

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

namespace {

// Qt's save dialogs carry no class of ours: they are told apart by the titles the program gives them.
QString section_of_dialog_titled(const QString& title)
{
    if (title == QStringLiteral("画像として保存"))
        return QStringLiteral("save-image");
    if (title == QStringLiteral("名前を付けて保存"))
        return QStringLiteral("print-pdf");
    return {};
}

// A part of a window with a section of its own (a chart page), while it is shown.
QString section_of_shown_part(const QWidget* window)
{
    for (const QWidget* part : window->findChildren<QWidget*>()) {
        if (part->window() != window || !part->isVisible())
            continue;
        if (const QVariant section = part->property("help_section"); section.isValid())
            return section.toString();
    }
    return {};
}

}  // namespace

QString help_section_of(const QWidget* window)
{
    for (const QWidget* shown = window; shown; shown = shown->parentWidget() ? shown->parentWidget()->window() : nullptr) {
        if (const QVariant section = shown->property("help_section"); section.isValid())
            return section.toString();
        if (QString section = section_of_shown_part(shown); !section.isEmpty())
            return section;
        const QString name = QString::fromLatin1(shown->metaObject()->className());
        if (name.startsWith(QStringLiteral("tavelo::")))
            return name.mid(8);
        if (QString section = section_of_dialog_titled(shown->windowTitle()); !section.isEmpty())
            return section;
    }
    return {};
}

HelpOpener::HelpOpener(QString page, QStringList browser_command, QObject* parent)
    : QObject(parent), m_page(std::move(page)), m_browser_command(std::move(browser_command))
{
}

HelpOpener::~HelpOpener() = default;

bool HelpOpener::open(const QString& section)
{
    if (m_page.isEmpty())
        return false;
    QUrl address = QUrl::fromLocalFile(m_page);
    if (!section.isEmpty())
        address.setFragment(section);
    if (m_window && m_window->isVisible()) {
        show_window(address);
        return true;
    }
    // The opener's exit tells whether a browser took the page; it may run as long as the browser.
    auto* browser = new QProcess(this);
    connect(browser, &QProcess::finished, this, [this, browser, address](int code, QProcess::ExitStatus status) {
        if (status != QProcess::NormalExit || code != 0)
            show_window(address);
        browser->deleteLater();
    });
    connect(browser, &QProcess::errorOccurred, this, [this, browser, address](QProcess::ProcessError error) {
        if (error != QProcess::FailedToStart)
            return;
        show_window(address);
        browser->deleteLater();
    });
    browser->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    browser->setStandardOutputFile(QProcess::nullDevice());
    browser->start(m_browser_command.value(0),
                   m_browser_command.mid(1) << address.toString());
    return true;
}

void HelpOpener::show_window(const QUrl& address)
{
    if (!m_window)
        m_window = std::make_unique<HelpWindow>(m_page);
    m_window->show_address(address);
    m_window->show();
    m_window->raise();
    m_window->activateWindow();
}

HelpKey::HelpKey(std::function<void(const QString&)> open, QObject* parent) : QObject(parent), m_open(std::move(open))
{
}

bool HelpKey::eventFilter(QObject* watched, QEvent* event)
{
    // Every widget sees a key press after the application's filters, so one filter covers every
    // window, modal dialogs included. Auto-repeat would open one browser tab per repeat.
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_F1 && !key->isAutoRepeat()) {
            const QWidget* front = QApplication::activeModalWidget();
            if (!front && watched->isWidgetType())
                front = static_cast<QWidget*>(watched)->window();
            m_open(help_section_of(front));
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace tavelo
