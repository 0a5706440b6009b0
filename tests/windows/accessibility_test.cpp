// What a screen reader hears: every control that can take the focus, in every window, has a name.
#include <QAccessible>
#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QGroupBox>
#include <QSet>
#include <QtTest>

#include "support/every_window.h"
#include "windows/charts/category_donut.h"
#include "windows/charts/month_bar_chart.h"

using namespace tavelo;
using namespace tavelo::test_support;

namespace {

// The name the desktop's accessibility bridge passes on. A combo box's name there is its current
// text, so its name is the label tied to it.
QString spoken_name(QWidget* control)
{
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(control);
    if (!face)
        return {};
    if (face->role() != QAccessible::ComboBox) {
        const QString name = face->text(QAccessible::Name).trimmed();
        // Qt falls back on the title of the group a box stands in: every box of the group would
        // be read alike.
        const auto* group = qobject_cast<const QGroupBox*>(control->parentWidget());
        if (group && name == group->title() && !qobject_cast<QAbstractButton*>(control))
            return {};
        return name;
    }
    QStringList labels;
    for (const auto& [label, relation] : face->relations(QAccessible::Label))
        labels << label->text(QAccessible::Name).trimmed();
    return labels.join(QLatin1Char(' ')).trimmed();
}

QString describe(QWidget* control, QWidget* window)
{
    const QPoint at = control->mapTo(window, QPoint());
    return QStringLiteral("%1 %2 at %3,%4")
        .arg(QString::fromLatin1(control->metaObject()->className()), control->objectName())
        .arg(at.x())
        .arg(at.y());
}

}  // namespace

class AccessibilityTest : public QObject {
    Q_OBJECT
private slots:
    void every_focusable_control_has_a_name()
    {
        WindowFixture f;
        EveryWindow every(f);
        const std::vector<NamedWindow> windows = every.windows();
        QStringList unnamed;
        for (const NamedWindow& shown : windows) {
            shown.window->show();
            QVERIFY(QTest::qWaitForWindowExposed(shown.window));
            int controls = 0;
            for (QWidget* control : shown.window->findChildren<QWidget*>()) {
                // A control whose focus goes to another is heard as that one.
                if (control->focusPolicy() == Qt::NoFocus || control->focusProxy() || !control->isVisible() ||
                    !control->isEnabled() || control->window() != shown.window)
                    continue;
                ++controls;
                // A name of symbols alone ("≪") says nothing.
                const QString name = spoken_name(control);
                if (std::none_of(name.begin(), name.end(), [](QChar c) { return c.isLetterOrNumber(); }))
                    unnamed << shown.name + QStringLiteral(": ") + describe(control, shown.window);
            }
            QVERIFY2(controls > 0, qPrintable(shown.name));
            shown.window->hide();
        }
        for (const QString& line : unnamed)
            qWarning("%s", qPrintable(line));
        QVERIFY2(unnamed.isEmpty(), qPrintable(QStringLiteral("%1 controls without a name").arg(unnamed.size())));
    }

    // The walk above goes through one of each window there is.
    void every_window_of_the_program_is_walked()
    {
        const QStringList headers = QDir(QStringLiteral(TAVELO_WINDOWS_SOURCE)).entryList({QStringLiteral("form_*.h")});
        QVERIFY(headers.size() > 20);
        QSet<QString> windows;
        for (const QString& header : headers)
            windows << header.chopped(2);
        WindowFixture f;
        EveryWindow every(f);
        QSet<QString> walked;
        for (const NamedWindow& shown : every.windows())
            walked << shown.name.section(QLatin1Char('('), 0, 0);
        walked.remove(QStringLiteral("HelpWindow"));
        QCOMPARE(walked, windows);
    }

    // A chart is heard as a line that says what it shows, for the period shown.
    void a_chart_names_what_it_shows()
    {
        WindowFixture f;
        EveryWindow every(f);
        form_kessan settlement(f.context, 0);
        settlement.show();
        QCOMPARE(spoken_name(settlement.chart), QStringLiteral("決算グラフ: 支出の分類 2026年12月分 合計 13,030円"));
        settlement.opt_graph_in->click();
        QCOMPARE(spoken_name(settlement.chart), QStringLiteral("決算グラフ: 収入の分類 2026年12月分 合計 5,000円"));
        form_suii years(f.context);
        years.show();
        QCOMPARE(spoken_name(years.chart), QStringLiteral("年次推移グラフ: 収入と支出 2024年度～2026年度"));
        form_tuki months(f.context);
        months.show();
        months.pages->opt_graph->click();
        QCOMPARE(spoken_name(months.chart), QStringLiteral("月別グラフ: 収入と支出 2026年度"));
        months.navigator->select(0);  // the year list starts at the oldest year
        QCOMPARE(spoken_name(months.chart), QStringLiteral("月別グラフ: 収入と支出 2024年度"));
    }
};

QTEST_MAIN(AccessibilityTest)
#include "accessibility_test.moc"
