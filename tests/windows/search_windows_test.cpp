// 検索 and 年次推移: a search over every year (the loaded one with its unsaved changes, the others
// read from their files), its totals, CSV and print output, a double-click opening the correction
// of the entry in its year; the yearly sums as list and chart without any year file. Today is
// 2026-12-12, the fiscal year starts in April, data since 2024.
#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

#include "ledger/cp932.h"
#include "storage/year_file.h"
#include "support/review_windows.h"
#include "windows/charts/month_bar_chart.h"
#include "windows/form_input.h"
#include "windows/form_kensaku.h"
#include "windows/form_suii.h"
#include "windows/form_syusei1.h"
#include "windows/ui/widgets/byte_limited_edit.h"
#include "windows/ui/widgets/list_view.h"
#include "windows/ui/widgets/period_navigator.h"

using namespace tavelo;
using namespace tavelo::test_support;

namespace {

// Sets the change flag first so the save writes whatever the ledger holds now; a failed QVERIFY
// returns from this helper only, but still marks the running test failed.
void save(WindowFixture& f)
{
    StorageContext storage = f.context.storage();
    f.ledger.data_changed = 1;
    QVERIFY(save_year(storage, f.ledger).ok());
}

// 2024 saved with two entries, 2025 never saved (an empty year), 2026 loaded with one saved entry
// and one posted since.
void three_years(WindowFixture& f)
{
    prepare_ledger(f);
    f.ledger.shown_year = 2024;
    post(f.ledger, 6, 3, kind_cash_expense, 700, 1, 0, "コンビニ弁当");
    post(f.ledger, 7, 1, kind_bank_income, 200000, 1, 0, "給料");
    save(f);
    // Emptying the ledger before switching to 2026 keeps 2024's two entries out of 2026's file.
    clear_year(f.ledger);
    f.ledger.shown_year = 2026;
    // Half-width spelling, which the later full-width search for コンビニ must still find.
    post(f.ledger, 5, 8, kind_cash_expense, 1200, 1, 0, "ｺﾝﾋﾞﾆ");
    save(f);
    // Posted after the last save, so this 300 exists only in memory until something saves the
    // loaded year.
    post(f.ledger, 11, 20, kind_cash_expense, 300, 0, 0, "コンビニ");
    f.ledger.data_changed = 1;
}

QString file_text(const QString& path, bool sjis)
{
    const QByteArray bytes = read_file(path);
    if (!sjis)
        return QString::fromUtf8(bytes);
    // When from_cp932 gives no value the text becomes "?", so the check that follows fails rather
    // than passing on partial text.
    return QString::fromStdString(from_cp932(bytes.toStdString()).value_or("?"));
}

}  // namespace

class SearchWindowsTest : public QObject {
    Q_OBJECT
private slots:
    void finds_in_every_year_with_count_and_totals()
    {
        WindowFixture f;
        three_years(f);
        form_kensaku w(f.context);
        w.show();
        w.txt_tekiyo->setText(QStringLiteral("コンビニ"));
        w.cmd_kensaku->click();
        // Three rows from three places: 2024 read from its file, and 2026's saved 1,200 and
        // unsaved 300 taken from memory; 2025 adds nothing.
        QCOMPARE(w.rows().rowCount(), 3);
        QCOMPARE(row_texts(w.rows(), 0),
                 (QStringList{"2024", "2024/06/03", "コンビニ弁当", "出金", "食費", "", "700"}));
        QCOMPARE(column_texts(w.rows(), form_kensaku::col_description),
                 (QStringList{"コンビニ弁当", "ｺﾝﾋﾞﾆ", "コンビニ"}));
        QCOMPARE(w.lbl_count->text(), QStringLiteral("3"));
        QCOMPARE(w.lbl_in->text(), QStringLiteral("0"));
        // Out is 700 + 1,200 + 300 = 2,200; in stays 0 because the salary does not match the
        // description.
        QCOMPARE(w.lbl_out->text(), QStringLiteral("2,200"));
        QCOMPARE(f.ledger.shown_year, 2026);  // nothing loaded or saved on the way
        QCOMPARE(f.ledger.data_changed, 1);

        w.txt_tekiyo->clear();
        // All filters apply together: bank income at bank 1, on or after 2024-07-01, at least
        // 200,000. The salary sits exactly on both lower bounds, so they are inclusive, and the
        // amount field accepts a comma.
        w.cmb_kind->setCurrentIndex(kind_bank_income);
        w.cmb_bank->setCurrentIndex(1);  // みずほ
        w.txt_date_from->setText(QStringLiteral("2024-07-01"));
        w.txt_kin_from->setText(QStringLiteral("200,000"));
        w.cmd_kensaku->click();
        QCOMPARE(column_texts(w.rows(), form_kensaku::col_description), QStringList{"給料"});
        QCOMPARE(w.lbl_in->text(), QStringLiteral("200,000"));
    }

