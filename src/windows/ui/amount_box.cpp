#include "windows/ui/amount_box.h"

#include <QKeyEvent>
#include <QRegularExpression>

#include "ledger/text.h"
#include "windows/ui/dialogs.h"

namespace tavelo {

namespace {

// Typing stops at 8 digits ("99,999,999"); an amount set by the program (a CSV line, an entry being
// changed) may be longer or negative and is shown whole.
constexpr int max_characters = 14;  // "-2,147,483,648"
constexpr int max_digits = 8;

bool is_digit_text(const QString& text) { return text.size() == 1 && text[0] >= u'0' && text[0] <= u'9'; }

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
    setText(m_shown);
    // Full-width digits from an input method are not digits here.
    setAttribute(Qt::WA_InputMethodEnabled, false);
    connect(this, &QLineEdit::textChanged, this, &AmountBox::reformat);
}

int32_t AmountBox::amount() const { return parse_amount(text().toStdString()).value_or(0); }

void AmountBox::set_amount(int32_t amount)
{
    show_amount(QString::fromStdString(format_amount(amount, AmountMask::grouped)));
}

void AmountBox::show_amount(const QString& shown)
{
    m_reformatting = true;
    if (text() != shown)
        setText(shown);
    end(false);
    m_reformatting = false;
    m_shown = shown;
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
        setText(QStringLiteral("0"));
        return;
    }
    if (passes_through(event) || is_digit_text(event->text())) {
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
}

void AmountBox::mouseReleaseEvent(QMouseEvent* event)
{
    QLineEdit::mouseReleaseEvent(event);
    if (hasSelectedText())
        selectAll();
    else
        end(false);
}

// Every change (a key, a paste from the context menu) ends here: keep the sign and the digits, drop
// leading zeros, group them, caret to the end. Typed text with more digits than the box may hold is
// refused whole.
void AmountBox::reformat()
{
    if (m_reformatting)
        return;
    const bool negative = text().startsWith(u'-');
    QString digits;
    for (QChar c : text())
        if (c >= u'0' && c <= u'9')
            digits += c;
    while (digits.size() > 1 && digits[0] == u'0')
        digits.remove(0, 1);
    if (digits.size() > max_digits && digits.size() > m_shown.count(QRegularExpression(QStringLiteral("[0-9]")))) {
        m_dialogs.beep();
        show_amount(m_shown);
        return;
    }
    const qint64 value = digits.isEmpty() ? 0 : digits.toLongLong();
    show_amount(QString::fromStdString(format_amount(negative ? -value : value, AmountMask::grouped)));
}

}  // namespace tavelo
