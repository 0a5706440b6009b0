/*
 * Tests searching entries. append_search_rows filters one ledger by a SearchQuery, and
 * add_search_totals sums the matched rows. search_all_years walks the fiscal years from
 * oldest_year up to the given year. It searches the loaded ledger from memory, fills a scratch
 * ledger for every other year through the caller's loader, and keeps each loader error while it
 * goes on with the remaining years. year_trend_rows is tested last, against the same household.
 */
#include <gtest/gtest.h>

#include <map>

#include "reports/report_fixture.h"
#include "reports/search_rows.h"
#include "reports/year_trend.h"
#include "storage/year_records.h"

using namespace tavelo;

namespace {

// The household with a withdrawal typed in full-width letters and a half-width katakana shop.
Ledger searched_household()
{
    Ledger ledger = report_fixture::household();
    // A withdrawal against account 0 and a cash expense, both in June, so width and kana matching
    // have an entry to find.
    report_fixture::post(ledger, 6, 1, kind_withdrawal, 5000, 0, 0, "ＡＴＭ引出");
    report_fixture::post(ledger, 6, 2, kind_cash_expense, 980, 1, 0, "ｺﾝﾋﾞﾆ");
    return ledger;
}

std::vector<std::string> descriptions_found(const Ledger& ledger, const SearchQuery& query)
{
    std::vector<SearchRow> rows;
    // The function appends, so an empty vector here means the rows hold only this query's matches.
    append_search_rows(ledger, query, rows);
    std::vector<std::string> found;
    for (const SearchRow& row : rows)
        found.push_back(row.description);
    return found;
}

SearchQuery text_query(std::string text)
{
    SearchQuery query;
    query.text = std::move(text);
    return query;
}

}  // namespace

