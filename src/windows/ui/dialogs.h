// Modal questions, messages and file choices go through this interface, so that a test can answer
// "これでいいですか？" deterministically. QtDialogs shows real boxes; tests use a scripted one.
#pragma once

#include <QMessageBox>
#include <QString>

class QWidget;

namespace tavelo {

class Dialogs {
public:
    enum class Icon { information, warning, stop };

    virtual ~Dialogs() = default;
    // An OK box; the title is "Tavelo" unless given.
    virtual void message(QWidget* parent, const QString& text, Icon icon = Icon::information,
                         const QString& title = QStringLiteral("Tavelo")) = 0;
    // はい / いいえ; true for はい.
    virtual bool ask_yes_no(QWidget* parent, const QString& text, const QString& title = QStringLiteral("Tavelo")) = 0;
    // A stop box after a failure: "再試行" (the default, also on Esc) and give_up; true for 再試行.
    virtual bool ask_retry(QWidget* parent, const QString& text, const QString& give_up) = 0;
    // A file to read or to write; an empty string when the user cancels.
    virtual QString open_file(QWidget* parent, const QString& caption, const QString& filter) = 0;
    virtual QString save_file(QWidget* parent, const QString& caption, const QString& filter) = 0;
    // The system beep for a refused key.
    virtual void beep() = 0;
};

}  // namespace tavelo
