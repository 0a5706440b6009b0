// The amount box of the entry windows: shows an AmountInput and hands it what the user types. Only
// digits and Backspace are typed; another character beeps; Delete resets it to 0; the caret cannot
// move left, so the amount is edited at its end only. Gaining the focus, by Tab or by a click, selects
// the whole text, so typed digits replace a shown amount rather than extend it. Shown in the amount
// font (digits of one width).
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

    // As wide as the largest amount an entry can hold, no wider.
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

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
    // The click that gave the focus has not been released yet: its release selects everything.
    bool m_select_on_release = false;
};

}  // namespace tavelo
