// What makes the program feel like a Japanese desktop program, set up for the whole application:
// Qt's standard dialogs in Japanese, Enter and Space on the focused button, a focus ring unlike the
// default button's frame, the focus back in the window below a modal one, the calendar, amounts in
// digits of one width, and the help page when no browser starts.
#include <QCalendarWidget>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QProcess>
#include <QScreen>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStyleOptionSlider>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <QtTest>

#include "support/entry_windows.h"
#include "support/modal_answers.h"
#include "support/review_windows.h"
#include "windows/form_input.h"
#include "windows/form_menu.h"
#include "windows/form_multi.h"
#include "windows/ui/widgets/amount_box.h"
#include "windows/ui/widgets/byte_limited_edit.h"
#include "windows/ui/widgets/date_picker.h"
#include "windows/ui/keys/help.h"
#include "windows/ui/keys/help_window.h"
#include "windows/ui/dialogs/qt_dialogs.h"
#include "windows/ui/look/style.h"
#include "windows/ui/widgets/view_window.h"

using namespace tavelo;
using namespace tavelo::test_support;

namespace {

void show_active(QWidget& window)
{
    window.show();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
}

// Takes the list by value and sorts the copy, so two lists can be compared for the same texts in
// any order; a button box orders its buttons by the platform's layout, not by the order they were
// added.
QStringList sorted(QStringList list)
{
    list.sort();
    return list;
}

}  // namespace

// Each private slot is one test; QtTest runs initTestCase once and then the others in the order
// they are declared, each on its own widgets, apart from what initTestCase set up for the whole
// application.
class DesktopHabitsTest : public QObject {
    Q_OBJECT
private slots:
    // Runs once before any test, so every window, dialog and font in the tests below is created
    // after the application-wide setup.
    void initTestCase() { style::setup_application(*qApp); }

    void file_dialogs_speak_japanese()
    {
        // ModalAnswers receives each modal widget as it is shown; its single callback here checks
        // the file dialog, records what it shows and rejects it, which ends open_file.
        QtDialogs dialogs;
        QStringList buttons;
        QStringList labels;
        ModalAnswers answers({[&](QWidget* modal) {
            auto* dialog = qobject_cast<QFileDialog*>(modal);
            QVERIFY(dialog);
            // The button box is looked up as a child widget, which only Qt's own widget-based file
            // dialog has; a native dialog has no such children.
            for (QAbstractButton* button : dialog->findChild<QDialogButtonBox*>()->buttons())
                buttons << button->text();
            labels = {dialog->labelText(QFileDialog::LookIn), dialog->labelText(QFileDialog::FileName),
                      dialog->labelText(QFileDialog::FileType)};
            dialog->reject();
        }});
        // A rejected dialog gives an empty path back.
        QCOMPARE(dialogs.open_file(nullptr, QStringLiteral("CSV読込"), QString()), QString());
        // The checks inside the callback run while the dialog's modal loop is active, so what they
        // found is read here, once the dialog has returned.
        QCOMPARE(answers.failure(), QString());
        // Both lists are sorted, so the test does not depend on the order in which the platform's
        // layout places 開く and キャンセル.
        QCOMPARE(sorted(buttons), sorted({QStringLiteral("開く(&O)"), QStringLiteral("キャンセル")}));
        QCOMPARE(labels, (QStringList{QStringLiteral("アドレス:"), QStringLiteral("ファイル名(&N):"),
                                      QStringLiteral("ファイルの種類:")}));
        // Standard buttons anywhere else too.
        QDialogButtonBox box(QDialogButtonBox::Yes | QDialogButtonBox::No | QDialogButtonBox::Cancel);
        // The same Japanese texts, with their mnemonics, appear in a plain button box that no
        // dialog class built.
        QCOMPARE(box.button(QDialogButtonBox::Yes)->text(), QStringLiteral("はい(&Y)"));
        QCOMPARE(box.button(QDialogButtonBox::Cancel)->text(), QStringLiteral("キャンセル"));
    }

