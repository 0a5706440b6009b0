// "CSV読込" of the batch window: records go above the selected row with their side's default
// category; any invalid record, or a file that is neither CP932 nor UTF-8, leaves the batch as it was.
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include "ledger/cp932.h"
#include "support/batch_window.h"

using namespace tavelo;
using namespace tavelo::test_support;

namespace {

// QFINDTESTDATA finds the file next to the test sources and gives an empty string if it is not
// there.
QString fixture(const char* name) { return QFINDTESTDATA(QStringLiteral("../data/csv/") + QString::fromUtf8(name)); }

// A CSV file of the given UTF-8 text, encoded as CP932.
QString write_csv(const QTemporaryDir& folder, const std::string& text)
{
    // Each call writes the same file name, so a later call in the same folder replaces the earlier
    // file.
    const QString path = folder.filePath(QStringLiteral("import.csv"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return {};
    // Callers pass only text CP932 can hold; the encoded bytes are written as they are, with no
    // byte-order mark.
    const std::string bytes = to_cp932(text).value();
    file.write(bytes.data(), static_cast<qint64>(bytes.size()));
    return path;
}

std::vector<BatchLine> three_lines()
{
    // The baseline batch, compared whole after a failed import to show nothing was added or
    // reordered.
    return {{"a", side_expense, 1, 10}, {"b", side_expense, 1, 20}, {"c", side_income, 1, 30}};
}

}  // namespace

class CsvTest : public QObject {
    Q_OBJECT
private slots:
    void records_go_above_the_selected_row()
    {
        WindowFixture f;
        prepare_ledger(f);
        form_multi w(f.context, nullptr, 0);
        append_lines(w, three_lines());
        select_list_row(w, 3);
        f.dialogs.answer_file(fixture("table_and_so.csv"));
        run_menu(w, w.menu_csv);
        QVERIFY(f.dialogs.messages.isEmpty());
        // Both records go above "c", and the empty last row stays at the end.
        QCOMPARE(list_column(w, 0), (QStringList{"a", "b", "表示", "ソフト代", "c", ""}));
        QCOMPARE(list_column(w, 1).mid(2, 2), (QStringList{"出金", "入金"}));
        // Each imported record takes the default category of its side: 雑費 for expenses, 雑益 for
        // income.
        QCOMPARE(list_column(w, 2).mid(2, 2), (QStringList{"雑費", "雑益"}));
        QCOMPARE(list_column(w, 3).mid(2, 2), (QStringList{"1,200", "500"}));
        QCOMPARE(w.lv_multi->indexOfTopLevelItem(w.lv_multi->currentItem()), 4);  // "c" stays selected
        // The expense total covers the existing lines and the import: 10 + 20 + 1,200 = 1,230.
        QCOMPARE(w.lbl_out->text(), QStringLiteral("1,230円"));
        // The status line gives the number of added lines and the encoding the file was read as.
        QCOMPARE(w.lbl_status->text(), QStringLiteral("CSV読込: 2行を追加しました（Shift_JIS）"));
    }

    void cells_follow_the_quote_rules()
    {
        WindowFixture f;
        prepare_ledger(f);
        QTemporaryDir folder;
        // Spaces before an opening quote are dropped, and a comma inside quotes stays in the cell.
        // A doubled quote inside quotes becomes one quote. In an unquoted cell, a quote is kept as
        // it is.
        const QString path = write_csv(folder, "  \"食費, 外食\",1,\"1,200\"\r\n"
                                               "\"say \"\"hi\"\"\",0,1\r\n"
                                               "ab\"c,,5\r\n");
        form_multi w(f.context, nullptr, 0);
        f.dialogs.answer_file(path);
        run_menu(w, w.menu_csv);
        // The middle field is the side: 1 is expense, and both 0 and an empty cell read as income.
        // Quoted amounts like "1,200" lose their comma.
        const std::vector<BatchLine> expected = {
            {"食費, 外食", side_expense, 0, 1200}, {"say \"hi\"", side_income, 0, 1}, {"ab\"c", side_income, 0, 5}};
        QCOMPARE(w.batch().lines, expected);
    }

    void an_invalid_file_leaves_the_batch_unchanged_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("message");
        // Each failure row pairs a file with the message expected for it. The message names the
        // line or the path and gives the reason.
        QTest::newRow("side 2") << fixture("side_out_of_range.csv")
                                << QStringLiteral("CSVファイルは異常です。\n2行目: 入出金の区分が0でも1でもありません");
        QTest::newRow("not CP932") << fixture("not_cp932.csv")
                                   << QStringLiteral("CSVファイルは異常です。\n2行目: Shift_JISとして読めない文字があります");
        QTest::newRow("missing") << QStringLiteral("/nonexistent/import.csv")
                                 << QStringLiteral("CSVファイルは異常です。\n/nonexistent/import.csv: ファイルがありません");
    }
    // The whole message is shown: where the file is wrong and why.
    void an_invalid_file_leaves_the_batch_unchanged()
    {
        QFETCH(QString, path);
        QFETCH(QString, message);
        WindowFixture f;
        prepare_ledger(f);
        form_multi w(f.context, nullptr, 0);
        append_lines(w, three_lines());
        select_list_row(w, 2);
        f.dialogs.answer_file(path);
        run_menu(w, w.menu_csv);
        QCOMPARE(f.dialogs.message_texts(), QStringList{message});
        // Even with a row selected, a refused file adds nothing and leaves the batch's lines as
        // they were.
        QCOMPARE(w.batch().lines, three_lines());
    }

    // Spreadsheets on Linux write UTF-8 with LF line ends: every record is read, not only the first.
    void a_utf8_file_with_lf_line_ends_is_read_whole()
    {
        WindowFixture f;
        prepare_ledger(f);
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("lf.csv"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // Raw UTF-8 bytes with LF ends; the second record also checks that a quoted amount is read
        // on a later line.
        file.write("食費,1,300\n日用品,1,\"1,200\"\n");
        file.close();
        form_multi w(f.context, nullptr, 0);
        f.dialogs.answer_file(path);
        run_menu(w, w.menu_csv);
        QVERIFY(f.dialogs.messages.isEmpty());
        const std::vector<BatchLine> expected = {{"食費", side_expense, 0, 300}, {"日用品", side_expense, 0, 1200}};
        QCOMPARE(w.batch().lines, expected);
    }

    void a_cancelled_choice_or_an_empty_file_changes_nothing()
    {
        WindowFixture f;
        prepare_ledger(f);
        QTemporaryDir folder;
        form_multi w(f.context, nullptr, 0);
        append_lines(w, three_lines());
        // An empty path stands for a cancelled file choice. Neither it nor an empty file shows a
        // message or adds lines.
        f.dialogs.answer_file(QString());
        run_menu(w, w.menu_csv);
        f.dialogs.answer_file(write_csv(folder, ""));
        run_menu(w, w.menu_csv);
        QVERIFY(f.dialogs.messages.isEmpty());
        QCOMPARE(w.batch().lines, three_lines());
    }

    void imported_lines_are_posted_with_their_descriptions_whole()
    {
        WindowFixture f;
        prepare_ledger(f);
        QTemporaryDir folder;
        // 30 bytes is more than a description box takes by typing, yet the import keeps and posts
        // it in full.
        const std::string long_description = "表ソ能表ソ能表ソ能表ソ能表ソ能";  // 30 bytes
        form_multi w(f.context, nullptr, 0);
        w.cmb_date->set_value({2026, 12, 1});
        f.dialogs.answer_file(write_csv(folder, long_description + ",1,300\r\n"));
        run_menu(w, w.menu_csv);
        f.dialogs.answer_yes_no({true});
        w.cmd_input->click();
        QCOMPARE(f.ledger.entry_count, 1);
        QCOMPARE(f.ledger.entries[0].description, long_description);
        QCOMPARE(f.ledger.entries[0].kind, kind_cash_expense);
        // Posting adds the 300 to the year total of category 0, the expense side's default.
        QCOMPARE(f.ledger.expense_categories[0].amounts[year_row], 300);
    }
};

QTEST_MAIN(CsvTest)
#include "csv_test.moc"
