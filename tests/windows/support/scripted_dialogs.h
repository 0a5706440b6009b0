// Test support: Dialogs that record every message and answer questions, choices, file choices and
// modal windows from queues, so a window test runs without a modal box or event loop.
#pragma once

#include <QDialog>
#include <QList>
#include <QString>
#include <QStringList>
#include <QtTest>
#include <deque>
#include <functional>

#include "windows/ui/dialogs/dialogs.h"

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
    // The button index for the next choose call, or what gives it (to act at the moment the box
    // is up). An empty queue answers the cancel index and counts the question in unanswered.
    void answer_choice(int index)
    {
        choice_answers.push_back([index] { return index; });
    }
    void answer_choice(std::function<int()> answer) { choice_answers.push_back(std::move(answer)); }
    // What is done with the next window run modally, in place of its event loop: the window is shown,
    // act runs, and the window's result afterwards is the answer (a button that accepts or rejects it
    // sets it). act must end the window as a user would (a button, Esc, minimising): one still shown
    // afterwards is rejected and counted in unanswered, since a real one would wait forever. The
    // window must be of the given class. An empty queue leaves the window rejected and counts it in
    // unanswered.
    template <typename Window>
    void answer_window(std::function<void(Window&)> act)
    {
        window_answers.push_back([act](QDialog& dialog) {
            auto* window = qobject_cast<Window*>(&dialog);
            QVERIFY2(window, "another window was run than the one answered");
            act(*window);
        });
    }

    void message(QWidget* parent, const QString& text, Icon icon = Icon::information,
                 const QString& title = QStringLiteral("Tavelo")) override;
    bool ask_yes_no(QWidget* parent, const QString& text, const QString& title = QStringLiteral("Tavelo")) override;
    int choose(QWidget* parent, const QString& text, const QStringList& buttons, int cancel_index,
               Icon icon = Icon::information, const QString& title = QStringLiteral("Tavelo")) override;
    QString open_file(QWidget* parent, const QString& caption, const QString& filter) override;
    // Reports save_filter as the filter in use, or the first of the list while it is empty.
    QString save_file(QWidget* parent, const QString& caption, const QString& filter,
                      QString* chosen_filter = nullptr) override;
    int run_modal(QDialog& window) override;
    void beep() override { ++beeps; }

    // Texts of the messages shown, in order.
    QStringList message_texts() const;
    void clear();

    struct Choice {
        QString text;
        QStringList buttons;
        int cancel_index = 0;
        Icon icon = Icon::information;
    };

    QList<Shown> messages;
    QStringList questions;  // texts of the yes/no questions asked
    QList<QString> question_titles;
    QList<Choice> choices;
    std::deque<bool> yes_no_answers;
    std::deque<std::function<int()>> choice_answers;
    std::deque<QString> file_answers;
    std::deque<std::function<void(QDialog&)>> window_answers;
    QString save_filter;
    QStringList save_captions;  // captions of the save dialogs shown
    QStringList save_filters;   // their filter lists
    int unanswered = 0;
    int beeps = 0;
};

}  // namespace tavelo::test_support
