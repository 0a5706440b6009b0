/*
 * Runs the statement import window. A file is read with the last used preset's encoding, and the
 * mapping dialog confirms its mapping. build_preview then asks the core for preview lines under
 * the current rules and mapping and hands them to StatementPreviewModel. Every tick, in-place edit
 * or reset of that model runs update_state, which recounts the ticked lines by fiscal year and
 * enables 登録. m_path, m_file, m_mapping and m_preset_name describe the chosen file and change only
 * when the mapping dialog is accepted. Posting checks, asks, posts, then rebuilds the preview.
 */
#include "windows/form_meisai.h"

#include <QFile>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include "actions/statement_posting.h"
#include "ledger/text_encoding.h"
#include "windows/form_meisai_kisoku.h"
#include "windows/form_meisai_settei.h"
#include "windows/ui/dialogs/path_text.h"
#include "windows/ui/changes/posting_messages.h"
#include "windows/ui/changes/save_now.h"
#include "windows/ui/models/statement_kind_delegate.h"
#include "windows/ui/models/statement_preview_model.h"
#include "windows/ui/look/style.h"

namespace tavelo {

namespace {

// Empty strings are dropped, so an empty year-split note adds no blank line; when every string is
// empty the result is empty and update_state hides lbl_note.
QString joined_lines(const std::vector<std::string>& lines)
{
    QStringList texts;
    for (const std::string& line : lines)
        if (!line.empty())
            texts << QString::fromStdString(line);
    return texts.join(u'\n');
}

}  // namespace

// build_controls must run before the connects because it creates the buttons and m_preview.
// Settings are loaded before the first update_state, which, with no file yet, clears both labels
// and disables 読込設定 and 登録.
form_meisai::form_meisai(AppContext& context, QWidget* parent) : QDialog(parent), m_context(context)
{
    build_controls();
    connect(cmd_file, &QPushButton::clicked, this, &form_meisai::cmd_file_Click);
    connect(cmd_settei, &QPushButton::clicked, this, &form_meisai::cmd_settei_Click);
    connect(cmd_kisoku, &QPushButton::clicked, this, &form_meisai::cmd_kisoku_Click);
    connect(cmd_input, &QPushButton::clicked, this, &form_meisai::cmd_input_Click);
    connect(cmd_cansel, &QPushButton::clicked, this, &QDialog::reject);
    // dataChanged covers a changed tick, kind or category in a row; modelReset covers set_lines
    // from build_preview. Both need a recount.
    connect(m_preview, &QAbstractItemModel::dataChanged, this, &form_meisai::update_state);
    connect(m_preview, &QAbstractItemModel::modelReset, this, &form_meisai::update_state);
    load_settings();
    update_state();
}

void form_meisai::build_controls()
{
    setWindowTitle(QStringLiteral("Tavelo"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    setWindowFlag(Qt::WindowMinimizeButtonHint, true);
    setWindowFlag(Qt::WindowMaximizeButtonHint, true);
    txt_file = new QLineEdit(this);
    txt_file->setReadOnly(true);
    txt_file->setPlaceholderText(QStringLiteral("銀行やカードの明細（CSV ファイル）を選んでください"));
    cmd_file = style::make_button(QStringLiteral("ファイル選択"), this);
    cmd_settei = style::make_button(QStringLiteral("読込設定"), this);
    cmd_kisoku = style::make_button(QStringLiteral("分類ルール"), this);
    lbl_settei = new QLabel(this);
    lbl_note = new QLabel(this);
    lbl_note->setWordWrap(true);
    lbl_note->setStyleSheet(QStringLiteral("color: #a05a00;"));
    m_preview = new StatementPreviewModel(this);
    lv_meisai = new QTableView(this);
    lv_meisai->setAccessibleName(QStringLiteral("明細の行"));
    lv_meisai->setModel(m_preview);
    lv_meisai->setSelectionBehavior(QAbstractItemView::SelectRows);
    lv_meisai->setSelectionMode(QAbstractItemView::SingleSelection);
    // The kind and category of a line are changed in place before 登録.
    lv_meisai->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                               QAbstractItemView::SelectedClicked);
    // Only the kind column gets this editor delegate; the view is its parent.
    lv_meisai->setItemDelegateForColumn(StatementPreviewModel::column_kind, new StatementKindDelegate(lv_meisai));
    lv_meisai->setWordWrap(false);
    // Rows are the font height plus 6 pixels tall.
    lv_meisai->verticalHeader()->setDefaultSectionSize(lv_meisai->fontMetrics().height() + 6);
    lv_meisai->horizontalHeader()->setStretchLastSection(true);
    const std::pair<StatementPreviewModel::Column, int> widths[] = {
        {StatementPreviewModel::column_tick, 48},         {StatementPreviewModel::column_date, 100},
        {StatementPreviewModel::column_description, 210}, {StatementPreviewModel::column_kind, 80},
        {StatementPreviewModel::column_category, 110},    {StatementPreviewModel::column_account, 110},
        {StatementPreviewModel::column_amount, 100},      {StatementPreviewModel::column_status, 100}};
    for (const auto& [column, width] : widths)
        lv_meisai->setColumnWidth(column, width);
    lv_meisai->setMinimumSize(900, 300);
    lbl_count = new QLabel(this);
    cmd_input = style::make_button(QStringLiteral("登録"), this);
    cmd_cansel = style::make_button(QStringLiteral("閉じる"), this);
    cmd_input->setDefault(true);
    // Only 登録 answers Enter; the other buttons must not become default when they take the focus.
    for (QPushButton* button : {cmd_file, cmd_settei, cmd_kisoku, cmd_cansel})
        button->setAutoDefault(false);

    auto* file_row = new QHBoxLayout;
    file_row->setSpacing(style::spacing);
    auto* file_caption = new QLabel(QStringLiteral("ファイル"), this);
    file_caption->setBuddy(txt_file);
    file_row->addWidget(file_caption);
    file_row->addWidget(txt_file, 1);
    file_row->addWidget(cmd_file);
    file_row->addWidget(cmd_settei);
    file_row->addWidget(cmd_kisoku);

    auto* footer = new QHBoxLayout;
    footer->addWidget(lbl_count, 1);
    footer->addLayout(style::button_row({cmd_input, cmd_cansel}));

    auto* top = new QVBoxLayout(this);
    style::set_window_layout(top);
    top->addLayout(file_row);
    top->addWidget(lbl_settei);
    top->addWidget(lbl_note);
    top->addWidget(lv_meisai, 1);
    top->addLayout(footer);
    resize(1150, 560);
}

// A settings file that cannot be read is reported and left alone until the user saves anew, which
// replaces it.
void form_meisai::load_settings()
{
    // Silent when there is no error. The returned rules and presets are kept either way.
    const auto tell_unreadable = [this](const QString& what, const std::optional<std::string>& error) {
        if (error)
            m_context.dialogs.message(this,
                                      QStringLiteral("%1を読めませんでした。保存すると置き換えます。\n\n%2")
                                          .arg(what, QString::fromStdString(*error)),
                                      Dialogs::Icon::warning);
    };
    RulesRead rules = load_statement_rules(m_context.data_folder);
    tell_unreadable(QStringLiteral("分類ルール"), rules.error);
    m_rules = std::move(rules.rules);
    PresetsRead presets = load_statement_presets(m_context.data_folder);
    tell_unreadable(QStringLiteral("読込設定"), presets.error);
    m_presets = std::move(presets.presets);
}

void form_meisai::cmd_file_Click()
{
    const QString chosen = m_context.dialogs.open_file(this, QStringLiteral("明細読込"),
                                                       QStringLiteral("CSV ファイル (*.csv *.txt);;すべてのファイル (*)"));
    if (!chosen.isEmpty())
        open_statement(chosen);
}

void form_meisai::open_statement(const QString& file_path)
{
    // QFile::encodeName turns the path into the local file-name bytes handed to the core.
    const std::string path = QFile::encodeName(file_path).toStdString();
    // With no saved preset, a default StatementMapping supplies the encoding, and the mapping
    // dialog gets an empty preset name.
    const StatementPreset* last = last_used_preset(m_presets);
    const StatementMapping mapping = last ? last->mapping : StatementMapping{};
    const StatementFile file = read_statement_file(path, mapping.encoding);
    // A read error stops before the mapping dialog, so the file, mapping and preview shown earlier
    // stay as they were.
    if (file.error) {
        m_context.dialogs.message(this, QString::fromStdString(*file.error), Dialogs::Icon::warning);
        return;
    }
    // On cancel nothing changes: the previous file and its preview stay.
    if (choose_mapping(path, file, last ? last->name : std::string(), mapping))
        build_preview();
}

void form_meisai::cmd_settei_Click()
{
    // Re-runs the dialog on the file already read. update_state disables this button while m_path
    // is empty, so m_file is always a file read earlier.
    if (choose_mapping(m_path, m_file, m_preset_name, m_mapping))
        build_preview();
}

bool form_meisai::choose_mapping(const std::string& path, const StatementFile& file, const std::string& preset_name,
                                 const StatementMapping& mapping)
{
    form_meisai_settei dialog(m_context.ledger, m_context.dialogs, m_presets, this);
    dialog.show_file(path, file);
    dialog.show_mapping(preset_name, mapping);
    if (m_context.dialogs.run_modal(dialog) != QDialog::Accepted)
        return false;
    m_path = path;
    // File, mapping and name are all taken from what the dialog returns, not from the arguments.
    m_file = dialog.file();
    m_mapping = dialog.mapping();
    m_preset_name = dialog.preset_name();
    txt_file->setText(path_text(m_path));
    // Called after the members are set because it saves m_mapping under m_preset_name.
    remember_mapping();
    return true;
}

void form_meisai::remember_mapping()
{
    // A mapping without a name serves this file only and is not kept among the presets.
    if (m_preset_name.empty())
        return;
    remember_preset(m_presets, m_preset_name, m_mapping);
    // When saving fails the user is told, but the mapping stays chosen and stays in m_presets in
    // memory.
    if (const std::optional<FileError> error =
            save_statement_presets(m_context.data_folder, m_presets, m_context.write_fault))
        tell_unsaved_file(m_context.dialogs, this, QStringLiteral("読込設定"), *error);
}

void form_meisai::cmd_kisoku_Click()
{
    form_meisai_kisoku dialog(m_context, m_rules, this);
    if (m_context.dialogs.run_modal(dialog) != QDialog::Accepted)
        return;
    // The rules change only on OK, and form_meisai_kisoku saved them before accepting.
    m_rules = dialog.rules();
    // Without a file this returns at once, so the edited rules apply to the next preview.
    build_preview();
}

void form_meisai::build_preview()
{
    if (m_path.empty())
        return;
    StatementPreview preview =
        preview_statement(m_context.data_folder, m_context.ledger, m_context.clock.today(), m_file, m_mapping, m_rules);
    m_notes = std::move(preview.notes);
    m_skipped_lines = preview.skipped_lines;
    // A move on a cash statement is booked with the main bank until the user picks another kind.
    const Ledger& ledger = m_context.ledger;
    // Account row 0 is the main bank. With no account the name is empty.
    m_preview->set_lines(std::move(preview.lines), m_mapping,
                         ledger.account_count > 0 ? ledger.accounts[0].name : std::string());
}

void form_meisai::update_state()
{
    const std::vector<PreviewLine>& lines = m_preview->lines();
    // The count of lines to post is the sum of the per-year groups, so it is the number the
    // posting will cover.
    const std::vector<StatementYear> years = ticked_lines_by_year(m_context.ledger, lines);
    size_t ticked = 0;
    for (const StatementYear& year : years)
        ticked += year.lines.size();

    // A copy, so that the year note is appended anew on each call and m_notes does not grow.
    std::vector<std::string> notes = m_notes;
    notes.push_back(year_split_note(years));
    lbl_note->setText(joined_lines(notes));
    lbl_note->setVisible(!lbl_note->text().isEmpty());
    cmd_settei->setEnabled(!m_path.empty());
    if (m_path.empty()) {
        lbl_settei->clear();
        lbl_count->clear();
    } else {
        // A bank statement names its account; any other place shows 現金.
        const QString place = m_mapping.place == MoneyPlace::bank
                                  ? QStringLiteral("金融機関「%1」").arg(QString::fromStdString(m_mapping.account))
                                  : QStringLiteral("現金");
        lbl_settei->setText(QStringLiteral("読込設定: %1　%2　%3")
                                .arg(m_preset_name.empty() ? QStringLiteral("（名前なし）")
                                                           : QString::fromStdString(m_preset_name),
                                     place, QString::fromStdString(std::string(encoding_name(m_file.encoding)))));
        // For 3 ticked lines out of 10 with 2 skipped, this reads "登録する行: 3件（全10行、見出し・末尾として飛ばした行
        // 2）".
        QString count = QStringLiteral("登録する行: %1件（全%2行").arg(ticked).arg(lines.size());
        if (m_skipped_lines > 0)
            count += QStringLiteral("、見出し・末尾として飛ばした行 %1").arg(m_skipped_lines);
        lbl_count->setText(count + QStringLiteral("）"));
    }
    // 登録 needs at least one ticked line.
    cmd_input->setEnabled(ticked > 0);
}

void form_meisai::cmd_input_Click()
{
    Ledger& ledger = m_context.ledger;
    const std::vector<PreviewLine>& lines = m_preview->lines();
    // Stops when the judgement of the lines is not acceptable, before the yes/no question.
    if (!judged_acceptable(m_context, this, judge_statement(ledger, lines)))
        return;
    if (!m_context.dialogs.ask_yes_no(this, QStringLiteral("これでいいですか？")))
        return;
    StorageContext storage = m_context.storage();
    const StatementPosting posting = record_statement(storage, ledger, lines);
    // When the result says the program must end, the window closes as rejected and skips the
    // result message and the rebuild.
    if (tell_change_result(m_context, this, posting.result) == PostingEnd::must_end) {
        done(QDialog::Rejected);
        return;
    }
    // An empty summary shows no message.
    const std::string result = statement_posting_text(posting);
    if (!result.empty())
        m_context.dialogs.message(this, QString::fromStdString(result));
    // Posted lines now show as likely duplicates and are no longer ticked.
    build_preview();
}

}  // namespace tavelo
