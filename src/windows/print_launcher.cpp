#include "windows/print_launcher.h"

#include "reports/output_channel.h"
#include "reports/reports.h"
#include "windows/app_context.h"

namespace tavelo {

void open_print_window(AppContext& context, QWidget* parent)
{
    const QString path = context.dialogs.save_file(parent, QStringLiteral("ファイルに出力"),
                                                   QStringLiteral("テキスト ファイル (*.txt);;すべてのファイル (*)"));
    if (path.isEmpty())
        return;
    FileChannel channel(path.toStdString());
    print_report(context.ledger, print_request_of(context.ledger), channel);
    if (const std::optional<std::string> error = channel.finish())
        context.dialogs.message(parent, QString::fromStdString(*error), Dialogs::Icon::stop);
}

}  // namespace tavelo
