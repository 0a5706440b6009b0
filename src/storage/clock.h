// Today's date. Only SystemClock reads the system clock; tests fix the date with FixedClock.
#pragma once

#include "ledger/calendar.h"

namespace tavelo {

class Clock {
public:
    virtual ~Clock() = default;
    virtual Date today() const = 0;
};

class SystemClock final : public Clock {
public:
    Date today() const override;
};

class FixedClock final : public Clock {
public:
    explicit FixedClock(Date date) : date_(date) {}
    Date today() const override { return date_; }
    void set(Date date) { date_ = date; }

private:
    Date date_;
};

}  // namespace tavelo
