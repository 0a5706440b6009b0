// バックアップから戻す from the menu: the sets with their entries per year, a damaged set shown and not
// offered, the differences of the selected set, the question, the restore with the files as they
// were kept, and the ledger read again. Today is 2026-12-12, the year starts in April.
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QtTest>
#include <filesystem>

#include "storage/daily_backup.h"
#include "storage/year_file.h"
#include "support/ledger_builder.h"
#include "support/entry_record.h"
#include "support/window_fixture.h"
#include "windows/form_menu.h"
#include "windows/form_restore.h"

using namespace tavelo;
using namespace tavelo::test_support;

namespace {

// Each call posts one cash expense of 500 in month 12 on the given day and then saves the year.
// Setting data_changed first matters because the save writes the ledger that holds the new entry;
// after n calls the year file holds n entries.
void save_with(WindowFixture& f, int day, const char* description)
{
    post_or_throw(f.ledger, 12, entry(day, kind_cash_expense, 500, 1, 0, description));
    f.ledger.data_changed = 1;
    StorageContext storage = f.context.storage();
    QVERIFY(save_year(storage, f.ledger).ok());
}

// Collects the text of every column of one top-level row, in column order. The row must exist,
// because topLevelItem returns null past the end.
QStringList row_texts(const QTreeWidget& list, int row)
{
    QStringList texts;
    for (int column = 0; column < list.columnCount(); ++column)
        texts << list.topLevelItem(row)->text(column);
    return texts;
}

}  // namespace

class RestoreWindowTest : public QObject {
    Q_OBJECT
private slots:
    void lists_compares_asks_and_restores()
    {
        WindowFixture f;
        f.ledger = loaded_year();
        save_with(f, 1, "一");
        save_with(f, 2, "二");
        // An empty optional is the success case. The set dated 2026-12-11 is taken after two
        // saves, so it keeps the entries of days one and two.
        QCOMPARE(back_up_day(f.context.data_folder, {2026, 12, 11}), std::nullopt);
        save_with(f, 3, "三");  // today's backup keeps the two entries as well; then damaged
        const std::string backups = join_path(f.context.data_folder, backup_folder_name);
        // Today's backup copy of the 2026 year file is overwritten with a record that cannot be
        // read, so the window must list that set as damaged.
        write_file(QString::fromStdString(backups + "/2026-12-12/2026.zmo"), "\"12/0");

        form_menu menu(f.context);
        menu.show();
        // The button opens the restore window as a child of the menu, which is why findChildren
        // finds exactly one.
        menu.cmd_modosu->click();
        const QList<form_restore*> opened = menu.findChildren<form_restore*>();
        QCOMPARE(opened.size(), 1);
        form_restore& window = *opened.first();
        // The newest set comes first: today's damaged set is row 0 and yesterday's good set is row
        // 1.
        QCOMPARE(window.lv_sets->topLevelItemCount(), 2);
        QCOMPARE(row_texts(*window.lv_sets, 0), (QStringList{"2026-12-12", "壊れています"}));
        QCOMPARE(row_texts(*window.lv_sets, 1), (QStringList{"2026-12-11", "2026年度 2件"}));
        QVERIFY(!window.cmd_restore->isEnabled());
        QCOMPARE(window.lbl_files->text(), QString::fromStdString("このバックアップからは戻せません。\nファイル" + backups +
                                                                  "/2026-12-12/2026.zmoは異常です！"));

        // Choosing the good set enables the restore and compares it with the current files. The
        // 2026 year drops from three entries to two, and both the year file and the definition
        // file would change.
        window.lv_sets->setCurrentItem(window.lv_sets->topLevelItem(1));
        QVERIFY(window.cmd_restore->isEnabled());
        QCOMPARE(window.lv_changes->topLevelItemCount(), 1);
        QCOMPARE(row_texts(*window.lv_changes, 0), (QStringList{"2026年度", "3件", "2件", "件数が変わります"}));
        QCOMPARE(window.lbl_files->text(), QStringLiteral("変わるファイル: 2026.zmo、zenmo.def"));

        const QString question = QStringLiteral("「2026-12-11」のバックアップに戻しますか？\n今のファイルはバックアップのフォルダに残します。");
        // The current bytes are kept so the test can prove two things: answering No changes
        // nothing, and the files from before the restore are preserved whole.
        const QByteArray three_entries = read_file(year_file(f, 2026));
        f.dialogs.answer_yes_no({false});
        window.cmd_restore->click();
        QCOMPARE(f.dialogs.questions, QStringList{question});
        QCOMPARE(read_file(year_file(f, 2026)), three_entries);
        QVERIFY(f.dialogs.messages.isEmpty());

        f.dialogs.answer_yes_no({true});
        window.cmd_restore->click();
        QCOMPARE(f.dialogs.message_texts(),
                 QStringList{QString::fromStdString("「2026-12-11」のバックアップに戻しました。\n戻す前のファイルは次のフォルダに残しました。\n" +
                                                    backups + "/before-restore-2026-12-12")});
        QCOMPARE(read_file(QString::fromStdString(backups + "/before-restore-2026-12-12/2026.zmo")), three_entries);
        // A shown_year of 0 after the restore means no year is loaded any more. The test therefore
        // loads 2026 again and finds the two entries from the set.
        QCOMPARE(f.ledger.shown_year, int16_t{0});
        f.ledger.shown_year = 2026;
        StorageContext storage = f.context.storage();
        QVERIFY(load_year(storage, f.ledger).ok());
        QCOMPARE(f.ledger.entry_count, int16_t{2});
        // The list is read again after the restore, and the new before-restore set now comes first
        // with the three entries it keeps.
        QCOMPARE(row_texts(*window.lv_sets, 0), (QStringList{"2026-12-12 戻す前", "2026年度 3件"}));
        QCOMPARE(f.dialogs.unanswered, 0);
    }
};

QTEST_MAIN(RestoreWindowTest)
#include "restore_window_test.moc"
