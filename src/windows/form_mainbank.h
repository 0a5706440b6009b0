// Asks for the name of the main bank when a stored bank entry is read and no account exists.
// Only ＯＫ closes it, and only with a name; the caller registers the name as account row 0.
#pragma once

#include <string>

#include "windows/ui/widgets/fixed_dialog.h"

class QLabel;
class QPushButton;

namespace tavelo {

class ByteLimitedEdit;
class Dialogs;

class form_mainbank : public FixedDialog {
    Q_OBJECT
public:
    explicit form_mainbank(Dialogs& dialogs, QWidget* owner = nullptr);

    // The name typed (UTF-8), read after the dialog closed.
    std::string name() const;

    QLabel* Label1;
    ByteLimitedEdit* txt_mainbank;
    QPushButton* cmd_ok;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private slots:
    void txt_mainbank_Change(const QString& text);
    void cmd_ok_Click();
};

}  // namespace tavelo
