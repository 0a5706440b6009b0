// The account views: the passbook of one account across a year switch, the current holdings after
// postings of every kind in two years, their printing, and the wallet count that posts the
// difference to the counted cash. Today is 2026-12-12, the fiscal year starts in April, data since 2024.
#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QtTest>

#include "actions/posting_across_years.h"
#include "ledger/cp932.h"
#include "ledger/registry.h"
#include "ledger/text.h"
#include "reports/reports.h"
#include "support/review_windows.h"
#include "windows/form_aridaka.h"
#include "windows/form_bank.h"
#include "windows/ui/widgets/amount_box.h"
#include "windows/ui/widgets/list_view.h"
#include "windows/ui/widgets/period_navigator.h"

using namespace tavelo;
using namespace tavelo::test_support;

namespace {

// Posts into a fiscal year as the entry windows do: the loaded year is switched (and saved) first.
void post_in(WindowFixture& f, int fiscal_year, int month, int day, int kind, int amount, int category, int account,
             const char* description)
{
    // post_into_year switches the loaded year to fiscal_year and runs the lambda on the ledger.
    // The lambda inserts one entry into the given month. QVERIFY2 in this helper returns only from
    // the helper, with the description as the failure text.
    StorageContext storage = f.context.storage();
    const YearPosting posting = post_into_year(storage, f.ledger, fiscal_year, [&](Ledger& l) {
        return insert_entry(l, month, entry(day, kind, amount, category, account, description), true);
    });
    QVERIFY2(posting.posted(), description);
}

// Accounts みずほ 0, ゆうちょ 1, 新生 2. みずほ ends 2025 at 12,500; ゆうちょ at 0 after a deposit and
// a withdrawal of 1,500; 新生 at 7,000 with no movement in 2026. 2026 is loaded and unsaved.
void passbooks(WindowFixture& f)
{
    prepare_ledger(f);
    add_account(f.ledger, "新生");
    // みずほ gets 10,000 in May 2025 and 2,500 interest in January 2026, which gives its 12,500 at
    // the end of fiscal 2025.
    post_in(f, 2025, 5, 1, kind_deposit, 10000, 0, 0, "預け入れ");
    post_in(f, 2025, 7, 1, kind_deposit, 1500, 0, 1, "積立");
    post_in(f, 2025, 7, 2, kind_withdrawal, 1500, 0, 1, "払戻し");
    post_in(f, 2025, 8, 1, kind_deposit, 7000, 0, 2, "定期");
    post_in(f, 2025, 1, 15, kind_bank_income, 2500, 1, 0, "利息");  // January 2026 closes fiscal 2025
    // 2026's みずほ rows run from the opening 12,500: −1,000 gives 11,500, then −500 gives 11,000.
    // The 300,000 cash income appears in no passbook.
    post_in(f, 2026, 4, 5, kind_withdrawal, 1000, 0, 0, "引き出し");
    post_in(f, 2026, 4, 20, kind_cash_income, 300000, 1, 0, "給与");
    post_in(f, 2026, 5, 10, kind_bank_expense, 500, 1, 0, "電話代");
    // The last posting leaves 2026 loaded, with ゆうちょ's only 2026 movement being 3,000 in.
    post_in(f, 2026, 6, 1, kind_deposit, 3000, 0, 1, "積立");
}

// Collects the texts of every row in model order, so that whole passbooks can be compared at once.
QList<QStringList> all_rows(const QAbstractItemModel& model)
{
    QList<QStringList> rows;
    for (int row = 0; row < model.rowCount(); ++row)
        rows << row_texts(model, row);
    return rows;
}

// Holdings over two years and every kind, the later year posted first so that 2025 is the one
// loaded: みずほ 75,000, ゆうちょ 52,000, cash −4,000 (more paid in cash than recorded as cash).
void holdings(WindowFixture& f)
{
    // Traced: みずほ 100,000 − 20,000 − 5,000 = 75,000. ゆうちょ 10,000 − 8,000 + 50,000 = 52,000. Cash
    // in 2025: 200,000 − 30,000 − 100,000 + 20,000 = 90,000. Cash in 2026: −60,000 − 10,000 +
    // 1,000 − 25,000 = −94,000. That gives −4,000 in all.
    prepare_ledger(f);
    post_in(f, 2026, 6, 1, kind_cash_expense, 60000, 1, 0, "家賃");
    post_in(f, 2026, 6, 2, kind_deposit, 10000, 0, 1, "積立");
    post_in(f, 2026, 6, 3, kind_bank_expense, 8000, 1, 1, "保険");
    post_in(f, 2026, 6, 4, kind_cash_income, 1000, 1, 0, "謝礼");
    post_in(f, 2026, 6, 5, kind_cash_expense, 25000, 1, 0, "旅行");
    post_in(f, 2025, 4, 1, kind_cash_income, 200000, 1, 0, "給与");
    post_in(f, 2025, 4, 2, kind_cash_expense, 30000, 1, 0, "食費");
    post_in(f, 2025, 4, 3, kind_deposit, 100000, 0, 0, "預け入れ");
    post_in(f, 2025, 4, 4, kind_withdrawal, 20000, 0, 0, "引き出し");
    post_in(f, 2025, 4, 5, kind_bank_income, 50000, 1, 1, "振込");
    post_in(f, 2025, 4, 6, kind_bank_expense, 5000, 1, 0, "電気代");
}

// One "name=amount" string per shown slot. An empty slot reads "=".
QStringList account_rows(const form_aridaka& w)
{
    QStringList rows;
    for (int i = 0; i < form_aridaka::shown_accounts; ++i)
        rows << w.lbl_bank[i]->text() + QLatin1Char('=') + w.lbl_kin[i]->text();
    return rows;
}

// print_report writes the report into the channel, and bytes() returns what was written. This
// gives the bytes a window's print should leave in its file.
QByteArray report_bytes(const Ledger& ledger, PrintRequest request)
{
    FileChannel channel("unused");
    print_report(ledger, request, channel);
    return QByteArray::fromStdString(channel.bytes());
}

// Cash 12,000 (20,000 in, 3,000 spent, 5,000 deposited), 2026 loaded and saved.
void wallet(WindowFixture& f)
{
    // Cash is 20,000 − 3,000 − 5,000 = 12,000, and the 5,000 sits in the bank. The explicit save
    // puts 2026 on disk, so later tests can compare the file.
    prepare_ledger(f);
    post_in(f, 2025, 4, 1, kind_cash_income, 20000, 1, 0, "給与");
    post_in(f, 2026, 5, 1, kind_cash_expense, 3000, 1, 0, "食費");
    post_in(f, 2026, 5, 2, kind_deposit, 5000, 0, 0, "預け入れ");
    StorageContext storage = f.context.storage();
    QVERIFY(save_year(storage, f.ledger).ok());
}

// Focus comes first, so the digits go through the box's own key handling, as they do for a user
// typing.
void type_amount(AmountBox* box, const char* digits)
{
    box->setFocus();
    QTest::keyClicks(box, QString::fromLatin1(digits));
}

}  // namespace

