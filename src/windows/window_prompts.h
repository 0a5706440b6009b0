// The storage questions answered with the program's windows: form_start, form_mainbank,
// form_msgbox, and a stop box for a message before the program ends.
#pragma once

#include "storage/prompts.h"

class QWidget;

namespace tavelo {

class Dialogs;

class WindowPrompts final : public StoragePrompts {
public:
    explicit WindowPrompts(Dialogs& dialogs) : m_dialogs(dialogs) {}

    // The window that owns the dialogs (the main menu once it exists; none before).
    void set_owner(QWidget* owner) { m_owner = owner; }

    StartSettings ask_start_settings() override;
    std::string ask_main_bank() override;
    DamagedYearAnswer ask_damaged_year(const std::string& message) override;
    void report_fatal(const std::string& message) override;
    void report_backup_failure(const std::string& message) override;

private:
    Dialogs& m_dialogs;
    QWidget* m_owner = nullptr;
};

}  // namespace tavelo
