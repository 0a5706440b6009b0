// The print window against a real CUPS server with the cups-pdf queue that scripts/test.sh starts
// (its socket in TAVELO_TEST_CUPS_SERVER): the queues as listed, a two-page report through the
// queue into a PDF, and a queue that disappears while the window is open. Without that server the
// tests skip, or fail when TAVELO_REQUIRE_CUPS is 1 (as in CI).
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>
#include <cups/cups.h>
#include <pwd.h>
#include <unistd.h>

#include "reports/reports.h"
#include "support/print_fixture.h"
#include "support/window_fixture.h"
#include "windows/form_print.h"

using namespace tavelo;
using tavelo::test_support::WindowFixture;

namespace {

constexpr char queue[] = "PDF";

// Where cups-pdf puts a job of this user ("Out ${HOME}/PDF" in its configuration).
QString cups_pdf_folder()
{
    const passwd* user = getpwuid(getuid());
    return QDir(QString::fromLocal8Bit(user ? user->pw_dir : "/root")).filePath(QStringLiteral("PDF"));
}

int active_jobs()
{
    cups_job_t* jobs = nullptr;
    const int count = cupsGetJobs(&jobs, nullptr, 0, CUPS_WHICHJOBS_ACTIVE);
    cupsFreeJobs(count, jobs);
    return count;
}

// The PDF cups-pdf wrote for a job of this title, once the queue is idle; empty after a minute.
QString wait_for_output(const QString& title)
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 60000) {
        const QStringList found = QDir(cups_pdf_folder()).entryList({title + QStringLiteral("*.pdf")}, QDir::Files);
        if (!found.isEmpty() && active_jobs() == 0)
            return QDir(cups_pdf_folder()).filePath(found.front());
        QThread::msleep(100);
    }
    return {};
}

bool run(const QString& program, const QStringList& arguments)
{
    return test_support::tool_output(program, arguments).has_value();
}

// Lines a page of the queue holds before its break, measured on a document that is never sent.
int lines_per_page_of(const QString& printer_name, Paper paper)
{
    QTemporaryDir folder;
    QPrinter printer(QPrinterInfo::printerInfo(printer_name), QPrinter::HighResolution);
    set_up_report_page(printer, paper);
    printer.setOutputFileName(folder.filePath(QStringLiteral("measure.job")));
    PainterPageDevice device(printer);
    const int lines = lines_per_page(device.page_height(), device.text_height());
    device.end_document();
    return lines;
}

}  // namespace

class PrintCupsTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        const QByteArray server = qgetenv("TAVELO_TEST_CUPS_SERVER");
        const bool required = qgetenv("TAVELO_REQUIRE_CUPS") == "1";
        QString missing;
        if (server.isEmpty())
            missing = QStringLiteral("TAVELO_TEST_CUPS_SERVER is not set: scripts/test.sh starts cupsd for these tests "
                                     "when it runs as root");
        else {
            // Every libcups call of this process, Qt's included, and the lpadmin runs go to the test server.
            qputenv("CUPS_SERVER", server);
            cupsSetServer(server.constData());
            if (!CupsPrinters().list().printers.size())
                missing = QStringLiteral("the test cupsd at %1 lists no printer").arg(QString::fromLocal8Bit(server));
        }
        if (missing.isEmpty())
            return;
        if (required)
            QFAIL(qPrintable(missing + QStringLiteral(" (TAVELO_REQUIRE_CUPS=1)")));
        QSKIP(qPrintable(missing));
    }

    void lists_the_queues_with_their_device()
    {
        const PrinterList list = CupsPrinters().list();
        const auto pdf = std::find_if(list.printers.begin(), list.printers.end(),
                                      [](const PrinterEntry& printer) { return printer.name == QLatin1String(queue); });
        QVERIFY(pdf != list.printers.end());
        QCOMPARE(pdf->device_uri, QStringLiteral("cups-pdf:/"));
        QCOMPARE(list.default_index, int(pdf - list.printers.begin()));
    }

    void prints_a_two_page_report_through_the_queue()
    {
        const int per_page = lines_per_page_of(QLatin1String(queue), Paper::a4);
        QVERIFY(per_page > 20);
        // The monthly list of April: as many rows as give the first page and ten more lines.
        const size_t frame = build_report(test_support::print_ledger(0), PrintRequest{}).lines.size();
        const int rows = per_page + 1 + 10 - static_cast<int>(frame);
        WindowFixture fixture;
        fixture.ledger = test_support::print_ledger(rows);
        const QString title = QStringLiteral("tavelo-test-%1").arg(QCoreApplication::applicationPid());
        CupsPrinters cups(title);
        fixture.context.printers = &cups;

        form_print window(fixture.context, PrintRequest{});  // the monthly list of April
        QCOMPARE(window.cmb_printer->currentText(), QLatin1String(queue));
        window.cmd_ok->click();
        QCOMPARE(fixture.dialogs.message_texts(), QStringList());
        QCOMPARE(window.result(), int(QDialog::Accepted));

        const QString pdf = wait_for_output(title);
        QVERIFY2(!pdf.isEmpty(), qPrintable(QStringLiteral("no %1*.pdf in %2").arg(title, cups_pdf_folder())));
        const int pages = test_support::pdf_pages(pdf);
        const QString size = test_support::pdf_info(pdf, QStringLiteral("Page size"));
        QFile::remove(pdf);
        QCOMPARE(pages, 2);
        QVERIFY2(size.endsWith(QStringLiteral("(A4)")), qPrintable(size));
    }

    void a_queue_that_disappears_is_reported()
    {
        const QString gone = QStringLiteral("tavelo_gone_%1").arg(QCoreApplication::applicationPid());
        QVERIFY(run(QStringLiteral("lpadmin"), {QStringLiteral("-p"), gone, QStringLiteral("-E"), QStringLiteral("-v"),
                                                QStringLiteral("cups-pdf:/"), QStringLiteral("-m"),
                                                QStringLiteral("lsb/usr/cups-pdf/CUPS-PDF_opt.ppd")}));
        WindowFixture fixture;
        fixture.ledger = test_support::print_ledger(3);
        CupsPrinters cups;
        fixture.context.printers = &cups;
        form_print window(fixture.context, PrintRequest{});
        window.show();
        const int index = window.cmb_printer->findText(gone);
        QVERIFY(index >= 0);
        QVERIFY(run(QStringLiteral("lpadmin"), {QStringLiteral("-x"), gone}));

        window.cmb_printer->setCurrentIndex(index);
        window.cmd_ok->click();
        QVERIFY(window.isVisible());
        QCOMPARE(fixture.dialogs.message_texts(), QStringList{QStringLiteral("プリンタ「%1」が見つかりません。").arg(gone)});
        QCOMPARE(int(fixture.ledger.data_changed), 0);
    }
};

QTEST_MAIN(PrintCupsTest)
#include "print_cups_test.moc"
