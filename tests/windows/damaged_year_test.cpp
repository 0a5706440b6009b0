// The damaged-file dialog in the load it serves: a year file whose totals disagree with the stored
// sums is offered for 再試行 / 修復 / キャンセル through the program's own prompts.
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QtTest>

#include "ledger/posting.h"
#include "storage/definitions.h"
#include "storage/first_run.h"
#include "storage/flow_tables.h"
#include "storage/year_file.h"
#include "support/scripted_dialogs.h"
#include "support/window_fixture.h"
#include "windows/form_msgbox.h"
#include "windows/window_prompts.h"

using namespace tavelo;
using tavelo::test_support::ScriptedDialogs;
using tavelo::test_support::WindowFixture;

namespace {

constexpr int year = 2026;

// Saves a year holding one 1,200-yen income, then rewrites its file with 1,300 yen: the stored
// sum no longer matches.
QString make_damaged_year(WindowFixture& fixture)
{
    StorageContext storage = fixture.context.storage();
    Ledger& ledger = fixture.ledger;
    if (!load_definitions(storage, ledger).ok())
        return {};
    note_entry_year(ledger, year, year);
    ledger.shown_year = year;
    EntryRecord income;
    income.day = 5;
    income.kind = kind_cash_income;
    income.amount = 1200;
    income.description = "給料";
    if (!insert_entry(ledger, 6, income, true).ok())
        return {};
    ledger.data_changed = 1;
    if (!save_year(storage, ledger).ok())
        return {};
    const QString path = QString::fromStdString(year_file_path_for(fixture.context.data_folder, year));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QByteArray bytes = file.readAll();
    file.close();
    bytes.replace("1200", "1300");
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return {};
    file.write(bytes);
    return path;
}


}  // namespace

class DamagedYearTest : public QObject {
    Q_OBJECT
private slots:
    void answers_data()
    {
        QTest::addColumn<QStringList>("presses");
        QTest::addColumn<StorageStatus>("status");
        QTest::addColumn<bool>("backup");
        QTest::newRow("キャンセル") << QStringList{"cmd_cancel"} << StorageStatus::cancelled << false;
        QTest::newRow("再試行, then キャンセル") << QStringList{"cmd_retry", "cmd_cancel"} << StorageStatus::cancelled << false;
        QTest::newRow("修復") << QStringList{"cmd_patch"} << StorageStatus::ok << true;
    }
    void answers()
    {
        QFETCH(QStringList, presses);
        QFETCH(StorageStatus, status);
        QFETCH(bool, backup);
        WindowFixture fixture;
        const QString path = make_damaged_year(fixture);
        QVERIFY(!path.isEmpty());

        // A new run: the definitions from disk, the year loaded through the real dialog.
        Ledger ledger;
        ScriptedDialogs dialogs;
        WindowPrompts prompts(dialogs);
        StorageContext storage{fixture.context.data_folder, fixture.clock, prompts};
        QVERIFY(load_definitions(storage, ledger).ok());
        ledger.shown_year = year;

        // Presses the given buttons of form_msgbox, one per showing, and records the messages shown.
        QStringList messages;
        for (const QString& button : presses)
            dialogs.answer_window<form_msgbox>([&messages, button](form_msgbox& box) {
                messages.append(box.lbl_msg->text());
                box.findChild<QPushButton*>(button)->click();
            });
        QCOMPARE(load_year(storage, ledger).status, status);
        QCOMPARE(dialogs.unanswered, 0);
        QCOMPARE(messages.size(), presses.size());
        QCOMPARE(messages.constFirst(), QStringLiteral("ファイル") + path + QStringLiteral("は異常です！"));
        QCOMPARE(QFile::exists(QString::fromStdString(fixture.context.data_folder) + "/2026.bak"), backup);
        if (status == StorageStatus::ok)
            QCOMPARE(ledger.months[year_row].income, 1300);
    }
};

QTEST_MAIN(DamagedYearTest)
#include "damaged_year_test.moc"
