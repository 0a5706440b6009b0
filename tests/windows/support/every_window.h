// Test support: one of each window of the program, over a loaded year with entries, names and a
// printer, for the tests that go through them all (names for screen readers, F1). A review window
// with a chart is there twice, its chart page shown in the second. The owner is the main menu, as
// in the program.
#pragma once

#include <QLabel>
#include <QRadioButton>
#include <QString>
#include <memory>
#include <vector>

#include "actions/recurring_posting.h"
#include "ledger/posting.h"
#include "reports/print_request.h"
#include "storage/statement_settings.h"
#include "support/entry_windows.h"
#include "support/print_fixture.h"
#include "support/review_windows.h"
#include "windows/charts/table_chart_stack.h"
#include "windows/form_aridaka.h"
#include "windows/form_bank.h"
#include "windows/form_detail.h"
#include "windows/form_input.h"
#include "windows/form_itiran.h"
#include "windows/form_kensaku.h"
#include "windows/form_kessan.h"
#include "windows/form_mainbank.h"
#include "windows/form_meisai.h"
#include "windows/form_meisai_kisoku.h"
#include "windows/form_meisai_settei.h"
#include "windows/form_menu.h"
#include "windows/form_msgbox.h"
#include "windows/form_multi.h"
#include "windows/form_multi_add.h"
#include "windows/form_print.h"
#include "windows/form_restore.h"
#include "windows/form_start.h"
#include "windows/form_suii.h"
#include "windows/form_syusei1.h"
#include "windows/form_teiki.h"
#include "windows/form_teiki_due.h"
#include "windows/form_teiki_edit.h"
#include "windows/form_tuki.h"
#include "windows/form_yosan.h"
#include "windows/ui/keys/help_window.h"
#include "windows/ui/widgets/period_navigator.h"

namespace tavelo::test_support {

// Pairs a label with a window for a test to loop over; the pointer does not own the window, which
// EveryWindow keeps alive.
struct NamedWindow {
    QString name;  // the class, and "(グラフ)" for a chart page
    QWidget* window;
};

// Owns one instance of each window, built over a fixture prepared by the constructor, and destroys
// them in reverse order of creation.
class EveryWindow {
public:
    // Loads the year with both accounts, posts three entries in month 12 so lists and reports have
    // rows, and sets up one printer and one recurring entry for the print and recurring windows.
    explicit EveryWindow(WindowFixture& f) : m_f(f)
    {
        prepare_ledger(f);
        post(f.ledger, 12, 1, kind_cash_income, 5000, 1, 0, "フリマの売上");
        post(f.ledger, 12, 5, kind_cash_expense, 4380, 1, 0, "食料品");
        post(f.ledger, 12, 8, kind_bank_expense, 8650, 0, 0, "電気代");
        // The context points at this object's member, so the destructor must clear it before
        // m_printers goes away.
        f.context.printers = &m_printers;
        m_printers.printers.printers = {{QStringLiteral("Laser"), QStringLiteral("ipp://laser.local/ipp/print")}};
        // Index 0 makes the only listed printer the default.
        m_printers.printers.default_index = 0;
        m_recurring.resize(1);
        m_recurring[0].description = "家賃";
        m_recurring[0].kind = kind_cash_expense;
        m_recurring[0].category = "食費";
        m_recurring[0].amount = 85000;
        m_recurring[0].day = 5;
        // The first occurrence falls before the fixture clock's today, so the entry already has
        // occurrences due.
        m_recurring[0].first = {2026, 11, 5};
    }
    // Popping one at a time from the back destroys windows in reverse order of creation.
    ~EveryWindow()
    {
        // The menu goes last: the dialogs it owns go before it.
        while (!m_owned.empty())
            m_owned.pop_back();
        // Leaves the fixture's context with no pointer to the printers this object is about to
        // destroy.
        m_f.context.printers = nullptr;
    }

