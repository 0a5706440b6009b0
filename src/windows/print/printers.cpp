#include "windows/print/printers.h"

#include <cups/cups.h>

#include <QFileInfo>
#include <QPrinter>
#include <QPrinterInfo>
#include <QTemporaryDir>

namespace tavelo {

namespace {

QString printer_missing_message(const QString& printer)
{
    return QStringLiteral("プリンタ「%1」が見つかりません。").arg(printer);
}

// Qt names an instance "queue/instance"; the server takes jobs for the queue.
QByteArray queue_of(const QString& printer) { return printer.section(QLatin1Char('/'), 0, 0).toLocal8Bit(); }

// Hands the drawn document to the server as one job, with the paper Qt chose for the printer.
std::optional<QString> submit_job(const QString& printer, const QString& file, const QString& title,
                                  const QPrinter& drawn_on)
{
    const QByteArray media = drawn_on.pageLayout().pageSize().key().toLocal8Bit();
    cups_option_t* options = nullptr;
    int option_count = 0;
    option_count = cupsAddOption("media", media.constData(), option_count, &options);
    option_count = cupsAddOption("sides", "one-sided", option_count, &options);
    const int job = cupsPrintFile2(CUPS_HTTP_DEFAULT, queue_of(printer).constData(), file.toLocal8Bit().constData(),
                                   title.toUtf8().constData(), option_count, options);
    cupsFreeOptions(option_count, options);
    if (job > 0)
        return std::nullopt;
    return QStringLiteral("プリンタ「%1」に送れませんでした。\n%2")
        .arg(printer, QString::fromUtf8(cupsLastErrorString()));
}

}  // namespace

PrinterList CupsPrinters::list()
{
    PrinterList result;
    cups_dest_t* dests = nullptr;
    const int count = cupsGetDests(&dests);
    for (int i = 0; i < count; ++i) {
        const cups_dest_t& dest = dests[i];
        QString name = QString::fromLocal8Bit(dest.name);
        if (dest.instance)
            name += QLatin1Char('/') + QString::fromLocal8Bit(dest.instance);
        const char* uri = cupsGetOption("device-uri", dest.num_options, dest.options);
        if (dest.is_default)
            result.default_index = static_cast<int>(result.printers.size());
        result.printers.push_back({name, uri ? QString::fromUtf8(uri) : QString()});
    }
    cupsFreeDests(count, dests);
    return result;
}

std::optional<QString> CupsPrinters::print(const QString& printer_name, Paper paper, const ReportWriter& write)
{
    const QPrinterInfo info = QPrinterInfo::printerInfo(printer_name);
    if (info.isNull())
        return printer_missing_message(printer_name);
    QPrinter printer(info, QPrinter::HighResolution);
    // QPrinter keeps its previous printer when the name is unknown: never print elsewhere.
    if (printer.outputFormat() != QPrinter::NativeFormat || printer.printerName() != printer_name)
        return printer_missing_message(printer_name);
    set_up_report_page(printer, paper);
    printer.setDocName(m_job_title);

    // Drawn into a file first (a name without ".pdf" keeps the native format), so that the job is
    // submitted here and a refusal can be reported; Qt would drop it silently.
    QTemporaryDir folder;
    if (!folder.isValid())
        return QStringLiteral("一時フォルダを作れません。\n%1").arg(folder.errorString());
    const QString file = folder.filePath(QStringLiteral("report.job"));
    printer.setOutputFileName(file);
    if (std::optional<QString> error = draw_report(printer, write))
        return error;
    if (!QFileInfo::exists(file))
        return std::nullopt;  // a report without lines prints nothing
    return submit_job(printer_name, file, m_job_title, printer);
}

}  // namespace tavelo