class AccountViewsTest : public QObject {
    Q_OBJECT
private slots:
    void the_passbook_runs_each_account_through_the_years()
    {
        WindowFixture f;
        passbooks(f);
        form_bank w(f.context);
        w.show();
        // Three years, 2024 to 2026, are listed, and the latest one is current, so only the
        // previous-year button is enabled.
        QCOMPARE(w.cmb_nen->count(), 3);
        QCOMPARE(w.cmb_nen->currentText(), QStringLiteral("2026年度(2026年 4月～2027年 3月)"));
        QCOMPARE(w.cmb_bank->count(), 3);
        QCOMPARE(w.cmb_bank->currentText(), QStringLiteral("みずほ"));
        QVERIFY(w.navigator->cmd_y_before->isEnabled());
        QVERIFY(!w.navigator->cmd_y_next->isEnabled());
        // Opening at 12,500 from 2025; the cash income has no row.
        QCOMPARE(all_rows(w.rows()), (QList<QStringList>{{"04/05", "引き出し", " ", "1,000", "11,500"},
                                                          {"05/10", "電話代", " ", "500", "11,000"}}));

        // The switch saves 2026 first, hence data_changed 0, and then reads 2025.
        w.navigator->cmd_y_before->click();  // 2026 is saved, 2025 read from its file
        QCOMPARE(f.ledger.shown_year, 2025);
        QCOMPARE(f.ledger.data_changed, 0);
        QCOMPARE(w.cmb_bank->currentText(), QStringLiteral("みずほ"));
        QCOMPARE(all_rows(w.rows()), (QList<QStringList>{{"05/01", "預け入れ", "10,000", " ", "10,000"},
                                                          {"01/15", "利息", "2,500", " ", "12,500"}}));
        QVERIFY(w.navigator->cmd_y_next->isEnabled());

        w.cmb_bank->setCurrentIndex(1);  // the year stays
        QCOMPARE(f.ledger.shown_year, 2025);
        // In 2025 ゆうちょ goes 1,500 in and 1,500 out. A balance of zero shows as an empty cell.
        QCOMPARE(all_rows(w.rows()), (QList<QStringList>{{"07/01", "積立", "1,500", " ", "1,500"},
                                                          {"07/02", "払戻し", " ", "1,500", ""}}));
        w.lv_bank->selectAll();
        // Releasing the right button over the selected rows opens the context menu. The sum action
        // then totals the selection into one message.
        QTest::mouseRelease(w.lv_bank->viewport(), Qt::RightButton, {}, QPoint(20, 10));
        QVERIFY(w.menu_context->isVisible());
        w.menu_context->close();
        w.menu_sum->trigger();
        QCOMPARE(f.dialogs.messages.last().text, QStringLiteral("入金合計　     1,500円\r\n出金合計　     1,500円"));
        QCOMPARE(f.dialogs.messages.last().title, QStringLiteral("選択合計"));

        w.navigator->cmd_y_next->click();  // the account stays
        QCOMPARE(w.cmb_bank->currentText(), QStringLiteral("ゆうちょ"));
        QCOMPARE(all_rows(w.rows()), (QList<QStringList>{{"06/01", "積立", "3,000", " ", "3,000"}}));

        // 新生 has its 7,000 from 2025 but no 2026 rows. Selecting index 0 loads the oldest year,
        // where the previous button turns off, and the selection sum stays the only message.
        w.cmb_bank->setCurrentIndex(2);  // 7,000 at the start of the year, no movement in it
        QCOMPARE(w.rows().rowCount(), 0);
        w.navigator->select(0);
        QCOMPARE(f.ledger.shown_year, 2024);
        QCOMPARE(w.rows().rowCount(), 0);
        QVERIFY(!w.navigator->cmd_y_before->isEnabled());
        QCOMPARE(f.dialogs.messages.size(), 1);
    }

