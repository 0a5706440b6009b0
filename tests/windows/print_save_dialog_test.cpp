// The real save dialog the print window asks for its file: Japanese labels, the question before
// an existing file is replaced, a missing folder refused, and the filter in use reported.
#include <QAbstractFileIconProvider>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

#include "support/modal_answers.h"
#include "windows/form_print.h"
#include "windows/ui/dialogs/qt_dialogs.h"

using namespace tavelo;
using tavelo::test_support::ModalAnswers;

namespace {

// The path and filter are captured by value, so the step can run long after the caller's strings
// are gone. The filter, when given, is chosen before the name is typed.
ModalAnswers::Step type_name(const QString& path, const QString& filter = {})
{
    return [path, filter](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        QVERIFY(dialog);
        // An empty filter leaves the dialog on its first filter, which is the text filter.
        if (!filter.isEmpty())
            dialog->selectNameFilter(filter);
        dialog->selectFile(path);
        static_cast<QDialog*>(dialog)->accept();  // QFileDialog::accept reads the typed name
    };
}

// This step checks that a file dialog opened and then rejects it, so save_file returns an empty
// string.
ModalAnswers::Step cancel_dialog()
{
    return [](QWidget* modal) {
        QVERIFY(qobject_cast<QFileDialog*>(modal));
        static_cast<QDialog*>(modal)->reject();
    };
}

// text is captured by reference and must outlive the answers. The step clicks the button whose
// label matches press exactly; if none matches, nothing is clicked.
ModalAnswers::Step answer_box(QString& text, const QString& press)
{
    return [&text, press](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        QVERIFY(box);
        text = box->text();
        for (QAbstractButton* button : box->buttons())
            if (button->text() == press)
                button->click();
    };
}

}  // namespace

class PrintSaveDialogTest : public QObject {
    Q_OBJECT
private slots:
    void labels_are_japanese()
    {
        QtDialogs dialogs;
        QStringList labels;
        ModalAnswers answers({[&labels](QWidget* modal) {
            auto* dialog = qobject_cast<QFileDialog*>(modal);
            QVERIFY(dialog);
            // The labels are read while the dialog is open, since they belong to the real dialog
            // built by save_file.
            labels = {dialog->windowTitle(), dialog->labelText(QFileDialog::FileName),
                      dialog->labelText(QFileDialog::FileType), dialog->labelText(QFileDialog::Accept),
                      dialog->labelText(QFileDialog::Reject), dialog->selectedNameFilter()};
            dialog->reject();
        }});
        // A rejected dialog gives an empty string.
        QCOMPARE(dialogs.save_file(nullptr, QStringLiteral("名前を付けて保存"), form_print::file_filters()), QString());
        QCOMPARE(answers.failure(), QString());
        // The selected filter shows that the text filter is offered first.
        QCOMPARE(labels, (QStringList{QStringLiteral("名前を付けて保存"), QStringLiteral("ファイル名:"),
                                      QStringLiteral("ファイルの種類:"), QStringLiteral("保存"),
                                      QStringLiteral("キャンセル"), QStringLiteral("テキスト ファイル (*.txt)")}));
    }

