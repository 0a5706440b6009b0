/*
 * Writes a report to a path chosen by the user, either as text through a FileChannel or as a PDF
 * that a QPrinter draws into a temporary folder and that is then copied over the target with
 * write_export_atomically. Each failure comes back as one message: the headline, then the path and
 * the reason. The text case leaves out the path because the channel's own message already names
 * the file.
 */
#include "windows/print/report_files.h"

#include <QPrinter>
#include <QTemporaryDir>

#include "storage/files.h"

namespace tavelo {

namespace {

constexpr char16_t unwritable_headline[] = u"ファイルに出力できません。";

QString unwritable_message(const QString& path, const QString& reason)
{
    return QStringLiteral("%1\n%2\n%3").arg(QString::fromUtf16(unwritable_headline), path, reason);
}

}  // namespace

std::optional<QString> write_report_text(const QString& path, const ReportWriter& write)
{
    FileChannel channel(path.toStdString());
    // The writer only prints lines; a write failure is only reported by finish below, which runs
    // even when the report printed nothing.
    write(channel);
    // The channel's message names the file already.
    if (std::optional<std::string> error = channel.finish())
        return QStringLiteral("%1\n%2").arg(QString::fromUtf16(unwritable_headline), QString::fromStdString(*error));
    return std::nullopt;
}

std::optional<QString> write_report_pdf(const QString& path, Paper paper, const ReportWriter& write)
{
    // QPrinter writes in place; drawn elsewhere first, the file is replaced whole or not at all.
    QTemporaryDir folder;
    if (!folder.isValid())
        return unwritable_message(path, folder.errorString());
    const QString drawn = folder.filePath(QStringLiteral("report.pdf"));
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(drawn);
    printer.setDocName(QStringLiteral("Tavelo"));
    set_up_report_page(printer, paper);
    // draw_report makes no file when the report has no line, so a missing temporary file below
    // means an empty report and not an error.
    if (std::optional<QString> error = draw_report(printer, write))
        return unwritable_message(path, *error);
    const FileContents contents = read_whole_file(drawn.toStdString());
    if (contents.missing)
        return std::nullopt;  // a report without lines makes no document
    if (contents.error)
        return unwritable_message(path, QString::fromStdString(contents.error->reason));
    // The temporary folder and its drawn file are removed when `folder` goes out of scope, after
    // the bytes were copied out of it.
    if (std::optional<FileError> error = write_export_atomically(path.toStdString(), contents.bytes))
        return unwritable_message(path, QString::fromStdString(error->reason));
    return std::nullopt;
}

}  // namespace tavelo
