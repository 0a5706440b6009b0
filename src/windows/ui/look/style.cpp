/*
 * Builds the fonts, layouts and buttons that the windows share, and sets up the application once
 * at start. Fonts are chosen from lists of families in order of preference. amount_font measures a
 * font's digits and falls back to the fixed-pitch list only when they differ. setup_application
 * sets the default locale, the translator, the style, the key filter and the application font.
 * RowTableModelBase reads the application font when it is constructed, so a model made before
 * setup measures a different font.
 */
#include "windows/ui/look/style.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLayout>
#include <QLocale>
#include <QHeaderView>
#include <QPushButton>
#include <QTreeView>

#include "windows/ui/look/app_style.h"
#include "windows/ui/keys/button_keys.h"
#include "windows/ui/look/qt_translation.h"

namespace tavelo::style {

namespace {

QFont font_of(const QStringList& families, double points)
{
    QFont font;
    font.setFamilies(families);
    font.setPointSizeF(points);
    return font;
}

}  // namespace

QFont ui_font(double points)
{
    return font_of({QStringLiteral("IPAPGothic"), QStringLiteral("Noto Sans CJK JP"), QStringLiteral("VL PGothic"),
                    QStringLiteral("TakaoPGothic"), QStringLiteral("IPAGothic")},
                   points);
}

QFont fixed_pitch_font(double points)
{
    return font_of({QStringLiteral("IPAGothic"), QStringLiteral("Noto Sans Mono CJK JP"), QStringLiteral("VL Gothic"),
                    QStringLiteral("TakaoGothic")},
                   points);
}

bool digits_share_one_width(const QFont& font)
{
    const QFontMetricsF metrics(font);
    // Compares the advance width of each digit '1' to '9' with that of '0'. qFuzzyCompare absorbs
    // small rounding in the fractional metrics, and the first digit that differs ends the check.
    const qreal zero = metrics.horizontalAdvance(QLatin1Char('0'));
    for (char digit = '1'; digit <= '9'; ++digit)
        if (!qFuzzyCompare(metrics.horizontalAdvance(QLatin1Char(digit)), zero))
            return false;
    return true;
}

QFont amount_font(const QFont& font)
{
    if (digits_share_one_width(font))
        return font;
    // A font sized in pixels reports pointSizeF() as -1, so font_points is used in that case. The
    // weight is copied so that a bold amount stays bold.
    QFont fixed = fixed_pitch_font(font.pointSizeF() > 0 ? font.pointSizeF() : font_points);
    fixed.setWeight(font.weight());
    return fixed;
}

void use_amount_font(QWidget* widget) { widget->setFont(amount_font(widget->font())); }

void setup_application(QApplication& app)
{
    // Only QLocale objects made after this call take the Japanese default, so it comes first.
    QLocale::setDefault(QLocale(QLocale::Japanese, QLocale::Japan));
    // The result is ignored: when the file is missing, Qt's texts stay English and start-up goes
    // on.
    install_qt_translation(app);
    // The application takes ownership of the style.
    QApplication::setStyle(new AppStyle);
    // The filter is parented to the application, so it lives as long as the application, and it is
    // installed on the application so it sees the events of every widget.
    app.installEventFilter(new ButtonKeys(&app));
    app.setFont(ui_font());
    app.setApplicationName(QStringLiteral("Tavelo"));
    app.setDesktopFileName(QStringLiteral("tavelo"));
}

void set_button_size(QPushButton* button) { button->setFixedSize(button_width, button_height); }

void set_least_button_size(QPushButton* button)
{
    // The height is fixed, but the width may grow past button_width when the caption needs more
    // room.
    button->setFixedHeight(button_height);
    button->setMinimumWidth(button_width);
}

QPushButton* make_button(const QString& caption, QWidget* parent)
{
    auto* button = new QPushButton(caption, parent);
    set_button_size(button);
    return button;
}

QHBoxLayout* button_row(std::initializer_list<QPushButton*> buttons, Qt::Alignment alignment)
{
    auto* row = new QHBoxLayout;
    row->setSpacing(spacing);
    // The leading stretch pushes the buttons to the right. A second stretch after them, added only
    // when AlignHCenter is set, centres them; every other alignment gives a right-aligned row.
    row->addStretch();
    for (QPushButton* button : buttons)
        row->addWidget(button);
    if (alignment & Qt::AlignHCenter)
        row->addStretch();
    return row;
}

QGridLayout* field_grid(std::initializer_list<FieldRow> rows, QWidget* parent)
{
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(spacing);
    grid->setVerticalSpacing(spacing);
    // Column 1 takes all spare width, so controls without natural_width fill the row to the right
    // margin while the captions keep their own width.
    grid->setColumnStretch(1, 1);
    int row = 0;
    for (const FieldRow& field : rows) {
        auto* caption = new QLabel(field.caption, parent);
        // A control inside a holder (the amount and its "円") is named through its focus proxy.
        QWidget* named = field.control->focusProxy() ? field.control->focusProxy() : field.control;
        caption->setBuddy(named);
        // The caption becomes the accessible name only for a control that sits inside a holder
        // rather than directly in parent, and only when it has no name yet; an existing name is
        // kept.
        if (named->parentWidget() != parent && named->accessibleName().isEmpty())
            named->setAccessibleName(field.caption);
        grid->addWidget(caption, row, 0);
        // A natural-width control is left-aligned and keeps its size hint; with no alignment, the
        // control stretches across the cell.
        grid->addWidget(field.control, row, 1, field.natural_width ? Qt::AlignLeft : Qt::Alignment());
        ++row;
    }
    return grid;
}

QWidget* amount_with_yen(QWidget* amount_box, QWidget* parent)
{
    auto* holder = new QWidget(parent);
    auto* row = new QHBoxLayout(holder);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    // Once the box is inside the holder and set as its focus proxy, field_grid finds the box
    // through the holder and makes it the caption's buddy.
    amount_box->setParent(holder);
    holder->setFocusProxy(amount_box);
    row->addWidget(amount_box);
    row->addWidget(new QLabel(QStringLiteral("円"), holder));
    holder->setFocusProxy(amount_box);
    return holder;
}

QLabel* make_status_line(QWidget* parent)
{
    auto* status = new QLabel(parent);
    status->setObjectName(QStringLiteral("status_line"));
    status->setTextFormat(Qt::PlainText);
    // One text line plus 4 px keeps the label's height even while its text is empty.
    status->setMinimumHeight(status->fontMetrics().height() + 4);
    QPalette palette = status->palette();
    palette.setColor(QPalette::WindowText, QColor(0x1e, 0x6b, 0x2e));
    status->setPalette(palette);
    return status;
}

void set_window_layout(QLayout* layout)
{
    layout->setContentsMargins(margin, margin, margin, margin);
    layout->setSpacing(spacing);
}

void fit_columns(QTreeView* list)
{
    // The last column takes the rest of the width; widening it would only bring a scroll bar.
    const int last = list->header()->stretchLastSection() ? list->header()->count() - 1 : list->header()->count();
    for (int column = 0; column < last; ++column) {
        list->resizeColumnToContents(column);
        list->setColumnWidth(column, list->columnWidth(column) + 2 * spacing);
    }
}

void fix_dialog_size(QWidget* window)
{
    window->setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    window->setWindowFlag(Qt::WindowMaximizeButtonHint, false);
    window->setWindowFlag(Qt::WindowMinimizeButtonHint, false);
    // SetFixedSize ties the window to its layout's size hint, so the window cannot be resized. A
    // window without a layout keeps its own size rules.
    if (QLayout* layout = window->layout())
        layout->setSizeConstraint(QLayout::SetFixedSize);
}

}  // namespace tavelo::style
