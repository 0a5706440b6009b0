// The print window with printers of its own: what it shows with and without printers, the file
// option's rule, which report reaches the printer or the file, failures, and the preview.
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>
#include <cups/cups.h>

#include "reports/print_request.h"
#include "reports/reports.h"
#include "support/print_fixture.h"
#include "support/window_fixture.h"
#include "windows/form_print.h"

using namespace tavelo;
using tavelo::test_support::FakePrinters;
using tavelo::test_support::read_file;
using tavelo::test_support::WindowFixture;

namespace {

// Three printers, the second one the default.
PrinterList three_printers()
{
    PrinterList list;
    list.printers = {{QStringLiteral("Laser"), QStringLiteral("ipp://laser.local/ipp/print")},
                     {QStringLiteral("Inkjet"), QStringLiteral("usb://Maker/Inkjet?serial=42")},
                     {QStringLiteral("PDF"), QStringLiteral("cups-pdf:/")}};
    // Index 1 makes Inkjet the default printer.
    list.default_index = 1;
    return list;
}

// The fixture owns FakePrinters and points the context at it, so it must outlive every window
// built from it. The list is moved in, and the ledger gets the given number of rows.
struct PrintFixture : WindowFixture {
    explicit PrintFixture(PrinterList list = three_printers(), int rows = 3)
    {
        ledger = test_support::print_ledger(rows);
        printers.printers = std::move(list);
        context.printers = &printers;
    }
    // Tests call this before building the window they give print_request to.
    void request(int kind, int month = 0, int target = 0)
    {
        print_request = {static_cast<int16_t>(kind), static_cast<int16_t>(month), static_cast<int16_t>(target)};
    }
    // This builds the expected lines straight from the report builder, to compare with what
    // reaches a fake job.
    std::vector<std::string> lines_of(int kind, int month = 0, int target = 0) const
    {
        return build_report(ledger, PrintRequest{static_cast<int16_t>(kind), static_cast<int16_t>(month),
                                                 static_cast<int16_t>(target)})
            .lines;
    }
    QString path(const char* name) const { return folder.filePath(QString::fromUtf8(name)); }
    PrintRequest print_request;

    FakePrinters printers;
};

// The controls that follow the file option, by name.
QList<QWidget*> printer_and_paper_controls(form_print& window)
{
    // These are the controls whose enabled state the file option decides.
    return {window.cmb_printer, window.lbl_port, window.frm_paper, window.opt_a4, window.opt_b5};
}

}  // namespace

class PrintWindowTest : public QObject {
    Q_OBJECT
private slots:
    void opens_with_the_default_printer_a4_and_no_file()
    {
        PrintFixture fixture;
        form_print window(fixture.context, fixture.print_request);
        QCOMPARE(window.windowTitle(), QStringLiteral("印刷"));
        QCOMPARE(window.frm_printer->title(), QStringLiteral("プリンタ"));
        QCOMPARE(window.Label2->text(), QStringLiteral("名前："));
        QCOMPARE(window.Label1->text(), QStringLiteral("場所："));
        QCOMPARE(window.chk_file->text(), QStringLiteral("ファイルに出力"));
        QCOMPARE(window.frm_paper->title(), QStringLiteral("用紙"));
        QCOMPARE(window.opt_a4->text(), QStringLiteral("A4"));
        QCOMPARE(window.opt_b5->text(), QStringLiteral("B5"));
        QCOMPARE(window.cmd_ok->text(), QStringLiteral("OK"));
        QCOMPARE(window.cmd_cancel->text(), QStringLiteral("キャンセル"));
        QCOMPARE(window.cmd_preview->text(), QStringLiteral("プレビュー"));
        // As the default button, OK is the one pressed by Enter.
        QVERIFY(window.cmd_ok->isDefault());
        QVERIFY(!window.cmb_printer->isEditable());

        QCOMPARE(window.cmb_printer->count(), 3);
        QCOMPARE(window.cmb_printer->itemText(0), QStringLiteral("Laser"));
        // The preselected index is the list's default_index, which is Inkjet.
        QCOMPARE(window.cmb_printer->currentIndex(), 1);
        QCOMPARE(window.lbl_port->text(), QStringLiteral("usb://Maker/Inkjet?serial=42"));
        QVERIFY(window.opt_a4->isChecked());
        QVERIFY(!window.chk_file->isChecked());
        for (QWidget* control : printer_and_paper_controls(window))
            QVERIFY2(control->isEnabled(), qPrintable(control->objectName()));

        // Choosing another printer updates the location label to that printer's device URI.
        window.cmb_printer->setCurrentIndex(2);
        QCOMPARE(window.lbl_port->text(), QStringLiteral("cups-pdf:/"));
    }

