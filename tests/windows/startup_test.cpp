// Start-up: the single-copy lock and reading the definitions before the menu opens.
#include <QFile>
#include <QDirIterator>
#include <QFileInfo>
#include <QLabel>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QTimer>
#include <QtTest>
#include <map>
#include <sys/stat.h>

#include "storage/single_copy_lock.h"
#include "app/startup.h"
#include "storage/definitions.h"
#include "storage/file_commit.h"
#include "storage/first_run.h"
#include "storage/year_file.h"
#include "support/entry_record.h"
#include "support/ledger_builder.h"
#include "support/window_fixture.h"
#include "windows/form_menu.h"
#include "windows/form_start.h"

using namespace tavelo;
using tavelo::test_support::ScriptedDialogs;
using tavelo::test_support::WindowFixture;

namespace {

// Both helpers give the same lock path, as QString for Qt file checks and as std::string for
// SingleCopyLock.
QString lock_path(const QTemporaryDir& folder) { return folder.filePath(QString::fromLatin1(lock_file_name)); }
std::string lock_file(const QTemporaryDir& folder) { return lock_path(folder).toStdString(); }

// The id of a process that has ended.
qint64 ended_process_id()
{
    // Starts the system's true command and keeps its id once started; after waitForFinished that
    // process has ended. If it never starts the id stays 0, which callers reject.
    QProcess process;
    qint64 id = 0;
    QObject::connect(&process, &QProcess::started, [&] { id = process.processId(); });
    process.start(QStringLiteral("true"), {});
    process.waitForFinished();
    return id;
}

// Answers what the program shows, as a user would, until the run ends: OK on a message box and
// on form_start, Esc on the main menu. Records the texts of the message boxes. A run still going
// after the limit is ended with exit code 99 and timed_out set.
class User : public QObject {
public:
    QStringList boxes;
    bool saw_start = false;
    bool saw_menu = false;
    bool timed_out = false;
    // The main menu as first shown: its buttons that are off, and the line under them when shown.
    QStringList disabled_buttons;
    QString menu_line;

    User()
    {
        // Polls every 20 ms; each tick answers only what is on top: a message box first, then
        // form_start, and only when neither is modal the menu.
        connect(&m_timer, &QTimer::timeout, this, &User::act);
        m_timer.start(20);
        m_limit.setSingleShot(true);
        connect(&m_limit, &QTimer::timeout, this, [this] {
            timed_out = true;
            QApplication::exit(99);  // leaves every loop, the modal ones included
        });
        // Single-shot and started once, so the limit counts the whole run from construction.
        m_limit.start(20000);
    }

private:
    void act()
    {
        QWidget* modal = QApplication::activeModalWidget();
        if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            boxes.append(box->text());
            box->buttons().constFirst()->click();
            return;
        }
        if (auto* start = qobject_cast<form_start*>(modal)) {
            saw_start = true;
            start->cmd_ok->click();
            return;
        }
        for (QWidget* window : QApplication::topLevelWidgets()) {
            // A menu that exists but is hidden is skipped, so only a menu actually shown is
            // recorded.
            if (auto* menu = qobject_cast<form_menu*>(window); menu && window->isVisible()) {
                // Buttons and line are taken at the first sighting only; Escape is pressed on
                // every tick until the menu is gone.
                if (!saw_menu) {
                    for (QPushButton* button : menu->findChildren<QPushButton*>())
                        if (!button->isEnabled())
                            disabled_buttons.append(button->objectName());
                    // Sorted so the comparison does not depend on the order of the menu's
                    // children.
                    disabled_buttons.sort();
                    if (menu->lbl_view_only->isVisible())
                        menu_line = menu->lbl_view_only->text();
                }
                saw_menu = true;
                QTest::keyClick(window, Qt::Key_Escape);
            }
        }
    }
    QTimer m_timer;
    QTimer m_limit;
};

// run_tavelo takes a QApplication; QTEST_MAIN creates one for a test that uses widgets.
QApplication& application() { return *static_cast<QApplication*>(QCoreApplication::instance()); }

