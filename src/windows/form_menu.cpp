#include "windows/form_menu.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <cstdlib>
#include <optional>

#include "storage/year_file.h"
#include "windows/form_aridaka.h"
#include "windows/form_bank.h"
#include "windows/form_input.h"
#include "windows/form_itiran.h"
#include "windows/form_kessan.h"
#include "windows/form_kensaku.h"
#include "windows/form_meisai.h"
#include "windows/form_restore.h"
#include "windows/form_suii.h"
#include "windows/form_syusei1.h"
#include "windows/form_tuki.h"
#include "windows/form_teiki.h"
#include "windows/form_teiki_due.h"
#include "windows/form_yosan.h"
#include "windows/ui/look/brand.h"
#include "windows/ui/keys/focus_return.h"
#include "windows/ui/changes/save_now.h"
#include "windows/ui/look/style.h"

namespace tavelo {

namespace {

bool is_arrow(int key)
{
    return key == Qt::Key_Left || key == Qt::Key_Right || key == Qt::Key_Up || key == Qt::Key_Down;
}

// How far `to` lies from `from` in the direction of an arrow key: the distance along the arrow,
// plus twice the distance across it, so that the next button in the same row or column wins over
// a nearer one diagonally. Nothing when `to` does not lie that way.
std::optional<int> distance_towards(int key, const QPoint& from, const QPoint& to)
{
    const QPoint d = to - from;
    const auto cost = [](int along, int across) -> std::optional<int> {
        if (along <= 0)
            return std::nullopt;
        return along + 2 * std::abs(across);
    };
    switch (key) {
    case Qt::Key_Left:
        return cost(-d.x(), d.y());
    case Qt::Key_Right:
        return cost(d.x(), d.y());
    case Qt::Key_Up:
        return cost(-d.y(), d.x());
    case Qt::Key_Down:
        return cost(d.y(), d.x());
    }
    return std::nullopt;
}

// The visible, enabled button nearest to `from` in the arrow's direction, or null.
QPushButton* button_towards(const QWidget* menu, const QPushButton* from, int key)
{
    QPushButton* best = nullptr;
    int best_cost = 0;
    for (QPushButton* button : menu->findChildren<QPushButton*>(Qt::FindDirectChildrenOnly)) {
        if (button == from || !button->isVisible() || !button->isEnabled())
            continue;
        const std::optional<int> cost = distance_towards(key, from->geometry().center(), button->geometry().center());
        if (cost && (!best || *cost < best_cost)) {
            best = button;
            best_cost = *cost;
        }
    }
    return best;
}

}  // namespace

form_menu::form_menu(AppContext& context, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint),
      m_context(context)
{
    setWindowTitle(QStringLiteral("Tavelo"));

    Picture1 = new TitleBanner(this);
    cmd_toroku = add_button("cmd_toroku", QStringLiteral("登録"), &form_menu::cmd_toroku_Click);
    cmd_itiran = add_button("cmd_itiran", QStringLiteral("一覧"), &form_menu::cmd_itiran_Click);
    cmd_yokin = add_button("cmd_yokin", QStringLiteral("預金一覧"), &form_menu::cmd_yokin_Click);
    cmd_tukibetu = add_button("cmd_tukibetu", QStringLiteral("月別一覧"), &form_menu::cmd_tukibetu_Click);
    cmd_genzai = add_button("cmd_genzai", QStringLiteral("現在有高"), &form_menu::cmd_genzai_Click);
    cmd_kessan_tuki = add_button("cmd_kessan_tuki", QStringLiteral("決算(月間)"), &form_menu::cmd_kessan_tuki_Click);
    cmd_kessan_nen = add_button("cmd_kessan_nen", QStringLiteral("決算(年間)"), &form_menu::cmd_kessan_nen_Click);
    cmd_syusei = add_button("cmd_syusei", QStringLiteral("修正"), &form_menu::cmd_syusei_Click);
    cmd_end = add_button("cmd_end", QStringLiteral("終了"), &form_menu::cmd_end_Click);
    cmd_meisai = add_button("cmd_meisai", QStringLiteral("明細読込"), &form_menu::cmd_meisai_Click);
    cmd_kensaku = add_button("cmd_kensaku", QStringLiteral("検索"), &form_menu::cmd_kensaku_Click);
    cmd_suii = add_button("cmd_suii", QStringLiteral("年次推移"), &form_menu::cmd_suii_Click);
    cmd_yosan = add_button("cmd_yosan", QStringLiteral("予算"), &form_menu::cmd_yosan_Click);
    cmd_teiki = add_button("cmd_teiki", QStringLiteral("定期"), &form_menu::cmd_teiki_Click);
    cmd_modosu = add_button("cmd_modosu", QStringLiteral("バックアップ\nから戻す"), &form_menu::cmd_modosu_Click);

    QPushButton* const rows[3][3] = {{cmd_toroku, cmd_itiran, cmd_yokin},
                                     {cmd_tukibetu, cmd_genzai, cmd_kessan_tuki},
                                     {cmd_kessan_nen, cmd_syusei, cmd_end}};
    auto* grid = new QGridLayout;
    grid->setSpacing(style::spacing);
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column)
            grid->addWidget(rows[row][column], row, column);
    grid->addWidget(cmd_kensaku, 3, 0);
    grid->addWidget(cmd_meisai, 3, 1);
    grid->addWidget(cmd_suii, 3, 2);
    grid->addWidget(cmd_yosan, 4, 0);
    grid->addWidget(cmd_teiki, 4, 1);
    grid->addWidget(cmd_modosu, 4, 2);

