// The amount box of the entry windows: a whole number of yen shown with thousands separators and
// edited only at its end. Digits and Backspace are taken, any other character is refused with a
// beep; Delete resets it to 0; the caret cannot move left. At most 99,999,999.
#pragma once

#include <QLineEdit>
#include <cstdint>

namespace tavelo {

class Dialogs;

class AmountBox : public QLineEdit {
    Q_OBJECT
public:
    explicit AmountBox(Dialogs& dialogs, QWidget* parent = nullptr);

    int32_t amount() const;
    void set_amount(int32_t amount);

signals:
    // The text was rewritten after a change; the window re-checks its input.
    void amount_changed();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void reformat();
    void show_amount(const QString& shown);

    Dialogs& m_dialogs;
    QString m_shown = QStringLiteral("0");
    bool m_reformatting = false;
};

}  // namespace tavelo
