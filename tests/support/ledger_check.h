// Test support: recomputes every figure of a ledger from its month chains and compares.
#pragma once

#include <gtest/gtest.h>

#include "ledger/ledger.h"
#include "support/entry_record.h"

namespace tavelo::test_support {

// A ledger with start month 4, one extra category of each side and two accounts.
inline Ledger small_ledger()
{
    // Builds the fields by hand rather than through the registry functions. The flow tables have
    // seven rows: first year 2021 plus a span of 6.
    Ledger ledger;
    ledger.start_month = 4;
    // Each category starts with a name and empty monthly amounts and counts.
    ledger.income_categories = {{"雑益", {}, {}}, {"給与", {}, {}}};
    ledger.income_category_count = 2;
    ledger.expense_categories = {{"雑費", {}, {}}, {"食費", {}, {}}};
    ledger.expense_category_count = 2;
    ledger.accounts = {{"みずほ", 0, 0, 0, 0}, {"ゆうちょ", 0, 0, 0, 0}};
    ledger.account_count = 2;
    ledger.oldest_year = 2026;
    ledger.first_year = 2021;
    ledger.year_span = 6;
    ledger.cash_flows.assign(7, {});
    ledger.account_flows.assign(2, std::vector<YearFlow>(7));
    return ledger;
}

// Checks chains, counts and every year figure against what the entries say.
inline void expect_consistent(const Ledger& ledger, bool day_order = true)
{
    // Checked first because chain links index entries, so a wrong count would make the walk below
    // read past the end.
    ASSERT_EQ(static_cast<size_t>(ledger.entry_count), ledger.entries.size());
    // Visits per entry. The post-increment check below fails if any entry appears twice, in one
    // chain or in two.
    std::vector<int> seen(ledger.entries.size(), 0);
    // Twelve month slots, plus index 12 for the year.
    std::array<MonthTotals, 13> months{};
    auto income = ledger.income_categories;
    auto expense = ledger.expense_categories;
    // Copies keep the names and zero every figure, so the walk can rebuild them for comparison.
    for (auto& c : income) c.amounts = {}, c.counts = {};
    for (auto& c : expense) c.amounts = {}, c.counts = {};
    std::vector<AccountState> accounts(ledger.accounts.size());
    int total = 0;
    for (int s = 0; s < 12; ++s) {
        int prev = 0;
        int last_day = 0;
        int count = 0;
        // Links are 1-based entry indices and 0 ends a chain, so each entry is read at link - 1.
        for (int link = ledger.months[s].head; link != 0; link = ledger.entries[link - 1].next) {
            ASSERT_GT(link, 0);
            ASSERT_LE(link, ledger.entry_count);
            const auto& e = ledger.entries[link - 1];
            ASSERT_EQ(seen[link - 1]++, 0) << "entry in two chains";
            EXPECT_EQ(e.month_slot, s);
            // Each entry's back link must name the entry before it, or 0 at the head.
            EXPECT_EQ(e.prev, prev);
            // Day order is optional because entries posted without day order may be out of day
            // sequence.
            if (day_order) {
                EXPECT_GE(e.day, last_day);
            }
            last_day = e.day;
            prev = link;
            ++count;
            // The kind tests are independent of each other, so one entry can count in the flow
            // count, a side and an account.
            if (is_flow_kind(e.kind)) ++months[s].flow_count;
            if (is_income_kind(e.kind)) {
                months[s].income += e.amount;
                // Index 12 of a category's amounts and counts holds its year total, rebuilt
                // alongside the month slot.
                income[e.category].amounts[s] += e.amount;
                income[e.category].amounts[12] += e.amount;
                ++income[e.category].counts[s];
                ++income[e.category].counts[12];
            }
            if (is_expense_kind(e.kind)) {
                months[s].expense += e.amount;
                expense[e.category].amounts[s] += e.amount;
                expense[e.category].amounts[12] += e.amount;
                ++expense[e.category].counts[s];
                ++expense[e.category].counts[12];
            }
            if (is_bank_kind(e.kind)) {
                auto& a = accounts[e.account];
                ++a.count;
                (e.kind == kind_deposit || e.kind == kind_bank_income ? a.deposits : a.withdrawals) += e.amount;
            }
        }
        // The tail must be the last entry walked, or 0 for an empty slot.
        EXPECT_EQ(ledger.months[s].tail, prev);
        EXPECT_EQ(ledger.months[s].count, count) << "slot " << s;
        EXPECT_EQ(ledger.months[s].flow_count, months[s].flow_count) << "slot " << s;
        EXPECT_EQ(ledger.months[s].income, months[s].income) << "slot " << s;
        EXPECT_EQ(ledger.months[s].expense, months[s].expense) << "slot " << s;
        months[12].income += months[s].income;
        months[12].expense += months[s].expense;
        total += count;
    }
    EXPECT_EQ(total, ledger.entry_count);
    EXPECT_EQ(ledger.months[12].income, months[12].income);
    EXPECT_EQ(ledger.months[12].expense, months[12].expense);
    // The year row carries totals only, never a chain of its own.
    EXPECT_EQ(ledger.months[12].head, 0);
    EXPECT_EQ(ledger.months[12].count, 0);
    for (size_t c = 0; c < income.size(); ++c) {
        EXPECT_EQ(ledger.income_categories[c].amounts, income[c].amounts) << "income category " << c;
        EXPECT_EQ(ledger.income_categories[c].counts, income[c].counts) << "income category " << c;
    }
    for (size_t c = 0; c < expense.size(); ++c) {
        EXPECT_EQ(ledger.expense_categories[c].amounts, expense[c].amounts) << "expense category " << c;
        EXPECT_EQ(ledger.expense_categories[c].counts, expense[c].counts) << "expense category " << c;
    }
    // Balances are not recomputed: the bank balance is checked against the stored account
    // balances, summed in 64 bits.
    int64_t bank = 0;
    for (size_t a = 0; a < accounts.size(); ++a) {
        EXPECT_EQ(ledger.accounts[a].count, accounts[a].count) << "account " << a;
        EXPECT_EQ(ledger.accounts[a].deposits, accounts[a].deposits) << "account " << a;
        EXPECT_EQ(ledger.accounts[a].withdrawals, accounts[a].withdrawals) << "account " << a;
        bank += ledger.accounts[a].balance;
    }
    EXPECT_EQ(ledger.bank_balance, bank);
}

}  // namespace tavelo::test_support
