// The one way the views print: they set the print request (report_kind, report_month,
// report_target) and call open_print_window. Until the print window exists the report is written
// to a text file the user chooses.
#pragma once

class QWidget;

namespace tavelo {

struct AppContext;

// Prints the report the ledger's print request names. Asks for a file (Japanese filter, a question
// before an existing file is replaced) and writes the report's lines there as CP932 text; a failure
// is shown with the path and the reason.
void open_print_window(AppContext& context, QWidget* parent);

}  // namespace tavelo
