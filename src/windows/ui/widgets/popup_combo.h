// A combo box whose list opens with Page Up or Page Down as well, so the keyboard alone reaches every
// item; the key then moves the highlight in the opened list. Where the platform lets a program move
// the pointer (X11) it is put on the combo's top right corner first, as users of the entry windows
// expect; nothing depends on it.
#pragma once

#include <QComboBox>

namespace tavelo {

class PopupComboBox : public QComboBox {
    Q_OBJECT
public:
    explicit PopupComboBox(QWidget* parent = nullptr);

protected:
    void keyPressEvent(QKeyEvent* event) override;
};

}  // namespace tavelo
