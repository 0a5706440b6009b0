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
}

Date DatePicker::value() const
{
    const QDate d = date();
    return {d.year(), d.month(), d.day()};
}

void DatePicker::set_value(const Date& date) { setDate(to_qdate(date)); }

void DatePicker::set_latest(const Date& date) { setMaximumDate(to_qdate(date)); }

}  // namespace tavelo
