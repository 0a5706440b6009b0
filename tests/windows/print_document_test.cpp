// The report drawn into a PDF as on a printer: lines per page on A4 and B5 for the 9-point face at
// 180 dpi, the break rule on real pages, and box-drawn lines exactly as wide as each other where
// half-width and full-width characters mix.
#include <QPrinter>
#include <QTemporaryDir>
#include <QtTest>
#include <map>

#include "reports/print_request.h"
#include "reports/reports.h"
#include "support/print_fixture.h"
#include "windows/print/report_files.h"

using namespace tavelo;
using test_support::pdf_info;
using test_support::pdf_pages;
using test_support::tool_output;

namespace {

// Lines "L001", "L002", ...; the closing lines, if any, after no_page_break is set.
ReportWriter numbered_lines(int lines, int closing = 0)
{
    // The counts are captured by value, so the writer stays valid after this function returns.
    // With lines=70 and closing=10, lines L071 to L080 are printed after set_no_page_break.
    return [lines, closing](OutputChannel& channel) {
        for (int i = 1; i <= lines + closing; ++i) {
            // With closing at 0, i never reaches lines + 1, so page breaking stays on for the
            // whole report.
            if (i == lines + 1)
                channel.set_no_page_break();
            // The number is padded to three digits with zeros: 7 gives L007. Numbers past 999
            // simply grow longer.
            channel.print_line(QStringLiteral("L%1").arg(i, 3, 10, QLatin1Char('0')).toStdString());
        }
    };
}

// The text lines of each page, blank lines dropped.
std::vector<QStringList> page_lines(const QString& pdf)
{
    std::vector<QStringList> pages;
    // -layout keeps form feeds between pages, and "-" sends the text to standard output.
    const std::optional<QString> text = tool_output(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    // If pdftotext fails or is missing, the result has no pages, which every later size check
    // rejects.
    if (!text)
        return pages;
    for (const QString& page : text->split(QLatin1Char('\f'))) {
        QStringList lines;
        for (const QString& line : page.split(QLatin1Char('\n')))
            if (!line.trimmed().isEmpty())
                lines.append(line.trimmed());
        // Pages without text are skipped, so the form feed after the last page does not count as
        // an extra page.
        if (!lines.isEmpty())
            pages.push_back(lines);
    }
    return pages;
}

// left and right start at opposite extremes so the first word on a line replaces both.
struct TextLine {
    QString text;
    double left = 1e9;
    double right = -1e9;
};

// The words of page 1 gathered into lines by their baseline, top to bottom, with their extent.
std::vector<TextLine> lines_with_extent(const QString& pdf)
{
    std::vector<TextLine> result;
    // With -bbox and the range -f 1 -l 1, pdftotext lists each word of page 1 with its bounding
    // box.
    const std::optional<QString> html = tool_output(QStringLiteral("pdftotext"),
                                                    {QStringLiteral("-bbox"), QStringLiteral("-f"), QStringLiteral("1"),
                                                     QStringLiteral("-l"), QStringLiteral("1"), pdf, QStringLiteral("-")});
    if (!html)
        return result;
    // The pattern captures xMin, yMin, xMax and the word; yMax is matched but not captured. It is
    // static, so it is compiled once.
    static const QRegularExpression word(
        QStringLiteral("<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" xMax=\"([0-9.]+)\" yMax=\"[0-9.]+\">([^<]*)</word>"));
    std::map<long, TextLine> by_top;  // keyed by the top in hundredths of a point
    for (const QRegularExpressionMatch& match : word.globalMatch(*html)) {
        // Words join one line when their tops round to the same hundredth of a point: 99.996 and
        // 100.004 both give 10000. The map's ordering puts lines top to bottom, and words are
        // joined without spaces in the order they are extracted.
        TextLine& line = by_top[std::lround(match.captured(2).toDouble() * 100)];
        line.left = std::min(line.left, match.captured(1).toDouble());
        line.right = std::max(line.right, match.captured(3).toDouble());
        line.text += match.captured(4);
    }
    for (auto& [top, line] : by_top)
        result.push_back(line);
    return result;
}

// This turns the writer's optional error into a pass or fail, logging the message so a failed
// QVERIFY still shows why.
bool written(const std::optional<QString>& error)
{
    if (error)
        qWarning("%s", qPrintable(*error));
    return !error;
}

bool is_table_line(const QString& text)
{
    // Emptiness is tested first, so front() is never called on an empty string. Only lines
    // starting with one of the four box characters count as table lines.
    return !text.isEmpty() && QStringLiteral("┌├│└").contains(text.front());
}

}  // namespace

class PrintDocumentTest : public QObject {
    Q_OBJECT
private slots:
    void lines_per_page_data()
    {
        QTest::addColumn<Paper>("paper");
        QTest::addColumn<int>("per_page");
        QTest::addColumn<QString>("size");
        // Printable height at 180 dpi (the page less Qt's 10-point PDF margins) ÷ the 25.34-pixel
        // line of the 9-point face, less five lines.
        QTest::newRow("A4") << Paper::a4 << 76 << QStringLiteral("595 x 842 pts (A4)");
        // pdfinfo names A4 in its size line but adds no name for this B5 size.
        QTest::newRow("B5") << Paper::b5 << 64 << QStringLiteral("516 x 729 pts");
    }
    void lines_per_page()
    {
        QFETCH(Paper, paper);
        QFETCH(int, per_page);
        QFETCH(QString, size);
        QTemporaryDir folder;
        const QString pdf = folder.filePath(QStringLiteral("lines.pdf"));
        // Two full pages and a bit: a page carries per_page + 1 lines before its break.
        const int lines = 2 * (per_page + 1) + 3;
        QVERIFY(written(write_report_pdf(pdf, paper, numbered_lines(lines))));
        QCOMPARE(pdf_info(pdf, QStringLiteral("Page size")), size);
        const std::vector<QStringList> pages = page_lines(pdf);
        QCOMPARE(pages.size(), size_t(3));
        QCOMPARE(pages[0].size(), per_page + 1);
        QCOMPARE(pages[0].front(), QStringLiteral("L001"));
        // The second page starts right after the first page's per_page + 1 lines: for A4 that is
        // L078.
        QCOMPARE(pages[1].front(), QStringLiteral("L%1").arg(per_page + 2, 3, 10, QLatin1Char('0')));
        QCOMPARE(pages[2].size(), 3);
    }

