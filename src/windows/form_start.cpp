/*
 * Builds the first-run StartSettings from two controls: the month combo sets start_month, and the
 * two radio buttons set year_display_mode. Picking January checks 前半 and disables 後半, so
 * year_display_mode is 0 for January; other months leave the buttons as they are. The constructor
 * runs the January case once, so both fields are set before the user touches anything.
 */
#include "windows/form_start.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "windows/ui/look/style.h"

namespace tavelo {

form_start::form_start(QWidget* owner) : FixedDialog(owner)
{
    Label1 = new QLabel(QStringLiteral("年間開始月"), this);
    cmb_tuki = new QComboBox(this);
    cmb_tuki->setMinimumWidth(96);
    for (int month = 1; month <= 12; ++month)
        cmb_tuki->addItem(QStringLiteral("%1月").arg(month, 2));
    Label1->setBuddy(cmb_tuki);

    Label2 = new QLabel(QStringLiteral("年度表示"), this);
    opt_mae = new QRadioButton(QStringLiteral("前半"), this);
    opt_usiro = new QRadioButton(QStringLiteral("後半"), this);
    auto* naming = new QButtonGroup(this);
    naming->addButton(opt_mae);
    naming->addButton(opt_usiro);

    cmd_ok = style::make_button(QStringLiteral("ＯＫ"), this);
    cmd_ok->setDefault(true);

    auto* options = new QHBoxLayout;
    options->setSpacing(3 * style::spacing);
    options->addWidget(opt_mae);
    options->addWidget(opt_usiro);
    options->addStretch();

    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(2 * style::spacing);
    grid->setVerticalSpacing(style::spacing);
    grid->addWidget(Label1, 0, 0);
    grid->addWidget(cmb_tuki, 0, 1, Qt::AlignLeft);
    grid->addWidget(Label2, 1, 0);
    grid->addLayout(options, 1, 1);

    auto* layout = new QVBoxLayout(this);
    style::set_window_layout(layout);
    layout->addLayout(grid);
    layout->addSpacing(style::spacing);
    layout->addLayout(style::button_row({cmd_ok}));
    style::fix_dialog_size(this);

    connect(cmb_tuki, &QComboBox::currentIndexChanged, this, &form_start::cmb_tuki_Click);
    connect(opt_mae, &QRadioButton::toggled, this, &form_start::opt_mae_Click);
    connect(opt_usiro, &QRadioButton::toggled, this, &form_start::opt_usiro_Click);
    connect(cmd_ok, &QPushButton::clicked, this, &form_start::cmd_ok_Click);

    // Load: January, which forces 前半.
    cmb_tuki->setCurrentIndex(-1);
    // The index goes to -1 first because the first addItem already made 0 current before the
    // connect. Only this change back emits currentIndexChanged and so runs cmb_tuki_Click.
    cmb_tuki->setCurrentIndex(0);
}

void form_start::cmb_tuki_Click(int index)
{
    if (index < 0)
        return;
    // Example: index 3, the item " 4月", gives start_month 4.
    m_settings.start_month = static_cast<int16_t>(index + 1);
    if (index == 0) {
        // setChecked emits toggled only when 前半 was unchecked, and opt_mae_Click then stores mode
        // 0.
        opt_mae->setChecked(true);
        opt_usiro->setEnabled(false);
        return;
    }
    opt_usiro->setEnabled(true);
}

void form_start::opt_mae_Click(bool checked)
{
    // Only the button that turns on writes; the one turning off is ignored, so each switch sets
    // the mode once.
    if (checked)
        m_settings.year_display_mode = 0;
}

void form_start::opt_usiro_Click(bool checked)
{
    if (checked)
        m_settings.year_display_mode = 1;
}

void form_start::cmd_ok_Click() { accept(); }

}  // namespace tavelo
