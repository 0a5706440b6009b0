#include "windows/ui/byte_limited_edit.h"

#include <QValidator>

#include "ledger/cp932.h"
#include "windows/ui/dialogs.h"

namespace tavelo {

namespace {

// A validator sees every change the user makes (keys, paste, drop, input-method commits), and
// QLineEdit undoes a change it calls Invalid and emits inputRejected.
class Cp932LimitValidator final : public QValidator {
public:
    Cp932LimitValidator(int max_bytes, QObject* parent) : QValidator(parent), m_max_bytes(max_bytes) {}
    State validate(QString& input, int&) const override
    {
        return fits_cp932_limit(input, m_max_bytes) ? Acceptable : Invalid;
    }

private:
    int m_max_bytes;
};

}  // namespace

bool fits_cp932_limit(const QString& text, int max_bytes)
{
    const std::optional<std::string> bytes = to_cp932(text.toStdString());
    return bytes && static_cast<int>(bytes->size()) <= max_bytes;
}

ByteLimitedEdit::ByteLimitedEdit(int max_bytes, Dialogs& dialogs, QWidget* parent)
    : QLineEdit(parent), m_max_bytes(max_bytes)
{
    setValidator(new Cp932LimitValidator(max_bytes, this));
    connect(this, &QLineEdit::inputRejected, this, [&dialogs] { dialogs.beep(); });
}

int ByteLimitedEdit::byte_length() const { return cp932_width(text().toStdString()); }

}  // namespace tavelo
