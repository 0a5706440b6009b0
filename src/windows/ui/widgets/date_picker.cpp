#include "windows/ui/widgets/date_picker.h"

#include <QBoxLayout>
#include <QCalendarWidget>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>
#include <QSpinBox>
#include <QTextCharFormat>
#include <QToolButton>
#include <algorithm>

namespace tavelo {

namespace {

QDate to_qdate(const Date& date) { return QDate(date.year, date.month, date.day); }

// Year, month and day are the parts 0, 1 and 2 of "yyyy年M月d日(ddd)"; the weekday follows them.
constexpr int last_edited_section = 2;

const QColor saturday_colour(0x1a, 0x5f, 0xc8);
const QColor sunday_colour(0xd0, 0x21, 0x21);

QTextCharFormat coloured(const QColor& colour)
{
    QTextCharFormat format;
    format.setForeground(colour);
    return format;
}

// Qt's navigation bar reads "12月 2026": the month button, the spacer that holds the year's place
// while the year is typed, the year button. Here the spacer and the year go before the month, and
// the year reads "2026年".
void put_year_before_month(QCalendarWidget* calendar)
{
    auto* year_edit = calendar->findChild<QSpinBox*>(QStringLiteral("qt_calendar_yearedit"));
    auto* year_button = calendar->findChild<QToolButton*>(QStringLiteral("qt_calendar_yearbutton"));
    auto* month_button = calendar->findChild<QToolButton*>(QStringLiteral("qt_calendar_monthbutton"));
    if (!year_edit || !year_button || !month_button)
        return;
    year_edit->setSuffix(QStringLiteral("年"));
    year_button->setText(year_edit->text());
    auto* bar = qobject_cast<QBoxLayout*>(month_button->parentWidget()->layout());
    if (!bar)
        return;
    const int month_index = bar->indexOf(month_button);
    const int year_index = bar->indexOf(year_button);
    if (month_index < 0 || year_index <= month_index)
        return;
    for (int moved = 0; moved < year_index - month_index; ++moved)
        bar->insertItem(month_index + moved, bar->takeAt(month_index + moved + 1));
}

}  // namespace

DatePicker::DatePicker(QWidget* parent) : QDateEdit(parent)
{
    const QLocale japanese(QLocale::Japanese, QLocale::Japan);
    setLocale(japanese);
    setCalendarPopup(true);
    setDisplayFormat(QStringLiteral("yyyy年M月d日(ddd)"));
    setMinimumDate(QDate(1753, 1, 1));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    set_up_calendar(calendarWidget());
    connect(this, &QDateEdit::dateChanged, this, [this] { m_stored.reset(); });
    // After Qt's own handler, which picks the part under the caret.
    connect(lineEdit(), &QLineEdit::cursorPositionChanged, this, &DatePicker::keep_off_weekday);
}

void DatePicker::set_up_calendar(QCalendarWidget* calendar)
{
    calendar->setLocale(locale());
    calendar->setFirstDayOfWeek(Qt::Sunday);
    calendar->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    calendar->setWeekdayTextFormat(Qt::Saturday, coloured(saturday_colour));
    calendar->setWeekdayTextFormat(Qt::Sunday, coloured(sunday_colour));
    put_year_before_month(calendar);
    connect(calendar, &QCalendarWidget::currentPageChanged, this, &DatePicker::grey_out_later_days);
    grey_out_later_days();
}

// Every day of the shown page after the latest selectable one. The page shows at most six weeks
// from the week of the 1st.
void DatePicker::grey_out_later_days()
{
    QCalendarWidget* calendar = calendarWidget();
    calendar->setDateTextFormat(QDate(), QTextCharFormat());
    const QTextCharFormat greyed = coloured(calendar->palette().color(QPalette::Disabled, QPalette::Text));
    const QDate first(calendar->yearShown(), calendar->monthShown(), 1);
    for (QDate day = first.addDays(-7); day <= first.addDays(42); day = day.addDays(1))
        if (day > maximumDate())
            calendar->setDateTextFormat(day, greyed);
    if (auto* year_edit = calendar->findChild<QSpinBox*>(QStringLiteral("qt_calendar_yearedit")))
        if (auto* year_button = calendar->findChild<QToolButton*>(QStringLiteral("qt_calendar_yearbutton")))
            year_button->setText(year_edit->text());
}

Date DatePicker::value() const
{
    if (m_stored)
        return *m_stored;
    const QDate d = date();
    return {d.year(), d.month(), d.day()};
}

void DatePicker::set_value(const Date& date) { setDate(to_qdate(date)); }

void DatePicker::set_latest(const Date& date)
{
    setMaximumDate(to_qdate(date));
    grey_out_later_days();
}

void DatePicker::show_stored(const Date& date)
{
    QDate shown = to_qdate(date);
    if (!shown.isValid())
        shown = QDate(date.year, date.month, 1).addMonths(1).addDays(-1);
    if (shown > maximumDate())
        set_latest({shown.year(), shown.month(), shown.day()});
    setDate(shown);
    m_stored = date;  // after setDate, whose change signal forgets a stored date
}

QSize DatePicker::sizeHint() const
{
    // Qt sizes the box for the texts of the earliest and the latest date only.
    QSize hint = QDateEdit::sizeHint();
    const QFontMetrics metrics = fontMetrics();
    const auto width_of = [&](const QDate& day) {
        return metrics.horizontalAdvance(locale().toString(day, displayFormat()));
    };
    const int measured = std::max(width_of(minimumDate()), width_of(maximumDate()));
    const int longest = width_of(QDate(2026, 12, 28));
    // And a digit's width of air before the arrow, which Qt's hint leaves out.
    hint.rwidth() += std::max(0, longest - measured) + metrics.horizontalAdvance(u'0');
    return hint;
}

QSize DatePicker::minimumSizeHint() const { return sizeHint(); }

void DatePicker::keyPressEvent(QKeyEvent* event)
{
    const bool plain = !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
    if (plain && event->key() == Qt::Key_Left) {
        step_section(-1);
        return;
    }
    if (plain && (event->key() == Qt::Key_Right || event->text() == QStringLiteral("/"))) {
        step_section(+1);
        return;
    }
    QDateEdit::keyPressEvent(event);
    keep_off_weekday();
}

// Qt's date box walks its parts with Tab; here Tab goes on to the next control.
bool DatePicker::focusNextPrevChild(bool next) { return QWidget::focusNextPrevChild(next); }

void DatePicker::step_section(int step)
{
    setCurrentSectionIndex(std::clamp(currentSectionIndex() + step, 0, last_edited_section));
    setSelectedSection(currentSection());
}

void DatePicker::keep_off_weekday()
{
    if (currentSectionIndex() <= last_edited_section)
        return;
    setCurrentSectionIndex(last_edited_section);
    setSelectedSection(currentSection());
}

}  // namespace tavelo
