/*
 * Builds a modeless help window around a QTextBrowser that loads the page once, at construction;
 * show_address only scrolls to an anchor and never reloads the page.
 */
#include "windows/ui/keys/help_window.h"

#include <QKeyEvent>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

namespace tavelo {

HelpWindow::HelpWindow(const QString& page, QWidget* parent) : QWidget(parent, Qt::Window)
{
    setWindowTitle(QStringLiteral("Tavelo ヘルプ"));
    // help_section_of reads this property, so F1 pressed in this window names the keys section.
    setProperty("help_section", QStringLiteral("keys"));
    m_browser = new QTextBrowser(this);
    m_browser->setAccessibleName(QStringLiteral("ヘルプ"));
    m_browser->setOpenExternalLinks(true);
    m_browser->setSource(QUrl::fromLocalFile(page));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_browser);
    resize(760, 600);
}

void HelpWindow::show_address(const QUrl& address)
{
    // An address without a fragment leaves the scroll position unchanged.
    if (address.hasFragment())
        m_browser->scrollToAnchor(address.fragment());
}

void HelpWindow::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

}  // namespace tavelo
