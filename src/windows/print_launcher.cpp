#include "windows/print_launcher.h"

#include "windows/app_context.h"
#include "windows/form_print.h"

namespace tavelo {

void open_print_window(AppContext& context, const PrintRequest& request, QWidget* parent)
{
    form_print window(context, request, parent);
    context.dialogs.run_modal(window);
}

}  // namespace tavelo
