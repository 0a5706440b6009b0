/*
 * Lets the user map a statement file's columns onto a StatementMapping. The constructor builds the
 * controls, lists the presets, accounts and encodings, and wires every control change to check.
 * show_file stores the file and lists its columns; show_mapping sets each control from a mapping;
 * mapping() reads them back, and check passes that result to mapping_problem to fill the problem
 * label and enable "OK". m_filling is shared by show_mapping, fill_columns and check: while it is
 * set, the change signals fired by filling the controls make check return at once.
 */
#include "windows/form_meisai_settei.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>

#include "ledger/entry_input.h"
#include "ledger/statement_values.h"
#include "windows/ui/dialogs/dialogs.h"
#include "windows/ui/widgets/name_combo.h"
#include "windows/ui/models/statement_rows_model.h"
#include "windows/ui/look/style.h"

namespace tavelo {

namespace {

// Upper bound of both skip spin boxes.
constexpr int most_skipped_lines = 9999;

// A caption in the first column of a row of the grid, its control in the second.
void add_field(QGridLayout* grid, int row, const QString& caption, QWidget* control, Qt::Alignment alignment = {})
{
    // The control is created with the dialog as parent, so the label gets the same parent; the
    // buddy sends the caption's focus to the control.
    auto* label = new QLabel(caption, control->parentWidget());
    label->setBuddy(control);
    grid->addWidget(label, row, 0, alignment);
    grid->addWidget(control, row, 1);
}

// Index -1 means nothing is chosen, for example after findData fails or the amount box is cleared,
// and reads as no_column; otherwise the item's data, which is no_column for the "なし" item.
int column_of(const PopupComboBox* box)
{
    return box->currentIndex() < 0 ? no_column : box->currentData().toInt();
}

}  // namespace

form_meisai_settei::form_meisai_settei(const Ledger& ledger, Dialogs& dialogs, const StatementPresets& presets,
                                       QWidget* owner)
    : QDialog(owner), m_ledger(ledger), m_dialogs(dialogs), m_presets(presets)
{
    build_controls();
    std::vector<std::string> names;
    for (const StatementPreset& preset : m_presets.presets)
        names.push_back(preset.name);
    // Names are listed in the order of m_presets.presets, so the row given to cmb_preset_Click
    // indexes that same vector.
    cmb_preset->set_names(names);
    cmb_bank->set_names(account_names(m_ledger));
    for (TextEncoding encoding : {TextEncoding::automatic, TextEncoding::shift_jis, TextEncoding::utf8})
        cmb_encoding->addItem(QString::fromStdString(std::string(encoding_name(encoding))), static_cast<int>(encoding));

    connect(cmb_preset, &QComboBox::activated, this, &form_meisai_settei::cmb_preset_Click);
    connect(cmb_encoding, &QComboBox::activated, this, &form_meisai_settei::cmb_encoding_Click);
    for (QSpinBox* box : {spn_header, spn_footer})
        connect(box, &QSpinBox::valueChanged, this, &form_meisai_settei::check);
    // The column captions come from the header line, so a new header count relists them;
    // fill_columns keeps each box's choice.
    connect(spn_header, &QSpinBox::valueChanged, this, [this] { fill_columns(m_rows->cell_columns()); });
    for (PopupComboBox* box : {cmb_date, cmb_tekiyou, cmb_tekiyou2, cmb_amount, cmb_sign, cmb_out, cmb_in})
        connect(box, &QComboBox::currentIndexChanged, this, &form_meisai_settei::check);
    connect(opt_one, &QRadioButton::clicked, this, &form_meisai_settei::opt_layout_Click);
    connect(opt_separate, &QRadioButton::clicked, this, &form_meisai_settei::opt_layout_Click);
    for (QRadioButton* option : {opt_one, opt_separate, opt_cash, opt_bank})
        connect(option, &QRadioButton::toggled, this, &form_meisai_settei::check);
    connect(cmb_bank, &NameComboBox::name_changed, this, &form_meisai_settei::check);
    connect(cmd_ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cmd_cansel, &QPushButton::clicked, this, &QDialog::reject);
    // Starts from a default mapping with no preset name; with no path yet, no file is reread and
    // "OK" stays disabled.
    show_mapping({}, StatementMapping{});
}

void form_meisai_settei::build_controls()
{
    setWindowTitle(QStringLiteral("Tavelo"));
    cmb_preset = new NameComboBox(m_dialogs, this);
    m_rows = new StatementRowsModel(this);
    lv_lines = new QTableView(this);
    lv_lines->setAccessibleName(QStringLiteral("ファイルの先頭の行"));
    lv_lines->setModel(m_rows);
    lv_lines->setSelectionMode(QAbstractItemView::NoSelection);
    lv_lines->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Row height is the font height plus 6 pixels.
    lv_lines->verticalHeader()->setDefaultSectionSize(lv_lines->fontMetrics().height() + 6);
    lv_lines->horizontalHeader()->setDefaultSectionSize(120);
    lv_lines->setFixedSize(700, 230);
    cmb_encoding = new PopupComboBox(this);
    spn_header = new QSpinBox(this);
    spn_footer = new QSpinBox(this);
    for (QSpinBox* box : {spn_header, spn_footer}) {
        box->setRange(0, most_skipped_lines);
        box->setSuffix(QStringLiteral(" 行"));
    }
    cmb_date = new PopupComboBox(this);
    cmb_tekiyou = new PopupComboBox(this);
    cmb_tekiyou2 = new PopupComboBox(this);
    opt_one = new QRadioButton(QStringLiteral("金額が1つの列"), this);
    cmb_amount = new PopupComboBox(this);
    cmb_sign = new PopupComboBox(this);
    // The data is the AmountSign as an int, so show_mapping selects by findData and mapping()
    // casts it back.
    cmb_sign->addItem(QStringLiteral("マイナスが出金"), static_cast<int>(AmountSign::minus_is_out));
    cmb_sign->addItem(QStringLiteral("プラスが出金"), static_cast<int>(AmountSign::plus_is_out));
    opt_separate = new QRadioButton(QStringLiteral("出金と入金が別の列"), this);
    cmb_out = new PopupComboBox(this);
    cmb_in = new PopupComboBox(this);
    opt_cash = new QRadioButton(QStringLiteral("現金"), this);
    opt_bank = new QRadioButton(QStringLiteral("金融機関"), this);
    cmb_bank = new NameComboBox(m_dialogs, this);
    lbl_problem = new QLabel(this);
    lbl_problem->setStyleSheet(QStringLiteral("color: #b01c1c;"));
    cmd_ok = style::make_button(QStringLiteral("OK"), this);
    cmd_cansel = style::make_button(QStringLiteral("キャンセル"), this);
    cmd_ok->setDefault(true);
    cmd_cansel->setAutoDefault(false);
    // Two groups of options: the amount layout and the place.
    auto* layouts = new QButtonGroup(this);
    layouts->addButton(opt_one);
    layouts->addButton(opt_separate);
    auto* places = new QButtonGroup(this);
    places->addButton(opt_cash);
    places->addButton(opt_bank);

    auto* preset_row = new QHBoxLayout;
    auto* preset_caption = new QLabel(QStringLiteral("設定名"), this);
    preset_caption->setBuddy(cmb_preset);
    preset_row->addWidget(preset_caption);
    preset_row->addWidget(cmb_preset, 1);
    preset_row->addWidget(new QLabel(QStringLiteral("（名前を付けると次回も使えます）"), this));

    auto* columns = new QGroupBox(QStringLiteral("列"), this);
    auto* column_grid = new QGridLayout(columns);
    column_grid->setHorizontalSpacing(style::spacing);
    add_field(column_grid, 0, QStringLiteral("日付"), cmb_date);
    add_field(column_grid, 1, QStringLiteral("摘要"), cmb_tekiyou);
    add_field(column_grid, 2, QStringLiteral("摘要の続き"), cmb_tekiyou2);
    // The option spans both columns, and the fields under it get right-aligned captions.
    column_grid->addWidget(opt_one, 3, 0, 1, 2);
    add_field(column_grid, 4, QStringLiteral("金額"), cmb_amount, Qt::AlignRight);
    add_field(column_grid, 5, QStringLiteral("符号"), cmb_sign, Qt::AlignRight);
    column_grid->addWidget(opt_separate, 6, 0, 1, 2);
    add_field(column_grid, 7, QStringLiteral("出金"), cmb_out, Qt::AlignRight);
    add_field(column_grid, 8, QStringLiteral("入金"), cmb_in, Qt::AlignRight);
    column_grid->setColumnMinimumWidth(1, 150);

    auto* reading = new QGroupBox(QStringLiteral("読み方"), this);
    auto* reading_grid = new QGridLayout(reading);
    reading_grid->setHorizontalSpacing(style::spacing);
    add_field(reading_grid, 0, QStringLiteral("文字コード"), cmb_encoding);
    add_field(reading_grid, 1, QStringLiteral("先頭の読み飛ばし"), spn_header);
    add_field(reading_grid, 2, QStringLiteral("末尾の読み飛ばし"), spn_footer);
    // The empty stretching row keeps the fields at the top of the group.
    reading_grid->setRowStretch(3, 1);

    auto* place = new QGroupBox(QStringLiteral("お金の場所"), this);
    auto* place_grid = new QGridLayout(place);
    place_grid->setHorizontalSpacing(style::spacing);
    place_grid->addWidget(opt_cash, 0, 0);
    place_grid->addWidget(opt_bank, 1, 0);
    place_grid->addWidget(cmb_bank, 1, 1);
    place_grid->setColumnMinimumWidth(1, 200);
    place_grid->setRowStretch(2, 1);

    auto* right = new QVBoxLayout;
    right->addWidget(reading);
    right->addWidget(place);
    auto* groups = new QHBoxLayout;
    groups->addWidget(columns, 1);
    groups->addLayout(right, 1);

    auto* footer = new QHBoxLayout;
    footer->addWidget(lbl_problem, 1);
    footer->addLayout(style::button_row({cmd_ok, cmd_cansel}));

    auto* top = new QVBoxLayout(this);
    style::set_window_layout(top);
    top->addLayout(preset_row);
    top->addWidget(lv_lines);
    top->addLayout(groups);
    top->addLayout(footer);
    style::fix_dialog_size(this);
}

// Keeps the path so read_file can read it again when the encoding changes.
void form_meisai_settei::show_file(const std::string& path, const StatementFile& file)
{
    m_path = path;
    m_file = file;
    m_rows->set_rows(m_file.rows);
    // The boxes list as many columns as the file's widest row.
    fill_columns(m_rows->cell_columns());
    check();
}

void form_meisai_settei::show_mapping(const std::string& preset_name, const StatementMapping& mapping)
{
    // Every control change below emits signals; the flag makes check ignore them until the final
    // call.
    m_filling = true;
    cmb_preset->setEditText(QString::fromStdString(preset_name));
    const std::vector<int>& texts = mapping.description_columns;
    // One past the highest description column: for columns {2, 5} it is 6.
    const int description_end = texts.empty() ? 0 : *std::max_element(texts.begin(), texts.end()) + 1;
    // Lists every column the mapping names even when the file is narrower: a 4-column file with
    // amount_column 7 gives 8 items.
    const int columns = std::max({m_rows->cell_columns(), mapping.date_column + 1, description_end,
                                  mapping.amount_column + 1, mapping.expense_column + 1, mapping.income_column + 1});
    // Set before filling so the captions use the new header line; its valueChanged also refills at
    // the file's width, which the next line widens.
    spn_header->setValue(mapping.header_lines);
    fill_columns(columns);
    select_column(cmb_date, mapping.date_column);
    select_column(cmb_tekiyou, texts.empty() ? no_column : texts[0]);
    select_column(cmb_tekiyou2, texts.size() < 2 ? no_column : texts[1]);
    select_column(cmb_amount, mapping.amount_column);
    cmb_sign->setCurrentIndex(cmb_sign->findData(static_cast<int>(mapping.sign)));
    select_column(cmb_out, mapping.expense_column);
    select_column(cmb_in, mapping.income_column);
    (mapping.amount_layout == AmountLayout::one_column ? opt_one : opt_separate)->setChecked(true);
    spn_footer->setValue(mapping.footer_lines);
    (mapping.place == MoneyPlace::cash ? opt_cash : opt_bank)->setChecked(true);
    // A registered account is shown picked; another name as typed, to be registered on posting.
    const std::vector<std::string> accounts = account_names(m_ledger);
    const auto account = std::find(accounts.begin(), accounts.end(), mapping.account);
    if (account != accounts.end())
        cmb_bank->select_row(static_cast<int>(account - accounts.begin()));
    else
        cmb_bank->show_choice({-1, mapping.account});
    // Whether to reread is decided before the index changes, and only once a file has been shown.
    // setCurrentIndex does not emit activated, so cmb_encoding_Click is not called here.
    const int encoding = cmb_encoding->findData(static_cast<int>(mapping.encoding));
    const bool reread = encoding != cmb_encoding->currentIndex() && !m_path.empty();
    cmb_encoding->setCurrentIndex(encoding);
    m_filling = false;
    // Called after the flag is cleared, so show_file's check runs normally.
    if (reread)
        read_file(mapping.encoding);
    check();
}

void form_meisai_settei::fill_columns(int columns)
{
    // Saved and restored rather than cleared, so a call made inside show_mapping leaves the flag
    // set.
    const bool filling = m_filling;
    m_filling = true;
    const std::vector<std::string> names = column_names(m_file.rows, spn_header->value());
    for (PopupComboBox* box : {cmb_date, cmb_tekiyou, cmb_tekiyou2, cmb_amount, cmb_out, cmb_in}) {
        // Read before clear() empties the box.
        const int chosen = column_of(box);
        box->clear();
        // Only the optional columns offer "なし"; in the other boxes no_column is matched by no item
        // and leaves them empty.
        if (box == cmb_tekiyou2 || box == cmb_out || box == cmb_in)
            box->addItem(QStringLiteral("なし"), no_column);
        // A chosen column past the file's width stays listed: choice 9 with 4 columns gives 10
        // items.
        for (int column = 0; column < std::max(columns, chosen + 1); ++column) {
            const size_t at = static_cast<size_t>(column);
            // Caption "column: text" when the header cell is not blank, otherwise the column
            // caption alone.
            const bool named = at < names.size() && !is_blank_cell(names[at]);
            box->addItem(named ? QStringLiteral("%1: %2").arg(column_caption(column), QString::fromStdString(names[at]))
                               : column_caption(column),
                         column);
        }
        select_column(box, chosen);
    }
    m_filling = filling;
}

// findData gives -1 for a column that is not listed, which clears the box.
void form_meisai_settei::select_column(PopupComboBox* box, int column) { box->setCurrentIndex(box->findData(column)); }

void form_meisai_settei::read_file(TextEncoding encoding)
{
    StatementFile file = read_statement_file(m_path, encoding);
    // On a read error the warning is shown and the previously read file stays in the table.
    if (file.error) {
        m_dialogs.message(this, QString::fromStdString(*file.error), Dialogs::Icon::warning);
        return;
    }
    show_file(m_path, file);
}

StatementMapping form_meisai_settei::mapping() const
{
    StatementMapping m;
    m.date_column = column_of(cmb_date);
    // Rebuilt from the boxes: the first description column, then the second if chosen.
    m.description_columns.clear();
    for (const PopupComboBox* box : {cmb_tekiyou, cmb_tekiyou2})
        if (column_of(box) != no_column)
            m.description_columns.push_back(column_of(box));
    // A second description column chosen alone is not moved up to first, so mapping_problem sees
    // no description.
    if (column_of(cmb_tekiyou) == no_column)
        m.description_columns.clear();  // the first is the one that must be chosen
    m.amount_layout = opt_one->isChecked() ? AmountLayout::one_column : AmountLayout::separate_columns;
    m.amount_column = column_of(cmb_amount);
    m.sign = static_cast<AmountSign>(cmb_sign->currentData().toInt());
    m.expense_column = column_of(cmb_out);
    m.income_column = column_of(cmb_in);
    m.header_lines = spn_header->value();
    m.footer_lines = spn_footer->value();
    m.encoding = static_cast<TextEncoding>(cmb_encoding->currentData().toInt());
    // Only a bank place reads the account box; for cash the account stays as the default mapping
    // has it.
    m.place = opt_bank->isChecked() ? MoneyPlace::bank : MoneyPlace::cash;
    if (m.place == MoneyPlace::bank)
        m.account = cmb_bank->currentText().toStdString();
    return m;
}

// Surrounding spaces are trimmed, so a name of spaces alone counts as empty.
std::string form_meisai_settei::preset_name() const { return cmb_preset->currentText().trimmed().toStdString(); }

void form_meisai_settei::check()
{
    // Signals fired while the controls are being filled are ignored; the filler calls check once
    // it is done.
    if (m_filling)
        return;
    // Only the amount controls of the checked layout, and the account box for a bank, can be
    // edited.
    cmb_amount->setEnabled(opt_one->isChecked());
    cmb_sign->setEnabled(opt_one->isChecked());
    cmb_out->setEnabled(opt_separate->isChecked());
    cmb_in->setEnabled(opt_separate->isChecked());
    cmb_bank->setEnabled(opt_bank->isChecked());
    // The row model is told how many lines are skipped at each end.
    m_rows->set_skipped_lines(spn_header->value(), spn_footer->value());
    const std::optional<std::string> problem = mapping_problem(mapping());
    lbl_problem->setText(problem ? QString::fromStdString(*problem) : QString());
    // "OK" also needs a file to have been shown.
    cmd_ok->setEnabled(!problem && !m_path.empty());
}

void form_meisai_settei::cmb_preset_Click(int row)
{
    // Guards against a row outside the preset list, such as -1.
    if (row < 0 || static_cast<size_t>(row) >= m_presets.presets.size())
        return;
    const StatementPreset& preset = m_presets.presets[static_cast<size_t>(row)];
    show_mapping(preset.name, preset.mapping);
}

// The encoding comes from the box's data; the reread file relists the columns, keeping the
// choices.
void form_meisai_settei::cmb_encoding_Click() { read_file(mapping().encoding); }

void form_meisai_settei::opt_layout_Click()
{
    // A single amount column drops both separate columns to "なし".
    if (opt_one->isChecked()) {
        select_column(cmb_out, no_column);
        select_column(cmb_in, no_column);
    } else {
        // The amount box has no "なし" item, so it is cleared to index -1, which column_of reads as
        // no_column.
        cmb_amount->setCurrentIndex(-1);
    }
    check();
}

}  // namespace tavelo
