// Test support: an entry record from its fields, for tests of every kind (no test framework needed).
#pragma once

#include <string>

#include "ledger/ledger.h"

namespace tavelo::test_support {

inline EntryRecord entry(int day, int kind, int amount, int category = 0, int account = 0,
                         std::string description = "")
{
    EntryRecord record;
    record.day = static_cast<int16_t>(day);
    record.kind = static_cast<int16_t>(kind);
    record.amount = amount;
    record.category = static_cast<int16_t>(category);
    record.account = static_cast<int16_t>(account);
    record.description = std::move(description);
    return record;
}

}  // namespace tavelo::test_support
