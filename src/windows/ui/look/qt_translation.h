// Qt's own texts in Japanese: the buttons and labels of its standard dialogs (file dialogs, message
// box buttons), the context menus of text boxes. Debian ships them in qt6-translations-l10n.
#pragma once

class QCoreApplication;

namespace tavelo {

// Loads qtbase_ja from Qt's translation folder and installs it on the application (which owns
// it). False when the file is missing: Qt's texts then stay English.
bool install_qt_translation(QCoreApplication& app);

}  // namespace tavelo
