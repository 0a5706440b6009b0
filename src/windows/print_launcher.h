// The one way the views print: they call open_print_window with the print request (report_kind,
// report_month, report_target), which runs the print window modally.
#pragma once

#include <string>
#include <vector>

class QWidget;

namespace tavelo {

struct AppContext;
struct PrintRequest;

// Opens the print window for the report the request names; the printer, the paper or a file are
// chosen there, and failures are shown there.
void open_print_window(AppContext& context, const PrintRequest& request, QWidget* parent);
// The same for lines a view made itself (reports over several years).
void open_print_window(AppContext& context, QWidget* parent, std::vector<std::string> lines);

}  // namespace tavelo
