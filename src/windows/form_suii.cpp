/*
 * Shows the yearly trend as a table and as a bar chart, and exports a single fiscal year.
 * suii_hyoji builds the rows once and hands them to the chart and to m_model. The list, the
 * printed lines and the image heading all read from m_model. export_year takes the fiscal year of
 * the selected row. It uses the loaded ledger when that is the year, reads a scratch copy from the
 * year file otherwise, and then saves a journal or a CSV.
 */
#include "windows/form_suii.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QPushButton>

#include "ledger/calendar.h"
#include "ledger/periods.h"
#include "reports/export_files.h"
#include "storage/year_file.h"
#include "windows/charts/month_bar_chart.h"
#include "windows/charts/table_chart_stack.h"
#include "windows/print_launcher.h"
#include "windows/ui/widgets/accessible_name.h"
#include "windows/ui/models/cell_text.h"
#include "windows/ui/dialogs/export_file.h"
#include "windows/ui/widgets/list_view.h"
#include "windows/ui/look/style.h"

namespace tavelo {

namespace {

// column is the model's column index cast to Column, so the order in trend_columns must match the
// enum; any other index gives an empty cell.
QString trend_cell(const YearTrendRow& row, int column)
{
    switch (static_cast<form_suii::Column>(column)) {
    case form_suii::col_year:
        return QString::number(row.fiscal_year) + QStringLiteral("年度");
    case form_suii::col_in:
        return amount_text(row.income, AmountMask::grouped);
    case form_suii::col_out:
        return amount_text(row.expense, AmountMask::grouped);
    case form_suii::col_sa:
        return amount_text(row.difference, AmountMask::grouped);
    case form_suii::col_zan:
        return amount_text(row.closing_balance, AmountMask::grouped);
    }
    return {};
}

// There is one entry per Column value, in enum order: title, alignment and a width number.
std::vector<ListColumn> trend_columns()
{
    return {{QStringLiteral("年度"), Qt::AlignLeft, 1200},      {QStringLiteral("収入"), Qt::AlignRight, 1700},
            {QStringLiteral("支出"), Qt::AlignRight, 1700},     {QStringLiteral("差額"), Qt::AlignRight, 1700},
            {QStringLiteral("年度末残高"), Qt::AlignRight, 1900}};
}

}  // namespace

form_suii::form_suii(AppContext& context, QWidget* parent) : ViewWindow(parent), m_context(context)
{
    setObjectName(QStringLiteral("form_suii"));
    // The model is parented to this window and shared by the list, the image heading and printing.
    m_model = new RowTableModel<YearTrendRow>(trend_columns(), trend_cell, this);
    lv_suii = new ListView(m_model, QAbstractItemView::SingleSelection, this);
    lv_suii->setAccessibleName(QStringLiteral("年次推移"));
    lv_suii->setMinimumHeight(260);
    chart = new MonthBarChart(this);
    chart->setProperty("help_section", QStringLiteral("trend-chart"));
    pages = new TableChartStack(context, lv_suii, chart, nullptr, this);
    cmd_print = style::make_button(QStringLiteral("印刷"), this);
    cmd_file = style::make_button(QStringLiteral("ファイルに出力"), this);
    menu_file = new QMenu(cmd_file);
    menu_csv = menu_file->addAction(QStringLiteral("選んだ年度のCSV (UTF-8)"));
    menu_csv_sjis = menu_file->addAction(QStringLiteral("選んだ年度のCSV (Shift_JIS)"));
    menu_journal = menu_file->addAction(QStringLiteral("選んだ年度の仕訳帳 (hledger)"));
    cmd_file->setMenu(menu_file);
    cmd_return = style::make_button(QStringLiteral("戻る"), this);
    auto* caption = new QLabel(QStringLiteral("年次推移"), this);

    lay_out_chart_window(this, caption, pages, {cmd_print, cmd_file, cmd_return});
    // These are the heading lines for a saved image: the title, plus the year range when the list
    // has rows.
    pages->image_heading = [this] {
        const std::vector<YearTrendRow>& rows = m_model->rows();
        if (rows.empty())
            return QStringList{QStringLiteral("年次推移")};
        return QStringList{QStringLiteral("年次推移"), QStringLiteral("%1年度～%2年度")
                                                          .arg(rows.front().fiscal_year)
                                                          .arg(rows.back().fiscal_year)};
    };

    connect(cmd_print, &QPushButton::clicked, this, &form_suii::cmd_print_Click);
    connect(menu_csv, &QAction::triggered, this, &form_suii::menu_csv_Click);
    connect(menu_csv_sjis, &QAction::triggered, this, &form_suii::menu_csv_sjis_Click);
    connect(menu_journal, &QAction::triggered, this, &form_suii::menu_journal_Click);
    connect(cmd_return, &QPushButton::clicked, this, &QWidget::close);
}

void form_suii::suii_hyoji()
{
    const Ledger& ledger = m_context.ledger;
    // The rows run up to last_listed_year for today's date.
    std::vector<YearTrendRow> rows = year_trend_rows(ledger, last_listed_year(ledger, m_context.clock.today()));
    // The chart is fed before the rows are moved into the model; after the move, rows is empty.
    chart->set_bars(year_bars(rows));
    if (!rows.empty())
        set_chart_summary(chart, QStringLiteral("年次推移グラフ: 収入と支出 %1年度～%2年度")
                                     .arg(rows.front().fiscal_year)
                                     .arg(rows.back().fiscal_year));
    m_model->set_rows(std::move(rows));
    // Selects the last row, the one export_year reads unless the user picks another.
    lv_suii->select_row(lv_suii->row_count() - 1);
}

// Passes lines made from the rows as shown, rather than a request that would read the ledger
// again.
void form_suii::cmd_print_Click() { open_print_window(m_context, this, year_trend_lines(m_model->rows())); }

void form_suii::export_year(Export what)
{
    const int row = lv_suii->selected_row();
    // With no selected row there is nothing to export.
    if (row < 0)
        return;
    const int fiscal_year = m_model->row(row).fiscal_year;
    // The loaded year as it stands, changes not yet saved included; any other read from its file.
    const Ledger& ledger = m_context.ledger;
    Ledger other;
    // other starts as year_scratch of the loaded ledger, and then the year file is read into it. A
    // read error is shown and nothing is saved.
    if (fiscal_year != ledger.shown_year) {
        other = year_scratch(ledger);
        if (std::optional<std::string> error = read_year_file(m_context.data_folder, fiscal_year, other)) {
            m_context.dialogs.message(this, QString::fromStdString(*error), Dialogs::Icon::stop);
            return;
        }
    }
    // year refers to either the loaded ledger or the local copy; both live until this function
    // ends.
    const Ledger& year = fiscal_year == ledger.shown_year ? ledger : other;
    if (what == Export::journal) {
        save_export_file(m_context, this,
                         {QStringLiteral("仕訳帳 (*.journal)"), QStringLiteral(".journal"), journal_text(year), {}});
        return;
    }
    std::vector<SearchRow> rows;
    // Collects all entries of the fiscal year as the search rows that the CSV writer takes.
    append_search_rows(year, period_query(year, fiscal_year, year_row), rows);
    const bool sjis = what == Export::csv_sjis;
    // Shift_JIS is used only on request; otherwise the file is UTF-8 with a byte-order mark. Any
    // error from entries_csv travels in csv.error to save_export_file.
    ExportBytes csv = entries_csv(rows, search_names(year), sjis ? CsvEncoding::shift_jis : CsvEncoding::utf8_bom);
    save_export_file(m_context, this,
                     {sjis ? QStringLiteral("CSV Shift_JIS (*.csv)") : QStringLiteral("CSV UTF-8 (*.csv)"),
                      QStringLiteral(".csv"), std::move(csv.bytes), std::move(csv.error)});
}

}  // namespace tavelo
