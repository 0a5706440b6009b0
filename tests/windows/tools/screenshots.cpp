// Renders every window into a PNG, so the look can be checked without clicking through the
// program: tavelo_screenshots <output folder>. Run by scripts/screenshots.sh.
#include <QAbstractButton>
#include <QApplication>
#include <QCalendarWidget>
#include <QComboBox>
#include <QRadioButton>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QTimer>
#include <functional>

#include "ledger/cash_count.h"
#include "ledger/cp932.h"
#include "ledger/posting.h"
#include "storage/single_copy_lock.h"
#include "app/startup.h"
#include "ledger/registry.h"
#include "reports/selection_sums.h"
#include "storage/clock.h"
#include "storage/daily_backup.h"
#include "storage/files.h"
#include "storage/statement_settings.h"
#include "storage/year_file.h"
#include "windows/app_context.h"
#include "windows/charts/month_bar_chart.h"
#include "windows/charts/table_chart_stack.h"
#include "windows/form_aridaka.h"
#include "windows/form_bank.h"
#include "windows/form_detail.h"
#include "windows/form_input.h"
#include "windows/form_itiran.h"
#include "windows/form_kensaku.h"
#include "windows/form_kessan.h"
#include "windows/form_suii.h"
#include "windows/form_mainbank.h"
#include "windows/form_meisai.h"
#include "windows/form_meisai_kisoku.h"
#include "windows/form_menu.h"
#include "windows/form_msgbox.h"
#include "windows/form_multi.h"
#include "windows/form_print.h"
#include "windows/form_restore.h"
#include "windows/form_start.h"
#include "windows/form_syusei1.h"
#include "windows/form_teiki.h"
#include "windows/form_teiki_due.h"
#include "windows/form_teiki_edit.h"
#include "windows/form_tuki.h"
#include "windows/form_yosan.h"
#include "windows/ui/widgets/amount_box.h"
#include "windows/ui/look/brand.h"
#include "windows/ui/widgets/byte_limited_edit.h"
#include "windows/ui/widgets/date_picker.h"
#include "windows/ui/widgets/list_view.h"
#include "windows/ui/widgets/period_navigator.h"
#include "windows/ui/dialogs/qt_dialogs.h"
#include "windows/ui/changes/save_now.h"
#include "windows/ui/look/style.h"
#include "windows/window_prompts.h"

using namespace tavelo;

namespace {

// Output folder for every PNG, set once at the top of main from the first argument or
// "screenshots"; save() builds each path from it, so it must be set before the first window is
// shot.
QString g_folder;

// Two printers for the print window, whatever the machine has installed.
class ShownPrinters final : public Printers {
public:
    // Returns whatever main last put into shown, so a print window sees first the two listed
    // printers and later an empty list.
    PrinterList list() override { return shown; }
    // Ignores the printer, paper and writer and returns no value, so nothing is sent to a real
    // device during the run.
    std::optional<QString> print(const QString&, Paper, const ReportWriter&) override { return std::nullopt; }
    // Public so main can fill it before the first print window and reset it before the second.
    PrinterList shown;
};

// Grabs the widget as it is painted now and writes it as PNG; for example, name "form_menu" with
// the default folder gives "screenshots/form_menu.png". A failed write only warns, so the
// remaining windows are still shot.
void save(QWidget* window, const QString& name)
{
    const QString path = g_folder + QLatin1Char('/') + name + QStringLiteral(".png");
    if (!window->grab().save(path))
        qWarning("cannot write %s", qPrintable(path));
}

// Shows a window, lets it lay itself out, saves it and closes it.
void shoot(QWidget* window, const QString& name)
{
    window->show();
    // Lets pending layout and paint events run after show(), so grab() sees the window at its
    // laid-out size rather than before the first layout pass.
    QApplication::processEvents();
    save(window, name);
    // Closing after each shot keeps a shot window from staying on screen behind the next one.
    window->close();
}

// Runs something that opens a modal window; the window is saved as soon as it is up, then closed.
void shoot_modal(const QString& name, const std::function<void()>& open)
{
    // The timer is armed before open() because open() does not return until the modal window
    // closes; the single shot fires 150 ms later from inside that modal window's own event loop.
    QTimer::singleShot(150, [name] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal) {
            qWarning("no modal window for %s", qPrintable(name));
            return;
        }
        save(modal, name);
        // A message box is closed by clicking its first button, so whatever answer that button
        // gives is what the code inside open() receives.
        if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            box->buttons().constFirst()->click();
            return;
        }
        // Any other dialog is finished as accepted, which ends its modal loop and lets open()
        // return.
        if (auto* dialog = qobject_cast<QDialog*>(modal))
            dialog->done(QDialog::Accepted);
    });
    open();
}

