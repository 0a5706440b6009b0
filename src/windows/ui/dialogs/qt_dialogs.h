// Dialogs shown as real Qt message boxes and file dialogs, with Japanese button texts.
#pragma once

#include "windows/ui/dialogs/dialogs.h"

namespace tavelo {

class Preferences;

class QtDialogs final : public Dialogs {
public:
    // The save dialog then opens in the folder a file was last saved in, in this run or an earlier one.
    void remember_save_folder_in(Preferences* preferences) { m_preferences = preferences; }

    void message(QWidget* parent, const QString& text, Icon icon = Icon::information,
                 const QString& title = QStringLiteral("Tavelo")) override;
    bool ask_yes_no(QWidget* parent, const QString& text, const QString& title = QStringLiteral("Tavelo")) override;
    int choose(QWidget* parent, const QString& text, const QStringList& buttons, int cancel_index,
               Icon icon = Icon::information, const QString& title = QStringLiteral("Tavelo")) override;
    QString open_file(QWidget* parent, const QString& caption, const QString& filter) override;
    QString save_file(QWidget* parent, const QString& caption, const QString& filter,
                      QString* chosen_filter = nullptr) override;
    int run_modal(QDialog& window) override;
    void beep() override;

private:
    Preferences* m_preferences = nullptr;
};

}  // namespace tavelo
