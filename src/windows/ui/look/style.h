// The look and habits every window shares: the Japanese UI font and the font for amounts, margins,
// spacing and the size of command buttons, and, set up once for the application, Qt's Japanese
// texts, the button style and the keyboard rules. Windows lay themselves out with these so that
// they look and behave alike.
#pragma once

#include <QFont>
#include <QString>
#include <initializer_list>

class QApplication;
class QGridLayout;
class QHBoxLayout;
class QLabel;
class QLayout;
class QPushButton;
class QTreeView;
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

// A proportional Japanese face: IPA P Gothic first, then the desktop's usual CJK faces.
QFont ui_font(double points = font_points);
// The fixed-pitch face of the same design (IPA Gothic), where every digit is half a full width.
QFont fixed_pitch_font(double points = font_points);
// Whether the ten digits of the font have one width (measured: Qt says nothing useful about
// Japanese faces), so that right-aligned amounts line up digit under digit.
bool digits_share_one_width(const QFont& font);
// The font for amounts shown where `font` is used: that font when its digits share one width,
// otherwise the fixed-pitch face at its size.
QFont amount_font(const QFont& font);
// Gives an amount box or an amount label the amount font.
void use_amount_font(QWidget* widget);
// Font, Japanese locale and Qt's Japanese texts, the application's style (Fusion with a focus ring
// that differs from the default button's frame), and the keyboard rules of the buttons
// (button_keys.h), so the windows look and behave the same on every desktop.
void setup_application(QApplication& app);

// A command button of the common size.
QPushButton* make_button(const QString& caption, QWidget* parent);
void set_button_size(QPushButton* button);
// The common height and at least the common width, wider when the caption needs it.
void set_least_button_size(QPushButton* button);
// A row of buttons at the bottom of a dialog: right-aligned, or centred.
QHBoxLayout* button_row(std::initializer_list<QPushButton*> buttons, Qt::Alignment alignment = Qt::AlignRight);
// One row of a form: its caption and its control. A control of natural width keeps the width it
// asks for (a date, an amount, a short list); any other fills the row up to the window's right
// margin, where the row of buttons ends.
struct FieldRow {
    QString caption;
    QWidget* control = nullptr;
    bool natural_width = false;
};
// The rows of a form: captions in the first column, controls in the second.
QGridLayout* field_grid(std::initializer_list<FieldRow> rows, QWidget* parent);
// An amount box with "円" right after it, as one control of natural width.
QWidget* amount_with_yen(QWidget* amount_box, QWidget* parent);
// The space between a form's last row and its buttons.
inline constexpr int space_above_buttons = 2 * spacing;
// A status line at the bottom of a window: a short note of what was just done, which needs no
// click. Its height is kept while it is empty, so the window does not jump when it is set.
QLabel* make_status_line(QWidget* parent);
// Margins and spacing of a window's top layout.
void set_window_layout(QLayout* layout);
// Every column as wide as its widest text plus a gap, so that neighbouring columns do not touch;
// a stretching last column keeps the rest of the width.
void fit_columns(QTreeView* list);
// A fixed-size dialog: no resize grip, size from its layout, no help or maximise buttons.
void fix_dialog_size(QWidget* window);

}  // namespace tavelo::style
