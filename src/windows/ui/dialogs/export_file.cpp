/*
 * Shows an ExportFile's error, or asks for a file name and writes the bytes there.
 * save_export_file uses the context's dialogs for every question and message, and with_extension
 * appends the extension when the chosen name lacks it.
 */
#include "windows/ui/dialogs/export_file.h"

#include <QFile>

#include "storage/files.h"
#include "windows/app_context.h"
#include "windows/ui/dialogs/path_text.h"

namespace tavelo {

QString with_extension(const QString& path, const QString& extension)
{
    // Case is ignored, so "DATA.CSV" stays as it is, "data" becomes "data.csv" and "data.txt"
    // becomes "data.txt.csv".
    if (path.endsWith(extension, Qt::CaseInsensitive))
        return path;
    return path + extension;
}

void save_export_file(AppContext& context, QWidget* parent, const ExportFile& file)
{
    if (file.error) {
        context.dialogs.message(parent, QString::fromStdString(*file.error), Dialogs::Icon::stop);
        return;
    }
    const QString chosen = context.dialogs.save_file(parent, QStringLiteral("ファイルに出力"), file.filter);
    if (chosen.isEmpty())
        return;
    const QString path = with_extension(chosen, file.extension);
    if (std::optional<FileError> error = write_file_atomically(QFile::encodeName(path).toStdString(), file.bytes, context.write_fault))
        context.dialogs.message(parent, path_text(error->path) + QStringLiteral(": ") + QString::fromStdString(error->reason),
                                Dialogs::Icon::stop);
}

}  // namespace tavelo