TEST(SearchRows, TextIgnoresWidthKanaWidthAndCase)
{
    const Ledger ledger = searched_household();
    const struct {
        const char* text;
        std::vector<std::string> found;
    } cases[] = {
        {"atm", {"ＡＴＭ引出"}},
        {"ＡＴＭ", {"ＡＴＭ引出"}},
        {"コンビニ", {"ｺﾝﾋﾞﾆ"}},
        {"ｽｰﾊﾟｰ", {"スーパーマーケットで食料品のまとめ買い"}},
        {"４月分", {"4月分家賃", "4月分給料"}},
        {"給料", {"4月分給料", "5月分給料"}},
        {"見つからない", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(descriptions_found(ledger, text_query(c.text)), c.found) << c.text;
    // An empty query matches every entry: the household's 15 plus the 2 added here.
    EXPECT_EQ(descriptions_found(ledger, {}).size(), static_cast<size_t>(ledger.entry_count));
}

TEST(SearchRows, EachFilterAloneAndTogether)
{
    const Ledger ledger = searched_household();
    auto query = [](auto set) {
        SearchQuery q;
        set(q);
        return q;
    };
    const struct {
        const char* what;
        SearchQuery query;
        std::vector<std::string> found;
    } cases[] = {
        {"kind", query([](SearchQuery& q) { q.kind = kind_bank_income; }), {"4月分給料", "5月分給料", "株式配当"}},
        {"amount range, both ends included",
         query([](SearchQuery& q) {
             // Both ends count: the 5,000 and 12,345 entries match. The 20,000 withdrawal and the
             // 30,000 deposit do not.
             q.min_amount = 5000;
             q.max_amount = 12345;
         }),
         {"預け入れ", "電気代", "スーパーマーケットで食料品のまとめ買い", "携帯電話", "ＡＴＭ引出"}},
        {"dates across the calendar year, both ends included",
         query([](SearchQuery& q) {
             // Dates run from December 2025 into March 2026, which is still fiscal 2025, and both
             // end days are included.
             q.from = Date{2025, 12, 10};
             q.to = Date{2026, 3, 15};
         }),
         {"年末の買い出し", "株式配当", "文房具"}},
        {"category on the expense side", query([](SearchQuery& q) { q.category = "食費"; }),
         {"スーパーマーケットで食料品のまとめ買い", "八百屋", "ｺﾝﾋﾞﾆ", "年末の買い出し"}},
        {"category on the income side", query([](SearchQuery& q) { q.category = "給与"; }),
         {"通勤手当（精算済）", "4月分給料", "5月分給料"}},
        {"account: every bank kind, no cash kind",
         query([](SearchQuery& q) { q.account = "ゆうちょ銀行普通預金"; }),
         {"預け入れ", "電気代", "引き出し", "携帯電話", "株式配当"}},
        {"a name nobody has", query([](SearchQuery& q) { q.category = "旅行"; }), {}},
        {"together",
         query([](SearchQuery& q) {
             // 預け matches both deposits. The account keeps only May's, which is on みずほ, and 30,000
             // clears the minimum.
             q.text = "預け";
             q.account = "みずほ";
             q.min_amount = 20000;
         }),
         {"預け入れ"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(descriptions_found(ledger, c.query), c.found) << c.what;
}

TEST(SearchRows, RowCarriesItsYearDateNamesAndPlace)
{
    const Ledger ledger = searched_household();
    SearchQuery query;
    query.text = "株式";
    std::vector<SearchRow> rows;
    append_search_rows(ledger, query, rows);
    ASSERT_EQ(rows.size(), 1u);
    const SearchRow& row = rows[0];
    const SearchNames names = search_names(ledger);
    EXPECT_EQ(row.fiscal_year, 2025);
    EXPECT_EQ(row.date, (Date{2025, 12, 25}));
    EXPECT_EQ(row.kind, kind_bank_income);
    EXPECT_EQ(names.category_of(row), "臨時収入");
    EXPECT_EQ(names.account_of(row), "ゆうちょ銀行普通預金");
    EXPECT_EQ(row.amount, 30000);
    // Slot 8 is December (4 + 8). The 10 December entry takes position 0, so this one is at 1.
    EXPECT_EQ(row.place.slot, 8);
    EXPECT_EQ(row.place.position, 1);
    EXPECT_EQ(entry_at_link(ledger, row.place.link).description, "株式配当");

    query.text = "預け入れ";
    rows.clear();
    append_search_rows(ledger, query, rows);
    ASSERT_EQ(rows.size(), 2u);
    // rows[0] is April's deposit, and rows[1] is May's.
    EXPECT_EQ(names.category_of(rows[0]), "");  // a deposit has no category
    EXPECT_EQ(rows[1].date, (Date{2025, 5, 31}));
}

TEST(SearchRows, TotalsCountMoneyInAndOutOnly)
{
    SearchResult result;
    append_search_rows(searched_household(), {}, result.rows);
    add_search_totals(result);
    // Deposits and withdrawals are not counted. The zero-amount income still matches and adds 0.
    EXPECT_EQ(result.income_total, 3000 + 0 + 250000 + 250000 + 30000);
    EXPECT_EQ(result.expense_total, 80000 + 6500 + 12345 + 4200 + 5000 + 15000 + 1234 + 980);
}

// Years 2022 .. 2026 with 2025 loaded: the others come from the loader, one at a time.
class SearchAllYears : public testing::Test {
protected:
    // The household's loaded year is 2025. Moving oldest_year back to 2022 makes the search cover
    // five years.
    Ledger ledger = searched_household();
    std::vector<int> loads;
    std::map<int, std::string> broken;  // years whose loader fails, with the message

    void SetUp() override { ledger.oldest_year = 2022; }

    SearchResult search(const SearchQuery& query)
    {
        // The loader records each year it is asked for and returns the stored message for a year
        // marked broken. Otherwise it clears the scratch ledger and posts one June entry whose
        // amount is the year itself. The day is year % 28 + 1, so 2022 gives 7.
        return search_all_years(ledger, query, 2026, [this](int fiscal_year, Ledger& year) -> std::optional<std::string> {
            loads.push_back(fiscal_year);
            if (auto it = broken.find(fiscal_year); it != broken.end())
                return it->second;
            clear_year(year);
            year.shown_year = static_cast<int16_t>(fiscal_year);
            // One entry a year, in the year's June; this and the scratch's names are all it holds.
            report_fixture::post(year, 6, fiscal_year % 28 + 1, kind_cash_expense, fiscal_year, 1, 0, "給料日の外食");
            return std::nullopt;
        });
    }
};

TEST_F(SearchAllYears, ReadsEveryOtherYearOnceInOrderAndTheLoadedOneFromMemory)
{
    const SearchResult result = search(text_query("給料"));
    // 2025 never reaches the loader; its rows come from the loaded ledger.
    EXPECT_EQ(loads, (std::vector<int>{2022, 2023, 2024, 2026}));
    std::vector<std::pair<int, std::string>> found;
    for (const SearchRow& row : result.rows)
        found.emplace_back(row.fiscal_year, row.description);
    EXPECT_EQ(found, (std::vector<std::pair<int, std::string>>{{2022, "給料日の外食"},
                                                                {2023, "給料日の外食"},
                                                                {2024, "給料日の外食"},
                                                                {2025, "4月分給料"},
                                                                {2025, "5月分給料"},
                                                                {2026, "給料日の外食"}}));
    EXPECT_EQ(result.rows[0].date, (Date{2022, 6, 7}));
    EXPECT_EQ(result.names.category_of(result.rows[0]), "食費");
    // Only the two 2025 salaries are income. The loaded expenses come to 2022 + 2023 + 2024 +
    // 2026.
    EXPECT_EQ(result.income_total, 500000);
    EXPECT_EQ(result.expense_total, 2022 + 2023 + 2024 + 2026);
    EXPECT_TRUE(result.errors.empty());
}

TEST_F(SearchAllYears, DatesLimitTheYearsRead)
{
    SearchQuery query;
    // Both dates fall in fiscal 2023, which runs April to March, so no other year is read.
    query.from = Date{2023, 5, 1};  // fiscal year 2023
    query.to = Date{2024, 3, 31};   // still fiscal year 2023
    const SearchResult result = search(query);
    EXPECT_EQ(loads, (std::vector<int>{2023}));
    ASSERT_EQ(result.rows.size(), 1u);
    EXPECT_EQ(result.rows[0].fiscal_year, 2023);
}

TEST_F(SearchAllYears, AYearThatCannotBeReadIsReportedAndTheOthersStillSearched)
{
    broken[2023] = "ファイル/data/2023.zmoは異常です！";
    const SearchResult result = search(text_query("外食"));
    // The loader's message is kept word for word, and a failed year adds no rows.
    EXPECT_EQ(result.errors, (std::vector<std::string>{"ファイル/data/2023.zmoは異常です！"}));
    std::vector<int> years;
    for (const SearchRow& row : result.rows)
        years.push_back(row.fiscal_year);
    EXPECT_EQ(years, (std::vector<int>{2022, 2024, 2026}));
}

TEST(SearchRows, NothingRecordedYetSearchesNoYear)
{
    Ledger ledger;
    int loads = 0;
    // A default Ledger gives search_all_years no year to read, so the loader is never called.
    const SearchResult result = search_all_years(ledger, {}, 2026, [&](int, Ledger&) {
        ++loads;
        return std::optional<std::string>();
    });
    EXPECT_EQ(loads, 0);
    EXPECT_TRUE(result.rows.empty());
}

TEST(YearTrend, StoredSumsAndTheLoadedYearsLiveFigures)
{
    Ledger ledger = report_fixture::household();
    // The stored sums of 2025 are stale: the loaded year counts as it stands.
    ledger.cash_flows[2025 - 2019] = {1, 1};
    const std::vector<YearTrendRow> rows = year_trend_rows(ledger, 2026);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].fiscal_year, 2024);
    EXPECT_EQ(rows[0].income, 300000);
    EXPECT_EQ(rows[0].expense, 250000);
    // 2024 comes from its stored flows: 300,000 − 250,000 = 50,000, which is also its closing
    // balance.
    EXPECT_EQ(rows[0].difference, 50000);
    EXPECT_EQ(rows[0].closing_balance, 50000);
    EXPECT_EQ(rows[1].income, ledger.months[year_row].income);
    EXPECT_EQ(rows[1].expense, ledger.months[year_row].expense);
    // 2026 has no stored sums, so its income is 0 and its closing balance equals total_balance.
    EXPECT_EQ(rows[2].income, 0);
    EXPECT_EQ(rows[2].closing_balance, ledger.total_balance);
    // A default Ledger yields no trend rows.
    EXPECT_TRUE(year_trend_rows(Ledger(), 2026).empty());
}
