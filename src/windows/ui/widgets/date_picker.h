// The entry windows' date: a date box reading "2026年12月5日(土)" with a calendar pop-up headed
// "2026年12月", Saturdays in blue and Sundays in red, on which the days after the latest selectable
// one (today) are greyed out and cannot be chosen. The stored date of an entry being changed is
// kept as it is until the user picks another, even one the calendar cannot show.
// The keys: Tab leaves the box (it does not walk its parts); Left, Right and "/" move between year,
// month and day; the weekday is shown but never becomes the edited part.
#pragma once

#include <QDateEdit>
#include <optional>

#include "ledger/calendar.h"

class QCalendarWidget;

namespace tavelo {

class DatePicker : public QDateEdit {
    Q_OBJECT
public:
    explicit DatePicker(QWidget* parent = nullptr);

    // The picked date, or the stored date while the user has not changed it.
    Date value() const;
    void set_value(const Date& date);
    void set_latest(const Date& date);
    // Shows an entry's stored date and keeps it as the value until the date is changed. A day after
    // the latest selectable one is shown as it is (it can be picked again); 29 February of a common
    // year, which no calendar shows, as the month's last day.
    void show_stored(const Date& date);
    bool keeps_stored() const { return m_stored.has_value(); }

    // Wide enough for the longest date ("2026年12月28日(月)"), whichever date is shown.
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool focusNextPrevChild(bool next) override;

private:
    // Moves the edited part by `step` among year, month and day, and selects it.
    void step_section(int step);
    // Puts the edited part back on the day when a click, the focus or a finished day left the caret
    // on the weekday.
    void keep_off_weekday();
    void set_up_calendar(QCalendarWidget* calendar);
    void grey_out_later_days();

    std::optional<Date> m_stored;
};

}  // namespace tavelo
