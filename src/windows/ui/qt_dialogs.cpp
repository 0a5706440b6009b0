#include "windows/ui/qt_dialogs.h"

#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>

#include "windows/ui/style.h"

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
    box.exec();
}

bool QtDialogs::ask_yes_no(QWidget* parent, const QString& text, const QString& title)
{
    QMessageBox box(QMessageBox::Question, title, text, QMessageBox::NoButton, parent);
    QPushButton* yes = box.addButton(QStringLiteral("はい"), QMessageBox::YesRole);
    QPushButton* no = box.addButton(QStringLiteral("いいえ"), QMessageBox::NoRole);
    style::set_button_size(yes);
    style::set_button_size(no);
    box.setDefaultButton(yes);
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
    box.setDefaultButton(added.value(0));
    box.setEscapeButton(added.value(cancel_index));
    box.exec();
    const auto index = added.indexOf(box.clickedButton());
    return index >= 0 ? static_cast<int>(index) : cancel_index;
}

QString QtDialogs::open_file(QWidget* parent, const QString& caption, const QString& filter)
{
    return QFileDialog::getOpenFileName(parent, caption, QString(), filter);
}

QString QtDialogs::save_file(QWidget* parent, const QString& caption, const QString& filter)
{
    return QFileDialog::getSaveFileName(parent, caption, QString(), filter);
}

int QtDialogs::run_modal(QDialog& window) { return window.exec(); }

void QtDialogs::beep() { QApplication::beep(); }

}  // namespace tavelo
