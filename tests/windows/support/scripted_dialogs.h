// Test support: Dialogs that record every message and answer questions and file choices from
// queues, so a window test runs without a modal box.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <deque>
#include <functional>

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
    // Answers from retry_answers, first in first out; an empty queue gives up.
    bool ask_retry(QWidget* parent, const QString& text, const QString& give_up) override;
    QString open_file(QWidget* parent, const QString& caption, const QString& filter) override;
    QString save_file(QWidget* parent, const QString& caption, const QString& filter) override;
    void beep() override { ++beeps; }

    // Texts of the messages shown, in order.
    QStringList message_texts() const;
    void clear();

    QList<Shown> messages;
    QStringList questions;  // texts of the yes/no questions asked
    QList<QString> question_titles;
    std::deque<bool> yes_no_answers;
    QStringList retry_texts;  // texts of the retry boxes shown
    QStringList retry_give_ups;  // and their second buttons' captions
    std::deque<bool> retry_answers;
    std::function<void()> when_asked_to_retry;  // runs before each retry box is answered
    std::deque<QString> file_answers;
    int unanswered = 0;
    int beeps = 0;
};

}  // namespace tavelo::test_support