// One ledger entry in compact form: month picks where it is inserted, and the other fields are
// copied into an EntryRecord.
struct Line {
    int month, day, kind, category, account, amount;
    const char* description;
};

// Each line is narrowed to the record's int16_t fields, keeps amount and description unchanged,
// and is inserted in its month in list order, each call passing true as the last argument.
void post_lines(Ledger& ledger, std::initializer_list<Line> lines)
{
    for (const Line& line : lines) {
        EntryRecord record;
        record.day = static_cast<int16_t>(line.day);
        record.kind = static_cast<int16_t>(line.kind);
        record.category = static_cast<int16_t>(line.category);
        record.account = static_cast<int16_t>(line.account);
        record.amount = line.amount;
        record.description = line.description;
        insert_entry(ledger, line.month, record, true);
    }
}

// A household's fiscal year 2026 (April to March), loaded, with some months filled.
void fill_year(Ledger& ledger)
{
    size_flow_tables(ledger, 2020, 7);
    ledger.oldest_year = 2025;
    ledger.shown_year = 2026;
    // Income: 雑益 0, 給与 1. Expense: 雑費 0, 食費 1, 光熱費 2. Accounts: みずほ銀行 0, ゆうちょ 1.
    post_lines(ledger, {
        {11, 25, kind_bank_income, 1, 0, 280000, "11月分給料"},
        {12, 1, kind_cash_expense, 0, 0, 1200, "文房具"},
        {12, 3, kind_withdrawal, 0, 0, 30000, "生活費の引き出し"},
        {12, 5, kind_cash_expense, 1, 0, 4380, "スーパーで食料品"},
        {12, 8, kind_bank_expense, 2, 0, 8650, "電気代"},
        {12, 9, kind_bank_expense, 2, 1, 3920, "ガス代"},
        {12, 10, kind_cash_expense, 1, 0, 12345, "スーパーマーケットで食料品"},
        {12, 11, kind_cash_income, 0, 0, 5000, "フリマの売上"},
        {12, 12, kind_deposit, 0, 1, 10000, "貯金"},
    });
}

