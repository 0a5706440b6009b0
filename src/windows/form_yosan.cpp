/*
 * Runs the 予算 window, which edits a copy of the ledger's budgets. It shows a list of plan rows for
 * the month chosen in the navigator and an editor for the selected row: one amount for every
 * month, or twelve in fiscal order. Selecting a row calls show_plan, which fills the editor with
 * m_showing set so that its change signals are ignored. Editing calls take_plan, which writes the
 * amounts into the copy, rebuilds the rows and marks the window changed. save backs up, writes the
 * file, and only then copies the plan into the ledger. Printing and closing offer a save first
 * when there are changes.
 */
#include "windows/form_yosan.h"

#include <QButtonGroup>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "ledger/calendar.h"
#include "reports/print_request.h"
#include "storage/budget_file.h"
#include "storage/daily_backup.h"
#include "windows/print_launcher.h"
#include "windows/ui/widgets/amount_box.h"
#include "windows/ui/widgets/list_view.h"
#include "windows/ui/dialogs/path_text.h"
#include "windows/ui/widgets/period_navigator.h"
#include "windows/ui/look/style.h"

namespace tavelo {

namespace {

// The ids of the two radio buttons in their button group.
enum Plan { plan_same = 0, plan_each = 1 };

// An absent amount shows as an empty cell, which tells it apart from a typed 0.
QString optional_amount_text(const std::optional<int64_t>& amount)
{
    return amount ? amount_text(*amount, AmountMask::grouped) : QString();
}

QString plan_cell(const BudgetPlanRow& row, int column)
{
    switch (static_cast<form_yosan::Column>(column)) {
    case form_yosan::col_name:
        // The month total row's name is wrapped in full-width parentheses, setting it apart from
        // category names.
        return utf8_text(row.kind == BudgetPlanRow::Kind::month_total ? "（" + row.figures.name + "）"
                                                                       : row.figures.name);
    case form_yosan::col_budget:
        return optional_amount_text(row.figures.budget);
    case form_yosan::col_actual:
        return amount_text(row.figures.actual, AmountMask::grouped);
    case form_yosan::col_remaining:
        return optional_amount_text(row.figures.remaining);
    }
    // Reached only for a column number outside the enum; the cell is then empty.
    return {};
}

std::vector<ListColumn> plan_columns()
{
    return {{QStringLiteral("分類"), Qt::AlignLeft, 2250},
            {QStringLiteral("予算"), Qt::AlignRight, 1290},
            {QStringLiteral("実績"), Qt::AlignRight, 1290},
            {QStringLiteral("残り"), Qt::AlignRight, 1290}};
}

// An amount typed as 0 is no budget for the month.
std::optional<int32_t> planned(int32_t amount)
{
    // Negative amounts count as 0: planned(-5) and planned(0) both give no budget, while
    // planned(3000) gives 3000.
    if (amount <= 0)
        return std::nullopt;
    return amount;
}

}  // namespace

bool read_budgets_for_editing(AppContext& context, QWidget* parent)
{
    BudgetsRead read = load_budgets(context.data_folder, context.ledger);
    if (read.error) {
        context.dialogs.message(parent,
                                QStringLiteral("予算のファイルを読めません。ファイルはそのままにします。\n%1")
                                    .arg(QString::fromStdString(*read.error)),
                                Dialogs::Icon::stop);
        return false;
    }
    // The ledger's budgets are replaced only after a successful read; on error they are left as
    // they were.
    context.ledger.budgets = std::move(read.budgets);
    return true;
}

// m_budgets is a copy, so edits stay out of the ledger until save succeeds.
form_yosan::form_yosan(AppContext& context, QWidget* parent)
    : ViewWindow(parent), m_context(context), m_budgets(context.ledger.budgets)
{
    setWindowTitle(QStringLiteral("Tavelo"));
    navigator = new PeriodNavigator(context, PeriodListKind::months, PeriodNavigator::Buttons::all_four, this);
    cmb_tuki = navigator->cmb_period;
    m_model = new RowTableModel<BudgetPlanRow>(plan_columns(), plan_cell, this);
    lv_list = new ListView(m_model, QAbstractItemView::SingleSelection, this);
    lv_list->setAccessibleName(QStringLiteral("予算の分類"));
    lbl_status = style::make_status_line(this);
    cmd_save = style::make_button(QStringLiteral("保存"), this);
    cmd_print = style::make_button(QStringLiteral("印刷"), this);
    cmd_return = style::make_button(QStringLiteral("戻る"), this);

    auto* middle = new QHBoxLayout;
    middle->setSpacing(style::spacing * 2);
    middle->addWidget(lv_list, 1);
    QWidget* editor = build_editor();
    middle->addWidget(editor);
    auto* layout = new QVBoxLayout(this);
    style::set_window_layout(layout);
    layout->addWidget(navigator);
    layout->addLayout(middle, 1);
    layout->addWidget(lbl_status);
    layout->addLayout(style::button_row({cmd_save, cmd_print, cmd_return}));

    connect(navigator, &PeriodNavigator::period_shown, this, &form_yosan::yosan_hyoji);
    // While yosan_hyoji or take_plan replaces the rows, m_showing is set and selection changes are
    // ignored. Otherwise the editor would be refilled in the middle of a rebuild.
    connect(lv_list->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
        if (!m_showing)
            show_plan();
    });
    // A run that only looks shows the plan; nothing in it can be changed or saved.
    if (!m_context.read_only.empty()) {
        editor->setEnabled(false);
        cmd_save->setEnabled(false);
        lbl_status->setText(QString::fromStdString(view_only_line(m_context.read_only)));
    }
    connect(cmd_save, &QPushButton::clicked, this, &form_yosan::cmd_save_Click);
    connect(cmd_print, &QPushButton::clicked, this, &form_yosan::cmd_print_Click);
    connect(cmd_return, &QPushButton::clicked, this, &QWidget::close);
}

