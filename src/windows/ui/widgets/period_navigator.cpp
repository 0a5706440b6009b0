/*
 * Builds a period combo box with four navigation buttons and sends every selection change through
 * the core year switch. fill_list rebuilds the combo from month_list or year_list with signals
 * blocked, and open, show_period and the buttons then call select. select either sets the index,
 * which fires selection_changed through currentIndexChanged, or calls the handler directly when
 * the position is already current. The handler asks change_shown_year to load the position's year,
 * passing m_good_index. Depending on the answer it redraws, reselects m_good_index or goes back to
 * the loaded year, and after each redraw set_buttons recomputes the buttons from
 * period_move_target.
 */
#include "windows/ui/widgets/period_navigator.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QPushButton>

#include "actions/year_change.h"
#include "windows/app_context.h"
#include "windows/ui/widgets/accessible_name.h"
#include "windows/ui/look/style.h"

namespace tavelo {

namespace {

// The width is the same for all four glyph buttons; the height follows style::button_height, like
// the combo's minimum height.
constexpr int navigation_button_width = 44;

QPushButton* navigation_button(const QString& caption, const char* name, QWidget* parent)
{
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(QLatin1String(name));
    button->setFixedSize(navigation_button_width, style::button_height);
    // Off, so a focused navigation button never becomes a default button that Enter would press.
    button->setAutoDefault(false);
    return button;
}

}  // namespace

PeriodNavigator::PeriodNavigator(AppContext& context, PeriodListKind kind, Buttons buttons, QWidget* parent)
    : QWidget(parent), m_context(context), m_kind(kind)
{
    cmb_period = new QComboBox(this);
    // The combo's width follows its longest period text.
    cmb_period->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    cmb_period->setMinimumHeight(style::button_height);
    set_spoken_name(cmb_period, kind == PeriodListKind::years ? QStringLiteral("年度") : QStringLiteral("表示する月"));
    cmd_y_before = navigation_button(QStringLiteral("≪"), "cmd_y_before", this);
    cmd_before = navigation_button(QStringLiteral("＜"), "cmd_before", this);
    cmd_next = navigation_button(QStringLiteral("＞"), "cmd_next", this);
    cmd_y_next = navigation_button(QStringLiteral("≫"), "cmd_y_next", this);
    cmd_y_before->setAccessibleName(QStringLiteral("前の年度"));
    cmd_before->setAccessibleName(QStringLiteral("前の月"));
    cmd_next->setAccessibleName(QStringLiteral("次の月"));
    cmd_y_next->setAccessibleName(QStringLiteral("次の年度"));

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(style::spacing / 2);
    row->addWidget(cmb_period);
    row->addSpacing(style::spacing / 2);
    for (QPushButton* button : {cmd_y_before, cmd_before, cmd_next, cmd_y_next})
        row->addWidget(button);
    row->addStretch();
    // With year_only the month buttons are only hidden; set_buttons still enables and disables
    // them.
    cmd_before->setVisible(buttons == Buttons::all_four);
    cmd_next->setVisible(buttons == Buttons::all_four);
    // Until the list is filled only the backward buttons are enabled.
    cmd_next->setEnabled(false);
    cmd_y_next->setEnabled(false);

    // currentIndexChanged fires both for a user's pick and for setCurrentIndex from select, so
    // every change reaches the same handler.
    connect(cmb_period, &QComboBox::currentIndexChanged, this, &PeriodNavigator::selection_changed);
    connect(cmd_y_before, &QPushButton::clicked, this, [this] { move(PeriodMove::year_back); });
    connect(cmd_before, &QPushButton::clicked, this, [this] { move(PeriodMove::month_back); });
    connect(cmd_next, &QPushButton::clicked, this, [this] { move(PeriodMove::month_forward); });
    connect(cmd_y_next, &QPushButton::clicked, this, [this] { move(PeriodMove::year_forward); });
}

void PeriodNavigator::fill_list()
{
    const Date today = m_context.clock.today();
    // The list depends on the ledger and on today, so it is rebuilt from scratch on each call.
    m_list = m_kind == PeriodListKind::months ? month_list(m_context.ledger, today) : year_list(m_context.ledger, today);
    // Without the blocker, clear would emit index −1, and the first addItem into an empty combo
    // would emit 0, which would load the first year.
    const QSignalBlocker quiet(cmb_period);
    cmb_period->clear();
    for (const PeriodItem& item : m_list.items)
        cmb_period->addItem(QString::fromStdString(item.text));
    // Leaves nothing selected, so the next select of any valid position differs from the current
    // index and really fires the switch.
    cmb_period->setCurrentIndex(-1);
}

void PeriodNavigator::open()
{
    fill_list();
    // The old good position belongs to the previous list and must not serve as a fallback.
    m_good_index = -1;
    // On an empty list select rejects the position, and nothing is loaded.
    select(m_list.last_position());
}

void PeriodNavigator::select(int position)
{
    // Rejects −1 from position_of or period_move_target, and any position in an empty list.
    if (position < 0 || position >= cmb_period->count())
        return;
    // setCurrentIndex with the current index emits nothing, so the handler is called by hand to
    // redraw.
    if (position == cmb_period->currentIndex()) {
        selection_changed(position);
        return;
    }
    cmb_period->setCurrentIndex(position);
}

void PeriodNavigator::show_period(int fiscal_year, int slot)
{
    // Nothing is loaded, so no switch runs: only the buttons are updated and the window redraws.
    if (fiscal_year == 0) {
        m_good_index = -1;
        set_buttons();
        emit period_shown();
        return;
    }
    // The list is rebuilt when it is empty or its first year is no longer the ledger's
    // oldest_year. fill_list leaves the index at −1, so the following select fires.
    if (m_list.items.empty() || m_list.items.front().fiscal_year != m_context.ledger.oldest_year) {
        fill_list();
        m_good_index = -1;
    }
    const int target = position_of(fiscal_year, slot);
    // When the year or slot is not in the list, the current position is reselected and redraws
    // through select's same-index path. Right after a refill that position is −1, and select does
    // nothing.
    select(target >= 0 ? target : position());
}

int PeriodNavigator::position() const { return cmb_period->currentIndex(); }

int PeriodNavigator::slot() const
{
    // A year list has one row per year, so its slot is always year_row.
    if (m_kind == PeriodListKind::years)
        return year_row;
    // Any negative result of period_slot becomes 0.
    return std::max(0, period_slot(m_kind, position()));
}

int PeriodNavigator::position_of(int fiscal_year, int slot) const
{
    // Linear scan in which the first match wins; in a year list only the fiscal year is compared.
    for (size_t p = 0; p < m_list.items.size(); ++p) {
        const PeriodItem& item = m_list.items[p];
        if (item.fiscal_year == fiscal_year && (m_kind == PeriodListKind::years || item.slot == slot))
            return static_cast<int>(p);
    }
    return -1;
}

void PeriodNavigator::selection_changed(int position)
{
    // Index −1 means nothing is selected, and there is no year to load.
    if (position < 0)
        return;
    StorageContext storage = m_context.storage();
    // Returns the switch's result together with what to do with the list: keep it, move back to
    // m_good_index, or leave it unchanged.
    const YearChange change = change_shown_year(storage, m_context.ledger, m_kind, position, m_good_index);
    // The error is shown before the outcome is looked at, so even a fatal failure shows its
    // message before end_run.
    if (change.result.error)
        m_context.dialogs.message(this, QString::fromStdString(change.result.error->message()), Dialogs::Icon::stop);
    if (change.result.outcome == Outcome::must_end) {
        // Returns at once, so nothing is redrawn after the run ends.
        end_run(m_context, this);
        return;
    }
    switch (change.list) {
    case ListAfterSwitch::shown:
        break;
    case ListAfterSwitch::moved_back:
        // The handler runs again for the good position, finds its year loaded and redraws.
        select(m_good_index);
        return;
    case ListAfterSwitch::unchanged:
        // The loaded year did not change, so the combo must return to a position that shows it.
        return_to_loaded_year(position);
        return;
    }
    // Only reached for ListAfterSwitch::shown: the loaded year now matches the selected position.
    set_buttons();
    emit period_shown();
}

void PeriodNavigator::return_to_loaded_year(int chosen)
{
    const int shown_year = m_context.ledger.shown_year;
    int target = m_good_index;
    // m_good_index is kept only while it still shows shown_year. Otherwise the same slot in
    // shown_year is tried, then the first position of that year. For example, with chosen slot 3
    // and shown_year 2025, position_of(2025, 3) is tried, and the loop takes the first 2025 item
    // if it is missing.
    if (target < 0 || period_fiscal_year(m_context.ledger, m_kind, target) != shown_year) {
        target = position_of(shown_year, period_slot(m_kind, chosen));
        // The loop stops at the first match because its condition tests target < 0.
        for (size_t p = 0; target < 0 && p < m_list.items.size(); ++p)
            if (m_list.items[p].fiscal_year == shown_year)
                target = static_cast<int>(p);
    }
    if (target >= 0) {
        // Runs the handler again, either through the signal or through select's same-index path.
        select(target);
        return;
    }
    // No position shows the loaded year (none is loaded): the window keeps what it shows.
    const QSignalBlocker quiet(cmb_period);
    // Signals are blocked, so moving the combo back triggers no second switch; with m_good_index
    // at −1 the combo shows nothing.
    cmb_period->setCurrentIndex(m_good_index);
    set_buttons();
}

void PeriodNavigator::move(PeriodMove move)
{
    // period_move_target gives −1 for a move past either end of the list, and select then ignores
    // it.
    select(period_move_target(m_kind, position(), static_cast<int>(m_list.items.size()), move));
}

void PeriodNavigator::set_buttons()
{
    // Each button is enabled exactly when move would find a target with the same function, so an
    // enabled button always leads somewhere.
    const int count = static_cast<int>(m_list.items.size());
    const int at = position();
    cmd_y_before->setEnabled(period_move_target(m_kind, at, count, PeriodMove::year_back) >= 0);
    cmd_before->setEnabled(period_move_target(m_kind, at, count, PeriodMove::month_back) >= 0);
    cmd_next->setEnabled(period_move_target(m_kind, at, count, PeriodMove::month_forward) >= 0);
    cmd_y_next->setEnabled(period_move_target(m_kind, at, count, PeriodMove::year_forward) >= 0);
}

}  // namespace tavelo