    // December's lines were out of sight below April's: the latest line is the one in view.
    void the_passbook_opens_at_its_latest_line()
    {
        WindowFixture f;
        passbooks(f);
        // 28 days × 2 months add 56 rows to the 2 already in 2026, so the passbook has 58 rows and
        // cannot fit at once.
        for (int day = 1; day <= 28; ++day)
            for (int month : {7, 12})
                post_in(f, 2026, month, day, kind_bank_expense, 10, 1, 0, "引落");
        form_bank w(f.context);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        const int last = w.rows().rowCount() - 1;
        QVERIFY(last > 50);
        const auto in_view = [&](int row) {
            return w.lv_bank->viewport()->rect().contains(w.lv_bank->visualRect(w.rows().index(row, 0)));
        };
        // QTRY_VERIFY retries, because the scroll to the last row may settle only after the window
        // is exposed.
        QTRY_VERIFY(in_view(last));
        QVERIFY(!in_view(0));
    }

    void the_passbook_prints_the_account_chosen()
    {
        WindowFixture f;
        passbooks(f);
        form_bank w(f.context);
        w.show();
        QCOMPARE(w.rows().headerData(form_bank::col_deposit, Qt::Horizontal).toString(), QStringLiteral("入金"));
        w.cmb_bank->setCurrentIndex(1);
        const QString path = f.folder.filePath(QStringLiteral("bank.txt"));
        PrintRequest asked;
        // The print is directed into path, and the request made is kept in asked.
        print_to_file(f, path, &asked);
        w.cmd_print->click();
        QCOMPARE(asked.report_kind, report_bank_ledger);
        QCOMPARE(asked.report_target, 1);
        // Target 1 is ゆうちょ, the account chosen above, and the expected bytes must contain its
        // CP932 name.
        const QByteArray expected = report_bytes(f.ledger, {report_bank_ledger, 0, 1});
        QVERIFY(expected.contains(to_cp932("ゆうちょ").value().c_str()));
        QCOMPARE(read_file(path), expected);
    }

