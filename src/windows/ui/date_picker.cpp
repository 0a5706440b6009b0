/*
 * Wraps QDateEdit so that value() returns either a remembered stored Date or the edit's own date.
 * show_stored sets m_stored after setDate, and any later dateChanged clears it.
 */
#include "windows/ui/date_picker.h"

#include <QCalendarWidget>
#include <QLocale>

namespace tavelo {

namespace {

QDate to_qdate(const Date& date) { return QDate(date.year, date.month, date.day); }

}  // namespace

DatePicker::DatePicker(QWidget* parent) : QDateEdit(parent)
{
    const QLocale japanese(QLocale::Japanese, QLocale::Japan);
    setLocale(japanese);
    setCalendarPopup(true);
    calendarWidget()->setLocale(japanese);
    setDisplayFormat(QStringLiteral("yyyy年MM月dd日"));
    setMinimumDate(QDate(1753, 1, 1));
    connect(this, &QDateEdit::dateChanged, this, [this] { m_stored.reset(); });
}

Date DatePicker::value() const
{
    if (m_stored)
        return *m_stored;
    const QDate d = date();
    return {d.year(), d.month(), d.day()};
}

void DatePicker::set_value(const Date& date) { setDate(to_qdate(date)); }

void DatePicker::set_latest(const Date& date) { setMaximumDate(to_qdate(date)); }

void DatePicker::show_stored(const Date& date)
{
    QDate shown = to_qdate(date);
    // Example: 2023-02-29 is not a valid QDate, so 1 February plus one month minus one day shows
    // 2023-02-28.
    if (!shown.isValid())
        shown = QDate(date.year, date.month, 1).addMonths(1).addDays(-1);
    // The maximum is raised instead of clamping the date, so a stored day after the latest one
    // stays shown as it is.
    if (shown > maximumDate())
        setMaximumDate(shown);
    setDate(shown);
    m_stored = date;  // after setDate, whose change signal forgets a stored date
}

}  // namespace tavelo
