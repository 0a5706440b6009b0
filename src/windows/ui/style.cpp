/*
 * Applies the shared look. setup_application sets the Japanese locale, the Fusion style and the UI
 * font once at startup; the other helpers size buttons and lay out windows with the constants from
 * style.h.
 */
#include "windows/ui/style.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLayout>
#include <QLocale>
#include <QPushButton>
#include <QStyleFactory>

namespace tavelo::style {

QFont ui_font(double points)
{
    QFont font;
    // Qt tries the families in order, so the first face that is installed is the one used.
    font.setFamilies({QStringLiteral("IPAGothic"), QStringLiteral("IPAPGothic"), QStringLiteral("Noto Sans CJK JP"),
                      QStringLiteral("Noto Sans JP"), QStringLiteral("VL Gothic"), QStringLiteral("TakaoGothic")});
    font.setPointSizeF(points);
    return font;
}

void setup_application(QApplication& app)
{
    QLocale::setDefault(QLocale(QLocale::Japanese, QLocale::Japan));
    // When Fusion cannot be created, the platform's default style stays.
    if (QStyle* fusion = QStyleFactory::create(QStringLiteral("Fusion")))
        QApplication::setStyle(fusion);
    app.setFont(ui_font());
    app.setApplicationName(QStringLiteral("Tavelo"));
    app.setDesktopFileName(QStringLiteral("tavelo"));
}

// Fixed on both axes, so a caption longer than the width does not widen the button;
// set_least_button_size is for such captions.
void set_button_size(QPushButton* button) { button->setFixedSize(button_width, button_height); }

void set_least_button_size(QPushButton* button)
{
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
    // The leading stretch pushes the buttons to the right; the trailing one added for AlignHCenter
    // balances them into the centre, and any other alignment leaves the row right-aligned.
    row->addStretch();
    for (QPushButton* button : buttons)
        row->addWidget(button);
    if (alignment & Qt::AlignHCenter)
        row->addStretch();
    return row;
}

void set_window_layout(QLayout* layout)
{
    layout->setContentsMargins(margin, margin, margin, margin);
    layout->setSpacing(spacing);
}

void fix_dialog_size(QWidget* window)
{
    window->setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    window->setWindowFlag(Qt::WindowMaximizeButtonHint, false);
    window->setWindowFlag(Qt::WindowMinimizeButtonHint, false);
    if (QLayout* layout = window->layout())
        layout->setSizeConstraint(QLayout::SetFixedSize);
}

}  // namespace tavelo::style