    void a_wrong_input_is_named_and_nothing_searched()
    {
        WindowFixture f;
        three_years(f);
        form_kensaku w(f.context);
        w.show();
        // Neither bad field lets a search run; each yields exactly one message naming the expected
        // form.
        w.txt_kin_to->setText(QStringLiteral("千円"));
        w.cmd_kensaku->click();
        w.txt_kin_to->clear();
        // Month 13 is refused even though the separators match the asked form.
        w.txt_date_to->setText(QStringLiteral("2026/13/01"));
        w.cmd_kensaku->click();
        QCOMPARE(f.dialogs.message_texts(),
                 (QStringList{"金額は数字で入力してください。", "日付は 2025/04/01 の形で入力してください。"}));
        QCOMPARE(w.rows().rowCount(), 0);
    }

    void csv_and_print_take_the_rows_listed()
    {
        WindowFixture f;
        three_years(f);
        form_kensaku w(f.context);
        w.show();
        // A half-width query with 弁当 matches the full-width コンビニ弁当 but not ｺﾝﾋﾞﾆ alone, so one row
        // is listed.
        w.txt_tekiyo->setText(QStringLiteral("ｺﾝﾋﾞﾆ弁当"));
        w.cmd_kensaku->click();
        const QString folder = f.folder.path();
        f.dialogs.answer_file(folder + "/found");  // the extension is added
        w.menu_csv->trigger();
        // UTF-8 byte order mark.
        QVERIFY(read_file(folder + "/found.csv").startsWith("\xEF\xBB\xBF"));
        // Dates are written with hyphens where the list shows slashes, and each line ends in CRLF.
        QCOMPARE(file_text(folder + "/found.csv", false),
                 QStringLiteral("年度,日付,摘要,種別,分類,金融機関,金額\r\n2024,2024-06-03,コンビニ弁当,出金,食費,,700\r\n"));
        f.dialogs.answer_file(folder + "/found_sjis.csv");
        w.menu_csv_sjis->trigger();
        QVERIFY(file_text(folder + "/found_sjis.csv", true).startsWith(QStringLiteral("年度,日付,")));

        print_to_file(f, folder + "/found.txt");
        w.cmd_print->click();
        // The printed output is read back as CP932.
        const QString printed = file_text(folder + "/found.txt", true);
        QVERIFY2(printed.startsWith(QStringLiteral("＜検索＞\r\n日付")), qPrintable(printed));
        QVERIFY(printed.contains(QStringLiteral("2024/06/03 コンビニ弁当")));
        QVERIFY(printed.contains(QStringLiteral("件数 1件")));
    }

