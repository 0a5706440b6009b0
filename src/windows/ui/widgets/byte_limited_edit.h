// A line edit whose text is limited to a number of CP932 bytes (a full-width character counts 2)
// and takes no character without a CP932 form. Every change the user makes (keys, paste, drop,
// input-method commits) is judged by what it does to the text, whatever the text was: one the
// program set longer than the limit can be shortened, never lengthened. A refused change is refused
// whole, with a beep; for a character without a CP932 form the user is also told why, once a run.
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

}  // namespace tavelo
