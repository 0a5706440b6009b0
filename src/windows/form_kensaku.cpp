/*
 * Builds the search window and runs a search across fiscal years. query_of_inputs turns the text
 * and choice boxes into a SearchQuery, or into a message naming the bad input. kensaku_hyoji hands
 * that query to search_all_years, together with a reader for the other years' files. It keeps the
 * result in m_result, copies the result's names into the shared m_shown_names that the cells read,
 * and fills the model, the count and the totals. Printing and CSV export both use m_result, so
 * they follow the last search run, not the inputs as currently typed. A double-click opens
 * form_syusei1 on the row's entry, and the search runs again once that window is destroyed.
 */
#include "windows/form_kensaku.h"

#include <QAction>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

#include "ledger/periods.h"
#include "ledger/text.h"
#include "reports/export_files.h"
#include "storage/year_file.h"
#include "windows/form_syusei1.h"
#include "windows/print_launcher.h"
#include "windows/ui/models/cell_text.h"
#include "windows/ui/dialogs/export_file.h"
#include "windows/ui/widgets/list_view.h"
#include "windows/ui/look/style.h"

namespace tavelo {

namespace {

// Item 0 of every choice box. chosen_name and query_of_inputs treat index 0 as no filter.
const QString any_choice = QStringLiteral("（すべて）");

// Rows carry numbers for category and account, so those two columns are looked up in the names
// that came with the same search.
QString search_cell(const SearchNames& names, const SearchRow& row, int column)
{
    switch (static_cast<form_kensaku::Column>(column)) {
    case form_kensaku::col_year:
        return QString::number(row.fiscal_year);
    case form_kensaku::col_date:
        return utf8_text(search_date_text(row.date));
    case form_kensaku::col_description:
        return utf8_text(row.description);
    case form_kensaku::col_kind:
        return utf8_text(kind_text(row.kind));
    case form_kensaku::col_category:
        return utf8_text(names.category_of(row));
    case form_kensaku::col_bank:
        return utf8_text(names.account_of(row));
    case form_kensaku::col_amount:
        return amount_text(row.amount, AmountMask::grouped);
    }
    return {};
}

std::vector<ListColumn> search_columns()
{
    return {{QStringLiteral("年度"), Qt::AlignLeft, 700},        {QStringLiteral("日付"), Qt::AlignLeft, 1300},
            {QStringLiteral("摘要"), Qt::AlignLeft, 2580},       {QStringLiteral("種別"), Qt::AlignHCenter, 1140},
            {QStringLiteral("分類"), Qt::AlignHCenter, 1860},    {QStringLiteral("金融機関"), Qt::AlignHCenter, 1860},
            {QStringLiteral("金額"), Qt::AlignRight, 1410}};
}

// The chosen name, or none for "（すべて）".
std::optional<std::string> chosen_name(const QComboBox* box)
{
    // currentIndex is -1 for an empty box and 0 for （すべて）; both mean no filter. Any later item
    // gives its text.
    if (box->currentIndex() <= 0)
        return std::nullopt;
    return box->currentText().toStdString();
}

// An amount box: empty is no limit; otherwise a whole amount, thousands separators allowed.
bool read_amount(const QLineEdit* box, std::optional<int64_t>& amount)
{
    // Fails only on malformed text. Empty text leaves amount untouched, and in query_of_inputs
    // that is an unset optional, meaning no limit.
    const std::string text = box->text().trimmed().toStdString();
    if (text.empty())
        return true;
    // Any character other than a digit, comma or minus is refused before parsing. For example,
    // "1,500" goes on to parse_amount, while "1.5" fails here.
    if (text.find_first_not_of("0123456789,-") != std::string::npos)
        return false;
    // The 32-bit parsed value is widened into the 64-bit limit.
    const std::optional<int32_t> value = parse_amount(text);
    if (!value)
        return false;
    amount = *value;
    return true;
}

// Same rule as read_amount: empty succeeds and sets nothing. Otherwise date takes whatever
// parse_search_date returns, and the call fails when that is empty.
bool read_date(const QLineEdit* box, std::optional<Date>& date)
{
    const std::string text = box->text().trimmed().toStdString();
    if (text.empty())
        return true;
    date = parse_search_date(text);
    return date.has_value();
}

}  // namespace

form_kensaku::form_kensaku(AppContext& context, QWidget* parent) : ViewWindow(parent), m_context(context)
{
    setObjectName(QStringLiteral("form_kensaku"));
    txt_tekiyo = new QLineEdit(this);
    txt_kin_from = new QLineEdit(this);
    txt_kin_to = new QLineEdit(this);
    txt_date_from = new QLineEdit(this);
    txt_date_to = new QLineEdit(this);
    for (QLineEdit* date : {txt_date_from, txt_date_to})
        date->setPlaceholderText(QStringLiteral("2025/04/01"));
    for (QLineEdit* amount : {txt_kin_from, txt_kin_to})
        amount->setAlignment(Qt::AlignRight);
    cmb_kind = new QComboBox(this);
    cmb_bunrui = new QComboBox(this);
    cmb_bank = new QComboBox(this);
    cmd_kensaku = style::make_button(QStringLiteral("検索"), this);
    cmd_kensaku->setDefault(true);
    // m_shown_names already exists here, because its default member initializer runs before the
    // constructor body. The lambda keeps its own shared_ptr copy, so the names stay alive while
    // the model can still paint.
    m_model = new RowTableModel<SearchRow>(
        search_columns(),
        [names = m_shown_names](const SearchRow& row, int column) { return search_cell(*names, row, column); },
        this);
    lv_kensaku = new ListView(m_model, QAbstractItemView::SingleSelection, this);
    lv_kensaku->setAccessibleName(QStringLiteral("検索結果"));
    txt_kin_to->setAccessibleName(QStringLiteral("金額の上限"));
    txt_date_to->setAccessibleName(QStringLiteral("日付の終わり"));
    lv_kensaku->setMinimumHeight(300);
    lbl_count = make_total_label(this);
    lbl_in = make_total_label(this);
    lbl_out = make_total_label(this);
    cmd_print = style::make_button(QStringLiteral("印刷"), this);
    cmd_file = style::make_button(QStringLiteral("ファイルに出力"), this);
    menu_file = new QMenu(cmd_file);
    menu_csv = menu_file->addAction(QStringLiteral("CSV (UTF-8)"));
    menu_csv_sjis = menu_file->addAction(QStringLiteral("CSV (Shift_JIS)"));
    // The file button opens a menu of the two CSV encodings.
    cmd_file->setMenu(menu_file);
    cmd_return = style::make_button(QStringLiteral("戻る"), this);
    fill_choices();

    auto* inputs = new QGridLayout;
    // Caption helper. Captions in the totals row are made without a buddy.
    auto label = [this](const char* text, QWidget* buddy = nullptr) {
        auto* caption = new QLabel(QString::fromUtf8(text), this);
        caption->setBuddy(buddy);
        return caption;
    };
    auto range = [this](QWidget* from, QWidget* to) {
        auto* row = new QHBoxLayout;
        row->addWidget(from, 1);
        row->addWidget(new QLabel(QStringLiteral("～"), this));
        row->addWidget(to, 1);
        return row;
    };
    inputs->addWidget(label("摘要", txt_tekiyo), 0, 0);
    inputs->addWidget(txt_tekiyo, 0, 1);
    inputs->addWidget(label("種別", cmb_kind), 0, 2);
    inputs->addWidget(cmb_kind, 0, 3);
    inputs->addWidget(label("金額", txt_kin_from), 1, 0);
    inputs->addLayout(range(txt_kin_from, txt_kin_to), 1, 1);
    inputs->addWidget(label("分類", cmb_bunrui), 1, 2);
    inputs->addWidget(cmb_bunrui, 1, 3);
    inputs->addWidget(label("日付", txt_date_from), 2, 0);
    inputs->addLayout(range(txt_date_from, txt_date_to), 2, 1);
    inputs->addWidget(label("金融機関", cmb_bank), 2, 2);
    inputs->addWidget(cmb_bank, 2, 3);
    inputs->addWidget(cmd_kensaku, 2, 4);
    inputs->setColumnStretch(1, 1);
    inputs->setColumnStretch(3, 1);

    auto* totals = new QHBoxLayout;
    totals->addStretch(1);
    for (auto [caption, box] : {std::pair{"件数", lbl_count}, std::pair{"入金合計", lbl_in}, std::pair{"出金合計", lbl_out}}) {
        totals->addWidget(label(caption));
        totals->addWidget(box);
    }

    auto* layout = new QVBoxLayout(this);
    style::set_window_layout(layout);
    layout->addLayout(inputs);
    layout->addWidget(lv_kensaku, 1);
    layout->addLayout(totals);
    layout->addLayout(style::button_row({cmd_print, cmd_file, cmd_return}));

    connect(cmd_kensaku, &QPushButton::clicked, this, &form_kensaku::cmd_kensaku_Click);
    // Enter in any text box runs the search too, in addition to the default 検索 button.
    for (QLineEdit* box : {txt_tekiyo, txt_kin_from, txt_kin_to, txt_date_from, txt_date_to})
        connect(box, &QLineEdit::returnPressed, this, &form_kensaku::cmd_kensaku_Click);
    connect(lv_kensaku, &QAbstractItemView::doubleClicked, this,
            [this](const QModelIndex& index) { open_correction(index.row()); });
    connect(cmd_print, &QPushButton::clicked, this, &form_kensaku::cmd_print_Click);
    connect(menu_csv, &QAction::triggered, this, &form_kensaku::menu_csv_Click);
    connect(menu_csv_sjis, &QAction::triggered, this, &form_kensaku::menu_csv_sjis_Click);
    connect(cmd_return, &QPushButton::clicked, this, &QWidget::close);
}

void form_kensaku::fill_choices()
{
    const Ledger& ledger = m_context.ledger;
    cmb_kind->addItem(any_choice);
    // Kinds are added as codes 1 to kind_count after the any-item, so an item's index equals its
    // kind code. query_of_inputs relies on this.
    for (int16_t kind = 1; kind <= kind_count; ++kind)
        cmb_kind->addItem(utf8_text(kind_text(kind)));
    // One item a name: a name on both sides finds the entries of both.
    QStringList categories;
    // Income names come first, then expense names not already listed. A name used on both sides is
    // added only once.
    for (const auto* table : {&ledger.income_categories, &ledger.expense_categories})
        for (const CategoryTotals& category : *table)
            if (!categories.contains(utf8_text(category.name)))
                categories << utf8_text(category.name);
    cmb_bunrui->addItem(any_choice);
    cmb_bunrui->addItems(categories);
    cmb_bank->addItem(any_choice);
    // Accounts appear in the ledger's own order.
    for (const AccountState& account : ledger.accounts)
        cmb_bank->addItem(utf8_text(account.name));
}

// Focuses the description box and zeroes the three totals. The list itself is not cleared here.
void form_kensaku::opened()
{
    txt_tekiyo->setFocus();
    lbl_count->setText(QStringLiteral("0"));
    lbl_in->setText(QStringLiteral("0"));
    lbl_out->setText(QStringLiteral("0"));
}

form_kensaku::QueryInput form_kensaku::query_of_inputs() const
{
    SearchQuery query;
    query.text = txt_tekiyo->text().toStdString();
    // Amounts are checked before dates, and the first bad box decides the message. With ||, the
    // upper box is not read when the lower one fails.
    if (!read_amount(txt_kin_from, query.min_amount) || !read_amount(txt_kin_to, query.max_amount))
        return {std::nullopt, QStringLiteral("金額は数字で入力してください。")};
    if (!read_date(txt_date_from, query.from) || !read_date(txt_date_to, query.to))
        return {std::nullopt, QStringLiteral("日付は 2025/04/01 の形で入力してください。")};
    // The index equals the kind code because of the order fill_choices uses.
    if (cmb_kind->currentIndex() > 0)
        query.kind = static_cast<int16_t>(cmb_kind->currentIndex());
    query.category = chosen_name(cmb_bunrui);
    query.account = chosen_name(cmb_bank);
    return {std::move(query), {}};
}

void form_kensaku::kensaku_hyoji()
{
    QueryInput input = query_of_inputs();
    if (!input.query) {
        m_context.dialogs.message(this, input.problem);
        return;
    }
    const Ledger& ledger = m_context.ledger;
    const std::string folder = m_context.data_folder;
    // The reader lambda reads the other years' files from the data folder. The clock's today,
    // through last_listed_year, decides the year argument passed in.
    m_result = search_all_years(ledger, *input.query, last_listed_year(ledger, m_context.clock.today()),
                                [&folder](int fiscal_year, Ledger& year) { return read_year_file(folder, fiscal_year, year); });
    *m_shown_names = m_result.names;
    m_model->set_rows(m_result.rows);
    // The row count is formatted with the same grouping as the amounts.
    lbl_count->setText(amount_text(static_cast<int64_t>(m_result.rows.size()), AmountMask::grouped));
    lbl_in->setText(amount_text(m_result.income_total, AmountMask::grouped));
    lbl_out->setText(amount_text(m_result.expense_total, AmountMask::grouped));
    // The rows that were found are shown even when some years failed. The warning then adds each
    // error on its own line.
    if (m_result.errors.empty())
        return;
    QString text = QStringLiteral("読めない年度があります。その年度の行はありません。");
    for (const std::string& error : m_result.errors)
        text += QStringLiteral("\n") + QString::fromStdString(error);
    m_context.dialogs.message(this, text, Dialogs::Icon::warning);
}

// Prints the lines built from the last result, not from the current inputs.
void form_kensaku::cmd_print_Click() { open_print_window(m_context, this, search_report_lines(m_result)); }

void form_kensaku::export_rows(bool sjis)
{
    // The encoding comes from the menu item chosen. Any error from building the CSV travels with
    // the bytes to save_export_file.
    ExportBytes csv = entries_csv(m_result.rows, m_result.names, sjis ? CsvEncoding::shift_jis : CsvEncoding::utf8_bom);
    save_export_file(m_context, this,
                     {sjis ? QStringLiteral("CSV Shift_JIS (*.csv)") : QStringLiteral("CSV UTF-8 (*.csv)"),
                      QStringLiteral(".csv"), std::move(csv.bytes), std::move(csv.error)});
}

void form_kensaku::open_correction(int row)
{
    // Ignores a row index outside the list, such as -1.
    if (row < 0 || row >= m_model->rowCount())
        return;
    // Copied, because the search below refills the model once the correction window is destroyed.
    const SearchRow found = m_model->row(row);
    auto* window = new form_syusei1(m_context);
    // Made a separate top-level window owned by this one. WA_DeleteOnClose makes closing it delete
    // it, which emits destroyed.
    window->setParent(this, window->windowFlags() | Qt::Window);
    window->setAttribute(Qt::WA_DeleteOnClose);
    // The rows name places in their years: a change there moves them, so the search runs again. After
    // a fatal failure this window closes in turn.
    window->setWindowModality(Qt::WindowModal);
    // Queued, so the handler runs from the event loop after the correction window has been fully
    // destroyed, not during its destruction.
    connect(
        window, &QObject::destroyed, this,
        [this] {
            if (m_context.must_end)
                close();
            else
                kensaku_hyoji();
        },
        Qt::QueuedConnection);
    window->show();
    // Called after show, with the entry's fiscal year, slot and position taken from the row.
    window->show_entry(found.fiscal_year, found.place.slot, found.place.position);
}

}  // namespace tavelo
