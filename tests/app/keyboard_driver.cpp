// Test only, loaded into the real program with LD_PRELOAD: registers one entry through the keyboard
// ("kill test", 1,234 yen, today, 入金 into 雑益), confirms it, and the moment the entry window has
// cleared itself (its way of saying the entry is done) ends the program with SIGKILL, as a power cut
// would. Says what it does on standard error; gives up after a minute.
#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QMessageBox>
#include <QTimer>
#include <QtTest>
#include <csignal>
#include <cstdio>
#include <unistd.h>

namespace {

QWidget* visible_window(const char* class_name)
{
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window->isVisible() && qstrcmp(window->metaObject()->className(), class_name) == 0)
            return window;
    return nullptr;
}

QLineEdit* edit_of_class(QWidget* window, const char* class_name)
{
    for (QLineEdit* edit : window->findChildren<QLineEdit*>())
        if (qstrcmp(edit->metaObject()->className(), class_name) == 0)
            return edit;
    return nullptr;
}

[[noreturn]] void give_up(const char* why, const QString& detail = {})
{
    std::fprintf(stderr, "keyboard driver: %s %s\n", why, qPrintable(detail));
    ::_exit(3);
}

class KeyboardDriver : public QObject {
public:
    KeyboardDriver()
    {
        m_clock.start();
        connect(&m_timer, &QTimer::timeout, this, &KeyboardDriver::act);
        m_timer.start(25);
    }

private:
    enum class Step { open_entry_window, type_entry, answer_question, wait_until_done };

    void act()
    {

        if (m_clock.elapsed() > 60000)
            give_up("gave up at step", QString::number(int(m_step)));
        switch (m_step) {
        case Step::open_entry_window:
            return open_entry_window();
        case Step::type_entry:
            return type_entry();
        case Step::answer_question:
            return answer_question();
        case Step::wait_until_done:
            return kill_once_done();
        }
    }

    void open_entry_window()
    {
        QWidget* menu = visible_window("tavelo::form_menu");
        if (!menu || !menu->focusWidget())
            return;
        m_step = Step::type_entry;
        QTest::keyClick(menu->focusWidget(), Qt::Key_Space);  // "登録" has the focus
    }

    void type_entry()
    {
        QWidget* input = visible_window("tavelo::form_input");
        if (!input)
            return;
        m_description = edit_of_class(input, "tavelo::ByteLimitedEdit");
        QLineEdit* amount = edit_of_class(input, "tavelo::AmountBox");
        if (!m_description || !amount)
            give_up("no description or amount box");
        m_description->setFocus();
        QTest::keyClicks(m_description, QStringLiteral("kill test"));
        amount->setFocus();
        QTest::keyClicks(amount, QStringLiteral("1234"));
        m_step = Step::answer_question;
        // The default button, "登録". Pressed from a timer of its own: the question it opens runs an
        // event loop until answered, and Qt does not fire a timer again while its handler runs.
        QTimer::singleShot(0, amount, [amount] { QTest::keyClick(amount, Qt::Key_Return); });
    }

    void answer_question()
    {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box)
            return;
        if (box->text() != QStringLiteral("これでいいですか？"))
            give_up("unexpected box:", box->text());
        m_step = Step::wait_until_done;
        QTest::keyClick(box, Qt::Key_Return);  // はい
    }

    void kill_once_done()
    {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()))
            give_up("unexpected box:", box->text());
        if (!m_description->text().isEmpty())
            return;
        std::fprintf(stderr, "keyboard driver: the entry window reports the entry done; killing the program\n");
        ::raise(SIGKILL);
    }

    Step m_step = Step::open_entry_window;
    QTimer m_timer;
    QElapsedTimer m_clock;
    QLineEdit* m_description = nullptr;
};

void start_keyboard_driver()
{
    // Started from the application's constructor: wait for its event loop.
    QTimer::singleShot(0, [] { new KeyboardDriver; });
}

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(start_keyboard_driver)
