// The entry windows' date: a date box with a calendar pop-up in Japanese month and weekday names, on
// which no day after the latest selectable one (today) can be chosen. The stored date of an entry
// being changed is kept as it is until the user picks another, even one the calendar cannot show.
#pragma once

#include <QDateEdit>
#include <optional>

#include "ledger/calendar.h"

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

private:
    std::optional<Date> m_stored;
};

}  // namespace tavelo
