#include "windows/ui/widgets/byte_limited_edit.h"

#include <QValidator>
#include <string>

#include "ledger/cp932.h"
#include "ledger/text_input.h"
#include "windows/ui/dialogs/dialogs.h"

namespace tavelo {

namespace {

// A validator sees every change (keys, paste, drop, input-method commits) before it is shown, and
// QLineEdit undoes a change it calls Invalid and emits inputRejected. The rule judges the change
// against the text before it. A text the program sets, and an undo or redo back to a text the box
// held before, pass as they are: QLineEdit would not undo them, and a box left holding a text its
// validator called Invalid would stop undoing refused changes altogether.
class EditRule final : public QValidator {
public:
    EditRule(QLineEdit& edit, int max_bytes) : QValidator(&edit), m_edit(edit), m_max_bytes(max_bytes)
    {
        connect(&edit, &QLineEdit::textChanged, this, [this](const QString& text) { m_before = text.toStdString(); });
    }

    State validate(QString& input, int&) const override
    {
        m_refusal = TextEditRefusal::none;
        const bool set_or_undone = !m_edit.isModified() || m_edit.isRedoAvailable();
        if (!set_or_undone)
            m_refusal = text_edit_refusal(m_before, input.toStdString(), m_max_bytes);
        return m_refusal == TextEditRefusal::none ? Acceptable : Invalid;
    }

    TextEditRefusal last_refusal() const { return m_refusal; }

private:
    QLineEdit& m_edit;
    int m_max_bytes;
    std::string m_before;
    mutable TextEditRefusal m_refusal = TextEditRefusal::none;
};

}  // namespace

ByteLimitedEdit::ByteLimitedEdit(int max_bytes, Dialogs& dialogs, QWidget* parent)
    : QLineEdit(parent), m_max_bytes(max_bytes)
{
    auto* rule = new EditRule(*this, max_bytes);
    setValidator(rule);
    connect(this, &QLineEdit::inputRejected, this, [this, rule, &dialogs] {
        dialogs.beep();
        // Told after the refused change is undone, not in the middle of it.
        if (rule->last_refusal() == TextEditRefusal::uncodable)
            QMetaObject::invokeMethod(this, [this, &dialogs] { dialogs.explain_uncodable_character(window()); },
                                      Qt::QueuedConnection);
    });
}

int ByteLimitedEdit::byte_length() const { return cp932_width(text().toStdString()); }

}  // namespace tavelo
