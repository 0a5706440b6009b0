/*
 * Implements ScriptedDialogs by logging each request and answering it from the front of its queue.
 * When a queue is empty, the call counts one more in unanswered and returns a cancel-like value:
 * false, the cancel index, an empty path or Rejected. save_file takes its paths from the same
 * queue as open_file. run_modal shows the window and runs the queued act in place of an event
 * loop. clear resets logs, queues and counters together.
 */
#include "support/scripted_dialogs.h"

namespace tavelo::test_support {

void ScriptedDialogs::message(QWidget*, const QString& text, Icon icon, const QString& title)
{
    messages.append({text, icon, title});
}

bool ScriptedDialogs::ask_yes_no(QWidget*, const QString& text, const QString& title)
{
    questions.append(text);
    question_titles.append(title);
    // An empty queue gives false, the same as a "no" answer, so only the unanswered count tells a
    // missing script from a scripted "no".
    if (yes_no_answers.empty()) {
        ++unanswered;
        return false;
    }
    const bool answer = yes_no_answers.front();
    yes_no_answers.pop_front();
    return answer;
}

int ScriptedDialogs::choose(QWidget*, const QString& text, const QStringList& buttons, int cancel_index, Icon icon,
                            const QString&)
{
    choices.append({text, buttons, cancel_index, icon});
    if (choice_answers.empty()) {
        ++unanswered;
        // For example, with buttons A, B, C and cancel_index 2, an empty queue returns 2.
        return cancel_index;
    }
    // The answer is taken off the queue before it runs, so a choose call made while it runs gets
    // the next queued answer and not this one again.
    const std::function<int()> answer = std::move(choice_answers.front());
    choice_answers.pop_front();
    return answer();
}

QString ScriptedDialogs::open_file(QWidget*, const QString&, const QString&)
{
    if (file_answers.empty()) {
        ++unanswered;
        return {};
    }
    QString path = file_answers.front();
    file_answers.pop_front();
    return path;
}

QString ScriptedDialogs::save_file(QWidget* parent, const QString& caption, const QString& filter, QString* chosen_filter)
{
    save_captions.append(caption);
    save_filters.append(filter);
    if (chosen_filter)
        *chosen_filter = save_filter.isEmpty() ? filter.section(QStringLiteral(";;"), 0, 0) : save_filter;
    // Open and save dialogs share one queue, so answer_file paths are used in call order whichever
    // kind asks.
    return open_file(parent, caption, filter);
}

int ScriptedDialogs::run_modal(QDialog& window)
{
    if (window_answers.empty()) {
        ++unanswered;
        window.setResult(QDialog::Rejected);
        return QDialog::Rejected;
    }
    // The act is popped before it runs, so any window it opens modally takes the next queued
    // answer.
    const std::function<void(QDialog&)> act = std::move(window_answers.front());
    window_answers.pop_front();
    // The result starts as Rejected, so a window the act closes without accepting returns
    // Rejected.
    window.setResult(QDialog::Rejected);
    window.show();
    act(window);
    // A window left open would wait forever in a real run, so it is rejected here and counted.
    if (window.isVisible()) {
        ++unanswered;
        window.reject();
    }
    return window.result();
}

QStringList ScriptedDialogs::message_texts() const
{
    QStringList texts;
    for (const Shown& shown : messages)
        texts.append(shown.text);
    return texts;
}

void ScriptedDialogs::clear()
{
    messages.clear();
    questions.clear();
    question_titles.clear();
    choices.clear();
    yes_no_answers.clear();
    choice_answers.clear();
    file_answers.clear();
    window_answers.clear();
    save_filter.clear();
    save_captions.clear();
    save_filters.clear();
    unanswered = 0;
    beeps = 0;
}

}  // namespace tavelo::test_support
