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
    if (yes_no_answers.empty()) {
        ++unanswered;
        return false;
    }
    const bool answer = yes_no_answers.front();
    yes_no_answers.pop_front();
    return answer;
}

bool ScriptedDialogs::ask_retry(QWidget*, const QString& text, const QString& give_up)
{
    retry_texts.append(text);
    retry_give_ups.append(give_up);
    if (when_asked_to_retry)
        when_asked_to_retry();
    if (retry_answers.empty())
        return false;
    const bool answer = retry_answers.front();
    retry_answers.pop_front();
    return answer;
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

QString ScriptedDialogs::save_file(QWidget* parent, const QString& caption, const QString& filter)
{
    return open_file(parent, caption, filter);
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
    yes_no_answers.clear();
    retry_texts.clear();
    retry_give_ups.clear();
    retry_answers.clear();
    file_answers.clear();
    unanswered = 0;
    beeps = 0;
}

}  // namespace tavelo::test_support
