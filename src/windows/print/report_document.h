// Report lines drawn on a QPrinter: the paper, the 9-point fixed-pitch face at 180 dpi, and a grid
// of half-width cells so that box-drawn columns line up whatever the face. The same drawing serves
// the printer, the PDF file and the preview.
#pragma once

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QString>
#include <functional>
#include <optional>
#include <unordered_map>

#include "reports/output_channel.h"

class QPrinter;

namespace tavelo {

enum class Paper { a4, b5 };

// Writes a report through the channel's print_line (the caller finishes the channel).
using ReportWriter = std::function<void(OutputChannel&)>;

// "ＭＳ 明朝" where it exists, else the Japanese faces whose half-width characters are half as wide
// as their full-width ones; 9 points, no kerning.
QFont report_font();
// A4 or B5 (JIS), portrait, 180 dpi. Margins stay the printer's own, so the first line starts at
// the top-left corner of its printable area.
void set_up_report_page(QPrinter& printer, Paper paper);

// A PageDevice over a printer that is set up and not yet begun; painting begins with the first
// line, so a report without lines makes no document. Every line is placed on a grid of half-width
// cells (a character's cell count is its Shift_JIS byte count); characters whose advance already
// fits the grid are drawn in runs, any other alone in the middle of its cells.
class PainterPageDevice final : public PageDevice {
public:
    // The report font unless another is given (a test of the grid uses a proportional one).
    explicit PainterPageDevice(QPrinter& printer, const QFont& font = report_font());
    ~PainterPageDevice() override;

    void print_line(std::string_view text) override;
    void new_page() override;
    std::optional<std::string> end_document() override;
    double page_height() const override { return m_page_height; }
    double text_height() const override { return m_line_height; }

    // Width of one half-width cell, in device pixels.
    double cell_width() const { return m_cell_width; }

private:
    struct Glyph {
        int cells = 2;
        double advance = 0;
    };
    // Begins painting on the first call; false once the printer refused.
    bool begun();
    const Glyph& glyph(char32_t code_point);
    void draw_line(const QString& line, double baseline);

    QPrinter& m_printer;
    QPainter m_painter;
    QFont m_font;
    QFontMetricsF m_metrics;  // of the font on the printer
    double m_page_height = 0;
    double m_line_height = 0;
    double m_ascent = 0;
    double m_cell_width = 0;
    double m_y = 0;
    bool m_failed = false;
    std::unordered_map<char32_t, Glyph> m_glyphs;
};

// Draws the report on the printer (set up, not begun), paginated by the line-count rule; nothing
// when the report has no line. The failure in Japanese, if any.
std::optional<QString> draw_report(QPrinter& printer, const ReportWriter& write);

}  // namespace tavelo
