/*
 * Builds and runs the damaged-year dialog. ask() puts the message in and clears the answer to 0,
 * then runs the dialog modally through Dialogs. It turns the number the pressed button left in
 * m_modal_result into a DamagedYearAnswer.
 */
#include "windows/form_msgbox.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "windows/ui/dialogs/dialogs.h"
#include "windows/ui/look/style.h"

namespace tavelo {

form_msgbox::form_msgbox(QWidget* owner) : QDialog(owner, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint)
{
    setWindowTitle(QStringLiteral("Tavelo"));
    lbl_msg = new QLabel(this);
    lbl_msg->setAlignment(Qt::AlignCenter);
    lbl_msg->setWordWrap(true);
    // The label is at least as wide as the button row below it: three buttons and the two gaps
    // between them.
    lbl_msg->setMinimumWidth(3 * style::button_width + 2 * style::spacing);
    lbl_msg->setTextInteractionFlags(Qt::TextSelectableByMouse);

    cmd_retry = style::make_button(QStringLiteral("再試行"), this);
    cmd_patch = style::make_button(QStringLiteral("修復"), this);
    cmd_cancel = style::make_button(QStringLiteral("キャンセル"), this);
    cmd_retry->setObjectName(QStringLiteral("cmd_retry"));
    cmd_patch->setObjectName(QStringLiteral("cmd_patch"));
    cmd_cancel->setObjectName(QStringLiteral("cmd_cancel"));
    // No button is auto-default, so Enter on a focused button does not press it; a choice takes a
    // click or Space.
    cmd_retry->setAutoDefault(false);
    cmd_patch->setAutoDefault(false);
    cmd_cancel->setAutoDefault(false);

    auto* layout = new QVBoxLayout(this);
    style::set_window_layout(layout);
    layout->addWidget(lbl_msg);
    layout->addSpacing(style::spacing);
    layout->addLayout(style::button_row({cmd_retry, cmd_patch, cmd_cancel}, Qt::AlignHCenter));
    style::fix_dialog_size(this);

    connect(cmd_retry, &QPushButton::clicked, this, &form_msgbox::cmd_retry_Click);
    connect(cmd_patch, &QPushButton::clicked, this, &form_msgbox::cmd_patch_Click);
    // No answer until a button says otherwise; Esc and the close box leave it at キャンセル.
    connect(cmd_cancel, &QPushButton::clicked, this, &form_msgbox::cmd_cancel_Click);
}

DamagedYearAnswer form_msgbox::ask(Dialogs& dialogs, const QString& message)
{
    lbl_msg->setText(message);
    // Reset on every call, so a dialog that is asked twice never returns the previous run's
    // answer.
    m_modal_result = 0;
    dialogs.run_modal(*this);
    return damaged_year_answer(m_modal_result);
}

void form_msgbox::cmd_retry_Click()
{
    m_modal_result = 1;
    accept();
}

void form_msgbox::cmd_patch_Click()
{
    m_modal_result = 2;
    accept();
}

void form_msgbox::cmd_cancel_Click() { reject(); }

// Any value other than 1 or 2 maps to cancel, for example 0 from Esc or the close box, or an
// unknown 5.
DamagedYearAnswer damaged_year_answer(int16_t modal_result)
{
    if (modal_result == 1)
        return DamagedYearAnswer::retry;
    if (modal_result == 2)
        return DamagedYearAnswer::repair;
    return DamagedYearAnswer::cancel;
}

}  // namespace tavelo
