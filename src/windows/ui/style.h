// The look every window shares: the Japanese UI font, margins, spacing and the size of command
// buttons. Windows lay themselves out with these so that they look alike.
#pragma once

#include <QFont>
#include <QString>
#include <initializer_list>

class QApplication;
class QHBoxLayout;
class QLayout;
class QPushButton;
class QWidget;

namespace tavelo::style {

inline constexpr int margin = 16;          // around a window's contents
inline constexpr int spacing = 10;         // between controls
inline constexpr int button_width = 112;   // every command button
inline constexpr int button_height = 34;
inline constexpr int menu_button_width = 150;  // the main menu's nine buttons
inline constexpr int menu_button_height = 52;
inline constexpr double font_points = 10.5;
inline constexpr double large_font_points = 13.5;  // the main menu's buttons

// IPA Gothic first, then the desktop's usual CJK faces.
QFont ui_font(double points = font_points);
// Font, Japanese locale and the Fusion style, so the windows look the same on every desktop.
void setup_application(QApplication& app);

// A command button of the common size.
QPushButton* make_button(const QString& caption, QWidget* parent);
void set_button_size(QPushButton* button);
// The common height and at least the common width, wider when the caption needs it.
void set_least_button_size(QPushButton* button);
// A row of buttons at the bottom of a dialog: right-aligned, or centred.
QHBoxLayout* button_row(std::initializer_list<QPushButton*> buttons, Qt::Alignment alignment = Qt::AlignRight);
// Margins and spacing of a window's top layout.
void set_window_layout(QLayout* layout);
// A fixed-size dialog: no resize grip, size from its layout, no help or maximise buttons.
void fix_dialog_size(QWidget* window);

}  // namespace tavelo::style
