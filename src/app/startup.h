// Start-up and the run of the program: data folder, single-copy lock, definitions, the main menu.
#pragma once

#include <QString>
#include <optional>
#include <string>

#include "storage/files.h"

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

// Takes the lock for a run that may have to only look. read_only: why the folder takes no writes,
// set here too when the lock itself cannot be written there (no right, no space) and the folder
// holds a ledger to look at. Such a run goes on without the lock when it cannot take it, as it
// harms no other copy; a copy running on this computer is still refused. False when the program
// must end.
bool take_lock_or_look(SingleCopyLock& lock, Dialogs& dialogs, const std::string& folder, std::string& read_only);

// Under the lock: finishes or drops what a crash cut off (recovery.h), then reads the definitions
// (the first run asks through the context's prompts) and leaves no year loaded. A run that only
// looks (context.read_only) writes nothing: a save cut off by a crash is read as the next start
// that can write will leave it (context.read_instead), and with no ledger yet the run ends. False
// when the program must end.
bool load_ledger_at_start(AppContext& context);

// Why nothing can be written in a data folder, or nullopt: folder_write_refusal, which tests replace
// to try a read-only folder where the system lets them write.
using WriteRefusal = std::optional<std::string> (*)(const std::string& folder);

// The whole run; returns the exit code.
int run_tavelo(QApplication& app, WriteRefusal write_refusal = folder_write_refusal);

}  // namespace tavelo
