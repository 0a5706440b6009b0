/*
 * Implements Dialogs with modal QMessageBox and QFileDialog objects built on the stack. Each call
 * adds its own Japanese-captioned buttons with the shared sizes from style, runs exec and reads
 * which button was clicked. save_file keeps its dialog open in a loop: it refuses a missing folder
 * or a read-only file and asks before overwriting. open_file uses Qt's static picker.
 */
#include "windows/ui/qt_dialogs.h"

#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QMessageBox>
#include <QFileInfo>
#include <QPushButton>

#include "windows/ui/style.h"

namespace tavelo {

namespace {

QMessageBox::Icon message_box_icon(Dialogs::Icon icon)
{
    switch (icon) {
    case Dialogs::Icon::information:
        // Plain information notices show no icon at all.
        return QMessageBox::NoIcon;
    case Dialogs::Icon::warning:
        return QMessageBox::Warning;
    case Dialogs::Icon::stop:
        return QMessageBox::Critical;
    }
    return QMessageBox::NoIcon;
}

}  // namespace

void QtDialogs::message(QWidget* parent, const QString& text, Icon icon, const QString& title)
{
    QMessageBox box(message_box_icon(icon), title, text, QMessageBox::NoButton, parent);
    QPushButton* ok = box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
    style::set_button_size(ok);
    box.setDefaultButton(ok);
    // With the one OK button as the escape button, Esc and closing the box both act like OK.
    box.setEscapeButton(ok);
    box.exec();
}

bool QtDialogs::ask_yes_no(QWidget* parent, const QString& text, const QString& title)
{
    QMessageBox box(QMessageBox::NoIcon, title, text, QMessageBox::NoButton, parent);
    QPushButton* yes = box.addButton(QStringLiteral("はい"), QMessageBox::YesRole);
    QPushButton* no = box.addButton(QStringLiteral("いいえ"), QMessageBox::NoRole);
    style::set_button_size(yes);
    style::set_button_size(no);
    box.setDefaultButton(yes);
    // Esc or closing the window counts as No, because clickedButton is then the escape button, not
    // yes.
    box.setEscapeButton(no);
    box.exec();
    return box.clickedButton() == yes;
}

int QtDialogs::choose(QWidget* parent, const QString& text, const QStringList& buttons, int cancel_index, Icon icon,
                      const QString& title)
{
    QMessageBox box(message_box_icon(icon), title, text, QMessageBox::NoButton, parent);
    QList<QPushButton*> added;
    for (const QString& caption : buttons) {
        // One role for every button keeps them in the order given on every desktop.
        QPushButton* button = box.addButton(caption, QMessageBox::AcceptRole);
        style::set_least_button_size(button);
        added.append(button);
    }
    // added.value gives nullptr for an index out of range, so an empty list or a cancel_index
    // beyond the buttons leaves no default or escape button set.
    box.setDefaultButton(added.value(0));
    box.setEscapeButton(added.value(cancel_index));
    box.exec();
    const auto index = added.indexOf(box.clickedButton());
    // A close that clicked none of the added buttons falls back to cancel_index; with buttons A,
    // B, C and cancel_index 2, Esc returns 2.
    return index >= 0 ? static_cast<int>(index) : cancel_index;
}

QString QtDialogs::open_file(QWidget* parent, const QString& caption, const QString& filter)
{
    return QFileDialog::getOpenFileName(parent, caption, QString(), filter);
}

namespace {

// Qt's own file dialog speaks the desktop's language only with Qt's translations installed.
void set_japanese_labels(QFileDialog& dialog)
{
    dialog.setLabelText(QFileDialog::LookIn, QStringLiteral("保存する場所:"));
    dialog.setLabelText(QFileDialog::FileName, QStringLiteral("ファイル名:"));
    dialog.setLabelText(QFileDialog::FileType, QStringLiteral("ファイルの種類:"));
    dialog.setLabelText(QFileDialog::Accept, QStringLiteral("保存"));
    dialog.setLabelText(QFileDialog::Reject, QStringLiteral("キャンセル"));
}

// Why a chosen name cannot be written; empty when it can.
QString save_refusal(const QString& path)
{
    const QFileInfo file(path);
    // A name typed into a folder that does not exist is refused before any overwrite question is
    // asked.
    if (!QFileInfo(file.absolutePath()).isDir())
        return QStringLiteral("フォルダがありません。\n%1").arg(file.absolutePath());
    if (file.exists() && !file.isWritable())
        return QStringLiteral("%1 は読み取り専用です。").arg(path);
    return {};
}

}  // namespace

QString QtDialogs::save_file(QWidget* parent, const QString& caption, const QString& filter, QString* chosen_filter)
{
    QFileDialog dialog(parent, caption, QString(), filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setOption(QFileDialog::DontConfirmOverwrite);  // asked below, in Japanese
    set_japanese_labels(dialog);
    // The dialog comes back with its folder and name until a name is accepted or it is cancelled.
    while (dialog.exec() == QDialog::Accepted) {
        // In AcceptSave mode the dialog yields one file, so only the first selection is read.
        const QString path = dialog.selectedFiles().value(0);
        if (const QString refusal = save_refusal(path); !refusal.isEmpty()) {
            message(&dialog, refusal, Icon::warning);
            continue;
        }
        // The question has the file dialog as its parent, and a No goes back to the dialog instead
        // of cancelling.
        if (QFileInfo::exists(path) && !ask_yes_no(&dialog, QStringLiteral("%1 は既にあります。\n上書きしますか？").arg(path)))
            continue;
        if (chosen_filter)
            *chosen_filter = dialog.selectedNameFilter();
        return path;
    }
    // An empty string tells the caller the dialog was cancelled.
    return {};
}

int QtDialogs::run_modal(QDialog& window) { return window.exec(); }

void QtDialogs::beep() { QApplication::beep(); }

}  // namespace tavelo
