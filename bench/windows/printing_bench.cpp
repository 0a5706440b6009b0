// Drawing a report on a printer page by page (here into a PDF, as the printer channel does for a
// queue) must stay linear in its lines: a full year's monthly list runs to 32,767 rows. Fonts and
// painting need the application object the window benchmark's main makes.
#include <benchmark/benchmark.h>

#include <QPrinter>
#include <QTemporaryDir>

#include "windows/print/report_document.h"

using namespace tavelo;

namespace {

void BM_DrawReportPages(benchmark::State& state)
{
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
