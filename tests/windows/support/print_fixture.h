// Test support for printing: a ledger with one busy month, printers that keep what they are given,
// and the poppler tools that read a PDF back.
#pragma once

#include <QProcess>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QtTest>
#include <optional>
#include <vector>

#include "ledger/posting.h"
#include "ledger/registry.h"
#include "reports/output_channel.h"
#include "windows/print/printers.h"

namespace tavelo::test_support {

// Fiscal year 2026 from April, loaded; `rows` cash expenses under 食費 in April 2026, one account.
inline Ledger print_ledger(int rows)
{
    Ledger ledger;
    ledger.start_month = 4;
    reset_registry(ledger);
    size_flow_tables(ledger, 2021, 6);
    ledger.oldest_year = 2026;
    ledger.shown_year = 2026;
    add_income_category(ledger, "給与");
    add_expense_category(ledger, "食費");
    add_account(ledger, "みずほ");
    EntryRecord income;
    income.day = 1;
    income.kind = kind_cash_income;
    income.amount = 300000;
    income.category = 1;
    income.description = "4月分給料";
    insert_entry(ledger, 4, income, true);
    for (int i = 0; i < rows; ++i) {
        EntryRecord record;
        record.day = static_cast<int16_t>(1 + i % 30);
        record.kind = kind_cash_expense;
        record.amount = 100 + i;
        record.category = 1;
        record.description = "食料品 " + std::to_string(i + 1);
        if (!insert_entry(ledger, 4, record, true).ok())
            qFatal("the print ledger refused row %d", i);
    }
    return ledger;
}

// Printers from a list; print keeps the lines it would have printed, or fails with `failure`.
class FakePrinters final : public Printers {
public:
    struct Job {
        QString printer;
        Paper paper = Paper::a4;
        std::vector<std::string> lines;
    };

    PrinterList list() override
    {
        ++listed;
        return printers;
    }
    std::optional<QString> print(const QString& printer, Paper paper, const ReportWriter& write) override
    {
        if (failure)
            return failure;
        LineCollector collector;
        write(collector);
        jobs.push_back({printer, paper, collector.take().lines});
        return std::nullopt;
    }

    PrinterList printers;
    std::optional<QString> failure;
    std::vector<Job> jobs;
    int listed = 0;
};

// Standard output of a tool; an empty optional (and a test failure message) when it cannot run.
inline std::optional<QString> tool_output(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        qWarning("%s %s failed: %s %s", qPrintable(program), qPrintable(arguments.join(u' ')),
                 qPrintable(process.errorString()), process.readAllStandardError().constData());
        return std::nullopt;
    }
    return QString::fromUtf8(process.readAllStandardOutput());
}

// A field of pdfinfo's report ("Pages", "Page size"); empty when pdfinfo fails.
inline QString pdf_info(const QString& path, const QString& field)
{
    const std::optional<QString> info = tool_output(QStringLiteral("pdfinfo"), {path});
    if (!info)
        return {};
    const QRegularExpression line(QStringLiteral("^%1:\\s*(.*)$").arg(QRegularExpression::escape(field)),
                                  QRegularExpression::MultilineOption);
    return line.match(*info).captured(1).trimmed();
}

inline int pdf_pages(const QString& path) { return pdf_info(path, QStringLiteral("Pages")).toInt(); }

}  // namespace tavelo::test_support
