/*
 * Answers the storage prompts with the program's dialogs, run modally over m_owner, which stays
 * null until set_owner is called. Each ask method builds its window on the stack, runs it through
 * Dialogs, then reads the answer from it after it closes. ask_damaged_year leaves the running to
 * form_msgbox::ask. The reports show plain messages, a failed backup with a warning icon.
 */
#include "windows/window_prompts.h"

#include <QString>

#include "windows/form_mainbank.h"
#include "windows/form_msgbox.h"
#include "windows/form_start.h"
#include "windows/ui/dialogs/dialogs.h"

namespace tavelo {

StartSettings WindowPrompts::ask_start_settings()
{
    form_start window(m_owner);
    m_dialogs.run_modal(window);
    return window.settings();
}

std::string WindowPrompts::ask_main_bank()
{
    form_mainbank window(m_dialogs, m_owner);
    m_dialogs.run_modal(window);
    return window.name();
}

DamagedYearAnswer WindowPrompts::ask_damaged_year(const std::string& message)
{
    form_msgbox window(m_owner);
    return window.ask(m_dialogs, QString::fromStdString(message));
}

void WindowPrompts::report_fatal(const std::string& message)
{
    // The definition file's damage and version messages, a year that cannot be held: plain OK boxes.
    m_dialogs.message(m_owner, QString::fromStdString(message));
}

void WindowPrompts::report_backup_failure(const std::string& message)
{
    m_dialogs.message(m_owner, QString::fromStdString(message), Dialogs::Icon::warning);
}

}  // namespace tavelo
