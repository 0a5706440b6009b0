/*
 * Tests how entry and batch inputs become ledger data. A name is either picked by row or typed as
 * a new name. Each kind decides which of the category and account boxes count for completeness,
 * for new-name counts, for the Shift_JIS check and for registration. Registering writes typed
 * names at the next row numbers and rewrites the input to pick them, so a retried post registers
 * nothing twice. Batch inputs follow the same rules, with line names held in the batch until
 * booking.
 */
#include "ledger/entry_input.h"

#include <gtest/gtest.h>

#include "support/ledger_check.h"

using namespace tavelo;
using tavelo::test_support::small_ledger;

namespace {

const Date today{2026, 12, 12};

NameChoice picked(int row) { return {static_cast<int16_t>(row), {}}; }
// Row -1 marks a typed name; picked rows are existing numbers.
NameChoice typed(const char* name) { return {-1, name}; }

// Defaults to a date before today, picked row 0 for both names, and an amount of 500.
EntryInput input(int16_t kind, NameChoice category = picked(0), NameChoice account = picked(0), int32_t amount = 500)
{
    return {{2026, 12, 1}, "昼食", kind, std::move(category), std::move(account), amount};
}

// The entry being changed, on a stored date the user left as it was.
EntryInput stored(const Date& date)
{
    EntryInput in = input(kind_cash_expense);
    in.date = date;
    // A stored date passes even when it is after today or does not exist in its year, as the last
    // two cases below show.
    in.stored_date = true;
    return in;
}

}  // namespace

TEST(EntryInput, KindsChooseTheirCategorySide)
{
    EXPECT_EQ(category_side(kind_cash_income), side_income);
    EXPECT_EQ(category_side(kind_bank_income), side_income);
    EXPECT_EQ(category_side(kind_cash_expense), side_expense);
    EXPECT_EQ(category_side(kind_bank_expense), side_expense);
    // Deposits and withdrawals have no category side, so their category box is not used.
    EXPECT_EQ(category_side(kind_deposit), std::nullopt);
    EXPECT_EQ(category_side(kind_withdrawal), std::nullopt);
}

TEST(EntryInput, CompleteOnlyWithWhatItsKindNeeds)
{
    struct Case {
        const char* name;
        EntryInput input;
        bool complete;
    };
    EntryInput future = input(kind_cash_income);
    future.date = {2026, 12, 13};
    // Amounts must be above 0 and dates not after today. Income and expense kinds need a category
    // name, and a withdrawal or bank income needs an account name, while cash kinds ignore the
    // account box.
    const Case cases[] = {
        {"picked names", input(kind_cash_expense), true},
        {"typed names", input(kind_bank_expense, typed("交際費"), typed("楽天")), true},
        {"amount 0", input(kind_cash_income, picked(0), picked(0), 0), false},
        {"negative amount", input(kind_cash_income, picked(0), picked(0), -5), false},
        {"after today", future, false},
        {"no category", input(kind_cash_expense, typed("")), false},
        {"transfer needs no category", input(kind_deposit, typed("")), true},
        {"bank kind without account", input(kind_withdrawal, picked(0), typed("")), false},
        {"cash kind needs no account", input(kind_cash_income, picked(0), typed("")), true},
        {"bank income without account", input(kind_bank_income, picked(1), typed("")), false},
        {"stored date after today", stored(future.date), true},
        {"stored 29 February of a common year", stored({2027, 2, 29}), true},
    };
    const Ledger ledger = small_ledger();
    for (const Case& c : cases)
        EXPECT_EQ(entry_input_complete(ledger, c.input, today), c.complete) << c.name;
}

TEST(EntryInput, CountsOnlyTheTypedNamesItsKindUses)
{
    struct Case {
        const char* name;
        EntryInput input;
        int income, expense, accounts;
    };
    // Only the boxes the kind uses count: bank income counts both names, cash expense only the
    // category, and a deposit only the account.
    const Case cases[] = {
        {"picked", input(kind_bank_expense), 0, 0, 0},
        {"income and account", input(kind_bank_income, typed("臨時"), typed("楽天")), 1, 0, 1},
        {"expense", input(kind_cash_expense, typed("交際費"), typed("楽天")), 0, 1, 0},
        {"transfer", input(kind_deposit, typed("臨時"), typed("楽天")), 0, 0, 1},
    };
    for (const Case& c : cases) {
        const NewNames names = new_names(c.input);
        EXPECT_EQ(names.income, c.income) << c.name;
        EXPECT_EQ(names.expense, c.expense) << c.name;
        EXPECT_EQ(names.accounts, c.accounts) << c.name;
    }
}

