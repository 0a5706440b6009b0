/*
 * Builds the two pages behind a review window's 表 / グラフ choice and provides the helpers that lay
 * such a window out. The constructor puts the table on page 0 and the chart with its tool line on
 * page 1, opens the page remembered under the window's class name, and from then on switches page
 * and stores the choice whenever a radio button becomes checked. Saving renders the chart through
 * ChartWidget::image, encodes it to PNG in memory and passes the bytes to write_export_atomically.
 */
#include "windows/charts/table_chart_stack.h"

#include <QBuffer>
#include <QButtonGroup>
#include <QHBoxLayout>
#include <QLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "storage/files.h"
#include "windows/app_context.h"
#include "windows/charts/chart_widget.h"
#include "windows/ui/dialogs/preferences.h"
#include "windows/ui/changes/save_now.h"
#include "windows/ui/look/style.h"

namespace tavelo {

namespace {

// Saved images get two device pixels per widget pixel.
constexpr qreal image_pixel_ratio = 2;

// The table at its own size, centred at the top of its page however large the window grows.
QWidget* table_page(QWidget* table, QWidget* parent)
{
    auto* page = new QWidget(parent);
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(table, 0, Qt::AlignHCenter | Qt::AlignTop);
    // The stretch below takes the spare height, so the table stays at the top.
    layout->addStretch();
    return page;
}

// The chart's controls on the left and "画像として保存" on the right of one line above the chart.
QWidget* chart_page(ChartWidget* chart, QWidget* chart_controls, QPushButton* save, QWidget* parent)
{
    auto* page = new QWidget(parent);
    auto* tools = style::button_row({save});
    if (chart_controls)
        tools->insertWidget(0, chart_controls);
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(style::spacing);
    layout->addLayout(tools);
    // A stretch of 1 gives the chart all of the page's spare height below the tool line.
    layout->addWidget(chart, 1);
    return page;
}

// Encoding into a byte array lets the file be written by a single call.
QByteArray png_bytes(const QImage& image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

}  // namespace

TableChartStack::TableChartStack(AppContext& context, QWidget* table, ChartWidget* chart, QWidget* chart_controls,
                                 QWidget* parent)
    : QStackedWidget(parent), m_context(context), m_chart(chart)
{
    choice = new QWidget(parent);
    opt_hyo = new QRadioButton(QStringLiteral("表"), choice);
    opt_graph = new QRadioButton(QStringLiteral("グラフ"), choice);
    // The ids 0 and 1 are the stack's page indexes, so the handler uses the toggled id directly as
    // the page; choice_row checks 表 first.
    QButtonGroup* group = choice_row(choice, {{opt_hyo, 0}, {opt_graph, 1}});

    cmd_save_image = new QPushButton(QStringLiteral("画像として保存"), this);
    style::set_least_button_size(cmd_save_image);
    cmd_save_image->setAutoDefault(false);
    addWidget(table_page(table, this));
    addWidget(chart_page(chart, chart_controls, cmd_save_image, this));

    // The window's class, without its namespace: the constructor runs from the window's, so the
    // class is already the window's own.
    m_window_name = QString::fromLatin1(parent ? parent->metaObject()->className() : "").section(u':', -1);
    // This runs before the toggle handler is connected, so restoring the choice does not store it
    // again; without preferences the table stays shown.
    if (m_context.preferences && m_context.preferences->chart_shown(m_window_name)) {
        opt_graph->setChecked(true);
        setCurrentIndex(1);
    }
    connect(group, &QButtonGroup::idToggled, this, [this](int page, bool checked) {
        // idToggled fires for the button being unchecked as well; only the newly checked one
        // switches the page.
        if (!checked)
            return;
        setCurrentIndex(page);
        if (m_context.preferences)
            m_context.preferences->set_chart_shown(m_window_name, page == 1);
    });
    connect(cmd_save_image, &QPushButton::clicked, this, &TableChartStack::cmd_save_image_Click);
}

bool TableChartStack::chart_shown() const { return currentIndex() == 1; }

QSize TableChartStack::sizeHint() const
{
    // With a 500×300 table and a 460×260 smallest chart the hint is 500×300; with a 400×200 table
    // it becomes 460×260.
    return widget(0)->sizeHint().expandedTo(widget(1)->minimumSizeHint());
}

void TableChartStack::cmd_save_image_Click()
{
    const QString path =
        m_context.dialogs.save_file(window(), QStringLiteral("画像として保存"), QStringLiteral("PNG 画像 (*.png)"));
    // An empty path means the dialog was cancelled, and nothing is written.
    if (path.isEmpty())
        return;
    // There is a heading only if the window has set image_heading.
    const QByteArray png = png_bytes(m_chart->image(image_pixel_ratio, image_heading ? image_heading() : QStringList()));
    const std::optional<FileError> error = write_export_atomically(
        path.toStdString(), std::string_view(png.constData(), static_cast<size_t>(png.size())), m_context.write_fault);
    // A failed write is reported with its reason; no other state changes.
    if (error)
        tell_unsaved_file(m_context.dialogs, window(), QStringLiteral("画像"), *error);
}

QButtonGroup* choice_row(QWidget* box, std::initializer_list<std::pair<QRadioButton*, int>> choices)
{
    auto* group = new QButtonGroup(box);
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(style::spacing);
    for (const auto& [button, id] : choices) {
        group->addButton(button, id);
        row->addWidget(button);
    }
    // The first choice is checked, so the group never starts with nothing selected.
    if (choices.size() > 0)
        choices.begin()->first->setChecked(true);
    return group;
}

void lay_out_chart_window(QWidget* window, QWidget* navigator, TableChartStack* pages,
                          std::initializer_list<QPushButton*> buttons)
{
    auto* top = new QHBoxLayout;
    // The navigator's stretch pushes the 表 / グラフ choice to the right end of the top line.
    top->addWidget(navigator, 1);
    top->addWidget(pages->choice);
    auto* layout = new QVBoxLayout(window);
    style::set_window_layout(layout);
    layout->addLayout(top);
    layout->addWidget(pages, 1);
    layout->addLayout(style::button_row(buttons));
}

void let_window_grow(QWidget* window)
{
    // SetMinimumSize makes the layout fix only the minimum size, and lifting the maximum lets the
    // user enlarge the window.
    if (QLayout* layout = window->layout())
        layout->setSizeConstraint(QLayout::SetMinimumSize);
    window->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
}

}  // namespace tavelo