    void closing_lines_and_page_ends_data()
    {
        QTest::addColumn<int>("lines");
        QTest::addColumn<int>("closing");
        QTest::addColumn<int>("pages");
        QTest::addColumn<int>("first_page_lines");
        // A4 holds 77 lines before its break.
        QTest::newRow("rows end at the break: no blank page") << 77 * 2 << 0 << 2 << 77;
        QTest::newRow("closing lines after a full page start the next") << 77 << 3 << 2 << 77;
        // Once breaking is off, page 1 holds all 80 lines, three past its usual 77.
        QTest::newRow("closing lines stay on the last page past its count") << 70 << 10 << 1 << 80;
    }
    void closing_lines_and_page_ends()
    {
        QFETCH(int, lines);
        QFETCH(int, closing);
        QFETCH(int, pages);
        QFETCH(int, first_page_lines);
        QTemporaryDir folder;
        const QString pdf = folder.filePath(QStringLiteral("break.pdf"));
        QVERIFY(written(write_report_pdf(pdf, Paper::a4, numbered_lines(lines, closing))));
        // The page count comes from pdfinfo, while the count of lines on the first page comes from
        // the text itself.
        QCOMPARE(pdf_pages(pdf), pages);
        QCOMPARE(page_lines(pdf).front().size(), first_page_lines);
    }

