// What is remembered between runs: each review window's 表 / グラフ choice and the folder a file was
// last saved in, in a file of the config folder that may be missing, damaged or unwritable without
// the user hearing of it.
#include <QFileDialog>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QtTest>

#include "support/modal_answers.h"
#include "support/window_fixture.h"
#include "windows/charts/table_chart_stack.h"
#include "windows/form_kessan.h"
#include "windows/form_tuki.h"
#include "windows/ui/dialogs/preferences.h"
#include "windows/ui/dialogs/qt_dialogs.h"

using namespace tavelo;
using namespace tavelo::test_support;

namespace {

// Builds the path inside the fixture's own folder, so each test reads and writes a file of its own
// and the config folder below it starts out missing.
std::string preferences_file(const WindowFixture& f) { return f.folder.filePath("config/tavelo/preferences").toStdString(); }

// A new form_tuki is built on each call, so the answer reflects only what the context's current
// Preferences loaded. The shown page and the checked グラフ option must both agree for a true result.
bool tuki_opens_with_chart(WindowFixture& f)
{
    form_tuki w(f.context);
    return w.pages->chart_shown() && w.pages->opt_graph->isChecked();
}

}  // namespace

class PreferencesTest : public QObject {
    Q_OBJECT
private slots:
    // Each Preferences object stands for one run. The block ends the first window and its
    // Preferences before the file is read again, so next_run can only see what reached the file.
    void the_table_or_chart_choice_is_remembered_per_window_across_runs()
    {
        WindowFixture f;
        {
            Preferences run(preferences_file(f));
            // The context holds a plain pointer, which is why it is pointed at each new
            // Preferences before any window is built.
            f.context.preferences = &run;
            QVERIFY(!tuki_opens_with_chart(f));
            form_tuki w(f.context);
            // No save call is made, so the choice reaches the file through the click or the
            // window's end alone.
            w.pages->opt_graph->click();
        }
        Preferences next_run(preferences_file(f));
        f.context.preferences = &next_run;
        QVERIFY(tuki_opens_with_chart(f));
        form_kessan other(f.context, 0);  // another window keeps its own choice
        QVERIFY(!other.pages->chart_shown());
        {
            // This window is built while next_run is in the context, so switching back to 表
            // overwrites the グラフ choice loaded from the file.
            form_tuki w(f.context);
            w.pages->opt_hyo->click();
        }
        // A third load proves that the switch back was written, not only held in memory.
        Preferences third_run(preferences_file(f));
        f.context.preferences = &third_run;
        QVERIFY(!tuki_opens_with_chart(f));
        // Across all three runs no message box may appear.
        QCOMPARE(f.dialogs.message_texts(), QStringList{});
    }

    void a_damaged_or_unwritable_file_gives_the_defaults_and_no_box()
    {
        WindowFixture f;
        // The folder is created first so the damaged file sits exactly where Preferences reads.
        QVERIFY(QDir().mkpath(f.folder.filePath("config/tavelo")));
        // The explicit length makes QByteArray copy the bytes past the embedded zero byte, where a
        // plain C-string constructor would stop.
        write_file(QString::fromStdString(preferences_file(f)),
                   QByteArray("\x00\xff\x81garbage\nchart.form_tuki\n=1\nsave_folder\n", 43));
        Preferences damaged(preferences_file(f));
        f.context.preferences = &damaged;
        QVERIFY(!tuki_opens_with_chart(f));
        // A damaged file gives the defaults: 表 rather than グラフ, and no remembered save folder.
        QCOMPARE(damaged.save_folder(), QString());
        {
            form_tuki w(f.context);
            w.pages->opt_graph->click();  // replaces the damaged file with a sound one
        }
        // A throwaway Preferences reads the rewritten file back, so the rewrite must be readable
        // and not merely written.
        QVERIFY(Preferences(preferences_file(f)).chart_shown("form_tuki"));

        // The config "folder" is a file: nothing can be written, the choice holds for the run.
        write_file(f.folder.filePath("blocked"), "not a folder");
        // "blocked" is a plain file, so no folder can be created beneath it and every write under
        // this path fails.
        Preferences unwritable(f.folder.filePath("blocked/tavelo/preferences").toStdString());
        f.context.preferences = &unwritable;
        form_tuki w(f.context);
        w.pages->opt_graph->click();
        QVERIFY(w.pages->chart_shown());
        // The choice is still held in memory for the rest of the run even though it could not be
        // saved.
        QVERIFY(unwritable.chart_shown("form_tuki"));
        // Neither the damaged read nor the failed write may show a box.
        QCOMPARE(f.dialogs.message_texts(), QStringList{});
    }

