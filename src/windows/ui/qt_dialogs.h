// Dialogs shown as real Qt message boxes and file dialogs, with Japanese button texts.
#pragma once

#include "windows/ui/dialogs.h"

namespace tavelo {

class QtDialogs final : public Dialogs {
public:
    void message(QWidget* parent, const QString& text, Icon icon = Icon::information,
                 const QString& title = QStringLiteral("Tavelo")) override;
    bool ask_yes_no(QWidget* parent, const QString& text, const QString& title = QStringLiteral("Tavelo")) override;
    bool ask_retry(QWidget* parent, const QString& text, const QString& give_up) override;
    QString open_file(QWidget* parent, const QString& caption, const QString& filter) override;
    QString save_file(QWidget* parent, const QString& caption, const QString& filter) override;
    void beep() override;
};

// The message box icon for a Dialogs icon; shared with windows that build their own boxes.
QMessageBox::Icon message_box_icon(Dialogs::Icon icon);

}  // namespace tavelo
