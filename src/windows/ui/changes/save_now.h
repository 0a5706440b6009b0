// Saving a change the moment it is made, the failed-save box, and the box for another file that
// could not be written. Every registration, batch, correction and deletion is written to disk
// (definition file and year file, one commit) before the window reports it done, so that a crash or
// a power cut loses nothing the user saw as done.
#pragma once

#include <QString>

#include "storage/files.h"

class QWidget;

namespace tavelo {

struct AppContext;
class Dialogs;

// When a failed save happened: right after a change (the user may keep working) or when the
// program ends (the user may end without saving).
enum class SaveMoment { after_change, at_exit };

// The failed-save box's text: the path, the reason, and what each button does. When the files were
// written but their folder could not be synced, it says so, and that nothing is lost.
QString failed_save_text(const FileError& error, SaveMoment moment);
// Its second button: "保存せずに続ける" or "保存せずに終了".
QString give_up_caption(SaveMoment moment);

// A file the program could not write, for a message: its path, a line break, the reason.
QString file_error_text(const FileError& error);
// The warning box for a settings file or an image that could not be written:
// "<what>を保存できませんでした。", a blank line, then file_error_text.
void tell_unsaved_file(Dialogs& dialogs, QWidget* parent, const QString& what, const FileError& error);

// The failed-save box: text and second button by moment, a stop icon. True for 再試行. Esc tries
// again at exit (nothing is dropped by a stray key) and keeps working after a change (nothing is
// lost then either: the change stays in memory).
bool ask_to_retry_save(Dialogs& dialogs, QWidget* parent, const FileError& error, SaveMoment moment);

// Saves the loaded year and the definition file now if anything changed. On failure the
// failed-save box offers 再試行 (save again) or 保存せずに続ける: the change then stays in memory with
// data_changed 1, so the save at "終了" or at the next year switch still writes it. True when
// everything is on disk.
bool save_change_now(AppContext& context, QWidget* parent);

// After a commit failed with `error`: the failed-save box until the files are written (true) or the
// user keeps working without them (false).
bool retry_commit(AppContext& context, QWidget* parent, FileError error);

}  // namespace tavelo