    // The folder of an accepted save in one run becomes the starting folder of the next run's save
    // dialog, whatever its caption or filter.
    void the_save_dialog_opens_in_the_folder_last_saved_in()
    {
        QTemporaryDir folder;
        QVERIFY(QDir().mkpath(folder.filePath("reports")));
        // The config folder is not created here, so the folder reaches the next run only if
        // writing creates its own parent folder.
        const std::string file = folder.filePath("config/preferences").toStdString();
        QString opened_in;
        {
            Preferences run(file);
            QtDialogs dialogs;
            // This links the dialog helper to the run's Preferences, where the folder of an
            // accepted save is recorded.
            dialogs.remember_save_folder_in(&run);
            // ModalAnswers answers the file dialog when it opens modally: it picks a file in
            // reports and accepts.
            const ModalAnswers answers({[&](QWidget* modal) {
                auto* dialog = qobject_cast<QFileDialog*>(modal);
                QVERIFY(dialog);
                dialog->selectFile(folder.filePath("reports/kakeibo.csv"));
                // accept is virtual, so QFileDialog's override still runs through the QDialog
                // pointer and takes the selected file.
                static_cast<QDialog*>(dialog)->accept();
            }});
            QCOMPARE(dialogs.save_file(nullptr, QStringLiteral("ファイルに出力"), QStringLiteral("CSV (*.csv)")),
                     folder.filePath("reports/kakeibo.csv"));
            // An empty failure means no check inside the answer failed.
            QCOMPARE(answers.failure(), QString());
        }
        Preferences next_run(file);
        QtDialogs dialogs;
        dialogs.remember_save_folder_in(&next_run);
        const ModalAnswers answers({[&](QWidget* modal) {
            auto* dialog = qobject_cast<QFileDialog*>(modal);
            QVERIFY(dialog);
            // The folder is recorded before cancelling, because after the dialog closes only the
            // empty return value is left.
            opened_in = dialog->directory().absolutePath();
            static_cast<QDialog*>(dialog)->reject();
        }});
        // A different caption and the PNG filter show that the remembered folder is not tied to
        // the kind of file saved.
        QCOMPARE(dialogs.save_file(nullptr, QStringLiteral("画像として保存"), QStringLiteral("PNG 画像 (*.png)")), QString());
        QCOMPARE(answers.failure(), QString());
        QCOMPARE(opened_in, folder.filePath("reports"));
    }

    void the_file_lives_in_the_config_folder()
    {
        // Both variables are saved so the process environment can be put back for later tests.
        const QByteArray xdg = qgetenv("XDG_CONFIG_HOME");
        const QByteArray home = qgetenv("HOME");
        qputenv("XDG_CONFIG_HOME", "/tmp/xdg-config");
        // When XDG_CONFIG_HOME is set, the file is that folder plus tavelo/preferences.
        QCOMPARE(preferences_path_from_environment(), std::string("/tmp/xdg-config/tavelo/preferences"));
        // With XDG_CONFIG_HOME unset, HOME is used: /tmp/someone gives
        // /tmp/someone/.config/tavelo/preferences.
        qunsetenv("XDG_CONFIG_HOME");
        qputenv("HOME", "/tmp/someone");
        QCOMPARE(preferences_path_from_environment(), std::string("/tmp/someone/.config/tavelo/preferences"));
        qputenv("HOME", home);
        // isNull separates a variable that was unset from one set to empty; only a variable that
        // was set is restored.
        if (!xdg.isNull())
            qputenv("XDG_CONFIG_HOME", xdg);
    }
};

QTEST_MAIN(PreferencesTest)
#include "preferences_test.moc"
