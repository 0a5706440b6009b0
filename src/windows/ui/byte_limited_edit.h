// A line edit whose text is limited to a number of CP932 bytes (a full-width character counts 2)
// and holds only characters that have a CP932 form. A key, paste or input-method commit that
// would break either rule is refused whole, with a beep.
#pragma once

#include <QLineEdit>

namespace tavelo {

class Dialogs;

class ByteLimitedEdit : public QLineEdit {
    Q_OBJECT
public:
    ByteLimitedEdit(int max_bytes, Dialogs& dialogs, QWidget* parent = nullptr);

    int max_bytes() const { return m_max_bytes; }
    // The text's CP932 byte length.
    int byte_length() const;

private:
    int m_max_bytes;
};

// True when a text fits the limit and every character has a CP932 form.
bool fits_cp932_limit(const QString& text, int max_bytes);

}  // namespace tavelo