// Stands for a folder the system will not let the program write in: the tests may run as root,
// whom the folder's mode does not stop.
std::optional<std::string> read_only_folder(const std::string&) { return "読み取り専用です"; }

// Fiscal year 2026 with one entry, saved in the folder as a run leaves it.
void save_a_ledger(const QTemporaryDir& folder)
{
    FixedClock clock{Date{2026, 12, 12}};
    test_support::ScriptedPrompts prompts;
    StorageContext storage{folder.path().toStdString(), clock, prompts};
    Ledger ledger = test_support::loaded_year();
    QVERIFY(insert_entry(ledger, 5, test_support::entry(10, kind_cash_expense, 800, 1, 0, "昼食"), true).ok());
    // The change flag is set so that save_year writes the entry just inserted.
    ledger.data_changed = 1;
    QVERIFY(save_year(storage, ledger).ok());
}

// Every file and folder under the folder with its modification time and contents.
std::map<QString, QByteArray> folder_state(const QTemporaryDir& folder)
{
    // Each entry holds the modification time in milliseconds, a newline, then the file's contents;
    // folders get the time only. Equal maps mean nothing was created, removed, rewritten or
    // touched.
    std::map<QString, QByteArray> state;
    QDirIterator it(folder.path(), QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo info(it.next());
        QByteArray& entry = state[info.filePath()];
        entry = QByteArray::number(info.lastModified().toMSecsSinceEpoch()) + '\n';
        QFile file(info.filePath());
        if (info.isFile() && file.open(QIODevice::ReadOnly))
            entry += file.readAll();
    }
    return state;
}

}  // namespace

// Each private slot is a test run in declaration order; a slot with a _data twin runs once per row
// of it.
class StartupTest : public QObject {
    Q_OBJECT
private slots:
    void second_copy_is_refused_and_first_keeps_its_lock()
    {
        QTemporaryDir folder;
        ScriptedDialogs dialogs;
        // Both locks live in this process, so the file's first line is this process's id either
        // way; the check shows the refusal left the file in place, still naming it.
        SingleCopyLock first(lock_file(folder));
        QVERIFY(take_single_copy_lock(first, dialogs));
        QVERIFY(dialogs.messages.isEmpty());

        SingleCopyLock second(lock_file(folder));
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
        SingleCopyLock first(lock_file(folder));
        QVERIFY(take_single_copy_lock(first, dialogs));
        QFile file(lock_path(folder));
        QVERIFY(file.open(QIODevice::ReadWrite));
        // Backdated six hours: however old it is, a lock still held refuses the second copy.
        QVERIFY(file.setFileTime(QDateTime::currentDateTime().addSecs(-6 * 3600), QFileDevice::FileModificationTime));
        file.close();

        SingleCopyLock second(lock_file(folder));
        QCOMPARE(second.acquire(), SingleCopyLock::Outcome::another_copy_runs);
    }

    void lock_of_a_crashed_copy_does_not_block()
    {
        QTemporaryDir folder;
        {
            // QLockFile writes the lock text the test then edits; unlock removes the file, so its
            // content is kept to write back.
            QLockFile crashed(lock_path(folder));
            QVERIFY(crashed.tryLock(0));
            // Leave the file behind as a dead process's lock: same content, another (ended) process id.
            QFile file(lock_path(folder));
            QVERIFY(file.open(QIODevice::ReadOnly));
            QByteArray content = file.readAll();
            file.close();
            const qint64 dead = ended_process_id();
            QVERIFY(dead > 0);
            // Only the first line, the process id, is swapped for the ended one; the rest stays as
            // QLockFile wrote it.
            content.replace(0, content.indexOf('\n'), QByteArray::number(dead));
            crashed.unlock();
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(content);
        }
        ScriptedDialogs dialogs;
        SingleCopyLock next(lock_file(folder));
        QVERIFY(take_single_copy_lock(next, dialogs));
        QVERIFY(dialogs.messages.isEmpty());
    }

