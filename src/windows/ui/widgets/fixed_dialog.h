// A modal dialog that only its OK button can close: no close box, and Esc does nothing. The
// first-run windows ask for settings the ledger cannot work without.
#pragma once

#include <QDialog>

namespace tavelo {

class FixedDialog : public QDialog {
    Q_OBJECT
public:
    explicit FixedDialog(QWidget* owner = nullptr);

    // Esc and the window manager's close request land here: both are refused.
    void reject() override {}

protected:
    void closeEvent(QCloseEvent* event) override;
};

}  // namespace tavelo