    void holdings_cover_every_kind_and_every_year()
    {
        WindowFixture f;
        holdings(f);
        // The 2025 postings came last, so 2025 is loaded, yet the totals still cover both years.
        QCOMPARE(f.ledger.shown_year, 2025);
        form_aridaka w(f.context);
        w.show();
        QCOMPARE(w.windowTitle(), QStringLiteral("Tavelo"));
        // 75,000 + 52,000 = 127,000 in the bank, −4,000 in cash, and 123,000 in all. With two
        // accounts there is nothing to scroll.
        QCOMPARE(w.lbl_tyokin->text(), QStringLiteral("127,000"));
        QCOMPARE(account_rows(w), (QStringList{"みずほ=75,000", "ゆうちょ=52,000", "=", "=", "="}));
        QCOMPARE(w.lbl_genkin->text(), QStringLiteral("-4,000"));
        QCOMPARE(w.lbl_kei->text(), QStringLiteral("123,000"));
        QVERIFY(!w.vsc->isEnabled());

        const QString path = f.folder.filePath(QStringLiteral("aridaka.txt"));
        PrintRequest asked;
        print_to_file(f, path, &asked);
        w.cmd_print->click();
        QCOMPARE(asked.report_kind, report_holdings);
        QCOMPARE(read_file(path), report_bytes(f.ledger, {report_holdings, 0, 0}));
        QVERIFY(w.isVisible());

        // Enter anywhere but in the amount box is ＯＫ.
        QTest::keyClick(w.vsc, Qt::Key_Return);
        QVERIFY(!w.isVisible());
    }

    void holdings_show_five_accounts_at_a_time_data()
    {
        QTest::addColumn<int>("accounts");
        QTest::addColumn<bool>("scrolls");
        QTest::addColumn<int>("maximum");
        QTest::addColumn<QString>("first_after_page");
        QTest::addColumn<QString>("last_after_page");
        QTest::addColumn<QString>("banks");
        QTest::addColumn<QString>("cash");
        // Traced for "twelve": the deposits total 1,000 × (1 + … + 12) = 78,000 and cash is
        // 100,000 − 78,000 = 22,000. The scroll maximum is 12 − 5 = 7. One page step of 5 shows
        // 口座6 to 口座10. For "six" the step is capped at the maximum 1, so it shows 口座2 to 口座6.
        QTest::newRow("none") << 0 << false << 0 << "=" << "=" << "0" << "100,000";
        QTest::newRow("three") << 3 << false << 0 << "口座1=1,000" << "=" << "6,000" << "94,000";
        QTest::newRow("five") << 5 << false << 0 << "口座1=1,000" << "口座5=5,000" << "15,000" << "85,000";
        QTest::newRow("six") << 6 << true << 1 << "口座2=2,000" << "口座6=6,000" << "21,000" << "79,000";
        QTest::newRow("twelve") << 12 << true << 7 << "口座6=6,000" << "口座10=10,000" << "78,000" << "22,000";
    }
    void holdings_show_five_accounts_at_a_time()
    {
        QFETCH(int, accounts);
        QFETCH(bool, scrolls);
        QFETCH(int, maximum);
        QFETCH(QString, first_after_page);
        QFETCH(QString, last_after_page);
        QFETCH(QString, banks);
        QFETCH(QString, cash);
        WindowFixture f;
        // Here the postings go straight into the loaded year, with no switch or save in between.
        prepare_ledger(f, false);
        post(f.ledger, 5, 1, kind_cash_income, 100000, 1, 0, "給与");
        for (int a = 0; a < accounts; ++a) {
            add_account(f.ledger, "口座" + std::to_string(a + 1));
            post(f.ledger, 5, 2, kind_deposit, 1000 * (a + 1), 0, a, "預け入れ");
        }
        form_aridaka w(f.context);
        w.show();
        QCOMPARE(w.vsc->isEnabled(), scrolls);
        QCOMPARE(w.vsc->maximum(), maximum);
        QCOMPARE(w.vsc->pageStep(), 5);
        QCOMPARE(w.lbl_tyokin->text(), banks);
        QCOMPARE(w.lbl_genkin->text(), cash);
        QCOMPARE(w.lbl_kei->text(), QStringLiteral("100,000"));
        w.vsc->triggerAction(QAbstractSlider::SliderPageStepAdd);
        QCOMPARE(account_rows(w).first(), first_after_page);
        QCOMPARE(account_rows(w).last(), last_after_page);
    }

