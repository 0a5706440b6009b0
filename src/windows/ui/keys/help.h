// F1 in any window opens Tavelo's own help page (an HTML file installed with the program) at the
// section of the window in front: in the desktop's browser, or, when no browser starts, in a help
// window of the program's own.
#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class QUrl;
class QWidget;

namespace tavelo {

class HelpWindow;

// The help page's section about a window: its "help_section" property when it has one, else that of
// a part of it shown now (a chart page), else its class name (form_input, form_print, ...); a window
// of Qt's own takes the section its title names (the save dialogs), else the section of the window
// it belongs to. Empty when none is found.
QString help_section_of(const QWidget* window);

// The installed help page: <prefix>/share/tavelo/help/index.html beside <prefix>/bin, or
// help/index.html beside the program in a build folder. Empty when neither exists.
QString help_page_path();

// Opens one help page. The browser is started through a command (the desktop's opener, xdg-open,
// unless a test names another); when it cannot start or ends with a failure, the page is shown in
// the help window. The window closes when this object goes, at the end of the run.
class HelpOpener : public QObject {
    Q_OBJECT
public:
    explicit HelpOpener(QString page, QStringList browser_command = {QStringLiteral("xdg-open")},
                        QObject* parent = nullptr);
    ~HelpOpener() override;

    // False when there is no page to open. A section opens the page at that anchor.
    bool open(const QString& section = {});
    // The help window, once it has been needed.
    HelpWindow* window() const { return m_window.get(); }

private:
    void show_window(const QUrl& address);

    QString m_page;
    QStringList m_browser_command;
    std::unique_ptr<HelpWindow> m_window;
};

// Watches every key of the application and runs `open` for F1, with the section of the window in
// front (the modal one when one is up).
class HelpKey : public QObject {
    Q_OBJECT
public:
    explicit HelpKey(std::function<void(const QString& section)> open, QObject* parent = nullptr);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::function<void(const QString&)> m_open;
};

}  // namespace tavelo