    // The hold is the running copy's flock; the text only says who. A lock no copy holds is taken
    // whatever it says, unless it names another host.
    void stale_locks_are_taken_data()
    {
        // Each row leaves a lock file no copy holds: empty, ten bytes of noise with an embedded
        // zero, or a well-formed record of a dead copy on this host.
        QTest::addColumn<QByteArray>("content");
        QTest::newRow("empty (a power cut before its text reached the disk)") << QByteArray();
        QTest::newRow("unreadable") << QByteArray("\xff\x00\x13garbage", 10);
        QTest::newRow("a copy of this host that died")
            << QByteArray::number(ended_process_id()) + "\ntavelo\n" + QByteArray::fromStdString(local_host_name()) + "\n";
    }
    void stale_locks_are_taken()
    {
        QFETCH(QByteArray, content);
        QTemporaryDir folder;
        QFile file(lock_path(folder));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
        file.close();
        ScriptedDialogs dialogs;
        {
            SingleCopyLock lock(lock_file(folder));
            QVERIFY(take_single_copy_lock(lock, dialogs));
            QVERIFY(dialogs.messages.isEmpty());
            QVERIFY(dialogs.questions.isEmpty());
            // While held, the lock's first line names this process.
            QVERIFY(file.open(QIODevice::ReadOnly));
            QCOMPARE(file.readLine().trimmed().toLongLong(), QCoreApplication::applicationPid());
            file.close();
        }
        // Leaving the scope released the lock and removed its file.
        QVERIFY(!QFile::exists(lock_path(folder)));
    }

    void a_lock_of_another_host_is_taken_only_when_the_user_agrees()
    {
        QTemporaryDir folder;
        const QByteArray content("4711\ntavelo\nother-pc\n");
        QFile file(lock_path(folder));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
        file.close();
        ScriptedDialogs dialogs;
        // Refusal runs first, so the other host's content is still there for the agreeing pass;
        // choice 0 is いいえ and 1 is はい.
        for (bool agree : {false, true}) {
            dialogs.clear();
            dialogs.answer_choice(agree ? 1 : 0);
            SingleCopyLock lock(lock_file(folder));
            QCOMPARE(take_single_copy_lock(lock, dialogs), agree);
            QCOMPARE(dialogs.choices.size(), 1);
            QVERIFY(dialogs.choices[0].text.contains(lock_path(folder)));
            QVERIFY(dialogs.choices[0].text.contains(QStringLiteral("「other-pc」")));
            // いいえ first, so that Enter (the default button) and Esc keep the other computer's lock.
            QCOMPARE(dialogs.choices[0].buttons, (QStringList{QStringLiteral("いいえ"), QStringLiteral("はい")}));
            QCOMPARE(dialogs.choices[0].cancel_index, 0);
            QVERIFY(dialogs.messages.isEmpty());
            QVERIFY(file.open(QIODevice::ReadOnly));
            const QByteArray now = file.readAll();
            file.close();
            // Refused, the file is untouched; agreed, the lock was taken and its content replaced.
            QCOMPARE(now == content, !agree);
        }
    }

    void a_lock_that_is_no_file_is_refused_with_its_path()
    {
        QTemporaryDir folder;
        // A named pipe at the lock path: something exists there, but it is not a regular file.
        QVERIFY(::mkfifo(lock_file(folder).c_str(), 0600) == 0);
        ScriptedDialogs dialogs;
        SingleCopyLock lock(lock_file(folder));
        QVERIFY(!take_single_copy_lock(lock, dialogs));
        QCOMPARE(dialogs.message_texts(),
                 QStringList{QStringLiteral("ロックファイルを作れません。\n") + lock_path(folder) +
                             QStringLiteral("\n普通のファイルではありません")});
    }

