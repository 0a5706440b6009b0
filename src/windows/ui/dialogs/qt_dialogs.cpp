#include "windows/ui/dialogs/qt_dialogs.h"

#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QFileIconProvider>
#include <QMessageBox>
#include <QFileInfo>
#include <QRegularExpression>
#include <QPushButton>

#include "windows/ui/keys/focus_return.h"
#include "windows/ui/dialogs/preferences.h"
#include "windows/ui/look/style.h"

namespace tavelo {

namespace {

QMessageBox::Icon message_box_icon(Dialogs::Icon icon)
{
    switch (icon) {
    case Dialogs::Icon::information:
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
    box.setEscapeButton(ok);
    const FocusReturn focus(parent);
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
    box.setEscapeButton(no);
    const FocusReturn focus(parent);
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
    box.setDefaultButton(added.value(0));
    box.setEscapeButton(added.value(cancel_index));
    const FocusReturn focus(parent);
    box.exec();
    const auto index = added.indexOf(box.clickedButton());
    return index >= 0 ? static_cast<int>(index) : cancel_index;
}

QString QtDialogs::open_file(QWidget* parent, const QString& caption, const QString& filter)
{
    const FocusReturn focus(parent);
    return QFileDialog::getOpenFileName(parent, caption, QString(), filter);
}

namespace {

// The save dialog's words are ours, whatever Qt's translation offers.
void set_japanese_labels(QFileDialog& dialog)
{
    dialog.setLabelText(QFileDialog::LookIn, QStringLiteral("保存する場所:"));
    dialog.setLabelText(QFileDialog::FileName, QStringLiteral("ファイル名:"));
    dialog.setLabelText(QFileDialog::FileType, QStringLiteral("ファイルの種類:"));
    dialog.setLabelText(QFileDialog::Accept, QStringLiteral("保存"));
    dialog.setLabelText(QFileDialog::Reject, QStringLiteral("キャンセル"));
}

// The type column of the file list in Japanese: Qt's own words ("Folder", "txt File") are not
// translated.
class JapaneseFileTypes final : public QFileIconProvider {
public:
    QString type(const QFileInfo& info) const override
    {
        if (info.isDir())
            return QStringLiteral("フォルダ");
        if (info.suffix().isEmpty())
            return QStringLiteral("ファイル");
        return QStringLiteral("%1 ファイル").arg(info.suffix().toUpper());
    }
};

// The extension of a filter such as "PDF ファイル (*.pdf)"; empty for "すべてのファイル (*)".
QString filter_extension(const QString& filter)
{
    const QRegularExpression pattern(QStringLiteral("\\(\\*\\.(\\w+)"));
    return pattern.match(filter).captured(1);
}

// A name typed without an extension gets the chosen filter's (none for "すべてのファイル").
QString with_extension_of_filter(const QString& path, const QString& filter)
{
    const QString extension = filter_extension(filter);
    if (extension.isEmpty() || !QFileInfo(path).suffix().isEmpty())
        return path;
    return path + u'.' + extension;
}

// Why a chosen name cannot be written; empty when it can.
QString save_refusal(const QString& path)
{
    const QFileInfo file(path);
    if (!QFileInfo(file.absolutePath()).isDir())
        return QStringLiteral("フォルダがありません。\n%1").arg(file.absolutePath());
    if (file.exists() && !file.isWritable())
        return QStringLiteral("%1 は読み取り専用です。").arg(path);
    return {};
}

}  // namespace

QString QtDialogs::save_file(QWidget* parent, const QString& caption, const QString& filter, QString* chosen_filter)
{
    JapaneseFileTypes types;  // outlives the dialog that uses it
    QFileDialog dialog(parent, caption, QString(), filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setOption(QFileDialog::DontConfirmOverwrite);  // asked below, in Japanese
    set_japanese_labels(dialog);
    dialog.setIconProvider(&types);
    if (m_preferences && QFileInfo(m_preferences->save_folder()).isDir())
        dialog.setDirectory(m_preferences->save_folder());
    const FocusReturn focus(parent);
    // The dialog comes back with its folder and name until a name is accepted or it is cancelled.
    while (dialog.exec() == QDialog::Accepted) {
        // Before the overwrite question, which must name the file that will be written.
        const QString path = with_extension_of_filter(dialog.selectedFiles().value(0), dialog.selectedNameFilter());
        if (const QString refusal = save_refusal(path); !refusal.isEmpty()) {
            message(&dialog, refusal, Icon::warning);
            continue;
        }
        if (QFileInfo::exists(path) && !ask_yes_no(&dialog, QStringLiteral("%1 は既にあります。\n上書きしますか？").arg(path)))
            continue;
        if (chosen_filter)
            *chosen_filter = dialog.selectedNameFilter();
        if (m_preferences)
            m_preferences->set_save_folder(QFileInfo(path).absolutePath());
        return path;
    }
    return {};
}

int QtDialogs::run_modal(QDialog& window)
{
    const FocusReturn focus(window.parentWidget());
    return window.exec();
}

void QtDialogs::beep() { QApplication::beep(); }

}  // namespace tavelo
