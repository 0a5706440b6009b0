// A small household ledger holding every kind of entry, for the report tests and benchmarks.
#pragma once

#include <gtest/gtest.h>

#include "ledger/posting.h"
#include "ledger/registry.h"
#include "support/ledger_builder.h"
#include "support/ledger_check.h"

namespace tavelo::report_fixture {

// Fiscal year 2025 (April 2025 to March 2026) is loaded; 2024 closed with 50,000 of holdings, all
// of it in ゆうちょ (80,000) against −30,000 of cash.
inline Ledger empty_household()
{
    Ledger ledger = test_support::loaded_year({.fiscal_year = 2025,
                                               .oldest_year = 2024,
                                               .income_categories = {"給与", "臨時収入"},
                                               .expense_categories = {"食費", "住居費", "光熱費", "通信費"},
                                               .accounts = {"みずほ", "ゆうちょ銀行普通預金"},  // 20 bytes
                                               .flow_span = 8});
    ledger.cash_flows[2024 - 2019] = {300000, 250000};
    ledger.account_flows[1][2024 - 2019] = {100000, 20000};
    ledger.total_balance = 50000;
    ledger.accounts[1].balance = 80000;
    ledger.bank_balance = 80000;
    return ledger;
}

inline void post(Ledger& ledger, int month, int day, int kind, int amount, int category, int account,
                 const char* description)
{
    const EntryRecord record = test_support::entry(day, kind, amount, category, account, description);
    ASSERT_TRUE(insert_entry(ledger, month, record, true).ok()) << description;
}

// Rows: income 0 雑益, 1 給与, 2 臨時収入; expense 0 雑費, 1 食費, 2 住居費, 3 光熱費, 4 通信費;
// accounts 0 みずほ, 1 ゆうちょ銀行普通預金.
inline Ledger household()
{
    Ledger ledger = empty_household();
    post(ledger, 4, 1, kind_cash_expense, 80000, 2, 0, "4月分家賃");
    post(ledger, 4, 3, kind_deposit, 10000, 0, 1, "預け入れ");
    post(ledger, 4, 5, kind_cash_income, 3000, 0, 0, "お小遣い");
    post(ledger, 4, 10, kind_bank_expense, 6500, 3, 1, "電気代");
    post(ledger, 4, 15, kind_withdrawal, 20000, 0, 1, "引き出し");
    post(ledger, 4, 20, kind_cash_income, 0, 1, 0, "通勤手当（精算済）");
    post(ledger, 4, 25, kind_bank_income, 250000, 1, 0, "4月分給料");
    post(ledger, 4, 28, kind_cash_expense, 12345, 1, 0, "スーパーマーケットで食料品のまとめ買い");
    post(ledger, 5, 2, kind_cash_expense, 4200, 1, 0, "八百屋");
    post(ledger, 5, 20, kind_bank_expense, 5000, 4, 1, "携帯電話");
    post(ledger, 5, 25, kind_bank_income, 250000, 1, 0, "5月分給料");
    post(ledger, 5, 31, kind_deposit, 30000, 0, 0, "預け入れ");
    post(ledger, 12, 10, kind_cash_expense, 15000, 1, 0, "年末の買い出し");
    post(ledger, 12, 25, kind_bank_income, 30000, 2, 1, "株式配当");
    post(ledger, 3, 15, kind_cash_expense, 1234, 0, 0, "文房具");
    return ledger;
}

// Plans for the household: 食費 10,000 every month, 住居費 80,000 in April only, 給与 250,000 every
// month, and April's whole expense 100,000.
inline Budgets household_budgets()
{
    Budgets budgets;
    MonthBudgets food;
    food.fill(10000);
    set_budget(budgets, {true, 1, "食費", food});
    MonthBudgets rent{};
    rent[3] = 80000;
    set_budget(budgets, {true, 2, "住居費", rent});
    MonthBudgets salary;
    salary.fill(250000);
    set_budget(budgets, {false, 1, "給与", salary});
    budgets.month_totals[3] = 100000;
    return budgets;
}

}  // namespace tavelo::report_fixture
