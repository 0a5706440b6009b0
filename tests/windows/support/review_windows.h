// Test support for the review windows: entries posted into the loaded year, the texts a list shows,
// and the modal window a test answers from a timer.
#pragma once

#include <QAbstractItemModel>
#include <QApplication>
#include <QCheckBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QTimer>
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
inline void print_to_file(WindowFixture& f, const QString& path)
{
    f.dialogs.answer_window<form_print>([](form_print& window) {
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

// Answers the next modal window of type Window from the event loop that shows it: answer must close
// or hide it. Looks again every few milliseconds until the window is up; answered counts the answers.
// Nothing is answered once owner (the window under test) is gone.
template <typename Window>
void when_modal(QObject* owner, std::function<void(Window&)> answer, int* answered, int tries = 500)
{
    QTimer::singleShot(2, owner, [owner, answer = std::move(answer), answered, tries]() mutable {
        auto* window = qobject_cast<Window*>(QApplication::activeModalWidget());
        if (!window || !window->isVisible()) {
            if (tries > 0)
                when_modal<Window>(owner, std::move(answer), answered, tries - 1);
            return;
        }
        ++*answered;
        answer(*window);
    });
}

}  // namespace tavelo::test_support
