// Start-up: the single-copy lock and reading the definitions before the menu opens.
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QtTest>

#include "app/single_copy_lock.h"
#include "app/startup.h"
#include "storage/definitions.h"
#include "support/window_fixture.h"

using namespace tavelo;
using tavelo::test_support::ScriptedDialogs;
using tavelo::test_support::WindowFixture;

namespace {

QString lock_path(const QTemporaryDir& folder) { return folder.filePath(QString::fromLatin1(lock_file_name)); }

// The id of a process that has ended.
qint64 ended_process_id()
{
    QProcess process;
    qint64 id = 0;
    QObject::connect(&process, &QProcess::started, [&] { id = process.processId(); });
    process.start(QStringLiteral("true"), {});
    process.waitForFinished();
    return id;
}

}  // namespace

class StartupTest : public QObject {
    Q_OBJECT
private slots:
    void second_copy_is_refused_and_first_keeps_its_lock()
    {
        QTemporaryDir folder;
        ScriptedDialogs dialogs;
        SingleCopyLock first(lock_path(folder));
        QVERIFY(take_single_copy_lock(first, dialogs));
        QVERIFY(dialogs.messages.isEmpty());

        SingleCopyLock second(lock_path(folder));
        QVERIFY(!take_single_copy_lock(second, dialogs));
        QCOMPARE(dialogs.messages.size(), 1);
        QCOMPARE(dialogs.messages[0].text, QStringLiteral("二重起動出来ません"));
        QCOMPARE(dialogs.messages[0].icon, Dialogs::Icon::stop);
        QCOMPARE(dialogs.messages[0].title, QStringLiteral("Tavelo"));

        // The refusal left the first copy's lock in place.
        QFile file(lock_path(folder));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readLine().trimmed().toLongLong(), QCoreApplication::applicationPid());
    }

    void a_long_held_lock_still_refuses()
    {
        QTemporaryDir folder;
        ScriptedDialogs dialogs;
        SingleCopyLock first(lock_path(folder));
        QVERIFY(take_single_copy_lock(first, dialogs));
        QFile file(lock_path(folder));
        QVERIFY(file.open(QIODevice::ReadWrite));
        QVERIFY(file.setFileTime(QDateTime::currentDateTime().addSecs(-6 * 3600), QFileDevice::FileModificationTime));
        file.close();

        SingleCopyLock second(lock_path(folder));
        QCOMPARE(second.acquire(), SingleCopyLock::Outcome::another_copy_runs);
    }

    void lock_of_a_crashed_copy_does_not_block()
    {
        QTemporaryDir folder;
        {
            QLockFile crashed(lock_path(folder));
            QVERIFY(crashed.tryLock(0));
            // Leave the file behind as a dead process's lock: same content, another (ended) process id.
            QFile file(lock_path(folder));
            QVERIFY(file.open(QIODevice::ReadOnly));
            QByteArray content = file.readAll();
            file.close();
            const qint64 dead = ended_process_id();
            QVERIFY(dead > 0);
            content.replace(0, content.indexOf('\n'), QByteArray::number(dead));
            crashed.unlock();
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(content);
        }
        ScriptedDialogs dialogs;
        SingleCopyLock next(lock_path(folder));
        QVERIFY(take_single_copy_lock(next, dialogs));
        QVERIFY(dialogs.messages.isEmpty());
    }

    void first_start_asks_settings_and_writes_nothing()
    {
        WindowFixture fixture;
        fixture.prompts.start_settings = {4, 1};
        fixture.ledger.shown_year = 2020;
        QVERIFY(load_ledger_at_start(fixture.context));
        QCOMPARE(fixture.prompts.start_settings_asked, 1);
        QCOMPARE(fixture.ledger.start_month, 4);
        QCOMPARE(fixture.ledger.year_display_mode, 1);
        QCOMPARE(fixture.ledger.shown_year, 0);
        QCOMPARE(fixture.ledger.oldest_year, 0);
        QCOMPARE(QDir(fixture.folder.path()).entryList(QDir::Files), QStringList());
    }

    void damaged_definitions_end_the_program()
    {
        WindowFixture fixture;
        const std::string path = definitions_path(fixture.context.data_folder);
        QFile file(QString::fromStdString(path));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("ZMO\x00\x64", 5);  // the magic and half a version
        file.close();
        QVERIFY(!load_ledger_at_start(fixture.context));
        QCOMPARE(fixture.prompts.start_settings_asked, 0);
        QCOMPARE(fixture.prompts.fatal_messages, std::vector<std::string>{"ファイル" + path + "は異常です！"});
    }
};

QTEST_MAIN(StartupTest)
#include "startup_test.moc"