    void without_a_default_the_first_printer_is_preselected()
    {
        PrinterList list = three_printers();
        list.default_index = -1;
        // With default_index at -1, the window falls back to the first entry.
        PrintFixture fixture(list);
        form_print window(fixture.context, fixture.print_request);
        QCOMPARE(window.cmb_printer->currentIndex(), 0);
        QCOMPARE(window.lbl_port->text(), QStringLiteral("ipp://laser.local/ipp/print"));
    }

    // A file may be a PDF, which the paper sizes: only the printer is greyed out.
    void the_file_option_disables_the_printer_but_not_the_paper()
    {
        PrintFixture fixture;
        form_print window(fixture.context, fixture.print_request);
        window.show();
        window.chk_file->click();
        QVERIFY(window.chk_file->isChecked());
        // With the file option on, only the paper frame and its two options stay enabled.
        for (QWidget* control : printer_and_paper_controls(window))
            QVERIFY2(control->isEnabled() == (control == window.frm_paper || control == window.opt_a4 ||
                                              control == window.opt_b5),
                     qPrintable(control->objectName()));
        // Unticking the option enables every control again.
        window.chk_file->click();
        QVERIFY(!window.chk_file->isChecked());
        for (QWidget* control : printer_and_paper_controls(window))
            QVERIFY2(control->isEnabled(), qPrintable(control->objectName()));
    }

    void without_printers_only_the_file_remains()
    {
        PrintFixture fixture(PrinterList{});
        form_print window(fixture.context, fixture.print_request);
        window.show();
        QCOMPARE(window.cmb_printer->count(), 0);
        QCOMPARE(window.lbl_port->text(), QStringLiteral("プリンタがありません"));
        // With no printers, the file option starts ticked and stays ticked after a click.
        QVERIFY(window.chk_file->isChecked());
        window.chk_file->click();
        QVERIFY(window.chk_file->isChecked());
        QVERIFY(!window.cmb_printer->isEnabled());
        QVERIFY(!window.lbl_port->isEnabled());
        // The paper still sizes a PDF.
        for (QWidget* control : {static_cast<QWidget*>(window.frm_paper), static_cast<QWidget*>(window.opt_a4),
                                 static_cast<QWidget*>(window.opt_b5)})
            QVERIFY2(control->isEnabled(), qPrintable(control->objectName()));

        fixture.request(0);
        // answer_file queues the name that the fake save dialog will return.
        fixture.dialogs.answer_file(fixture.path("itiran.txt"));
        window.cmd_ok->click();
        QCOMPARE(window.result(), int(QDialog::Accepted));
        QVERIFY(QFile::exists(fixture.path("itiran.txt")));
        // The output went to the file, and no job reached the fake printers.
        QVERIFY(fixture.printers.jobs.empty());
    }

    void without_printers_a_pdf_is_written_on_the_paper_chosen()
    {
        PrintFixture fixture(PrinterList{});
        fixture.request(0);
        form_print window(fixture.context, fixture.print_request);
        window.show();
        window.opt_b5->click();  // ignored if the paper were disabled
        QVERIFY(window.opt_b5->isChecked());
        fixture.dialogs.answer_file(fixture.path("itiran.pdf"));
        // save_filter sets the filter that the fake dialog reports as in use.
        fixture.dialogs.save_filter = QStringLiteral("PDF ファイル (*.pdf)");
        window.cmd_ok->click();
        QCOMPARE(window.result(), int(QDialog::Accepted));
        // The B5 size in the PDF proves that the paper choice reached the file.
        QCOMPARE(test_support::pdf_info(fixture.path("itiran.pdf"), QStringLiteral("Page size")), QStringLiteral("516 x 729 pts"));
    }