    // Enter in a field presses the default button; Enter or Space on a button presses that button.
    void enter_and_space_press_the_focused_button()
    {
        // Each window test starts from a fresh fixture; prepare_ledger fills it before form_input
        // is built on its context.
        WindowFixture f;
        prepare_ledger(f);
        form_input w(f.context);
        show_active(w);
        // The description and an amount of 800 are what make 登録 usable (with amount 0 it stays
        // disabled), so the box is filled again before each key whose effect should be seen.
        const auto fill_in = [&w] {
            w.txt_tekiyou->setText(QStringLiteral("昼食"));
            w.txt_kingaku->set_amount(800);
        };
        fill_in();
        w.txt_tekiyou->setFocus();
        // Return in a text field goes to the window's default button, which asks the one confirm
        // question; the fixture's dialogs record it.
        QTest::keyClick(w.txt_tekiyou, Qt::Key_Return);
        QCOMPARE(f.dialogs.questions, QStringList{QStringLiteral("これでいいですか？")});  // answered いいえ

        // With the focus on the clear button, Return presses that button and not the default one:
        // the amount goes back to "0" and no second question is asked.
        w.cmd_clear->setFocus();
        QTest::keyClick(w.cmd_clear, Qt::Key_Return);
        QCOMPARE(w.txt_kingaku->text(), QStringLiteral("0"));
        // Refilled because the clear button emptied the fields.
        fill_in();
        w.cmd_clear->setFocus();
        QTest::keyClick(w.cmd_clear, Qt::Key_Space);
        QCOMPARE(w.txt_kingaku->text(), QStringLiteral("0"));
        fill_in();
        w.cmd_cansel->setFocus();
        // The keypad's Enter is a separate key from Return, sent with the keypad modifier as a
        // real keypad would; it too presses the focused button, here the one that hides the
        // window.
        QTest::keyClick(w.cmd_cansel, Qt::Key_Enter, Qt::KeypadModifier);
        QVERIFY(!w.isVisible());
        QCOMPARE(f.dialogs.questions.size(), 1);  // キャンセル did not ask

        // A window without a default button: the menu.
        WindowFixture g;
        // g is never given prepare_ledger; the menu built on it shows a message box when
        // cmd_tukibetu is pressed, and g.dialogs records each one.
        form_menu menu(g.context);
        show_active(menu);
        menu.cmd_tukibetu->setFocus();
        QTest::keyClick(menu.cmd_tukibetu, Qt::Key_Return);
        QCOMPARE(g.dialogs.message_texts(), QStringList{QStringLiteral("データ未登録です！")});
        // The focus is still on cmd_tukibetu, so Space presses it a second time and a second
        // message is recorded.
        QTest::keyClick(menu.cmd_tukibetu, Qt::Key_Space);
        QCOMPARE(g.dialogs.message_texts().size(), 2);
    }

    // The default button keeps Fusion's highlighted frame; a focused button keeps the plain frame and
    // shows a ring inside it.
    void the_focus_ring_differs_from_the_default_frame()
    {
        // Three buttons of one fixed size, so their grabbed images have the same dimensions and a
        // pixel can be compared at the same point in each.
        QDialog dialog;
        auto* layout = new QVBoxLayout(&dialog);
        QPushButton* buttons[3];
        for (QPushButton*& button : buttons) {
            button = new QPushButton(QStringLiteral("ボタン"), &dialog);
            // In a QDialog an auto-default button becomes the default while it has the focus and
            // would draw the default frame; turning it off keeps the focused button's look apart
            // from the default one's.
            button->setAutoDefault(false);
            button->setFixedSize(style::button_width, style::button_height);
            layout->addWidget(button);
        }
        QPushButton* plain = buttons[0];
        QPushButton* fallback = buttons[1];
        QPushButton* focused = buttons[2];
        // Only the second button is the dialog's default; the third gets the focus, and the first
        // has neither.
        fallback->setDefault(true);
        show_active(dialog);
        focused->setFocus();
        QVERIFY(focused->hasFocus());
        const QImage plain_image = plain->grab().toImage();
        const QImage default_image = fallback->grab().toImage();
        const QImage focused_image = focused->grab().toImage();
        // The three looks must differ pairwise: plain, default frame, and focus ring.
        QVERIFY(focused_image != plain_image);
        QVERIFY(focused_image != default_image);
        QVERIFY(default_image != plain_image);
        // The frame: the same for the plain and the focused button, not for the default one.
        const QPoint middle_of_top(plain_image.width() / 2, 1);
        QCOMPARE(focused_image.pixel(middle_of_top), plain_image.pixel(middle_of_top));
        QVERIFY(default_image.pixel(middle_of_top) != plain_image.pixel(middle_of_top));
    }

