// The keys of command buttons, for every window of the application: Enter presses the focused
// button, as Space does, so Enter on "キャンセル" cancels; a dialog's default button takes Enter only
// while the focus is in a field. Installed once on the application (style::setup_application),
// so every window, present or future, follows the rule.
#pragma once

#include <QObject>

namespace tavelo {

class ButtonKeys : public QObject {
    Q_OBJECT
public:
    explicit ButtonKeys(QObject* parent = nullptr);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

}  // namespace tavelo
