// The help page in a window of the program's own, for a desktop where no browser starts: the page
// with its links, scrollable; Esc or the close box closes it. Modeless, so the user can read it
// beside the window the help is about.
#pragma once

#include <QWidget>

class QTextBrowser;
class QUrl;

namespace tavelo {

class HelpWindow : public QWidget {
    Q_OBJECT
public:
    explicit HelpWindow(const QString& page, QWidget* parent = nullptr);

    QTextBrowser* browser() const { return m_browser; }
    // Shows the page at the address's section (its fragment), if it has one.
    void show_address(const QUrl& address);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    QTextBrowser* m_browser;
};

}  // namespace tavelo