    void focus_returns_to_the_owner_after_a_modal_window()
    {
        // The owner has two buttons and the focus is put on the second, so finding the focus on it
        // again afterwards shows it was restored, not just given to the first button in tab order.
        QWidget owner;
        auto* layout = new QVBoxLayout(&owner);
        auto* first = new QPushButton(QStringLiteral("一"), &owner);
        auto* second = new QPushButton(QStringLiteral("二"), &owner);
        layout->addWidget(first);
        layout->addWidget(second);
        show_active(owner);
        second->setFocus();

        QtDialogs dialogs;
        QDialog window(&owner);
        auto* field = new QLineEdit(&window);
        // The first callback closes the message box; the second moves the focus into the dialog's
        // own field before accepting, so the owner must get its focus back even after the modal
        // has taken it.
        ModalAnswers answers({[](QWidget* modal) { static_cast<QDialog*>(modal)->done(0); },
                              [field](QWidget* modal) {
                                  field->setFocus();
                                  static_cast<QDialog*>(modal)->accept();
                              }});
        dialogs.message(&owner, QStringLiteral("データ未登録です！"));
        // QTRY_COMPARE polls, because the focus comes back through window activation events that
        // arrive after the modal has closed.
        QTRY_COMPARE(QApplication::focusWidget(), second);

        dialogs.run_modal(window);
        QCOMPARE(answers.failure(), QString());
        // Both callbacks were used, one for each modal.
        QCOMPARE(answers.left(), size_t(0));
        QTRY_COMPARE(QApplication::focusWidget(), second);
        QVERIFY(owner.isActiveWindow());
    }

    void the_menu_takes_the_focus_back_on_the_button_that_opened_a_window()
    {
        WindowFixture f;
        form_menu menu(f.context);
        show_active(menu);
        menu.cmd_meisai->setFocus();
        QTest::keyClick(menu.cmd_meisai, Qt::Key_Return);
        // The window that is active right after the key is the first guess; the loop below
        // replaces it with a visible top-level window whose parent is the menu.
        QWidget* child = QApplication::activeWindow();
        // The menu hides itself while the window it opened is up.
        QTRY_VERIFY(!menu.isVisible());
        for (QWidget* window : QApplication::topLevelWidgets())
            if (window != &menu && window->isVisible() && window->parentWidget() == &menu)
                child = window;
        QVERIFY(child && child != &menu);
        // Closing the child must show the menu again with the focus on the very button that opened
        // it, not on the menu's first button.
        child->close();
        QTRY_VERIFY(menu.isVisible());
        QTRY_COMPARE(QApplication::focusWidget(), menu.cmd_meisai);
    }

