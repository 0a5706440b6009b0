// Test support for the review windows: entries posted into the loaded year, the texts a list shows,
// and the modal window a test answers from a timer.
#pragma once

#include <QAbstractItemModel>
#include <QApplication>
#include <QCheckBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QtTest>
#include <functional>

#include "ledger/posting.h"
#include "support/entry_record.h"
#include "support/entry_windows.h"
#include "support/window_fixture.h"
#include "windows/form_print.h"

namespace tavelo::test_support {

inline void post(Ledger& ledger, int month, int day, int kind, int amount, int category = 0, int account = 0,
                 const char* description = "")
{
    QVERIFY2(insert_entry(ledger, month, entry(day, kind, amount, category, account, description), true).ok(),
             description);
}

// Answers the next print window: "ファイルに出力" ticked, OK, and the save dialog given path.
inline void print_to_file(WindowFixture& f, const QString& path, PrintRequest* asked = nullptr)
{
    f.dialogs.answer_window<form_print>([asked](form_print& window) {
        if (asked)
            *asked = window.request();
        window.chk_file->setChecked(true);
        window.cmd_ok->click();
    });
    f.dialogs.answer_file(path);
}

// A double-click as a desktop delivers it: press, release, press, double-click, release. (QTest's
// mouseDClick leaves out the first release, which item views need.)
inline void double_click(QWidget* widget, const QPoint& at)
{
    QTest::mousePress(widget, Qt::LeftButton, {}, at);
    QTest::mouseRelease(widget, Qt::LeftButton, {}, at);
    QTest::mousePress(widget, Qt::LeftButton, {}, at);
    QMouseEvent event(QEvent::MouseButtonDblClick, at, widget->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, {});
    QApplication::sendEvent(widget, &event);
    QTest::mouseRelease(widget, Qt::LeftButton, {}, at);
}

// The texts of one row of a list, column by column.
inline QStringList row_texts(const QAbstractItemModel& model, int row)
{
    QStringList texts;
    for (int column = 0; column < model.columnCount(); ++column)
        texts << model.index(row, column).data().toString();
    return texts;
}

// The texts of one column, row by row.
inline QStringList column_texts(const QAbstractItemModel& model, int column)
{
    QStringList texts;
    for (int row = 0; row < model.rowCount(); ++row)
        texts << model.index(row, column).data().toString();
    return texts;
}

}  // namespace tavelo::test_support
