// Test support: a ledger, a fixed clock, scripted dialogs and prompts and a temporary data
// folder, gathered into the AppContext the windows receive; files of that folder read and written
// by hand.
#pragma once

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include "ledger/ledger.h"
#include "storage/clock.h"
#include "storage/year_file.h"
#include "support/scripted_dialogs.h"
#include "support/scripted_prompts.h"
#include "windows/app_context.h"

namespace tavelo::test_support {

struct WindowFixture {
    WindowFixture() : context{ledger, clock, folder.path().toStdString(), dialogs, prompts}
    {
        prompts.start_settings = {};
        prompts.main_bank = "みずほ";
    }

    QTemporaryDir folder;
    Ledger ledger;
    FixedClock clock{Date{2026, 12, 12}};
    ScriptedDialogs dialogs;
    ScriptedPrompts prompts;
    AppContext context;
};

inline QString year_file(const WindowFixture& f, int fiscal_year)
{
    return QString::fromStdString(year_file_path_for(f.context.data_folder, fiscal_year));
}

inline void write_file(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

// The whole file; empty when it cannot be read, which the comparison that follows then shows.
inline QByteArray read_file(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

}  // namespace tavelo::test_support
