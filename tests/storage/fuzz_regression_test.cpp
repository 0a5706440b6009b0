// Inputs the fuzz targets once crashed on, kept so the faults stay mended.
#include <filesystem>

#include <gtest/gtest.h>

#include "ledger/registry.h"
#include "storage/definitions.h"
#include "storage/year_file.h"
#include "storage_support.h"

namespace tavelo {
namespace {

// The inputs kept in a folder; a missing or empty folder is a failure, or the test would pass
// having read nothing.
std::vector<std::string> inputs_in(const std::string& folder)
{
    std::vector<std::string> paths;
    const std::string path = test_support::fixture_path("fuzz/" + folder);
    // Checking first keeps directory_iterator from throwing on a missing folder, so that case also
    // reaches the failure below with an empty list.
    if (std::filesystem::is_directory(path))
        for (const auto& item : std::filesystem::directory_iterator(path))
            paths.push_back(item.path().string());
    if (paths.empty())
        ADD_FAILURE() << "no inputs in " << path;
    return paths;
}

TEST(FuzzRegression, DefinitionFilesReadOrAreRefusedAndWhatIsReadWritesBack)
{
    const Date today{2026, 11, 20};
    for (const std::string& path : inputs_in("definitions")) {
        Ledger ledger;
        // An input may be refused; the test only asks that parsing it neither crashes nor hangs,
        // so refused and unwritable inputs are skipped.
        if (parse_definitions(test_support::read_bytes(path), today, ledger).status != DefinitionsStatus::ok)
            continue;
        DefinitionsBytes written = definitions_bytes(ledger, today);
        if (written.error)
            continue;
        Ledger again;
        // ASSERT stops the whole test at the first input whose own written bytes do not parse
        // back, naming that input.
        ASSERT_EQ(parse_definitions(written.bytes, today, again).status, DefinitionsStatus::ok) << path;
        EXPECT_EQ(again.total_balance, ledger.total_balance) << path;
        EXPECT_EQ(again.bank_balance, ledger.bank_balance) << path;
    }
}

TEST(FuzzRegression, YearFilesLoadOrCancelAndWhatLoadsSavesBack)
{
    int saved_back = 0;
    for (const std::string& path : inputs_in("year_file")) {
        // A fresh fixture per input keeps one input's files from reaching the next.
        test_support::StorageFixture fixture({2026, 11, 20});
        std::filesystem::copy_file(path, fixture.file("2026.zmo"));
        Ledger ledger;
        reset_registry(ledger);
        add_income_category(ledger, "給与");
        add_expense_category(ledger, "食費");
        ledger.oldest_year = 2026;
        // Six flow-table slots from 2021 make index 5 the slot for 2026, the shown year.
        size_flow_tables(ledger, 2021, 6);
        ledger.shown_year = 2026;
        // Only must_end skips here; a load that fails in another way still goes on to the second
        // load below.
        if (load_year(fixture.context, ledger).status == StorageStatus::must_end)
            continue;
        // The first load's totals for this year are copied into slot 5, so the second load starts
        // from flow tables that already hold this year's figures.
        ledger.cash_flows[5] = {ledger.months[year_row].income, ledger.months[year_row].expense};
        for (size_t a = 0; a < ledger.accounts.size(); ++a)
            ledger.account_flows[a][5] = {ledger.accounts[a].deposits, ledger.accounts[a].withdrawals};
        if (!load_year(fixture.context, ledger).ok())
            continue;
        const int16_t count = ledger.entry_count;
        ledger.data_changed = 1;
        if (!save_year(fixture.context, ledger).ok())
            continue;
        ASSERT_TRUE(load_year(fixture.context, ledger).ok()) << path;
        EXPECT_EQ(ledger.entry_count, count) << path;
        ++saved_back;
    }
    // Without this check the test would pass even if every input were skipped before the save.
    EXPECT_GT(saved_back, 0) << "no input loaded, so nothing was saved back";
}

}  // namespace
}  // namespace tavelo