QWidget* form_yosan::build_editor()
{
    auto* box = new QGroupBox(QStringLiteral("予算"), this);
    lbl_bunrui = new QLabel(box);
    opt_same = new QRadioButton(QStringLiteral("毎月同じ"), box);
    opt_each = new QRadioButton(QStringLiteral("月ごと"), box);
    auto* group = new QButtonGroup(box);
    group->addButton(opt_same, plan_same);
    group->addButton(opt_each, plan_each);
    opt_same->setChecked(true);
    txt_same = new AmountBox(m_context.dialogs, box);
    txt_same->setAccessibleName(QStringLiteral("毎月の予算"));

    auto* grid = new QGridLayout(box);
    grid->setHorizontalSpacing(style::spacing);
    grid->addWidget(lbl_bunrui, 0, 0, 1, 4);
    grid->addWidget(opt_same, 1, 0);
    grid->addWidget(style::amount_with_yen(txt_same, box), 1, 1, 1, 3, Qt::AlignLeft);
    grid->addWidget(opt_each, 2, 0, 1, 4);
    // Slots run in fiscal order, and month_of_slot gives the calendar month for each label. Slots
    // 0–5 go down rows 3–8 in columns 0–1, and slots 6–11 in columns 2–3. For example, slot 7 goes
    // to row 3 + 1 = 4, column 2.
    for (int slot = 0; slot < 12; ++slot) {
        lbl_month[static_cast<size_t>(slot)] =
            new QLabel(QString::number(month_of_slot(m_context.ledger, slot)) + QStringLiteral("月"), box);
        txt_month[static_cast<size_t>(slot)] = new AmountBox(m_context.dialogs, box);
        lbl_month[static_cast<size_t>(slot)]->setBuddy(txt_month[static_cast<size_t>(slot)]);
        const int row = 3 + slot % 6;
        const int column = slot / 6 * 2;
        grid->addWidget(lbl_month[static_cast<size_t>(slot)], row, column, Qt::AlignRight);
        grid->addWidget(txt_month[static_cast<size_t>(slot)], row, column + 1);
        connect(txt_month[static_cast<size_t>(slot)], &AmountBox::amount_changed, this, &form_yosan::take_plan);
    }
    // Row 9, below the last month row, takes the spare height.
    grid->setRowStretch(9, 1);
    connect(txt_same, &AmountBox::amount_changed, this, &form_yosan::take_plan);
    // idToggled fires both for the button turned off and for the one turned on. Only the checked
    // one calls take_plan, so one switch takes the plan once.
    connect(group, &QButtonGroup::idToggled, this, [this](int, bool checked) {
        if (checked)
            take_plan();
    });
    return box;
}

void form_yosan::opened() { navigator->open(); }

void form_yosan::yosan_hyoji()
{
    // The selection is kept by index. With nothing selected, row 0 is chosen; when the new list is
    // shorter, the index is clamped to its last row.
    const int selected = std::max(lv_list->selected_row(), 0);
    m_showing = true;
    // m_showing stays true while rows and selection are replaced. show_plan then runs exactly once
    // at the end.
    m_model->set_rows(budget_plan_rows(m_context.ledger, m_budgets, navigator->slot()));
    lv_list->select_row(std::min(selected, lv_list->row_count() - 1));
    m_showing = false;
    show_plan();
}

MonthBudgets form_yosan::plan_of(const BudgetPlanRow& row) const
{
    // The month total has its own plan. A category with no budget entry gives an all-empty
    // MonthBudgets.
    if (row.kind == BudgetPlanRow::Kind::month_total)
        return m_budgets.month_totals;
    const CategoryBudget* budget = find_budget(m_budgets, row.kind == BudgetPlanRow::Kind::expense, row.category);
    return budget ? budget->months : MonthBudgets{};
}

