#include "windows/ui/widgets/amount_box.h"

#include <QKeyEvent>
#include <utility>

#include "windows/ui/dialogs/dialogs.h"
#include "windows/ui/look/style.h"

namespace tavelo {

namespace {

constexpr int max_characters = 14;  // "-2,147,483,648"

bool is_typed_digit(const QString& text)
{
    return text.size() == 1 && AmountInput::takes_character(text[0].unicode());
}

// Keys that never change the text or move the caret left: they keep their usual meaning.
bool passes_through(const QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Backspace:
    case Qt::Key_Right:
    case Qt::Key_End:
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        return true;
    }
    return event->matches(QKeySequence::Copy) || event->matches(QKeySequence::SelectAll);
}

}  // namespace

AmountBox::AmountBox(Dialogs& dialogs, QWidget* parent) : QLineEdit(parent), m_dialogs(dialogs)
{
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    setMaxLength(max_characters);
    setText(QString::fromStdString(m_input.text()));
    // Full-width digits from an input method are not digits here.
    setAttribute(Qt::WA_InputMethodEnabled, false);
    style::use_amount_font(this);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    connect(this, &QLineEdit::textChanged, this, &AmountBox::take_edit);
}

QSize AmountBox::sizeHint() const
{
    // Qt's line edit asks for 17 "x"; the longest amount it can show, and a digit's room for the
    // caret, replace them.
    const QFontMetrics metrics = fontMetrics();
    QSize hint = QLineEdit::sizeHint();
    hint.rwidth() += metrics.horizontalAdvance(QStringLiteral("-2,147,483,648")) + metrics.horizontalAdvance(u'0') -
                     17 * metrics.horizontalAdvance(u'x');
    return hint;
}

void AmountBox::set_amount(int32_t amount)
{
    m_input.set_amount(amount);
    show_input();
}

void AmountBox::show_input()
{
    const QString shown = QString::fromStdString(m_input.text());
    m_showing = true;
    if (text() != shown)
        setText(shown);
    end(false);
    m_showing = false;
    emit amount_changed();
}

void AmountBox::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Left) {
        QKeyEvent right(event->type(), Qt::Key_Right, event->modifiers());
        QLineEdit::keyPressEvent(&right);
        return;
    }
    if (event->key() == Qt::Key_Delete) {
        m_input.reset();
        show_input();
        return;
    }
    if (passes_through(event) || is_typed_digit(event->text())) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    if (!event->text().isEmpty())
        m_dialogs.beep();
    // Home, Up, Down and the like would move the caret left: swallowed without a sound.
}

void AmountBox::focusInEvent(QFocusEvent* event)
{
    QLineEdit::focusInEvent(event);
    selectAll();
    m_select_on_release = event->reason() == Qt::MouseFocusReason;
}

void AmountBox::mouseReleaseEvent(QMouseEvent* event)
{
    QLineEdit::mouseReleaseEvent(event);
    if (std::exchange(m_select_on_release, false) || hasSelectedText())
        selectAll();
    else
        end(false);
}

// Every change (a key, a paste from the context menu) ends here; the value decides what is shown.
void AmountBox::take_edit()
{
    if (m_showing)
        return;
    if (!m_input.edit(text().toStdString()))
        m_dialogs.beep();
    show_input();
}

}  // namespace tavelo
