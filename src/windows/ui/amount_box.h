// The amount box of the entry windows: shows an AmountInput and hands it what the user types. Only
// digits and Backspace are typed; another character beeps; Delete resets it to 0; the caret cannot
// move left, so the amount is edited at its end only.
#pragma once

#include <QLineEdit>
#include <cstdint>

#include "ledger/amount_input.h"

namespace tavelo {

class Dialogs;

class AmountBox : public QLineEdit {
    Q_OBJECT
public:
    explicit AmountBox(Dialogs& dialogs, QWidget* parent = nullptr);

    int32_t amount() const { return m_input.amount(); }
    void set_amount(int32_t amount);

signals:
    // The text was rewritten after a change; the window re-checks its input.
    void amount_changed();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void take_edit();
    void show_input();

    Dialogs& m_dialogs;
    AmountInput m_input;
    bool m_showing = false;
};

}  // namespace tavelo