    void a_print_server_that_is_not_running_has_no_printers()
    {
        WindowFixture fixture;
        // The socket lies in the fixture's folder and is never created, so no server answers on
        // it.
        const QByteArray missing = QDir(fixture.folder.path()).filePath(QStringLiteral("cups.sock")).toLocal8Bit();
        cupsSetServer(missing.constData());
        CupsPrinters cups;
        fixture.context.printers = &cups;
        form_print window(fixture.context, PrintRequest{});
        // The server is reset only after the window is built, so the listing the window made used
        // the missing socket. Later tests get the default again.
        cupsSetServer(nullptr);
        QCOMPARE(window.cmb_printer->count(), 0);
        QCOMPARE(window.lbl_port->text(), QStringLiteral("プリンタがありません"));
        QVERIFY(window.chk_file->isChecked());
    }

    void prints_the_report_the_request_names_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("month");
        QTest::addColumn<int>("printed_as");
        QTest::newRow("monthly list") << 0 << 0 << 0;
        QTest::newRow("month by month") << 2 << 0 << 2;
        QTest::newRow("holdings") << 3 << 0 << 3;
        QTest::newRow("settlement of April") << 4 << 0 << 4;
        // Kind 5 with month 12 prints the same lines as kind 4 with month 12.
        QTest::newRow("kind 5 prints the settlement") << 5 << 12 << 4;
        QTest::newRow("detail as entries") << 6 << 0 << 6;
    }
    void prints_the_report_the_request_names()
    {
        QFETCH(int, kind);
        QFETCH(int, month);
        QFETCH(int, printed_as);
        PrintFixture fixture;
        // Kinds 6 and up need a target, so they get expense_target_base + 1; the others use 0.
        const int target = kind >= 6 ? expense_target_base + 1 : 0;
        fixture.request(kind, month, target);
        const std::vector<std::string> expected = fixture.lines_of(printed_as, month, target);
        // A non-empty expectation keeps an empty job from matching an empty report.
        QVERIFY(!expected.empty());
        form_print window(fixture.context, fixture.print_request);
        window.show();
        window.cmd_ok->click();
        QCOMPARE(window.result(), int(QDialog::Accepted));
        QVERIFY(!window.isVisible());
        QCOMPARE(fixture.printers.jobs.size(), size_t(1));
        // The job goes to Inkjet, the default, on A4, with exactly the lines the report builder
        // made.
        QCOMPARE(fixture.printers.jobs[0].printer, QStringLiteral("Inkjet"));
        QVERIFY(fixture.printers.jobs[0].paper == Paper::a4);
        QVERIFY(fixture.printers.jobs[0].lines == expected);
        QVERIFY(fixture.dialogs.messages.isEmpty());
    }

    // The printer and paper from one window are not carried into the next.
    void after_another_printer_the_default_is_preselected_again()
    {
        PrintFixture fixture;
        {
            form_print window(fixture.context, fixture.print_request);
            window.cmb_printer->setCurrentIndex(2);
            window.opt_b5->setChecked(true);
            // OK closes this window, and the scope then destroys it before the next one is built.
            window.cmd_ok->click();
        }
        QCOMPARE(fixture.printers.jobs.size(), size_t(1));
        QCOMPARE(fixture.printers.jobs[0].printer, QStringLiteral("PDF"));
        QVERIFY(fixture.printers.jobs[0].paper == Paper::b5);

        form_print again(fixture.context, fixture.print_request);
        // A count of 2 shows the printers are listed again for each new window.
        QCOMPARE(fixture.printers.listed, 2);
        QCOMPARE(again.cmb_printer->currentText(), QStringLiteral("Inkjet"));
        QCOMPARE(again.lbl_port->text(), QStringLiteral("usb://Maker/Inkjet?serial=42"));
        // The paper goes back to A4 and the file option back to off.
        QVERIFY(again.opt_a4->isChecked());
        QVERIFY(!again.chk_file->isChecked());
    }

    void a_failing_printer_is_reported_and_the_window_stays()
    {
        PrintFixture fixture;
        fixture.request(0);
        // Setting failure makes the fake printer refuse the job with this message.
        fixture.printers.failure = QStringLiteral("プリンタ「Inkjet」に送れませんでした。\nThe printer is not responding.");
        const int entries = fixture.ledger.entry_count;
        form_print window(fixture.context, fixture.print_request);
        window.show();
        window.cmd_ok->click();
        QVERIFY(window.isVisible());
        // The failure text is shown exactly as given, with the stop icon.
        QCOMPARE(fixture.dialogs.message_texts(), QStringList{*fixture.printers.failure});
        QCOMPARE(fixture.dialogs.messages[0].icon, Dialogs::Icon::stop);
        // A failed print leaves the ledger's change flag and entry count untouched.
        QCOMPARE(int(fixture.ledger.data_changed), 0);
        QCOMPARE(int(fixture.ledger.entry_count), entries);

        // A file is still possible from the same window.
        fixture.printers.failure.reset();
        fixture.dialogs.answer_file(fixture.path("itiran.txt"));
        window.chk_file->click();
        window.cmd_ok->click();
        QCOMPARE(window.result(), int(QDialog::Accepted));
        QVERIFY(QFile::exists(fixture.path("itiran.txt")));
    }

    void the_text_file_holds_the_report_in_shift_jis()
    {
        PrintFixture fixture;
        fixture.request(0);
        // A FileChannel fed the same request gives the exact bytes the window's text file must
        // hold.
        FileChannel expected(fixture.path("expected.txt").toStdString());
        print_report(fixture.ledger, fixture.print_request, expected);
        QVERIFY(!expected.bytes().empty());

        form_print window(fixture.context, fixture.print_request);
        window.chk_file->click();
        fixture.dialogs.answer_file(fixture.path("itiran"));
        window.cmd_ok->click();
        QCOMPARE(window.result(), int(QDialog::Accepted));
        QCOMPARE(fixture.dialogs.save_captions, QStringList{QStringLiteral("名前を付けて保存")});
        // One call offers all three filters, joined by ";;" in the order text, all files, PDF.
        QCOMPARE(fixture.dialogs.save_filters,
                 QStringList{QStringLiteral("テキスト ファイル (*.txt);;すべてのファイル (*);;PDF ファイル (*.pdf)")});
        // The name is used as typed: no extension is added.
        QCOMPARE(read_file(fixture.path("itiran")), QByteArray::fromStdString(expected.bytes()));
        QVERIFY(fixture.printers.jobs.empty());
    }

    void the_pdf_choice_writes_the_paginated_document()
    {
        // A ledger of 120 rows fills more than one B5 page.
        PrintFixture fixture(three_printers(), 120);
        fixture.request(0);
        form_print window(fixture.context, fixture.print_request);
        window.show();
        window.chk_file->click();
        window.opt_b5->click();  // the paper is chosen after the file option
        QVERIFY(window.opt_b5->isChecked());
        fixture.dialogs.answer_file(fixture.path("itiran.pdf"));
        fixture.dialogs.save_filter = QStringLiteral("PDF ファイル (*.pdf)");
        window.cmd_ok->click();
        QCOMPARE(window.result(), int(QDialog::Accepted));
        QVERIFY(read_file(fixture.path("itiran.pdf")).startsWith("%PDF-"));
        // The result must be two pages on B5.
        QCOMPARE(test_support::pdf_pages(fixture.path("itiran.pdf")), 2);
        QCOMPARE(test_support::pdf_info(fixture.path("itiran.pdf"), QStringLiteral("Page size")), QStringLiteral("516 x 729 pts"));
    }

    // The typed extension decides over the filter shown.
    void the_typed_extension_decides_the_file_type()
    {
        // A case-insensitive ".pdf" typed as the name gives a PDF, and ".txt" gives text whatever
        // the filter. A bare name follows the filter.
        const struct {
            const char* name;
            const char* filter;
            bool pdf;
        } cases[] = {
            {"kakeibo.pdf", "テキスト ファイル (*.txt)", true},
            {"kakeibo.PDF", "すべてのファイル (*)", true},
            {"kakeibo.txt", "PDF ファイル (*.pdf)", false},
            {"kakeibo", "PDF ファイル (*.pdf)", true},
            {"kakeibo", "テキスト ファイル (*.txt)", false},
        };
        for (const auto& c : cases) {
            // A fresh fixture for each case keeps every window, queued answer and file apart.
            PrintFixture fixture;
            fixture.request(0);
            form_print window(fixture.context, fixture.print_request);
            window.chk_file->click();
            fixture.dialogs.answer_file(fixture.path(c.name));
            fixture.dialogs.save_filter = QString::fromUtf8(c.filter);
            window.cmd_ok->click();
            QCOMPARE(window.result(), int(QDialog::Accepted));
            // The file is a PDF exactly when it starts with "%PDF-".
            QVERIFY2(read_file(fixture.path(c.name)).startsWith("%PDF-") == c.pdf, c.name);
        }
    }

    void a_cancelled_save_dialog_writes_nothing()
    {
        PrintFixture fixture;
        form_print window(fixture.context, fixture.print_request);
        window.show();
        window.chk_file->click();
        // An empty name stands for a cancelled save dialog.
        fixture.dialogs.answer_file(QString());
        window.cmd_ok->click();
        QCOMPARE(window.result(), int(QDialog::Rejected));
        QVERIFY(!window.isVisible());
        QVERIFY(fixture.dialogs.messages.isEmpty());
        // The folder stays empty, so not even a partial file is left behind.
        QCOMPARE(QDir(fixture.folder.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList());
    }

    void a_file_that_cannot_be_written_is_reported()
    {
        PrintFixture fixture;
        fixture.request(0);
        form_print window(fixture.context, fixture.print_request);
        window.show();
        window.chk_file->click();
        // The missing subfolder makes the write fail.
        const QString path = fixture.path("missing/itiran.txt");
        fixture.dialogs.answer_file(path);
        window.cmd_ok->click();
        QVERIFY(window.isVisible());
        QCOMPARE(fixture.dialogs.message_texts(),
                 QStringList{QStringLiteral("ファイルに出力できません。\n%1: ファイルまたはフォルダがありません").arg(path)});
        QCOMPARE(fixture.dialogs.messages[0].icon, Dialogs::Icon::stop);
    }

    void cancel_closes_without_output()
    {
        PrintFixture fixture;
        form_print window(fixture.context, fixture.print_request);
        window.show();
        window.cmd_cancel->click();
        QCOMPARE(window.result(), int(QDialog::Rejected));
        QVERIFY(fixture.printers.jobs.empty());
        // Cancel closes the window without ever asking for a file.
        QVERIFY(fixture.dialogs.save_captions.isEmpty());
    }

    void the_preview_shows_the_pages_and_cannot_print()
    {
        PrintFixture fixture(PrinterList{}, 120);
        fixture.request(0);
        form_print window(fixture.context, fixture.print_request);
        window.show();
        int pages = 0;
        bool print_hidden = false;
        QString title;
        // answer_window handles the preview when it opens and then rejects it.
        fixture.dialogs.answer_window<QPrintPreviewDialog>([&](QPrintPreviewDialog& preview) {
            title = preview.windowTitle();
            // The page count is taken from the preview's own widget.
            pages = preview.findChild<QPrintPreviewWidget*>()->pageCount();
            // The Print action is found by its text. print_hidden stays false if no action has
            // that text.
            for (QAction* action : preview.findChildren<QAction*>())
                if (action->text() == QStringLiteral("Print"))
                    print_hidden = !action->isVisible();
            preview.reject();
        });
        window.cmd_preview->click();
        // An unanswered count of zero proves the preview really opened.
        QCOMPARE(fixture.dialogs.unanswered, 0);
        QCOMPARE(title, QStringLiteral("印刷プレビュー"));
        QCOMPARE(pages, 2);
        QVERIFY(print_hidden);
        // Closing the preview leaves the print window open, and no job is sent.
        QVERIFY(window.isVisible());
        QVERIFY(fixture.printers.jobs.empty());
    }
};

QTEST_MAIN(PrintWindowTest)
#include "print_window_test.moc"