    void the_calendar_reads_japanese_and_greys_out_the_days_after_today()
    {
        DatePicker picker;
        // set_latest gives the picker's "today" as 12 December 2026, the latest date it accepts.
        picker.set_latest({2026, 12, 12});
        picker.set_value({2026, 12, 5});
        // 5 December 2026 is a Saturday, so the text ends in (土).
        QCOMPARE(picker.text(), QStringLiteral("2026年12月5日(土)"));
        picker.set_value({2026, 11, 28});
        QCOMPARE(picker.text(), QStringLiteral("2026年11月28日(土)"));
        // A date with a two-digit month and a two-digit day is among the longest texts; the size
        // hint must leave room for it.
        QVERIFY(picker.sizeHint().width() >=
                picker.fontMetrics().horizontalAdvance(QStringLiteral("2026年12月28日(月)")));

        QCalendarWidget* calendar = picker.calendarWidget();
        calendar->setCurrentPage(2026, 12);
        // The calendar lives in a pop-up window; showing that window gives the navigation bar's
        // buttons their positions.
        calendar->window()->show();  // the pop-up that holds it
        QVERIFY(QTest::qWaitForWindowExposed(calendar->window()));
        // qt_calendar_yearbutton and qt_calendar_monthbutton are the object names Qt gives the
        // buttons of its calendar's navigation bar.
        auto* year = calendar->findChild<QToolButton*>(QStringLiteral("qt_calendar_yearbutton"));
        auto* month = calendar->findChild<QToolButton*>(QStringLiteral("qt_calendar_monthbutton"));
        QVERIFY(year && month);
        QCOMPARE(year->text() + month->text(), QStringLiteral("2026年12月"));
        // The year stands to the left of the month, as in 2026年12月.
        QVERIFY(year->x() < month->x());
        calendar->showPreviousMonth();
        QCOMPARE(year->text() + month->text(), QStringLiteral("2026年11月"));

        QCOMPARE(calendar->weekdayTextFormat(Qt::Saturday).foreground().color(), QColor(0x1a, 0x5f, 0xc8));
        QCOMPARE(calendar->weekdayTextFormat(Qt::Sunday).foreground().color(), QColor(0xd0, 0x21, 0x21));
        const QColor greyed = calendar->palette().color(QPalette::Disabled, QPalette::Text);
        // showPreviousMonth left the calendar on November, so December is shown again before the
        // per-date formats are read.
        calendar->setCurrentPage(2026, 12);
        // 13 December is the first day after the latest date, and it is greyed. It is also a
        // Sunday, so the red Sunday colour comes only from the weekday format; date formats set no
        // brush for days up to the latest one.
        QCOMPARE(calendar->dateTextFormat(QDate(2026, 12, 13)).foreground().color(), greyed);
        // 2 January 2027 appears in the last row of the December page and lies after the latest
        // date too.
        QCOMPARE(calendar->dateTextFormat(QDate(2027, 1, 2)).foreground().color(), greyed);  // the page's last row
        QVERIFY(!calendar->dateTextFormat(QDate(2026, 12, 12)).hasProperty(QTextFormat::ForegroundBrush));
        // A later "today" greys out fewer days.
        picker.set_latest({2026, 12, 20});
        calendar->setCurrentPage(2026, 12);
        QVERIFY(!calendar->dateTextFormat(QDate(2026, 12, 13)).hasProperty(QTextFormat::ForegroundBrush));
        QCOMPARE(calendar->dateTextFormat(QDate(2026, 12, 21)).foreground().color(), greyed);
        QCOMPARE(calendar->maximumDate(), QDate(2026, 12, 20));
    }

    // One Tab leaves the date box; the arrows and "/" walk year, month and day, never the weekday.
    void the_date_box_is_left_by_tab_and_walked_by_arrows()
    {
        WindowFixture f;
        prepare_ledger(f);
        form_input input(f.context);
        form_multi batch(f.context, nullptr, 0);
        // The same checks run on the date box of the single-entry window and of the batch window.
        const std::pair<QWidget*, DatePicker*> boxes[] = {{&input, input.cmb_date}, {&batch, batch.cmb_date}};
        for (auto [window, picker] : boxes) {
            show_active(*window);
            picker->setFocus();
            // The keys start from the year section each time.
            picker->setCurrentSection(QDateTimeEdit::YearSection);
            QTest::keyClick(picker, Qt::Key_Right);
            QCOMPARE(picker->currentSection(), QDateTimeEdit::MonthSection);
            // Typing the separator "/" moves on to the next section, as Right does.
            QTest::keyClicks(picker, QStringLiteral("/"));
            QCOMPARE(picker->currentSection(), QDateTimeEdit::DaySection);
            // Right on the day does not move on into the weekday.
            QTest::keyClick(picker, Qt::Key_Right);
            QCOMPARE(picker->currentSection(), QDateTimeEdit::DaySection);
            QTest::keyClick(picker, Qt::Key_Left);
            QCOMPARE(picker->currentSection(), QDateTimeEdit::MonthSection);
            auto* edit = picker->findChild<QLineEdit*>();
            // Putting the cursor on the last character, inside the weekday text as a click would,
            // still leaves the day as the current section.
            edit->setCursorPosition(edit->text().size() - 1);  // a click on the weekday
            QCOMPARE(picker->currentSection(), QDateTimeEdit::DaySection);
            // A single Tab must take the focus out of the picker and all its children, not walk
            // through its sections.
            QTest::keyClick(picker, Qt::Key_Tab);
            QWidget* next = QApplication::focusWidget();
            QVERIFY(next && next != picker && !picker->isAncestorOf(next));
            // Hidden so that the next window can become the active one.
            window->hide();
        }
    }

