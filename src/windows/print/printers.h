// The installed printers and the way a report reaches one. form_print works through this
// interface; CupsPrinters is the real one, tests give it printers of their own.
#pragma once

#include <QString>
#include <optional>
#include <vector>

#include "windows/print/report_document.h"

namespace tavelo {

struct PrinterEntry {
    QString name;        // the queue name, "name/instance" for an instance
    QString device_uri;  // where the printer is attached; empty when the server does not say
};

struct PrinterList {
    std::vector<PrinterEntry> printers;
    int default_index = -1;  // -1: none of them is the default
};

class Printers {
public:
    virtual ~Printers() = default;
    // Asked anew on every call; empty when there is no printer or no print server.
    virtual PrinterList list() = 0;
    // Prints the report on the named printer; the reason in Japanese when it could not.
    virtual std::optional<QString> print(const QString& printer, Paper paper, const ReportWriter& write) = 0;
};

// The printers of the CUPS server (libcups cupsGetDests). A report is drawn on a QPrinter in the
// printer's native format, then handed to the server as one job whose refusal is reported.
class CupsPrinters final : public Printers {
public:
    explicit CupsPrinters(QString job_title = QStringLiteral("Tavelo")) : m_job_title(std::move(job_title)) {}
    PrinterList list() override;
    std::optional<QString> print(const QString& printer, Paper paper, const ReportWriter& write) override;

private:
    QString m_job_title;
};

}  // namespace tavelo
