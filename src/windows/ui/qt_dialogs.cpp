#include "windows/ui/qt_dialogs.h"

#include <QApplication>
#include <QFileDialog>
#include <QPushButton>

#include "windows/ui/style.h"

namespace tavelo {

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

bool QtDialogs::ask_retry(QWidget* parent, const QString& text, const QString& give_up)
{
    QMessageBox box(QMessageBox::Critical, QStringLiteral("Tavelo"), text, QMessageBox::NoButton, parent);
    QPushButton* retry = box.addButton(QStringLiteral("再試行"), QMessageBox::AcceptRole);
    QPushButton* other = box.addButton(give_up, QMessageBox::DestructiveRole);
    style::set_button_size(retry);
    other->setFixedHeight(style::button_height);
    other->setMinimumWidth(style::button_width);
    box.setDefaultButton(retry);
    box.setEscapeButton(retry);
    box.exec();
    return box.clickedButton() != other;
}

QString QtDialogs::open_file(QWidget* parent, const QString& caption, const QString& filter)
{
    return QFileDialog::getOpenFileName(parent, caption, QString(), filter);
}

QString QtDialogs::save_file(QWidget* parent, const QString& caption, const QString& filter)
{
    return QFileDialog::getSaveFileName(parent, caption, QString(), filter);
}

void QtDialogs::beep() { QApplication::beep(); }

}  // namespace tavelo