    auto* layout = new QVBoxLayout(this);
    style::set_window_layout(layout);
    layout->addWidget(Picture1);
    layout->addSpacing(style::spacing / 2);
    layout->addLayout(grid);
    lbl_view_only = new QLabel(this);
    lbl_view_only->setObjectName(QStringLiteral("lbl_view_only"));
    lbl_view_only->setWordWrap(true);
    layout->addWidget(lbl_view_only);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    Picture1->setFixedSize(Picture1->sizeHint());
    const bool only_looks = !m_context.read_only.empty();
    lbl_view_only->setVisible(only_looks);
    if (only_looks) {
        lbl_view_only->setText(QString::fromStdString(view_only_line(m_context.read_only)));
        for (QPushButton* change : {cmd_toroku, cmd_syusei, cmd_meisai, cmd_teiki, cmd_modosu})
            change->setEnabled(false);
    }
    (only_looks ? cmd_itiran : cmd_toroku)->setFocus();
}

form_menu::~form_menu()
{
    // Child windows still open are deleted after this destructor; their destroyed signal must not
    // reach child_closed on a menu that is half gone.
    for (QObject* child : children())
        disconnect(child, &QObject::destroyed, this, nullptr);
}

QPushButton* form_menu::add_button(const char* name, const QString& caption, void (form_menu::*slot)())
{
    auto* button = new QPushButton(caption, this);
    button->setObjectName(QLatin1String(name));
    button->setFont(style::ui_font(style::large_font_points));
    button->setFixedSize(style::menu_button_width, style::menu_button_height);
    button->setAutoDefault(false);
    button->installEventFilter(this);
    connect(button, &QPushButton::clicked, this, slot);
    return button;
}

void form_menu::open_child(QWidget* window)
{
    window->setParent(this, window->windowFlags() | Qt::Window);
    window->setAttribute(Qt::WA_DeleteOnClose);
    // Queued: destroyed is emitted while the window is half destroyed, and the menu must not lay out
    // or paint its children until it is gone.
    connect(window, &QObject::destroyed, this, &form_menu::child_closed, Qt::QueuedConnection);
    window->show();
    hide();
}

void form_menu::child_closed()
{
    if (m_context.must_end) {
        close();
        return;
    }
    // Back on the button that opened the window.
    show_with_focus(this);
    update();
    if (m_offered_day && *m_offered_day != m_context.clock.today())
        offer_due_recurring();
}

void form_menu::offer_due_recurring()
{
    m_offered_day = m_context.clock.today();
    if (!m_context.read_only.empty())
        return;
    offer_due_recurring_entries(m_context, this);
    if (m_context.must_end)
        close();
}

bool form_menu::data_recorded()
{
    if (m_context.ledger.oldest_year != 0)
        return true;
    m_context.dialogs.message(this, QStringLiteral("データ未登録です！"));
    return false;
}

bool form_menu::account_recorded()
{
    if (m_context.ledger.oldest_year != 0 && m_context.ledger.account_count != 0)
        return true;
    m_context.dialogs.message(this, QStringLiteral("データ未登録です！"));
    return false;
}

