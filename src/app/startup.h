// Start-up and the run of the program: data folder, single-copy lock, definitions, the main menu.
#pragma once

#include <QString>

class QApplication;

namespace tavelo {

class Dialogs;
class SingleCopyLock;
struct AppContext;

// The data folder could not be created: the message that says which and why.
QString folder_failure_message(const QString& path, const QString& reason);

// Nothing can be written in the data folder: the message that says which and why.
QString read_only_folder_message(const QString& path, const QString& reason);

// Takes the lock; a second copy is told "二重起動出来ません" with the stop icon. A lock written on
// another host is taken only when the user agrees. False when the program must end.
bool take_single_copy_lock(SingleCopyLock& lock, Dialogs& dialogs);

// Under the lock: finishes or drops what a crash cut off (recovery.h), then reads the definitions
// (the first run asks through the context's prompts) and leaves no year loaded. False when the
// program must end.
bool load_ledger_at_start(AppContext& context);

// The whole run; returns the exit code.
int run_tavelo(QApplication& app);

}  // namespace tavelo
