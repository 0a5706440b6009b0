/*
 * Both overloads build a form_print on the stack and run it through context.dialogs, so they
 * return only after the window closes. The second fills the window with ready-made lines under an
 * empty PrintRequest.
 */
#include "windows/print_launcher.h"

#include "reports/print_request.h"
#include "windows/app_context.h"
#include "windows/form_print.h"

namespace tavelo {

void open_print_window(AppContext& context, const PrintRequest& request, QWidget* parent)
{
    form_print window(context, request, parent);
    context.dialogs.run_modal(window);
}

void open_print_window(AppContext& context, QWidget* parent, std::vector<std::string> lines)
{
    form_print window(context, PrintRequest{}, parent);
    window.set_lines(std::move(lines));
    context.dialogs.run_modal(window);
}

}  // namespace tavelo