// "登録": the single entry window in new-entry mode.
void form_menu::cmd_toroku_Click()
{
    open_child(new form_input(m_context));
}

void form_menu::cmd_itiran_Click()
{
    if (!data_recorded())
        return;
    open_child(new form_itiran(m_context));
    update();
}

void form_menu::cmd_yokin_Click()
{
    if (!account_recorded())
        return;
    open_child(new form_bank(m_context));
}

void form_menu::cmd_tukibetu_Click()
{
    if (!data_recorded())
        return;
    open_child(new form_tuki(m_context));
}

void form_menu::cmd_genzai_Click()
{
    if (!data_recorded())
        return;
    open_child(new form_aridaka(m_context));
}

void form_menu::cmd_kessan_tuki_Click()
{
    if (!data_recorded())
        return;
    open_child(new form_kessan(m_context, 0));
}

void form_menu::cmd_kessan_nen_Click()
{
    if (!data_recorded())
        return;
    open_child(new form_kessan(m_context, -1));
}

void form_menu::cmd_syusei_Click()
{
    if (!data_recorded())
        return;
    open_child(new form_syusei1(m_context));
}

void form_menu::cmd_end_Click() { close(); }

// "明細読込": a statement import needs no earlier data.
void form_menu::cmd_meisai_Click() { open_child(new form_meisai(m_context)); }

void form_menu::cmd_kensaku_Click()
{
    if (!data_recorded())
        return;
    open_child(new form_kensaku(m_context));
}

// "年次推移": the yearly sums alone, no year file.
void form_menu::cmd_suii_Click()
{
    if (!data_recorded())
        return;
    open_child(new form_suii(m_context));
}

// "予算": the plan is read again from its file, so that a damaged one is named and never replaced.
void form_menu::cmd_yosan_Click()
{
    if (!data_recorded() || !read_budgets_for_editing(m_context, this))
        return;
    open_child(new form_yosan(m_context));
}

// "定期": the definitions are read again from their file, so that a damaged one is named and never
// replaced. Nothing recorded is needed: a definition may come first.
void form_menu::cmd_teiki_Click()
{
    auto entries = read_recurring_for_editing(m_context, this);
    if (!entries)
        return;
    open_child(new form_teiki(m_context, std::move(*entries)));
}

// "バックアップから戻す": the sets are read when the window opens; nothing recorded is needed.
void form_menu::cmd_modosu_Click() { open_child(new form_restore(m_context)); }

void form_menu::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

bool form_menu::eventFilter(QObject* watched, QEvent* event)
{
    auto* button = qobject_cast<QPushButton*>(watched);
    if (!button || event->type() != QEvent::KeyPress)
        return QWidget::eventFilter(watched, event);
    const auto* key = static_cast<QKeyEvent*>(event);
    if (!is_arrow(key->key()) || (key->modifiers() & ~Qt::KeypadModifier))
        return QWidget::eventFilter(watched, event);
    if (QPushButton* next = button_towards(this, button, key->key()))
        next->setFocus(Qt::OtherFocusReason);
    return true;
}

void form_menu::closeEvent(QCloseEvent* event)
{
    // After a fatal failure the loaded year cannot be trusted: nothing is saved; a run that only
    // looks has nothing to save.
    if (!m_context.must_end && m_context.read_only.empty())
        save_before_exit();
    event->accept();
    emit finished(m_context.must_end ? EXIT_FAILURE : EXIT_SUCCESS);
}

bool form_menu::save_before_exit()
{
    for (;;) {
        StorageContext storage = m_context.storage();
        const StorageResult result = save_year(storage, m_context.ledger);
        if (result.status != StorageStatus::save_failed)
            return true;
        if (ask_after_failed_save(m_context.dialogs, this, result.error) == SaveFailureAnswer::quit_without_saving)
            return false;
    }
}

form_menu::SaveFailureAnswer ask_after_failed_save(Dialogs& dialogs, QWidget* parent, const FileError& error)
{
    return ask_to_retry_save(dialogs, parent, error, SaveMoment::at_exit) ? form_menu::SaveFailureAnswer::retry
                                                                         : form_menu::SaveFailureAnswer::quit_without_saving;
}

}  // namespace tavelo