// The months of 2026 before November for the charts: a salary and the usual costs every month, a
// bonus in July, a costly August, and small categories that the donut gathers as "その他".
void fill_chart_months(Ledger& ledger)
{
    add_income_category(ledger, "賞与");  // income 2
    for (const char* name : {"住居費", "通信費", "日用品", "交際費", "医療費"})  // expense 3..7
        add_expense_category(ledger, name);
    // Every month from April to October gets the same six entries; the food amount grows by month
    // (April 30000 + 5200 = 35200, October 43000) and the utility amount cycles with month % 4
    // (April 9000, May 9800, July 11400).
    for (int month = 4; month <= 10; ++month) {
        post_lines(ledger, {{month, 25, kind_bank_income, 1, 0, 280000, "給料"},
                            {month, 27, kind_bank_expense, 3, 0, 85000, "家賃"},
                            {month, 10, kind_cash_expense, 1, 0, 30000 + 1300 * month, "食料品"},
                            {month, 12, kind_bank_expense, 2, 1, 9000 + 800 * (month % 4), "電気・ガス"},
                            {month, 20, kind_bank_expense, 4, 0, 6800, "携帯電話"},
                            {month, 15, kind_cash_expense, 5, 0, 3200, "日用品"}});
    }
    // One-off entries on the categories added above: the July bonus on income 2 (賞与), the costly
    // August trip and the October party on expense 6 (交際費), and the dentist on expense 7 (医療費).
    post_lines(ledger, {{7, 10, kind_bank_income, 2, 0, 450000, "夏の賞与"},
                        {8, 14, kind_cash_expense, 6, 0, 320000, "帰省と旅行"},
                        {9, 3, kind_cash_expense, 7, 0, 1500, "歯医者"},
                        {10, 18, kind_cash_expense, 6, 0, 8000, "歓迎会"}});
}

}  // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    style::setup_application(app);
    QApplication::setWindowIcon(app_icon());
    // The folder argument is decoded with the local 8-bit encoding; mkpath creates any missing
    // parent folders and succeeds if the folder already exists.
    g_folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("screenshots");
    QDir().mkpath(g_folder);

    // Every file the windows write here (statement, presets, rules, year files, backups, lock)
    // goes into this temporary folder, which is removed when main returns.
    QTemporaryDir data;
    Ledger ledger;
    reset_registry(ledger);
    // A fixed today of 12 December 2026 makes the calendar's greyed days and the recurring
    // entries' due list the same on every run.
    FixedClock clock(Date{2026, 12, 12});
    QtDialogs dialogs;
    WindowPrompts prompts(dialogs);
    AppContext context{ledger, clock, data.path().toStdString(), dialogs, prompts};

    // Added in this order after reset_registry, these get the rows that fill_year's comment lists:
    // 給与 as income 1, 食費 and 光熱費 as expense 1 and 2, and the two accounts as 0 and 1.
    add_income_category(ledger, "給与");
    add_expense_category(ledger, "食費");
    add_expense_category(ledger, "光熱費");
    add_account(ledger, "みずほ銀行");
    add_account(ledger, "ゆうちょ");

    // The menu lives until main returns and serves as the parent of several later windows and
    // dialogs.
    form_menu menu(context);
    shoot(&menu, QStringLiteral("form_menu"));
    {
        // A data folder that takes no writes: the changes off and the line that says why.
        context.read_only = "読み取り専用です";
        form_menu view_only(context);
        shoot(&view_only, QStringLiteral("form_menu_view_only"));
        // Cleared right after the one shot so every later window opens with changes allowed.
        context.read_only.clear();
    }

    // The entry windows, empty and in new-entry mode.
    {
        form_input input(context);
        shoot(&input, QStringLiteral("form_input"));
        // The date box's calendar: the month of today, with the days after today greyed out.
        shoot(input.cmb_date->calendarWidget()->window(), QStringLiteral("calendar"));
    }
    {
        form_multi multi(context, nullptr, 0);
        shoot(&multi, QStringLiteral("form_multi"));
    }

    // The statement import: a Shift_JIS bank statement across the fiscal year's end, with a saved
    // mapping preselected and a few rules.
    {
        // The import window needs a loaded year, so the year fields are set here; shown_year is
        // put back to 0 at the end of the block.
        ledger.start_month = 4;
        ledger.oldest_year = 2025;
        ledger.shown_year = 2026;
        size_flow_tables(ledger, 2020, 7);
        const std::string path = data.path().toStdString() + "/meisai.csv";
        const std::string text =
            "口座番号,12345-67890\r\n取引日,摘要,出金,入金,残高\r\n"
            "R08.03.25,ｶｰﾄﾞ ATM,20000,,180000\r\nR08.03.31,ﾃﾞﾝｷﾘｮｳｷﾝ,\"8,450\",,171550\r\n"
            "R08.04.10,ｷｭｳﾖ ﾌﾘｺﾐ,,\"250,000\",421550\r\nR08.04.31,ｽｲﾄﾞｳﾘｮｳｷﾝ,\"3,980\",,417570\r\n"
            "R08.04.12,ｺﾝﾋﾞﾆ,1,280,,420270\r\n"  // an amount grouped without quotes
            "R08.04.25,ｶｰﾄﾞ ATM,10000,,407570\r\nR08.12.25,ﾖﾃｲ ﾌﾘｺﾐ,,\"5,000\",412570\r\n"
            "合計,,\"42,430\",\"255,000\",\r\n";
        (void)write_file_atomically(path, to_cp932(text).value());
        // Two header lines match the statement's account line and its column heading; with
        // zero-based columns 取引日, 摘要, 出金, 入金, 残高, columns 2 and 3 are 出金 (paid out) and 入金 (paid
        // in).
        StatementMapping mapping;
        mapping.header_lines = 2;
        mapping.footer_lines = 2;  // one too many: the skipped entry is shown
        mapping.amount_layout = AmountLayout::separate_columns;
        mapping.expense_column = 2;
        mapping.income_column = 3;
        mapping.encoding = TextEncoding::shift_jis;
        mapping.place = MoneyPlace::bank;
        mapping.account = "ゆうちょ";
        StatementPresets presets;
        // An empty mapping under a second name gives the preset list two entries, with the ゆうちょ銀行
        // mapping beside it.
        remember_preset(presets, "楽天カード", StatementMapping{});
        remember_preset(presets, "ゆうちょ銀行", mapping);
        (void)save_statement_presets(context.data_folder, presets);
        // Each rule pairs a text from the statement's half-width descriptions with an entry kind
        // and, for income and expense, a category name from the registry above.
        const std::vector<StatementRule> rules = {{"ATM", kind_withdrawal, "", ""},
                                                  {"ｷｭｳﾖ", kind_bank_income, "給与", ""},
                                                  {"ﾃﾞﾝｷ", kind_bank_expense, "光熱費", ""},
                                                  {"ｽｲﾄﾞｳ", kind_bank_expense, "光熱費", ""}};
        (void)save_statement_rules(context.data_folder, rules);

        form_meisai meisai(context);
        // open_statement raises the settings dialog modally, so it is shot through shoot_modal and
        // accepted; the main window shot next then shows the imported lines.
        shoot_modal(QStringLiteral("form_meisai_settei"), [&] {
            meisai.open_statement(QString::fromStdString(path));
        });
        shoot(&meisai, QStringLiteral("form_meisai"));
        // Gets the same four rules that were saved, so the rule list matches the files in the data
        // folder.
        form_meisai_kisoku kisoku(context, rules, &menu);
        shoot(&kisoku, QStringLiteral("form_meisai_kisoku"));
        // Back to no loaded year, which is the state the holdings print request below is shot in.
        ledger.shown_year = 0;
    }

    {
        ShownPrinters printers;
        printers.shown.printers = {{QStringLiteral("Brother_HL-L2375DW"), QStringLiteral("ipp://192.168.1.20/ipp/print")},
                                   {QStringLiteral("PDF"), QStringLiteral("cups-pdf:/")}};
        printers.shown.default_index = 0;
        // context.printers points at this block's local object and is reset to null at the end of
        // the block, before that object is destroyed.
        context.printers = &printers;
        const PrintRequest holdings{report_holdings, 0, 0};  // the holdings need no loaded year
        form_print print(context, holdings, &menu);
        shoot(&print, QStringLiteral("form_print"));
        // The preview opens modally from the button's click, so it is shot through shoot_modal.
        shoot_modal(QStringLiteral("print_preview"), [&] { print.cmd_preview->click(); });
        // With an empty list, the second print window is shot in its no-printer state.
        printers.shown = {};
        form_print without(context, holdings, &menu);
        shoot(&without, QStringLiteral("form_print_no_printer"));
        context.printers = nullptr;
    }

    form_start start;
    start.cmb_tuki->setCurrentIndex(3);
    start.opt_usiro->setChecked(true);
    shoot(&start, QStringLiteral("form_start"));

    form_mainbank bank(dialogs);
    bank.txt_mainbank->setText(QStringLiteral("三菱ＵＦＪ銀行"));
    shoot(&bank, QStringLiteral("form_mainbank"));

    form_msgbox msgbox;
    msgbox.lbl_msg->setText(QStringLiteral("ファイル") + data.path() + QStringLiteral("/2004.zmoは異常です！"));
    shoot(&msgbox, QStringLiteral("form_msgbox"));

    // The review windows over a filled year.
    fill_year(ledger);
    {
        form_itiran itiran(context);
        // Shown before selecting so the list has its rows and size when row 3 is selected; shoot()
        // shows it again without harm.
        itiran.show();
        itiran.lv_itiran->select_row(3);
        shoot(&itiran, QStringLiteral("form_itiran"));
    }
    {
        form_tuki tuki(context);
        shoot(&tuki, QStringLiteral("form_tuki"));
    }
    // yearly 0 gives the monthly settlement and -1 the yearly one; any nonzero value picks the
    // "year" file name.
    for (int16_t yearly : {int16_t(0), int16_t(-1)}) {
        form_kessan kessan(context, yearly);
        shoot(&kessan, yearly ? QStringLiteral("form_kessan_year") : QStringLiteral("form_kessan_month"));
    }
    for (bool totals : {false, true}) {
        form_detail detail(context, {1, 0, -1});  // 給与, the year's entries and its monthly totals
        if (totals)
            detail.opt_tuki->click();
        shoot(&detail, totals ? QStringLiteral("form_detail_year_totals") : QStringLiteral("form_detail_year"));
    }
    {
        form_detail detail(context, {1001, 12, 0});  // 食費 in December
        shoot(&detail, QStringLiteral("form_detail_month"));
    }
    {
        form_syusei1 syusei(context);
        shoot(&syusei, QStringLiteral("form_syusei1"));
    }
    {
        form_kensaku kensaku(context);
        kensaku.show();
        // Runs the search with the window's initial criteria so the result list is filled before
        // the shot.
        kensaku.cmd_kensaku->click();
        shoot(&kensaku, QStringLiteral("form_kensaku"));
    }
    {
        form_suii suii(context);
        shoot(&suii, QStringLiteral("form_suii"));
        // The same window is shot twice: first its table page, then its chart page after
        // switching.
        suii.pages->opt_graph->click();
        shoot(&suii, QStringLiteral("form_suii_chart"));
    }
    {
        // Rent and pay with fixed amounts, electricity asked for each month.
        std::vector<RecurringEntry> recurring(3);
        // The electricity entry has no fixed amount (std::nullopt), so it is the one asked for
        // each month; the pay entry uses recurring_month_end as its day.
        recurring[0] = {"家賃", kind_cash_expense, "雑費", "", 85000, 27, 1, Date{2026, 4, 27}, std::nullopt, Date{2026, 11, 27}};
        recurring[1] = {"電気代", kind_cash_expense, "光熱費", "", std::nullopt, 15, 1, Date{2026, 4, 15}, std::nullopt,
                        Date{2026, 10, 15}};
        recurring[2] = {"給与", kind_cash_income, "給与", "", 250000, recurring_month_end, 1, Date{2026, 4, 30},
                        std::nullopt, Date{2026, 11, 30}};
        form_teiki teiki(context, recurring);
        shoot(&teiki, QStringLiteral("form_teiki"));
        form_teiki_edit edit(recurring[1]);
        shoot(&edit, QStringLiteral("form_teiki_edit"));
        // Due items are worked out from the three entries, the ledger and the fixed today of 12
        // December 2026.
        form_teiki_due due(context, recurring, due_items(recurring, ledger, clock.today()));
        shoot(&due, QStringLiteral("form_teiki_due"));
    }
    {
        form_bank bank_ledger(context);
        bank_ledger.show();
        bank_ledger.lv_bank->select_row(1);
        shoot(&bank_ledger, QStringLiteral("form_bank"));
    }
    {
        form_aridaka aridaka(context);
        shoot(&aridaka, QStringLiteral("form_aridaka"));
    }
    {
        // The wallet counted: 1,200 yen less than the ledger's cash, and the question before posting.
        form_aridaka aridaka(context);
        aridaka.show();
        // The counted amount is the ledger's cash minus 1200, narrowed to the box's int32_t.
        aridaka.txt_temoto->set_amount(static_cast<int32_t>(cash_on_hand(ledger) - 1200));
        shoot(&aridaka, QStringLiteral("form_aridaka_counted"));
        // Shown again because the previous shoot() closed it; the button then opens the question
        // modally.
        aridaka.show();
        shoot_modal(QStringLiteral("wallet_count_question"), [&] { aridaka.cmd_syogo->click(); });
        aridaka.close();
    }
    shoot_modal(QStringLiteral("selection_sum"), [&] {
        // 5000 is December's フリマ income and 16725 is 4380 + 12345, the two December food entries
        // from fill_year.
        show_selection_sum(dialogs, &menu, income_expense_sum_text(5000, 16725));
    });

    // The charts of the month table and the settlement, then an empty one (April 2025 holds nothing).
    fill_chart_months(ledger);
    {
        form_tuki tuki(context);
        tuki.pages->opt_graph->click();
        shoot(&tuki, QStringLiteral("form_tuki_chart"));
        // "画像として保存" writes this: the chart under its title and period.
        tuki.chart->image(1, tuki.pages->image_heading()).save(g_folder + QStringLiteral("/form_tuki_chart_image.png"));
    }
    for (int16_t yearly : {int16_t(0), int16_t(-1)}) {
        form_kessan kessan(context, yearly);
        kessan.pages->opt_graph->click();
        shoot(&kessan, yearly ? QStringLiteral("form_kessan_year_chart") : QStringLiteral("form_kessan_month_chart"));
    }
    {
        form_kessan kessan(context, 0);
        kessan.pages->opt_graph->click();
        kessan.show();
        // Selecting period 0 moves the settlement to its first period, which the comment above
        // gives as empty.
        kessan.navigator->select(0);
        shoot(&kessan, QStringLiteral("form_kessan_chart_empty"));
    }

    // Budgets: the 予算 window, the settlement's budget columns and bars, the month chart's marks.
    {
        MonthBudgets months;
        // Sets the same amount for every month and stores the budget under the category's row and
        // name; the row indexes the table unchecked, so rows 3 and 4 exist only because
        // fill_chart_months ran first.
        auto plan = [&](bool expense, int16_t row, int32_t amount) {
            months.fill(amount);
            const auto& table = expense ? ledger.expense_categories : ledger.income_categories;
            set_budget(ledger.budgets, {expense, row, table[static_cast<size_t>(row)].name, months});
        };
        plan(true, 1, 40000);   // 食費: over in most months
        plan(true, 2, 12000);   // 光熱費
        plan(true, 3, 85000);   // 住居費: just on plan
        plan(true, 4, 8000);    // 通信費
        // The same months object is overwritten with 180000 for the monthly total budget.
        months.fill(180000);
        ledger.budgets.month_totals = months;
        form_yosan yosan(context);
        yosan.show();
        yosan.lv_list->select_row(1);
        shoot(&yosan, QStringLiteral("form_yosan"));
        for (int16_t yearly : {int16_t(0), int16_t(-1)}) {
            form_kessan kessan(context, yearly);
            shoot(&kessan, yearly ? QStringLiteral("form_kessan_year_budget") : QStringLiteral("form_kessan_month_budget"));
        }
        form_tuki tuki(context);
        tuki.pages->opt_graph->click();
        shoot(&tuki, QStringLiteral("form_tuki_chart_budget"));
        // Budgets are cleared so no later window shows budget columns or marks.
        ledger.budgets = {};
    }

    // Two backup sets older than the files; the older one selected, with one entry fewer.
    {
        StorageContext storage = context.storage();
        // Marked as changed before each save_year; the first save and the 5 December backup hold
        // the year without the lunch entry posted next.
        ledger.data_changed = 1;
        (void)save_year(storage, ledger);
        (void)back_up_day(context.data_folder, {2026, 12, 5});
        post_lines(ledger, {{12, 12, kind_cash_expense, 5, 0, 980, "昼食"}});
        ledger.data_changed = 1;
        (void)save_year(storage, ledger);
        form_restore restore(context);
        restore.show();
        // Selects the second row of the backup list, which the block comment gives as the older
        // set.
        restore.lv_sets->setCurrentItem(restore.lv_sets->topLevelItem(1));
        shoot(&restore, QStringLiteral("form_restore"));
    }

    shoot_modal(QStringLiteral("message_no_data"), [&] { dialogs.message(&menu, QStringLiteral("データ未登録です！")); });
    shoot_modal(QStringLiteral("message_second_copy"),
                [&] { dialogs.message(nullptr, QStringLiteral("二重起動出来ません"), Dialogs::Icon::stop); });
    shoot_modal(QStringLiteral("question_yes_no"), [&] { dialogs.ask_yes_no(&menu, QStringLiteral("これでいいですか？")); });
    shoot_modal(QStringLiteral("failed_save"), [&] {
        ask_after_failed_save(dialogs, &menu, FileError{data.path().toStdString() + "/zenmo.def", "ディスクの空きがありません"});
    });
    shoot_modal(QStringLiteral("failed_save_after_change"), [&] {
        const FileError error{data.path().toStdString() + "/2026.zmo", "ディスクの空きがありません"};
        ask_to_retry_save(dialogs, &menu, error, SaveMoment::after_change);
    });
    shoot_modal(QStringLiteral("failed_save_written"), [&] {
        const FileError error{data.path().toStdString(), "システムエラー: Input/output error", true};
        ask_to_retry_save(dialogs, &menu, error, SaveMoment::after_change);
    });
    // Writes a lock file in the temporary folder, then asks a second lock on the same path to be
    // taken, which raises the dialog being shot.
    shoot_modal(QStringLiteral("lock_of_another_host"), [&] {
        const std::string lock = data.path().toStdString() + "/tavelo.lock";
        QFile file(QString::fromStdString(lock));
        file.open(QIODevice::WriteOnly);
        file.write("4711\ntavelo\nwohnzimmer-pc\n");
        file.close();
        SingleCopyLock other(lock);
        take_single_copy_lock(other, dialogs);
    });
    // Returns 0 even if a write warned; app.exec() is never called, so events run only through
    // processEvents and the modal windows' own loops.
    return 0;
}