    // A review window centred on an owner near the screen's corner opened at −142,−22.
    void a_review_window_opens_inside_the_screen()
    {
        QWidget owner;
        owner.resize(200, 100);
        // The owner sits far above and to the left of the screen's top-left corner; a window
        // centred on it would open partly off-screen.
        owner.move(-600, -400);
        owner.show();
        ViewWindow window(&owner);
        auto* layout = new QVBoxLayout(&window);
        auto* content = new QWidget;
        // Fixed content of 500 by 300 gives the review window a size that cannot be ignored when
        // it is placed.
        content->setFixedSize(500, 300);
        layout->addWidget(content);
        window.show();
        const QRect area = window.screen()->availableGeometry();
        QVERIFY2(area.contains(window.frameGeometry().topLeft()), qPrintable(QStringLiteral("%1,%2").arg(window.x()).arg(window.y())));
        // QRect::right() is left + width − 1, so the window's right edge may equal right() + 1 and
        // no more.
        QVERIFY(window.x() + window.width() <= area.right() + 1);
    }

    // The thumb of a scroll bar stands out from its groove.
    void scroll_bar_thumbs_are_plainly_visible()
    {
        QScrollBar bar(Qt::Vertical);
        bar.setRange(0, 100);
        bar.setPageStep(10);
        bar.resize(bar.sizeHint().width(), 300);
        // The option copies the bar's range and page step, so the style can report where it draws
        // the thumb and the groove below it; initFrom gives it the bar's rectangle, palette and
        // state.
        QStyleOptionSlider option;
        option.initFrom(&bar);
        option.subControls = QStyle::SC_All;
        option.orientation = Qt::Vertical;
        option.minimum = 0;
        option.maximum = 100;
        option.pageStep = 10;
        option.singleStep = 1;
        const QRect thumb = bar.style()->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSlider, &bar);
        // At value 0 the thumb sits at the top, so the add-page part of the groove lies below it.
        const QRect groove = bar.style()->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarAddPage, &bar);
        const QImage image = bar.grab().toImage();
        const int thumb_lightness = QColor(image.pixel(thumb.center())).lightness();
        const int groove_lightness = QColor(image.pixel(groove.center())).lightness();
        // QColor lightness runs from 0 to 255; the groove must be at least 60 lighter than the
        // thumb at their centres.
        QVERIFY2(groove_lightness - thumb_lightness >= 60,
                 qPrintable(QStringLiteral("%1 against %2").arg(thumb_lightness).arg(groove_lightness)));
    }

    // IPA P Gothic is proportional, but its ten digits have one width: amounts right-aligned in it
    // line up digit under digit. Every place that shows amounts uses a font with such digits.
    void amounts_are_shown_in_digits_of_one_width()
    {
        const QFont ui = style::ui_font();
        // The family QFontInfo reports is the font actually chosen, not just the one requested.
        QCOMPARE(QFontInfo(ui).family(), QStringLiteral("IPAPGothic"));
        const QFontMetricsF metrics(ui);
        // 'i' narrower than 'W' shows the font is proportional; even so, its ten digits must share
        // one width.
        QVERIFY(metrics.horizontalAdvance(QLatin1Char('i')) < metrics.horizontalAdvance(QLatin1Char('W')));
        QVERIFY(style::digits_share_one_width(ui));
        QVERIFY(style::digits_share_one_width(style::fixed_pitch_font()));

        WindowFixture f;
        prepare_ledger(f);
        form_input input(f.context);
        QVERIFY(style::digits_share_one_width(input.txt_kingaku->font()));
        form_multi batch(f.context, nullptr, 0);
        // One line is added and hyoji called, so the list has row 0, whose amount column 3 can be
        // checked.
        batch.add_multi_zenmo("昼食", side_expense, 1, 800);
        batch.hyoji();
        QVERIFY(style::digits_share_one_width(batch.lbl_sa->font()));
        QVERIFY(style::digits_share_one_width(batch.lv_multi->topLevelItem(0)->font(3)));
        // The total label is made with no parent, so the test deletes it itself.
        QLabel* total = make_total_label(nullptr);
        QVERIFY(style::digits_share_one_width(total->font()));
        delete total;
    }

    void the_help_page_opens_in_a_window_of_its_own_when_no_browser_starts()
    {
        QTemporaryDir folder;
        const QString page = folder.filePath(QStringLiteral("index.html"));
        // A small page in a temporary folder, whose h1 text can be looked for in the fallback
        // window.
        write_file(page, QStringLiteral("<html><body><h1>Tavelo ヘルプ</h1></body></html>").toUtf8());

        // Two commands that bring up no browser: false starts and exits with a failure status, and
        // the nonexistent path cannot be started at all.
        for (const QString& browser : {QStringLiteral("false"), QStringLiteral("/nonexistent/xdg-open")}) {
            HelpOpener opener(page, {browser});
            // open() reports success even when the browser fails; the fallback window shows up
            // later, hence QTRY_VERIFY.
            QVERIFY(opener.open());
            QTRY_VERIFY(opener.window() && opener.window()->isVisible());
            QCOMPARE(opener.window()->windowTitle(), QStringLiteral("Tavelo ヘルプ"));
            QVERIFY(opener.window()->browser()->toPlainText().contains(QStringLiteral("Tavelo ヘルプ")));
            // Escape hides the fallback window.
            QTest::keyClick(opener.window(), Qt::Key_Escape);
            QVERIFY(!opener.window()->isVisible());
        }
        // true starts and exits with success; once its process has finished, no fallback window
        // must have been made.
        HelpOpener started(page, {QStringLiteral("true")});
        QVERIFY(started.open());
        auto* browser = started.findChild<QProcess*>();
        QVERIFY(browser);
        QSignalSpy ended(browser, &QProcess::finished);
        // The wait ends as soon as finished is emitted; 20 seconds is only its upper bound.
        QVERIFY2(ended.wait(20000), "the browser command did not end");
        QVERIFY(!started.window());
        // A help opener with an empty page path refuses to open.
        QVERIFY(!HelpOpener(QString()).open());
    }

    // The help window opens the installed page at the section of a window, however far down.
    void the_help_window_shows_the_section_asked_for()
    {
        // TAVELO_HELP_PAGE is the path of the installed help page, a macro given by the build.
        HelpWindow window(QStringLiteral(TAVELO_HELP_PAGE));
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QScrollBar* bar = window.browser()->verticalScrollBar();
        // A newly shown page starts at the top.
        QCOMPARE(bar->value(), 0);
        QUrl address = QUrl::fromLocalFile(QStringLiteral(TAVELO_HELP_PAGE));
        address.setFragment(QStringLiteral("form_teiki_due"));
        window.show_address(address);
        // After show_address, the scroll bar must be past a third of its range: the section named
        // by the fragment lies well down the page, and the view has scrolled to it.
        QVERIFY2(bar->value() > bar->maximum() / 3, qPrintable(QStringLiteral("%1 of %2").arg(bar->value()).arg(bar->maximum())));
    }
};

// QTEST_MAIN builds the application object and runs the slots; the .moc include is needed because
// a Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(DesktopHabitsTest)
#include "desktop_habits_test.moc"