    // Runs the test below twice: once closing the correction window normally, once ending it with
    // a fatal error.
    void a_double_click_opens_the_correction_in_the_entrys_year_data()
    {
        QTest::addColumn<bool>("fatal");
        QTest::newRow("closed") << false;
        QTest::newRow("a fatal failure") << true;
    }
    void a_double_click_opens_the_correction_in_the_entrys_year()
    {
        QFETCH(bool, fatal);
        WindowFixture f;
        three_years(f);
        form_kensaku w(f.context);
        w.show();
        w.txt_tekiyo->setText(QStringLiteral("給料"));
        w.cmd_kensaku->click();
        QCOMPARE(w.rows().rowCount(), 1);
        int answered = 0;
        // The callback runs when the correction's input window appears; by then the loaded year
        // has become 2024 and the correction points at the salary, the first entry of month 7.
        f.dialogs.answer_window<form_input>([&](form_input& input) {
            ++answered;
            const auto* correction = w.findChild<form_syusei1*>();
            QVERIFY(correction);
            QCOMPARE(f.ledger.shown_year, 2024);
            QCOMPARE(correction->m_correction.entry.selected_month, 7);
            QCOMPARE(correction->m_correction.entry.selected_index, 0);
            QCOMPARE(input.txt_tekiyou->text(), QStringLiteral("給料"));
            input.cmd_cansel->click();
        });
        w.open_correction(0);
        QTRY_COMPARE(answered, 1);
        // The loaded year was saved before 2024 was read.
        Ledger saved = year_scratch(f.ledger);
        // 2026's file now holds both entries, the 1,200 and the 300 that had been unsaved.
        QVERIFY(!read_year_file(f.context.data_folder, 2026, saved));
        QCOMPARE(saved.entry_count, 2);
        auto* correction = w.findChild<form_syusei1*>();
        QVERIFY(correction);
        if (fatal) {
            // A correction window that must end the run takes the search window with it.
            write_overfull_year(f, 2025);
            correction->navigator->cmd_y_next->click();
            QCOMPARE(f.prompts.fatal_messages, std::vector<std::string>{"メモリが足りません！"});
            QTRY_VERIFY(!w.findChild<form_syusei1*>());
            QTRY_VERIFY(!w.isVisible());
            return;
        }
        correction->close();
        QTRY_VERIFY(!w.findChild<form_syusei1*>());
        QCOMPARE(w.rows().rowCount(), 1);  // searched again
    }

    void years_come_from_the_sums_alone()
    {
        WindowFixture f;
        three_years(f);
        QVERIFY(QFile::remove(year_file(f, 2024)));  // not read
        form_suii w(f.context);
        w.show();
        QCOMPARE(w.rows().rowCount(), 3);
        // 200,000 − 700 = 199,300 for the year and the running total; 2025 carries the total on;
        // 2026 spends 1,200 + 300 = 1,500, the unsaved entry included, so 199,300 − 1,500 =
        // 197,800.
        QCOMPARE(row_texts(w.rows(), 0), (QStringList{"2024年度", "200,000", "700", "199,300", "199,300"}));
        QCOMPARE(row_texts(w.rows(), 1), (QStringList{"2025年度", "0", "0", "0", "199,300"}));
        QCOMPARE(row_texts(w.rows(), 2), (QStringList{"2026年度", "0", "1,500", "-1,500", "197,800"}));
        // The newest year starts selected, and the journal export below then writes 2026's
        // entries, the unsaved one too.
        QCOMPARE(w.lv_suii->selected_row(), 2);
        QCOMPARE(w.chart->bars().labels, (std::vector<std::string>{"2024", "2025", "2026"}));
        QCOMPARE(w.chart->bars().months[2].expense, 1500);

        const QString folder = f.folder.path();
        f.dialogs.answer_file(folder + "/2026.journal");
        w.menu_journal->trigger();
        const QString journal = file_text(folder + "/2026.journal", false);
        // The expense posting is balanced against cash with the same amount negated.
        QVERIFY2(journal.contains(QStringLiteral("2026-11-20 コンビニ\n    expenses:雑費  300 JPY\n    assets:現金  -300 JPY\n")),
                 qPrintable(journal));
        w.lv_suii->select_row(0);  // 2024's file is gone: named, nothing written
        f.dialogs.answer_file(folder + "/2024.csv");
        w.menu_csv->trigger();
        // With 2024's file gone the export writes nothing and shows exactly one message.
        QVERIFY(!QFile::exists(folder + "/2024.csv"));
        QCOMPARE(f.dialogs.message_texts().size(), 1);
    }
};

QTEST_MAIN(SearchWindowsTest)
#include "search_windows_test.moc"
