// Drawing a report on a printer page by page (here into a PDF, as the printer channel does for a
// queue) must stay linear in its lines: a full year's monthly list runs to 32,767 rows.
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QPrinter>
#include <QTemporaryDir>

#include "windows/print/report_document.h"

using namespace tavelo;

namespace {

// Fonts and painting need an application object; one for the whole run, without a display. It is
// never destroyed: among the exit handlers Qt's own statics are already gone and its destructor crashes.
void ensure_application()
{
    static QGuiApplication* application = nullptr;
    if (application != nullptr)
        return;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "tavelo_bench";
    static char* argv[] = {name, nullptr};
    application = new QGuiApplication(argc, argv);
}

void BM_DrawReportPages(benchmark::State& state)
{
    ensure_application();
    const int lines = static_cast<int>(state.range(0));
    const std::string row = "│04/01 │スーパーで食料品の買い物  │食費                │          │    12,345│   287,655│";
    QTemporaryDir folder;
    for (auto _ : state) {
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(folder.filePath(QStringLiteral("bench.pdf")));
        set_up_report_page(printer, Paper::a4);
        const std::optional<QString> error = draw_report(printer, [&](OutputChannel& channel) {
            for (int i = 0; i < lines; ++i)
                channel.print_line(row);
        });
        if (error)
            state.SkipWithError(qPrintable(*error));
    }
    state.SetItemsProcessed(state.iterations() * lines);
}
BENCHMARK(BM_DrawReportPages)->Arg(3276)->Arg(32767)->Unit(benchmark::kMillisecond);

}  // namespace
