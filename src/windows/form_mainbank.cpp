/*
 * Asks for one name in a byte-limited edit. ＯＫ is enabled only while the edit has text, and ＯＫ
 * accepts only with text. So the dialog is never accepted with an empty name, and the caller reads
 * name() once it has closed.
 */
#include "windows/form_mainbank.h"

#include <QEvent>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "ledger/ledger.h"
#include "windows/ui/widgets/byte_limited_edit.h"
#include "windows/ui/look/style.h"

namespace tavelo {

form_mainbank::form_mainbank(Dialogs& dialogs, QWidget* owner) : FixedDialog(owner)
{
    Label1 = new QLabel(QStringLiteral("メインバンクは？"), this);
    txt_mainbank = new ByteLimitedEdit(name_max_bytes, dialogs, this);
    // Ten full-width characters fit with room to spare, so the window does not look cramped.
    txt_mainbank->setMinimumWidth(txt_mainbank->fontMetrics().horizontalAdvance(QString(16, QChar(u'銀'))));
    Label1->setBuddy(txt_mainbank);
    cmd_ok = style::make_button(QStringLiteral("ＯＫ"), this);
    cmd_ok->setDefault(true);
    // ＯＫ starts disabled because the edit starts empty; txt_mainbank_Change enables it with the
    // first character.
    cmd_ok->setEnabled(false);

    auto* layout = new QVBoxLayout(this);
    style::set_window_layout(layout);
    layout->addWidget(Label1);
    layout->addWidget(txt_mainbank);
    layout->addSpacing(style::space_above_buttons);
    layout->addLayout(style::button_row({cmd_ok}));
    style::fix_dialog_size(this);

    // The filter lets eventFilter see the edit's focus-in events.
    txt_mainbank->installEventFilter(this);
    connect(txt_mainbank, &QLineEdit::textChanged, this, &form_mainbank::txt_mainbank_Change);
    connect(cmd_ok, &QPushButton::clicked, this, &form_mainbank::cmd_ok_Click);
}

// toStdString converts to UTF-8.
std::string form_mainbank::name() const { return txt_mainbank->text().toStdString(); }

bool form_mainbank::eventFilter(QObject* watched, QEvent* event)
{
    // GotFocus selects the whole text; deferred so that the click which gave the focus keeps it.
    if (watched == txt_mainbank && event->type() == QEvent::FocusIn)
        QTimer::singleShot(0, txt_mainbank, &QLineEdit::selectAll);
    return FixedDialog::eventFilter(watched, event);
}

void form_mainbank::txt_mainbank_Change(const QString& text) { cmd_ok->setEnabled(!text.isEmpty()); }

void form_mainbank::cmd_ok_Click()
{
    // Checked again so that accept() is never reached with an empty name, whatever invoked the
    // slot.
    if (txt_mainbank->text().isEmpty())
        return;
    accept();
}

}  // namespace tavelo
