// Test support: Dialogs that record every message and answer questions and file choices from
// queues, so a window test runs without a modal box.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <deque>

#include "windows/ui/dialogs.h"

namespace tavelo::test_support {

class ScriptedDialogs final : public Dialogs {
public:
    struct Shown {
        QString text;
        Icon icon = Icon::information;
        QString title;
    };

    // Answers for the next ask_yes_no calls, first in first out. An empty queue answers いいえ
    // and counts the question in unanswered.
    void answer_yes_no(std::initializer_list<bool> answers) { yes_no_answers.insert(yes_no_answers.end(), answers); }
    // Paths for the next open_file / save_file calls; an empty string is a cancel.
    void answer_file(const QString& path) { file_answers.push_back(path); }

    void message(QWidget* parent, const QString& text, Icon icon = Icon::information,
                 const QString& title = QStringLiteral("Tavelo")) override;
    bool ask_yes_no(QWidget* parent, const QString& text, const QString& title = QStringLiteral("Tavelo")) override;
    QString open_file(QWidget* parent, const QString& caption, const QString& filter) override;
    // Reports save_filter as the filter in use, or the first of the list while it is empty.
    QString save_file(QWidget* parent, const QString& caption, const QString& filter,
                      QString* chosen_filter = nullptr) override;
    void beep() override { ++beeps; }

    // Texts of the messages shown, in order.
    QStringList message_texts() const;
    void clear();

    QList<Shown> messages;
    QStringList questions;  // texts of the yes/no questions asked
    QList<QString> question_titles;
    std::deque<bool> yes_no_answers;
    std::deque<QString> file_answers;
    QString save_filter;
    QStringList save_captions;  // captions of the save dialogs shown
    QStringList save_filters;   // their filter lists
    int unanswered = 0;
    int beeps = 0;
};

}  // namespace tavelo::test_support