    // Every window, once; a second call gives new ones.
    std::vector<NamedWindow> windows()
    {
        AppContext& c = m_f.context;
        std::vector<NamedWindow> all;
        // Records the name and a raw pointer before moving ownership into m_owned. It returns the
        // pointer cast back to the window's own type so a caller can reach its members, such as
        // pages or lbl_msg.
        auto add = [this, &all]<typename Window>(const char* name, std::unique_ptr<Window> window) {
            all.push_back({QString::fromUtf8(name), window.get()});
            m_owned.push_back(std::move(window));
            return static_cast<Window*>(all.back().window);
        };
        // Adds the window through add, clicks its chart option so the chart page shows, and marks
        // the name of the entry just added.
        auto add_chart = [&add, &all](const char* name, auto window) {
            add(name, std::move(window))->pages->opt_graph->click();
            all.back().name += QStringLiteral("(グラフ)");
        };
        // The menu is created first, so the destructor removes it last; it is the owner passed to
        // the dialogs below.
        QWidget* owner = add("form_menu", std::make_unique<form_menu>(c));
        form_multi* batch = add("form_multi", std::make_unique<form_multi>(c, nullptr, 0));
        // The line dialog is given the batch window's batch(), so it works on the same batch as
        // the window created just before it.
        add("form_multi_add", std::make_unique<form_multi_add>(m_f.ledger, batch->batch(), m_f.dialogs, owner));
        add("form_aridaka", std::make_unique<form_aridaka>(c));
        add("form_bank", std::make_unique<form_bank>(c));
        add("form_detail", std::make_unique<form_detail>(c, DetailRequest{1001, 12, 0}));
        add("form_input", std::make_unique<form_input>(c));
        add("form_itiran", std::make_unique<form_itiran>(c));
        add("form_kensaku", std::make_unique<form_kensaku>(c));
        add("form_kessan", std::make_unique<form_kessan>(c, int16_t(0)));
        add_chart("form_kessan", std::make_unique<form_kessan>(c, int16_t(-1)));
        add("form_mainbank", std::make_unique<form_mainbank>(m_f.dialogs, owner));
        add("form_meisai", std::make_unique<form_meisai>(c));
        add("form_meisai_kisoku", std::make_unique<form_meisai_kisoku>(c, std::vector<StatementRule>{}, owner));
        add("form_meisai_settei", std::make_unique<form_meisai_settei>(m_f.ledger, m_f.dialogs, StatementPresets{}, owner));
        // The message box gets a text, so the tests have one to read.
        add("form_msgbox", std::make_unique<form_msgbox>(owner))
            ->lbl_msg->setText(QStringLiteral("ファイル2026.zmoは異常です！"));
        add("form_print", std::make_unique<form_print>(c, PrintRequest{report_holdings, 0, 0}, owner));
        add("form_restore", std::make_unique<form_restore>(c, owner));
        add("form_start", std::make_unique<form_start>(owner));
        add("form_suii", std::make_unique<form_suii>(c));
        add_chart("form_suii", std::make_unique<form_suii>(c));
        add("form_syusei1", std::make_unique<form_syusei1>(c));
        add("form_teiki", std::make_unique<form_teiki>(c, m_recurring));
        add("form_teiki_due", std::make_unique<form_teiki_due>(
                                  c, m_recurring, std::vector<DueItem>{{0, Date{2026, 11, 5}, DueChoice::record, {}}, {0, Date{2026, 12, 5}, DueChoice::record, {}}}));
        add("form_teiki_edit", std::make_unique<form_teiki_edit>(m_recurring[0]));
        add("form_tuki", std::make_unique<form_tuki>(c));
        add_chart("form_tuki", std::make_unique<form_tuki>(c));
        add("form_yosan", std::make_unique<form_yosan>(c));
        // Writes the page into the fixture's temporary folder before HelpWindow is created from
        // it; the page has one heading with id "keys".
        const QString page = m_f.folder.filePath(QStringLiteral("help.html"));
        write_file(page, QByteArrayLiteral("<html><body><h2 id=\"keys\">keys</h2></body></html>"));
        add("HelpWindow", std::make_unique<HelpWindow>(page));
        // Pointers stay valid until this object is destroyed; windows from earlier calls stay in
        // m_owned too.
        return all;
    }

private:
    // A reference, so the fixture must outlive this object.
    WindowFixture& m_f;
    FakePrinters m_printers;
    std::vector<RecurringEntry> m_recurring;
    // Owns every window that windows() creates, in order of creation, for the destructor to undo
    // in reverse.
    std::vector<std::unique_ptr<QWidget>> m_owned;
};

}  // namespace tavelo::test_support