TEST(EntryInput, RefusesEveryTextItWouldStoreWithoutCp932Form)
{
    struct Case {
        const char* name;
        EntryInput input;
        std::optional<std::string> message;
    };
    EntryInput description = input(kind_cash_expense);
    description.description = "森鷗外";
    // The message names the field and quotes the text; a box the kind does not use is not checked.
    const Case cases[] = {
        {"plain texts", input(kind_bank_expense, typed("交際費"), typed("楽天")), std::nullopt},
        {"description", description, "摘要「森鷗外」にはShift_JISで保存できない文字があります。"},
        {"typed category", input(kind_cash_income, typed("鷗")), "分類「鷗」にはShift_JISで保存できない文字があります。"},
        {"typed account", input(kind_withdrawal, picked(0), typed("🏦")),
         "金融機関名「🏦」にはShift_JISで保存できない文字があります。"},
        {"a name its kind does not use", input(kind_deposit, typed("鷗"), picked(0)), std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(uncodable_text_message(c.input), c.message) << c.name;

    Batch batch;
    batch.lines.push_back({"a", side_expense, 0, 10});
    // The batch check covers the typed account, the temporary category names and each line's
    // description.
    EXPECT_EQ(uncodable_text_message(batch, {{2026, 12, 1}, typed("楽天")}), std::nullopt);
    EXPECT_EQ(uncodable_text_message(batch, {{2026, 12, 1}, typed("鷗")}),
              "金融機関名「鷗」にはShift_JISで保存できない文字があります。");
    batch.tmp_in_bunrui.push_back("臨時😀");
    EXPECT_EQ(uncodable_text_message(batch, {{2026, 12, 1}, std::nullopt}),
              "分類「臨時😀」にはShift_JISで保存できない文字があります。");
    batch.lines.push_back({"森鷗外", side_expense, 0, 10});
    // With both a bad line description and a bad temporary name, the description is the one
    // reported.
    EXPECT_EQ(uncodable_text_message(batch, {{2026, 12, 1}, std::nullopt}),
              "摘要「森鷗外」にはShift_JISで保存できない文字があります。");
}

TEST(EntryInput, TypedNamesAreRegisteredOnce)
{
    Ledger ledger = small_ledger();
    EntryInput in = input(kind_bank_expense, typed("交際費"), typed("楽天"), 1200);
    // Expense categories and accounts each held rows 0 and 1, so both typed names take row 2, and
    // the ledger is marked changed.
    const EntryRecord record = entry_record_registering_names(ledger, in);
    EXPECT_EQ(record.day, 1);
    EXPECT_EQ(record.description, "昼食");
    EXPECT_EQ(record.kind, kind_bank_expense);
    EXPECT_EQ(record.category, 2);
    EXPECT_EQ(record.account, 2);
    EXPECT_EQ(record.amount, 1200);
    EXPECT_EQ(ledger.expense_categories[2].name, "交際費");
    EXPECT_EQ(ledger.accounts[2].name, "楽天");
    EXPECT_EQ(ledger.data_changed, 1);
    // The input now picks row 2, which keeps a retry from registering again.
    EXPECT_EQ(in.category.row, 2);
    EXPECT_EQ(in.account.row, 2);

    // A second attempt (the first could not be posted) registers nothing more.
    const EntryRecord again = entry_record_registering_names(ledger, in);
    EXPECT_EQ(again.category, 2);
    EXPECT_EQ(ledger.expense_category_count, 3);
    EXPECT_EQ(ledger.account_count, 3);
    EXPECT_EQ(ledger.income_category_count, 2);
}

TEST(EntryInput, PickedNamesAndUnusedBoxesRegisterNothing)
{
    Ledger ledger = small_ledger();
    EntryInput transfer = input(kind_deposit, typed("臨時"), picked(1));
    // The deposit ignores its typed category and the cash income its typed account, so nothing is
    // registered and data_changed stays 0.
    const EntryRecord deposit = entry_record_registering_names(ledger, transfer);
    EXPECT_EQ(deposit.category, 0);
    EXPECT_EQ(deposit.account, 1);
    EntryInput cash = input(kind_cash_income, picked(1), typed("楽天"));
    const EntryRecord income = entry_record_registering_names(ledger, cash);
    EXPECT_EQ(income.category, 1);
    EXPECT_EQ(income.account, 0);
    EXPECT_EQ(ledger.income_category_count, 2);
    EXPECT_EQ(ledger.account_count, 2);
    EXPECT_EQ(ledger.data_changed, 0);
}

TEST(BatchInput, LinesTakeTypedNamesAsNewBatchNames)
{
    const Ledger ledger = small_ledger();
    Batch batch;
    // A line needs a nonzero amount, with negative allowed, and a non-empty name.
    EXPECT_FALSE(line_input_complete({"a", side_expense, picked(0), 0}));
    EXPECT_FALSE(line_input_complete({"a", side_expense, typed(""), 10}));
    EXPECT_TRUE(line_input_complete({"a", side_expense, typed("交際費"), 10}));
    EXPECT_TRUE(line_input_complete({"返品", side_expense, picked(0), -500}));  // a negative CSV line

    EXPECT_EQ(batch_line(batch, ledger, {"a", side_expense, picked(1), 10}), (BatchLine{"a", side_expense, 1, 10}));
    // A typed line name goes to the batch's temporary list at the next number, 2, without matching
    // the registered 食費.
    EXPECT_EQ(batch_line(batch, ledger, {"b", side_expense, typed("食費"), 20}), (BatchLine{"b", side_expense, 2, 20}));
    EXPECT_EQ(batch_line(batch, ledger, {"c", side_income, typed("臨時"), 30}), (BatchLine{"c", side_income, 2, 30}));
    EXPECT_EQ(batch.tmp_out_bunrui, std::vector<std::string>{"食費"});
    EXPECT_EQ(batch.tmp_in_bunrui, std::vector<std::string>{"臨時"});
}

TEST(BatchInput, CompleteWithLinesAndAnAccountWhenTheBankIsChecked)
{
    const Ledger ledger = small_ledger();
    Batch batch;
    // No account box means a cash batch; a given box means a bank batch, which needs a name.
    const BatchInput cash{{2026, 12, 1}, std::nullopt};
    EXPECT_FALSE(batch_input_complete(ledger, batch, cash, today));  // no lines
    batch.lines.push_back({"a", side_expense, 0, 10});
    EXPECT_TRUE(batch_input_complete(ledger, batch, cash, today));
    EXPECT_FALSE(batch_input_complete(ledger, batch, {{2026, 12, 13}, std::nullopt}, today));
    EXPECT_FALSE(batch_input_complete(ledger, batch, {{2026, 12, 1}, typed("")}, today));
    EXPECT_TRUE(batch_input_complete(ledger, batch, {{2026, 12, 1}, typed("楽天")}, today));
    EXPECT_TRUE(batch_input_complete(ledger, batch, {{2026, 12, 1}, picked(1)}, today));
    // The stored date of an entry being changed, handed over by the entry window.
    EXPECT_TRUE(batch_input_complete(ledger, batch, {{2026, 12, 13}, std::nullopt, true}, today));
}

TEST(BatchInput, BookingRegistersTheTypedAccountAndTheNewCategoriesOnce)
{
    Ledger ledger = small_ledger();
    Batch batch;
    batch.lines.push_back(batch_line(batch, ledger, {"a", side_expense, typed("交際費"), 10}));
    batch.lines.push_back(batch_line(batch, ledger, {"b", side_income, typed("臨時"), 20}));
    BatchInput in{{2026, 11, 30}, typed("楽天")};
    // Each typed name counts once: the account, plus one name in each temporary list.
    const NewNames names = new_names(batch, in);
    EXPECT_EQ(names.income, 1);
    EXPECT_EQ(names.expense, 1);
    EXPECT_EQ(names.accounts, 1);

    // A given account makes the kind base bank income, and the account and both temporary names
    // are written at row 2.
    const BatchBooking booking = booking_registering_names(ledger, batch, in);
    EXPECT_EQ(booking.month, 11);
    EXPECT_EQ(booking.day, 30);
    EXPECT_EQ(booking.kind_base, kind_bank_income);
    EXPECT_EQ(booking.account, 2);
    EXPECT_EQ(ledger.accounts[2].name, "楽天");
    EXPECT_EQ(ledger.expense_categories[2].name, "交際費");
    EXPECT_EQ(ledger.income_categories[2].name, "臨時");
    EXPECT_EQ(ledger.data_changed, 1);

    booking_registering_names(ledger, batch, in);  // a second attempt
    EXPECT_EQ(ledger.account_count, 3);
    EXPECT_EQ(ledger.expense_category_count, 3);
    EXPECT_EQ(ledger.income_category_count, 3);
    // After booking, nothing new remains to count.
    const NewNames none = new_names(batch, in);
    EXPECT_EQ(none.income + none.expense + none.accounts, 0);
}

TEST(BatchInput, CashBookingRegistersNothing)
{
    Ledger ledger = small_ledger();
    Batch batch;
    batch.lines.push_back({"a", side_expense, 1, 10});
    BatchInput in{{2026, 12, 1}, std::nullopt};
    // A cash batch books with account 0 and leaves the ledger unchanged.
    const BatchBooking booking = booking_registering_names(ledger, batch, in);
    EXPECT_EQ(booking.kind_base, kind_cash_income);
    EXPECT_EQ(booking.account, 0);
    EXPECT_EQ(ledger.data_changed, 0);
}