    void first_start_asks_settings_and_writes_nothing()
    {
        WindowFixture fixture;
        // Scripted answers to the start-settings prompt: start month 4, display mode 1.
        fixture.prompts.start_settings = {4, 1};
        // Set beforehand so the test can see the load reset it to 0 when no year exists.
        fixture.ledger.shown_year = 2020;
        QVERIFY(load_ledger_at_start(fixture.context));
        QCOMPARE(fixture.prompts.start_settings_asked, 1);
        QCOMPARE(fixture.ledger.start_month, 4);
        QCOMPARE(fixture.ledger.year_display_mode, 1);
        QCOMPARE(fixture.ledger.shown_year, 0);
        QCOMPARE(fixture.ledger.oldest_year, 0);
        // The answers stay in memory; the folder holds no file afterwards.
        QCOMPARE(QDir(fixture.folder.path()).entryList(QDir::Files), QStringList());
    }

    void damaged_definitions_end_the_program()
    {
        WindowFixture fixture;
        const std::string path = definitions_path(fixture.context.data_folder);
        QFile file(QString::fromStdString(path));
        QVERIFY(file.open(QIODevice::WriteOnly));
        // Five bytes, cut off inside the header.
        file.write("ZMO\x00\x64", 5);  // the magic and half a version
        file.close();
        // The load fails before any settings are asked and names the damaged file by its path.
        QVERIFY(!load_ledger_at_start(fixture.context));
        QCOMPARE(fixture.prompts.start_settings_asked, 0);
        QCOMPARE(fixture.prompts.fatal_messages, std::vector<std::string>{"ファイル" + path + "は異常です！"});
    }