    void the_wallet_count_posts_the_difference_today_data()
    {
        QTest::addColumn<QString>("counted");
        QTest::addColumn<bool>("answer");
        QTest::addColumn<QString>("difference");
        QTest::addColumn<QString>("question");
        QTest::addColumn<QString>("posted");  // description = kind category amount, or empty
        QTest::addColumn<QString>("cash_after");
        QTest::addColumn<QString>("total_after");  // cash and the 5,000 deposited
        // The difference is the counted amount minus the 12,000 on record. A shortfall posts 使途不明金
        // as kind 2 under 雑費, and a surplus posts 現金過不足 as kind 1 under 雑益. The total always adds
        // the 5,000 deposited.
        QTest::newRow("less") << "10800" << true << "-1,200"
                              << "手元の現金が1,200円足りません。\n「使途不明金」1,200円を今日の出金として登録します。\nこれでいいですか？"
                              << "使途不明金=2 雑費 1200" << "10,800" << "15,800";
        QTest::newRow("more") << "12300" << true << "300"
                              << "手元の現金が300円多くあります。\n「現金過不足」300円を今日の入金として登録します。\nこれでいいですか？"
                              << "現金過不足=1 雑益 300" << "12,300" << "17,300";
        QTest::newRow("less, not confirmed") << "500" << false << "-11,500"
                                             << "手元の現金が11,500円足りません。\n「使途不明金」11,500円を今日の出金として登録します。\nこれでいいですか？"
                                             << "" << "12,000" << "17,000";
        QTest::newRow("equal") << "12000" << true << "0" << "" << "" << "12,000" << "17,000";
    }
    // A run that only looks: the difference is shown, and neither the button nor Enter registers it.
    void a_run_that_only_looks_registers_no_difference()
    {
        WindowFixture f;
        wallet(f);
        // A non-empty read_only text puts the window in look-only mode, so the difference is
        // worked out (11,000 − 12,000 = −1,000) but never posted.
        f.context.read_only = "読み取り専用です";
        const int16_t entries = f.ledger.entry_count;
        form_aridaka w(f.context);
        w.show();
        type_amount(w.txt_temoto, "11000");
        QCOMPARE(w.lbl_sagaku->text(), QStringLiteral("-1,000"));
        QVERIFY(!w.cmd_syogo->isEnabled());
        QTest::keyClick(w.txt_temoto, Qt::Key_Return);
        QVERIFY(f.dialogs.questions.isEmpty());
        QVERIFY(f.dialogs.messages.isEmpty());
        QCOMPARE(f.ledger.entry_count, entries);
    }

    void the_wallet_count_posts_the_difference_today()
    {
        QFETCH(QString, counted);
        QFETCH(bool, answer);
        QFETCH(QString, difference);
        QFETCH(QString, question);
        QFETCH(QString, posted);
        QFETCH(QString, cash_after);
        QFETCH(QString, total_after);
        WindowFixture f;
        wallet(f);
        const int16_t entries = f.ledger.entry_count;
        // The saved 2026 bytes let the refused and equal cases prove that nothing was written.
        const QByteArray saved = read_file(year_file(f, 2026));
        form_aridaka w(f.context);
        w.show();
        QCOMPARE(w.lbl_genkin->text(), QStringLiteral("12,000"));
        QCOMPARE(w.lbl_sagaku->text(), QString());  // nothing counted yet
        QVERIFY(!w.cmd_syogo->isEnabled());

        type_amount(w.txt_temoto, counted.toLatin1().constData());
        QCOMPARE(w.lbl_sagaku->text(), difference);
        QCOMPARE(w.cmd_syogo->isEnabled(), !question.isEmpty());
        // Queues the answer for the next yes/no question the window asks.
        f.dialogs.answer_yes_no({answer});
        QTest::keyClick(w.txt_temoto, Qt::Key_Return);  // Enter in the amount box registers the difference
        QVERIFY(w.isVisible());
        QCOMPARE(f.dialogs.questions, question.isEmpty() ? QStringList() : QStringList{question});
        QVERIFY(f.dialogs.messages.isEmpty());
        QCOMPARE(w.lbl_genkin->text(), cash_after);
        QCOMPARE(w.lbl_kei->text(), total_after);

        if (posted.isEmpty()) {
            QCOMPARE(f.ledger.entry_count, entries);
            QCOMPARE(read_file(year_file(f, 2026)), saved);
            return;
        }
        QCOMPARE(f.ledger.entry_count, entries + 1);
        const QStringList december = month_descriptions(f.ledger, 12);
        QCOMPARE(december.size(), 1);
        // Month slot 8 is taken as December, and its chain's first link is used as a one-based
        // index into entries.
        const EntryRecord& entry = f.ledger.entries[static_cast<size_t>(chain_links(f.ledger, 8).front() - 1)];
        // The category index is looked up in the income list or the expense list, according to the
        // posted kind.
        const auto& categories = entry.kind == kind_cash_income ? f.ledger.income_categories : f.ledger.expense_categories;
        QCOMPARE(QStringLiteral("%1=%2 %3 %4")
                     .arg(QString::fromStdString(entry.description))
                     .arg(entry.kind)
                     .arg(QString::fromStdString(categories[static_cast<size_t>(entry.category)].name))
                     .arg(entry.amount),
                 posted);
        // Day 12 is today's day, 2026-12-12.
        QCOMPARE(entry.day, 12);
        // Saved at once, and the count now agrees.
        QCOMPARE(f.ledger.data_changed, 0);
        QCOMPARE(saved_descriptions(f, 2026).last(), december.first());
        // After posting, the record matches the count again, so the difference is 0 and the button
        // turns off.
        QCOMPARE(w.lbl_sagaku->text(), QStringLiteral("0"));
        QVERIFY(!w.cmd_syogo->isEnabled());
    }

