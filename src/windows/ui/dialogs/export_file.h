// "ファイルに出力": asks where a CSV file or a journal goes and writes it whole or not at all. A name
// typed without the filter's extension gets it; a failed write is shown with its path and reason.
#pragma once

#include <QString>
#include <optional>
#include <string>

class QWidget;

namespace tavelo {

struct AppContext;

// What a window offers to write: the dialog's filter ("CSV UTF-8 (*.csv)"), its extension and the
// bytes or why there are none.
struct ExportFile {
    QString filter;
    QString extension;  // ".csv", ".journal"
    std::string bytes;
    std::optional<std::string> error;
};

// Shows the error, or asks for a file name and writes the bytes; nothing when the dialog is cancelled.
void save_export_file(AppContext& context, QWidget* parent, const ExportFile& file);

// The name as it is written: the extension is added unless the name already ends in it.
QString with_extension(const QString& path, const QString& extension);

}  // namespace tavelo
