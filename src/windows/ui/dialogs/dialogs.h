// Modal questions, messages, file choices and modal windows go through this interface, so that a
// test can answer "これでいいですか？" or run a window's dialog deterministically. QtDialogs shows
// real boxes; tests use a scripted one.
#pragma once

#include <QString>
#include <QStringList>

class QDialog;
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
    // A box with the named buttons in the order given, the first the default. Returns the index of
    // the button pressed; Esc and the close box give cancel_index.
    virtual int choose(QWidget* parent, const QString& text, const QStringList& buttons, int cancel_index,
                       Icon icon = Icon::information, const QString& title = QStringLiteral("Tavelo")) = 0;
    // A file to read or to write; an empty string when the user cancels. filter lists name filters
    // separated by ";;", the first one preselected; chosen_filter receives the one in use. Saving
    // asks before an existing file is replaced and refuses a missing folder or a read-only file.
    virtual QString open_file(QWidget* parent, const QString& caption, const QString& filter) = 0;
    virtual QString save_file(QWidget* parent, const QString& caption, const QString& filter,
                              QString* chosen_filter = nullptr) = 0;
    // Shows a filled window modally until it closes and returns its result (QDialog::exec).
    virtual int run_modal(QDialog& window) = 0;
    // The system beep for a refused key.
    virtual void beep() = 0;

    // Tells why a typed character was refused (no file could hold it), the first time in a run only:
    // later refusals beep and no more.
    void explain_uncodable_character(QWidget* parent)
    {
        if (m_uncodable_explained)
            return;
        m_uncodable_explained = true;
        message(parent, QStringLiteral("Shift_JISで保存できない文字です"));
    }

private:
    bool m_uncodable_explained = false;
};

}  // namespace tavelo
