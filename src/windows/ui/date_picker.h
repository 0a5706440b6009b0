// The entry windows' date: a date box with a calendar pop-up in Japanese month and weekday names, on
// which no day after the latest selectable one (today) can be chosen.
#pragma once

#include <QDateEdit>

#include "ledger/calendar.h"

namespace tavelo {

class DatePicker : public QDateEdit {
    Q_OBJECT
public:
    explicit DatePicker(QWidget* parent = nullptr);

    Date value() const;
    void set_value(const Date& date);
    void set_latest(const Date& date);
};

}  // namespace tavelo
