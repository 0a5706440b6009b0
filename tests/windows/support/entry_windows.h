// Test support for the entry windows: a ledger with a loaded fiscal year, names of both sides and
// accounts, and typing that Qt Test's ASCII-only keyClicks cannot do.
#pragma once

#include <QFile>
#include <QLineEdit>
#include <QString>
#include <QtTest>

#include "ledger/calendar.h"
#include "ledger/ledger.h"
#include "ledger/registry.h"
#include "storage/definitions.h"
#include "storage/year_file.h"
#include "support/ledger_builder.h"
#include "support/window_fixture.h"

namespace tavelo::test_support {

// One character at a time, as a key with text (Japanese included).
inline void type_text(QWidget* widget, const QString& text)
{
    for (QChar ch : text)
        QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(ch), Qt::NoModifier);
}

// Today is 2026-12-12 and the fiscal year begins in April, so the loaded year 2026 runs from
// 2026-04 to 2027-03. Income 雑益 給与, expense 雑費 食費, accounts みずほ ゆうちょ (optional).
inline void prepare_ledger(WindowFixture& fixture, bool with_accounts = true)
{
    YearSetup setup{.oldest_year = 2024, .flow_span = 2026 - 2019 + 1};
    setup.accounts = with_accounts ? std::vector<std::string>{"みずほ", "ゆうちょ"} : std::vector<std::string>{};
    fixture.ledger = loaded_year(setup);
}

// A year file (start month 4) with one entry more than a year can hold: loading it is a fatal
// failure, which storage reports before it tells the caller to end the run.
inline void write_overfull_year(WindowFixture& fixture, int fiscal_year)
{
    QFile file(QString::fromStdString(year_file_path_for(fixture.context.data_folder, fiscal_year)));
    QVERIFY(file.open(QIODevice::WriteOnly));
    for (int i = 0; i <= max_entries; ++i)
        file.write("\"04/01\",\"\",1,0,0,1\r\n");
}

// The descriptions of one calendar month's chain, in chain order.
inline QStringList month_descriptions(const Ledger& ledger, int month)
{
    QStringList out;
    for (int16_t link : chain_links(ledger, slot_of_month(ledger, month)))
        out << QString::fromStdString(ledger.entries[link - 1].description);
    return out;
}

// The descriptions a fiscal year holds on disk, read back as the next start would (the year file
// checked against the definition file's sums), every month in chain order; one text naming the
// problem when the files do not read.
inline QStringList saved_descriptions(const WindowFixture& fixture, int fiscal_year)
{
    Ledger saved;
    const std::string& folder = fixture.context.data_folder;
    auto error = read_definitions_file(definitions_path(folder), fixture.clock.today(), saved);
    if (!error)
        error = read_year_file(folder, fiscal_year, saved);
    if (error)
        return {QString::fromStdString(*error)};
    QStringList out;
    for (int slot = 0; slot < 12; ++slot)
        for (int16_t link : chain_links(saved, slot))
            out << QString::fromStdString(saved.entries[link - 1].description);
    return out;
}

}  // namespace tavelo::test_support