    void the_grid_lines_up_a_proportional_face()
    {
        QTemporaryDir folder;
        const QString pdf = folder.filePath(QStringLiteral("grid.pdf"));
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        set_up_report_page(printer, Paper::a4);
        QFont proportional(QStringLiteral("DejaVu Sans"));
        proportional.setPointSizeF(9);
        const QFontMetricsF metrics(proportional, &printer);
        // This precondition makes sure the face really is proportional. If "ab" and "─" had the
        // same advance, equal widths would prove nothing.
        QVERIFY(std::abs(metrics.horizontalAdvance(QStringLiteral("ab")) - metrics.horizontalAdvance(QStringLiteral("─"))) > 1);
        {
            // The device is scoped so end_document finishes the file before pdftotext reads it.
            PainterPageDevice device(printer, proportional);
            // Drawn as plain text, "ab" and "─" would differ by most of a character's width.
            for (const char* line : {"│ab│", "│─│", "│12│"})
                device.print_line(line);
            const std::optional<std::string> error = device.end_document();
            QVERIFY2(!error, error ? error->c_str() : "");
        }
        const std::vector<TextLine> lines = lines_with_extent(pdf);
        // Exactly three lines must be found, so a merged or split baseline fails here rather than
        // in the width checks.
        QCOMPARE(lines.size(), size_t(3));
        for (const TextLine& line : lines) {
            // Every line is compared with the first one to within 0.01 point at both its left and
            // right edges.
            QVERIFY2(std::abs(line.left - lines[0].left) < 0.01, qPrintable(line.text));
            QVERIFY2(std::abs(line.right - lines[0].right) < 0.01,
                     qPrintable(QStringLiteral("%1: %2 against %3").arg(line.text).arg(line.right).arg(lines[0].right)));
        }
    }

    void a_report_without_lines_makes_no_document()
    {
        QTemporaryDir folder;
        const QString pdf = folder.filePath(QStringLiteral("empty.pdf"));
        // A report with no lines counts as written without error, yet leaves no file behind.
        QVERIFY(written(write_report_pdf(pdf, Paper::a4, numbered_lines(0))));
        QVERIFY(!QFile::exists(pdf));
    }

    void box_drawn_lines_are_as_wide_as_each_other_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("month");
        QTest::addColumn<int>("table_lines");
        // The expected count for the monthly list is 3 + 31 + 3 = 37 table lines.
        QTest::newRow("monthly list") << 0 << 0 << 3 + 31 + 3;
        QTest::newRow("month by month") << 2 << 0 << 3 + 12 + 3;
        QTest::newRow("settlement") << 4 << 12 << 3 + 1 + 3;
    }
    void box_drawn_lines_are_as_wide_as_each_other()
    {
        QFETCH(int, kind);
        QFETCH(int, month);
        QFETCH(int, table_lines);
        // Thirty rows give enough entries that the tables hold real figures.
        const Ledger ledger = test_support::print_ledger(30);
        const PrintRequest request{static_cast<int16_t>(kind), static_cast<int16_t>(month), 0};
        QTemporaryDir folder;
        const QString pdf = folder.filePath(QStringLiteral("report.pdf"));
        // The ledger and request are captured by reference, which holds because the writer is used
        // within this scope.
        const ReportWriter write = [&](OutputChannel& channel) { print_report(ledger, request, channel); };
        QVERIFY(written(write_report_pdf(pdf, Paper::a4, write)));

        std::vector<TextLine> table;
        // Only box-drawn lines are kept, so titles and other text are left out of the width check.
        for (const TextLine& line : lines_with_extent(pdf))
            if (is_table_line(line.text))
                table.push_back(line);
        QCOMPARE(int(table.size()), table_lines);
        const TextLine& top = table.front();
        // The top line must span more than 100 points, so an empty or collapsed table cannot pass
        // the equality checks trivially.
        QVERIFY2(top.right - top.left > 100, qPrintable(top.text));
        for (const TextLine& line : table) {
            QVERIFY2(std::abs(line.left - top.left) < 0.01, qPrintable(line.text));
            QVERIFY2(std::abs(line.right - top.right) < 0.01,
                     qPrintable(QStringLiteral("%1: %2 against %3").arg(line.text).arg(line.right).arg(top.right)));
        }
    }
};

QTEST_MAIN(PrintDocumentTest)
#include "print_document_test.moc"
