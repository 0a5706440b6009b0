// The one way the views print: they call open_print_window with the print request (report_kind,
// report_month, report_target), which runs the print window modally.
#pragma once

class QWidget;

namespace tavelo {

struct AppContext;
struct PrintRequest;

// Opens the print window for the report the request names; the printer, the paper or a file are
// chosen there, and failures are shown there.
void open_print_window(AppContext& context, const PrintRequest& request, QWidget* parent);

}  // namespace tavelo
