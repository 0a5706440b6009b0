// Test support for the few tests that drive Qt's real boxes and dialogs (every other test answers
// through ScriptedDialogs): answers each modal window as it is shown, one step each, in order. The
// wait is bounded: when the steps are not all taken within the limit, or a window comes up with no
// step left for it, the answers give up, reject every modal window (now and later) so the code
// under test returns, and record why in failure(). Code that answers a rejection with the same
// window again and again (a retry) ends the test binary with that message.
#pragma once

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <chrono>
#include <functional>
#include <vector>

namespace tavelo::test_support {

class ModalAnswers : public QObject {
public:
    using Step = std::function<void(QWidget*)>;

    explicit ModalAnswers(std::vector<Step> steps, std::chrono::milliseconds limit = std::chrono::seconds(20))
        : m_steps(std::move(steps))
    {
        qApp->installEventFilter(this);
        m_deadline.setSingleShot(true);
        connect(&m_deadline, &QTimer::timeout, this, [this] {
            if (m_done < m_steps.size())
                give_up(QStringLiteral("step %1 of %2 was not taken in time").arg(m_done + 1).arg(m_steps.size()));
        });
        m_deadline.start(limit);
    }
    ~ModalAnswers() override { qApp->removeEventFilter(this); }

    size_t left() const { return m_steps.size() - m_done; }
    // Empty while every window was answered by its step.
    QString failure() const { return m_failure; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* window = qobject_cast<QWidget*>(watched);
        if (event->type() == QEvent::Show && window && window->isWindow() && window->windowModality() != Qt::NonModal)
            // Answered from the loop the window runs, once it is fully up.
            QTimer::singleShot(0, this, [this, shown = QPointer<QWidget>(window)] { answer(shown); });
        return false;
    }

private:
    void answer(const QPointer<QWidget>& window)
    {
        if (!window || !window->isVisible())
            return;
        if (!m_failure.isEmpty()) {
            if (++m_closed_after_failure > 20)
                qFatal("%s; the window keeps coming back", qPrintable(m_failure));
            close(window);
            return;
        }
        if (m_done == m_steps.size()) {
            give_up(QStringLiteral("a window came up with no step left: %1 \"%2\"")
                        .arg(QString::fromLatin1(window->metaObject()->className()), window->windowTitle()));
            return;
        }
        m_steps[m_done++](window);
    }

    void give_up(const QString& why)
    {
        m_failure = why;
        while (QWidget* modal = QApplication::activeModalWidget())
            if (!close(modal) || QApplication::activeModalWidget() == modal)
                break;
    }

    static bool close(QWidget* window)
    {
        auto* dialog = qobject_cast<QDialog*>(window);
        if (!dialog)
            return false;
        dialog->reject();
        return true;
    }

    std::vector<Step> m_steps;
    size_t m_done = 0;
    QString m_failure;
    int m_closed_after_failure = 0;
    QTimer m_deadline;
};

}  // namespace tavelo::test_support
