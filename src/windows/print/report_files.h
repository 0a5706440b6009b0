// A report written into a file chosen in the save dialog: the Shift_JIS text the printer would
// receive line by line, or the paginated document as a PDF. Both replace the file atomically.
#pragma once

#include <QString>
#include <optional>

#include "windows/print/report_document.h"

namespace tavelo {

// The report's lines in Shift_JIS, CR LF after each. The failure in Japanese, if any.
std::optional<QString> write_report_text(const QString& path, const ReportWriter& write);
// The report paginated as on a printer with the given paper, as a PDF; no file when the report
// has no line, as a printer prints nothing then.
std::optional<QString> write_report_pdf(const QString& path, Paper paper, const ReportWriter& write);

}  // namespace tavelo