void form_yosan::show_plan()
{
    const int selected = lv_list->selected_row();
    // With no row selected, the editor keeps whatever it last showed.
    if (selected < 0)
        return;
    const BudgetPlanRow& row = m_model->row(selected);
    const MonthBudgets months = plan_of(row);
    m_showing = true;
    lbl_bunrui->setText(plan_cell(row, col_name));
    (row.every_month_same ? opt_same : opt_each)->setChecked(true);
    // Months are indexed by calendar month minus one, so month 4 is index 3. The single box shows
    // fiscal slot 0's month, and an empty month shows as 0.
    txt_same->set_amount(months[static_cast<size_t>(month_of_slot(m_context.ledger, 0) - 1)].value_or(0));
    for (int slot = 0; slot < 12; ++slot)
        txt_month[static_cast<size_t>(slot)]->set_amount(
            months[static_cast<size_t>(month_of_slot(m_context.ledger, slot) - 1)].value_or(0));
    update_editor();
    m_showing = false;
}

void form_yosan::update_editor()
{
    // In 毎月同じ only the single box is enabled; in 月ごと only the twelve month boxes are.
    const bool same = opt_same->isChecked();
    txt_same->setEnabled(same);
    for (AmountBox* box : txt_month)
        box->setEnabled(!same);
}

void form_yosan::take_plan()
{
    // The enabled state follows the radio buttons even while the editor is being filled or no row
    // is selected.
    update_editor();
    const int selected = lv_list->selected_row();
    if (m_showing || selected < 0)
        return;
    // The row is copied, because set_rows below replaces the model's rows.
    const BudgetPlanRow row = m_model->row(selected);
    MonthBudgets months{};
    for (int slot = 0; slot < 12; ++slot) {
        // In 毎月同じ every month takes the single amount, and whatever the month boxes still hold is
        // ignored.
        const int32_t amount = opt_same->isChecked() ? txt_same->amount() : txt_month[static_cast<size_t>(slot)]->amount();
        months[static_cast<size_t>(month_of_slot(m_context.ledger, slot) - 1)] = planned(amount);
    }
    if (row.kind == BudgetPlanRow::Kind::month_total) {
        m_budgets.month_totals = months;
    } else {
        const bool expense = row.kind == BudgetPlanRow::Kind::expense;
        const auto& table = expense ? m_context.ledger.expense_categories : m_context.ledger.income_categories;
        // The name stored with the budget comes from the expense or income category table, at the
        // row's category index.
        set_budget(m_budgets, {expense, row.category, table[static_cast<size_t>(row.category)].name, months});
    }
    m_changed = true;
    m_showing = true;
    // The list is rebuilt so the budget and remaining columns reflect the new plan. The same index
    // is reselected under m_showing, so the editor is not refilled while amounts are being typed.
    m_model->set_rows(budget_plan_rows(m_context.ledger, m_budgets, navigator->slot()));
    lv_list->select_row(selected);
    m_showing = false;
}

bool form_yosan::save()
{
    // A read-only run refuses to save even when print or close asks, and says why.
    if (!m_context.read_only.empty()) {
        m_context.dialogs.message(this, QString::fromStdString(view_only_line(m_context.read_only)), Dialogs::Icon::stop);
        return false;
    }
    StorageContext storage = m_context.storage();
    back_up_before_save(storage);
    if (const std::optional<FileError> error = save_budgets(m_context.data_folder, m_budgets, m_context.write_fault)) {
        m_context.dialogs.message(this,
                                  QStringLiteral("予算を保存できませんでした。\n%1\n%2")
                                      .arg(path_text(error->path), QString::fromStdString(error->reason)),
                                  Dialogs::Icon::stop);
        return false;
    }
    // The ledger takes the plan only after the file is written. A failed save leaves the ledger
    // untouched and m_changed still true.
    m_context.ledger.budgets = m_budgets;
    m_changed = false;
    lbl_status->setText(QStringLiteral("予算を保存しました"));
    return true;
}

void form_yosan::cmd_save_Click() { save(); }

// The report shows the plan as it is kept: changes are saved first.
void form_yosan::cmd_print_Click()
{
    // An unchanged plan prints without saving; a failed save stops the report from opening.
    if (m_changed && !save())
        return;
    // The report request carries the navigator's slot as its period.
    open_print_window(m_context, {report_budget, static_cast<int16_t>(navigator->slot()), 0}, this);
}

void form_yosan::closeEvent(QCloseEvent* event)
{
    // Answering no closes without saving. Answering yes closes only if the save succeeds;
    // otherwise the close is ignored and the window stays open.
    if (m_changed && m_context.dialogs.ask_yes_no(this, QStringLiteral("予算を保存しますか？")) && !save()) {
        event->ignore();
        return;
    }
    event->accept();
}

}  // namespace tavelo
