/*
 * Draws report text on a QPrinter on a fixed grid. Each character takes the number of cells
 * cp932_width gives it, and a cell is the width of 'a' in the report font. draw_report wraps the
 * printer in a PainterPageDevice, lets the writer send lines through a PrinterChannel, and returns
 * the error from finishing. The painter begins only with the first line or page break, so a report
 * with no lines draws nothing and reports no error. Once beginning fails, later calls do nothing,
 * and end_document reports failure.
 */
#include "windows/print/report_document.h"

#include <QPageSize>
#include <QPrinter>
#include <cmath>

#include "ledger/cp932.h"

namespace tavelo {

namespace {

// Metrics below are measured with the printer as the device, so they are in pixels at this
// resolution.
constexpr int report_dpi = 180;
constexpr double report_points = 9;
// Advances are compared in device pixels; anything closer than this is the same column.
constexpr double grid_tolerance = 0.001;

QString text_of(char32_t code_point) { return QString::fromUcs4(&code_point, 1); }

}  // namespace

QFont report_font()
{
    QFont font;
    font.setFamilies({QStringLiteral("ＭＳ 明朝"), QStringLiteral("IPAMincho"), QStringLiteral("IPAGothic"),
                      QStringLiteral("Noto Sans Mono CJK JP")});
    font.setPointSizeF(report_points);
    font.setKerning(false);
    return font;
}

void set_up_report_page(QPrinter& printer, Paper paper)
{
    printer.setPageSize(QPageSize(paper == Paper::a4 ? QPageSize::A4 : QPageSize::JisB5));
    printer.setPageOrientation(QPageLayout::Portrait);
    printer.setResolution(report_dpi);
}

PainterPageDevice::PainterPageDevice(QPrinter& printer, const QFont& font)
    : m_printer(printer), m_font(font), m_metrics(m_font, &printer)
{
    m_page_height = m_printer.pageRect(QPrinter::DevicePixel).height();
    m_line_height = m_metrics.lineSpacing();
    m_ascent = m_metrics.ascent();
    // The cell is the advance of a Latin 'a', and a character counted as two cells is given twice
    // that room.
    m_cell_width = m_metrics.horizontalAdvance(QLatin1Char('a'));
}

PainterPageDevice::~PainterPageDevice()
{
    if (m_painter.isActive())
        m_painter.end();
}

// Each code point is measured once and cached; later calls return the stored glyph.
const PainterPageDevice::Glyph& PainterPageDevice::glyph(char32_t code_point)
{
    auto found = m_glyphs.find(code_point);
    if (found != m_glyphs.end())
        return found->second;
    const QString text = text_of(code_point);
    Glyph glyph;
    glyph.cells = cp932_width(text.toStdString());
    glyph.advance = m_metrics.horizontalAdvance(text);
    return m_glyphs.emplace(code_point, glyph).first->second;
}

void PainterPageDevice::draw_line(const QString& line, double baseline)
{
    QString run;
    int run_column = 0;
    auto draw_run = [&] {
        if (run.isEmpty())
            return;
        m_painter.drawText(QPointF(run_column * m_cell_width, baseline), run);
        run.clear();
    };
    int column = 0;
    for (const char32_t code_point : line.toUcs4()) {
        const Glyph& shape = glyph(code_point);
        const double room = shape.cells * m_cell_width;
        // Characters whose advance fills their cells are gathered into one run, drawn at the run's
        // first column. Any other character is drawn alone, centred in its cells: a two-cell
        // character 1 pixel narrower than its room starts 0.5 pixels right of its column.
        if (std::abs(shape.advance - room) < grid_tolerance) {
            if (run.isEmpty())
                run_column = column;
            run += text_of(code_point);
        } else {
            draw_run();
            m_painter.drawText(QPointF(column * m_cell_width + (room - shape.advance) / 2, baseline),
                               text_of(code_point));
        }
        // The column advances by cells, not by measured width, so later characters stay on the
        // grid.
        column += shape.cells;
    }
    draw_run();
}

bool PainterPageDevice::begun()
{
    if (m_painter.isActive())
        return true;
    // A failed begin is remembered and never retried.
    if (m_failed || !m_painter.begin(&m_printer)) {
        m_failed = true;
        return false;
    }
    m_painter.setFont(m_font);
    return true;
}

void PainterPageDevice::print_line(std::string_view text)
{
    if (!begun())
        return;
    draw_line(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())), m_y + m_ascent);
    m_y += m_line_height;
}

void PainterPageDevice::new_page()
{
    if (!begun())
        return;
    if (!m_printer.newPage())
        m_failed = true;
    m_y = 0;
}

std::optional<std::string> PainterPageDevice::end_document()
{
    if (!m_failed && !m_painter.isActive())
        return std::nullopt;  // no line, no document
    // Success needs the painter to end cleanly and the printer not to be in its error state.
    const bool ended = m_painter.isActive() && m_painter.end();
    if (m_failed || !ended || m_printer.printerState() == QPrinter::Error)
        return std::string("印刷の文書を作れませんでした。");
    return std::nullopt;
}

std::optional<QString> draw_report(QPrinter& printer, const ReportWriter& write)
{
    PainterPageDevice device(printer);
    PrinterChannel channel(device);
    write(channel);
    if (std::optional<std::string> error = channel.finish())
        return QString::fromStdString(*error);
    return std::nullopt;
}

}  // namespace tavelo
