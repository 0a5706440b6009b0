// A period list (month list or year list) with its navigation buttons "≪ ＜ ＞ ≫" and the window
// side of the year switch. Every selection change, by the user, a button or the code, loads the
// fiscal year of the new position through switch_year and falls back to the last good position when
// that fails; then period_shown tells the window to redraw from the loaded year. The lists and the
// switch are the core's; this only shows them and reports failures through Dialogs. A fatal failure
// ends the run as every window does (end_run).
#pragma once

#include <QWidget>
#include <cstdint>

#include "ledger/periods.h"

class QComboBox;
class QPushButton;

namespace tavelo {

struct AppContext;

class PeriodNavigator : public QWidget {
    Q_OBJECT
public:
    // all_four: "≪ ＜ ＞ ≫" (in a year list "＜" and "＞" stay disabled); year_only: "≪ ≫" alone.
    enum class Buttons { all_four, year_only };

    PeriodNavigator(AppContext& context, PeriodListKind kind, Buttons buttons, QWidget* parent = nullptr);

    // Fills the list from the ledger and today, sets m_good_index to −1 and selects the last position,
    // which loads its year.
    void open();
    // Selects a position as the user would (the switch runs). Selecting the shown position again
    // redraws without loading.
    void select(int position);
    // Shows the period of a fiscal year (and slot, in a month list) that is already loaded, as after a
    // correction moved an entry there. A list that no longer starts at oldest_year (an entry moved into
    // an older year) is filled again first. With fiscal_year 0 (nothing loaded) the window redraws
    // the empty year where the list stands.
    void show_period(int fiscal_year, int slot);

    int position() const;
    // The fiscal slot of the position in a month list; year_row in a year list.
    int slot() const;
    // The position of a fiscal year's slot (slot ignored in a year list); −1 when the list has none.
    int position_of(int fiscal_year, int slot) const;
    PeriodListKind kind() const { return m_kind; }
    const PeriodList& list() const { return m_list; }

    QComboBox* cmb_period;
    QPushButton* cmd_y_before;  // ≪
    QPushButton* cmd_before;    // ＜ (hidden with year_only)
    QPushButton* cmd_next;      // ＞ (hidden with year_only)
    QPushButton* cmd_y_next;    // ≫
    // The list position at which this window last loaded a year; −1 until it has.
    int16_t m_good_index = -1;

signals:
    // The loaded year belongs to the selected position, or no year is loaded (shown_year 0): redraw.
    void period_shown();

private:
    void fill_list();
    void selection_changed(int position);
    // After a save that failed before anything was loaded: back to the loaded year.
    void return_to_loaded_year(int chosen);
    void move(PeriodMove move);
    void set_buttons();

    AppContext& m_context;
    PeriodListKind m_kind;
    PeriodList m_list;
};

}  // namespace tavelo
