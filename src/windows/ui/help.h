// F1 in any window opens Tavelo's own help page (an HTML file installed with the program) in the
// desktop's browser.
#pragma once

#include <QObject>
#include <QString>
#include <functional>

namespace tavelo {

// The installed help page: <prefix>/share/tavelo/help/index.html beside <prefix>/bin, or
// help/index.html beside the program in a build folder. Empty when neither exists.
QString help_page_path();

// Opens the page with the desktop's browser; false when there is no page or no browser.
bool open_help_page();

// Watches every key of the application and runs `open` for F1.
class HelpKey : public QObject {
    Q_OBJECT
public:
    explicit HelpKey(std::function<void()> open, QObject* parent = nullptr);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::function<void()> m_open;
};

}  // namespace tavelo