    // A name without an extension gets the filter's; the type column speaks Japanese too.
    void a_bare_name_takes_the_extension_of_the_filter()
    {
        QTemporaryDir folder;
        QtDialogs dialogs;
        const QString pdf = QStringLiteral("PDF ファイル (*.pdf)");
        QStringList types;
        ModalAnswers answers({[&](QWidget* modal) {
            auto* dialog = qobject_cast<QFileDialog*>(modal);
            // The icon provider must exist, because the type column is read through it.
            QVERIFY(dialog && dialog->iconProvider());
            types = {dialog->iconProvider()->type(QFileInfo(folder.path())),
                     dialog->iconProvider()->type(QFileInfo(folder.filePath(QStringLiteral("a.txt"))))};
            // The step built by type_name is called from inside this answer, after the types have
            // been read.
            type_name(folder.filePath(QStringLiteral("kessan")), pdf)(modal);
        }});
        QCOMPARE(dialogs.save_file(nullptr, QStringLiteral("名前を付けて保存"), form_print::file_filters()),
                 folder.filePath(QStringLiteral("kessan.pdf")));
        QCOMPARE(types, (QStringList{QStringLiteral("フォルダ"), QStringLiteral("TXT ファイル")}));

        // With no filter chosen, the first filter applies and ".txt" is added.
        ModalAnswers text({type_name(folder.filePath(QStringLiteral("itiran")))});
        QCOMPARE(dialogs.save_file(nullptr, QStringLiteral("名前を付けて保存"), form_print::file_filters()),
                 folder.filePath(QStringLiteral("itiran.txt")));
        // "すべてのファイル (*)" has no extension to add, so the name is kept as typed.
        ModalAnswers all({type_name(folder.filePath(QStringLiteral("itiran")), QStringLiteral("すべてのファイル (*)"))});
        QCOMPARE(dialogs.save_file(nullptr, QStringLiteral("名前を付けて保存"), form_print::file_filters()),
                 folder.filePath(QStringLiteral("itiran")));
        // The PNG filter adds ".png" in the same way.
        ModalAnswers image({type_name(folder.filePath(QStringLiteral("graph")))});
        QCOMPARE(dialogs.save_file(nullptr, QStringLiteral("画像として保存"), QStringLiteral("PNG 画像 (*.png)")),
                 folder.filePath(QStringLiteral("graph.png")));
    }

    void an_existing_file_is_replaced_only_after_yes()
    {
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("kessan.pdf"));
        // An empty file is enough to trigger the replace question.
        QFile existing(path);
        QVERIFY(existing.open(QIODevice::WriteOnly));
        existing.close();
        QtDialogs dialogs;
        QString first_question;
        QString second_question;
        const QString pdf = QStringLiteral("PDF ファイル (*.pdf)");
        // The steps are consumed in order: the first "いいえ" returns to the dialog, where the name
        // is typed again with the PDF filter and then confirmed with "はい".
        ModalAnswers answers({type_name(path), answer_box(first_question, QStringLiteral("いいえ")), type_name(path, pdf),
                         answer_box(second_question, QStringLiteral("はい"))});
        QString filter;
        QCOMPARE(dialogs.save_file(nullptr, QStringLiteral("名前を付けて保存"), form_print::file_filters(), &filter), path);
        QCOMPARE(answers.failure(), QString());
        // A count of zero left means all four steps ran, so the dialog really did reopen after the
        // "いいえ".
        QCOMPARE(answers.left(), size_t(0));
        QCOMPARE(first_question, QStringLiteral("%1 は既にあります。\n上書きしますか？").arg(path));
        QCOMPARE(second_question, first_question);
        // The out parameter reports the filter in use at the final accept, not the one in use at
        // the first.
        QCOMPARE(filter, pdf);
    }

    void a_missing_folder_is_refused()
    {
        QTemporaryDir folder;
        const QString missing = folder.filePath(QStringLiteral("nowhere"));
        QtDialogs dialogs;
        QString refusal;
        // After "OK" on the refusal the dialog opens again, and cancelling it ends the save with
        // an empty result.
        ModalAnswers answers({type_name(missing + QStringLiteral("/itiran.txt")), answer_box(refusal, QStringLiteral("OK")),
                         cancel_dialog()});
        QCOMPARE(dialogs.save_file(nullptr, QStringLiteral("名前を付けて保存"), form_print::file_filters()), QString());
        QCOMPARE(answers.failure(), QString());
        QCOMPARE(answers.left(), size_t(0));
        // The refusal names the missing folder, not the whole file path.
        QCOMPARE(refusal, QStringLiteral("フォルダがありません。\n%1").arg(missing));
    }
};

QTEST_MAIN(PrintSaveDialogTest)
#include "print_save_dialog_test.moc"