    void whole_run_from_first_start_to_escape()
    {
        QTemporaryDir folder;
        // Points the whole run at the empty temporary folder.
        qputenv("TAVELO_DATA_DIR", folder.path().toLocal8Bit());
        User user;
        // The run blocks here while User answers its windows; Escape on the menu ends it.
        const int exit_code = run_tavelo(application());
        QVERIFY2(!user.timed_out, "the run did not end");
        QCOMPARE(exit_code, 0);
        QVERIFY(user.saw_start);
        QVERIFY(user.saw_menu);
        QVERIFY(user.boxes.isEmpty());
        // Nothing was recorded, so nothing was written, and the lock is gone.
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList());
    }

    // A folder that takes no writes but holds a ledger opens for looking, and nothing in it changes.
    void whole_run_in_a_folder_that_takes_no_writes()
    {
        QTemporaryDir folder;
        save_a_ledger(folder);
        const std::map<QString, QByteArray> before = folder_state(folder);
        // Makes sure the snapshot covers the saved year file.
        QVERIFY(before.count(folder.filePath(QStringLiteral("2026.zmo"))));
        qputenv("TAVELO_DATA_DIR", folder.path().toLocal8Bit());
        User user;
        // read_only_folder answers the run's check of the data folder with its reason, so the
        // ledger opens for looking only.
        const int exit_code = run_tavelo(application(), read_only_folder);
        QVERIFY2(!user.timed_out, "the run did not end");
        QCOMPARE(exit_code, 0);
        QCOMPARE(user.boxes, QStringList());
        QCOMPARE(user.disabled_buttons,
                 (QStringList{"cmd_meisai", "cmd_modosu", "cmd_syusei", "cmd_teiki", "cmd_toroku"}));
        QCOMPARE(user.menu_line,
                 QStringLiteral("見るだけで開いています：データフォルダに書き込めません（読み取り専用です）"));
        // Not a single file was added, removed, rewritten or given a new time, the lock included.
        QVERIFY(folder_state(folder) == before);
    }

    // With no ledger there is nothing to look at: the start is refused as before.
    void whole_first_run_in_a_folder_that_takes_no_writes()
    {
        QTemporaryDir folder;
        qputenv("TAVELO_DATA_DIR", folder.path().toLocal8Bit());
        User user;
        const int exit_code = run_tavelo(application(), read_only_folder);
        QVERIFY2(!user.timed_out, "the run did not end");
        // Exit code 1 and only the write message, with the folder path and reason; neither the
        // start form nor the menu appears.
        QCOMPARE(exit_code, 1);
        QCOMPARE(user.boxes, QStringList{QStringLiteral("データフォルダに書き込めません。\n") + folder.path() +
                                         QStringLiteral("\n読み取り専用です")});
        QVERIFY(!user.saw_start);
        QVERIFY(!user.saw_menu);
        // Not even a lock file was created.
        QCOMPARE(QDir(folder.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());
    }

    // A save cut off between its renames, in a folder that takes no writes: the run shows the pair the
    // next start that can write will leave, says so, and finishes nothing.
    void a_run_that_only_looks_reads_a_cut_off_save_as_it_will_be_finished()
    {
        // Thrown from the write hook to stop the save at a chosen step, leaving the folder as that
        // step found it.
        struct Crash {};
        WindowFixture fixture;
        save_a_ledger(fixture.folder);
        const std::string folder = fixture.context.data_folder;
        WriteFault crash;
        // Fires at the first step taken once the commit record exists and no zenmo.def.tmp-* file
        // remains, which is where the save is cut off.
        crash.before_step = [&] {
            if (QFile::exists(fixture.folder.filePath(QString::fromLatin1(commit_record_name))) &&
                QDir(fixture.folder.path()).entryList({QStringLiteral("zenmo.def.tmp-*")}, QDir::Files).isEmpty())
                throw Crash{};
        };
        {
            StorageContext storage = fixture.context.storage();
            storage.write_fault = &crash;
            QVERIFY(load_definitions(storage, fixture.ledger).ok());
            fixture.ledger.shown_year = 2026;
            QVERIFY(load_year(storage, fixture.ledger).ok());
            // Adds a second entry, 777, beside the saved 800, so the cut-off save carries two
            // entries.
            QVERIFY(insert_entry(fixture.ledger, 6, test_support::entry(1, kind_cash_expense, 777, 1, 0, "停電の前"), true)
                        .ok());
            fixture.ledger.data_changed = 1;
            bool crashed = false;
            try {
                (void)save_year(storage, fixture.ledger);
            } catch (const Crash&) {
                crashed = true;
            }
            QVERIFY(crashed);
        }
        // Snapshot after the crash: the start that only looks must leave everything exactly as it
        // is here.
        const std::map<QString, QByteArray> before = folder_state(fixture.folder);
        // A fresh ledger, so nothing held in memory before the crash reaches the next load.
        fixture.ledger = Ledger();
        fixture.context.read_only = "読み取り専用です";

        // The start succeeds and explains once that the interrupted save is shown as it will be
        // finished.
        QVERIFY(load_ledger_at_start(fixture.context));
        QCOMPARE(fixture.dialogs.message_texts(),
                 QStringList{QStringLiteral("前回の保存が途中で終わっています。データフォルダに書き込めないため仕上げられませんが、"
                                            "その保存の新しい内容を表示します。書き込めるようにしてから起動し直すと仕上がります。")});
        fixture.ledger.shown_year = 2026;
        StorageContext storage = fixture.context.storage();
        QVERIFY(load_year(storage, fixture.ledger).ok());
        // Two entries, 800 and 777: the cut-off save's new content, not the one-entry file saved
        // earlier.
        QCOMPARE(fixture.ledger.entry_count, 2);
        QVERIFY(folder_state(fixture.folder) == before);
    }

    void whole_run_of_a_second_copy()
    {
        QTemporaryDir folder;
        qputenv("TAVELO_DATA_DIR", folder.path().toLocal8Bit());
        ScriptedDialogs dialogs;
        SingleCopyLock first(lock_file(folder));
        // This process holds the lock in the same folder the run uses, so the run meets a live
        // holder.
        QVERIFY(take_single_copy_lock(first, dialogs));
        User user;
        const int exit_code = run_tavelo(application());
        QVERIFY2(!user.timed_out, "the run did not end");
        QCOMPARE(exit_code, 1);
        QCOMPARE(user.boxes, QStringList{QStringLiteral("二重起動出来ません")});
        QVERIFY(!user.saw_start);
        // The first lock, still held here, keeps its file.
        QVERIFY(QFile::exists(lock_path(folder)));
    }
};

QTEST_MAIN(StartupTest)
#include "startup_test.moc"