    void the_wallet_count_loads_todays_year_first()
    {
        WindowFixture f;
        wallet(f);
        // Loading 2025 leaves cash at 12,000 − 1,000 = 11,000. Counting 11,500 therefore posts
        // +500 as 現金過不足 into 2026, today's year, which has to be loaded (and 2025 saved) first.
        post_in(f, 2025, 4, 2, kind_cash_expense, 1000, 1, 0, "食費");  // 2025 loaded, cash 11,000
        form_aridaka w(f.context);
        w.show();
        type_amount(w.txt_temoto, "11500");
        f.dialogs.answer_yes_no({true});
        w.cmd_syogo->click();
        QCOMPARE(f.ledger.shown_year, 2026);
        QCOMPARE(f.ledger.data_changed, 0);
        QCOMPARE(saved_descriptions(f, 2025), (QStringList{"給与", "食費"}));
        QCOMPARE(saved_descriptions(f, 2026), (QStringList{"食費", "預け入れ", "現金過不足"}));
        QCOMPARE(w.lbl_genkin->text(), QStringLiteral("11,500"));
    }

    void a_refused_wallet_count_changes_nothing()
    {
        WindowFixture f;
        prepare_ledger(f);
        // The year's income is 2,100,000,000 already: 99,999,999 more leaves 32 bits.
        post_in(f, 2026, 5, 1, kind_cash_income, 2100000000, 1, 0, "売却");
        post_in(f, 2026, 5, 2, kind_cash_expense, 2100000000, 1, 0, "購入");
        StorageContext storage = f.context.storage();
        QVERIFY(save_year(storage, f.ledger).ok());
        const Ledger before = f.ledger;
        const QByteArray saved = read_file(year_file(f, 2026));
        form_aridaka w(f.context);
        w.show();
        type_amount(w.txt_temoto, "99999999");
        QCOMPARE(w.lbl_sagaku->text(), QStringLiteral("99,999,999"));
        f.dialogs.answer_yes_no({true});
        w.cmd_syogo->click();
        QCOMPARE(f.dialogs.message_texts(), QStringList{QStringLiteral("金額が大きすぎます！")});
        QCOMPARE(f.ledger.entry_count, before.entry_count);
        QCOMPARE(f.ledger.total_balance, before.total_balance);
        QVERIFY(f.ledger.income_categories[0].amounts == before.income_categories[0].amounts);
        // December keeps no entry, and the ledger stays unchanged and unsaved.
        QCOMPARE(f.ledger.months[8].count, 0);
        QCOMPARE(f.ledger.data_changed, 0);
        QCOMPARE(read_file(year_file(f, 2026)), saved);
        QCOMPARE(w.lbl_genkin->text(), QStringLiteral("0"));
        QVERIFY(w.cmd_syogo->isEnabled());  // the count stays for another try
    }
};

QTEST_MAIN(AccountViewsTest)
#include "account_views_test.moc"
