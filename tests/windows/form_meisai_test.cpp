// The statement import window: mapping a file's columns, the preview with its ticks and reasons,
// posting year by year with the result, presets and rules kept in the data folder, and every way out
// that posts nothing.
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTableView>
#include <QTreeWidget>
#include <QtTest>
#include <functional>

#include "storage/files.h"
#include "storage/statement_settings.h"
#include "storage/year_file.h"
#include "support/entry_windows.h"
#include "windows/form_meisai.h"
#include "windows/form_meisai_kisoku.h"
#include "windows/form_meisai_settei.h"
#include "windows/ui/widgets/byte_limited_edit.h"
#include "windows/ui/widgets/name_combo.h"
#include "windows/ui/widgets/popup_combo.h"
#include "windows/ui/models/statement_preview_model.h"

using namespace tavelo;
using namespace tavelo::test_support;

namespace {

using Model = StatementPreviewModel;

// Resolves a statement file against the data folder beside the test sources through QFINDTESTDATA,
// which gives an empty string when the file cannot be found.
QString statement(const char* name)
{
    return QFINDTESTDATA(QStringLiteral("../data/statements/") + QString::fromUtf8(name));
}

// Chooses the entry whose item data is the column number, not the entry at that position; when no
// entry carries it, findData gives -1 and the box is left with nothing chosen.
void select_column(PopupComboBox* box, int column) { box->setCurrentIndex(box->findData(column)); }

// The mapping of the Shift_JIS bank statement: two header lines, a total line at the end, 出金 and 入金
// in columns 3 and 4, on the account ゆうちょ.
void map_yucho(form_meisai_settei& d)
{
    d.spn_header->setValue(2);
    d.spn_footer->setValue(1);
    select_column(d.cmb_date, 0);
    select_column(d.cmb_tekiyou, 1);
    d.opt_separate->setChecked(true);
    // Column numbers here are zero based, so 2 and 3 are the file's third and fourth columns named
    // above.
    select_column(d.cmb_out, 2);
    select_column(d.cmb_in, 3);
    d.opt_bank->setChecked(true);
    d.cmb_bank->select_row(1);
}

// Chooses the file and answers the mapping dialog with `fill`, then its OK.
void import(WindowFixture& f, form_meisai& w, const char* file, std::function<void(form_meisai_settei&)> fill)
{
    // Answers are queued before the click, so the file chooser and then the mapping window that
    // cmd_file opens are answered in that order without a user.
    f.dialogs.answer_file(statement(file));
    f.dialogs.answer_window<form_meisai_settei>([fill](form_meisai_settei& d) {
        fill(d);
        // A fill that leaves the mapping incomplete fails here with the dialog's own problem text,
        // which shows why OK stayed disabled.
        QVERIFY2(d.cmd_ok->isEnabled(), qPrintable(d.lbl_problem->text()));
        d.cmd_ok->click();
    });
    w.cmd_file->click();
}

void post(WindowFixture& f, form_meisai& w)
{
    // The yes is queued before the click because posting first asks a confirmation question; the
    // enabled check makes a preview with nothing ticked fail here instead of clicking a disabled
    // button.
    f.dialogs.answer_yes_no({true});
    QVERIFY(w.cmd_input->isEnabled());
    w.cmd_input->click();
}

QString cell(const Model& model, int row, Model::Column column)
{
    // Display text is read, so comparisons also cover formatting such as thousands separators.
    return model.data(model.index(row, column), Qt::DisplayRole).toString();
}

// Each preview row as shown: line number, tick ([x], [ ], or - for no box), date, description, kind,
// category, account, amount, status and reason.
QStringList shown_rows(const form_meisai& w)
{
    const Model& model = w.preview();
    QStringList rows;
    for (int row = 0; row < model.rowCount(); ++row) {
        // An invalid check state means the row has no box at all, which is written as "-".
        const QVariant tick = model.data(model.index(row, Model::column_tick), Qt::CheckStateRole);
        QStringList parts{model.headerData(row, Qt::Vertical, Qt::DisplayRole).toString(),
                          !tick.isValid() ? QStringLiteral("-")
                          : tick.toInt() == Qt::Checked ? QStringLiteral("[x]")
                                                        : QStringLiteral("[ ]")};
        // Every column from date up to column_count is appended in model order, so the expected
        // rows in the tests follow that order and show empty cells as adjacent bars.
        for (int column = Model::column_date; column < Model::column_count; ++column)
            parts << cell(model, row, static_cast<Model::Column>(column));
        rows << parts.join(u'|');
    }
    return rows;
}

QStringList month_days_and_descriptions(const Ledger& ledger, int month)
{
    QStringList out;
    for (int16_t link : chain_links(ledger, slot_of_month(ledger, month))) {
        // Links are one based: link 1 is entries[0].
        const EntryRecord& e = ledger.entries[link - 1];
        out << QStringLiteral("%1 %2 %3").arg(e.day).arg(QString::fromStdString(e.description)).arg(e.kind);
    }
    return out;
}

}  // namespace

class FormMeisaiTest : public QObject {
    Q_OBJECT
private slots:
    void a_shift_jis_statement_with_separate_columns_is_posted_on_its_own_dates()
    {
        WindowFixture f;
        prepare_ledger(f);
        form_meisai w(f.context);
        // Before a file has been read, nothing can be posted and the mapping cannot be reopened.
        QVERIFY(!w.cmd_input->isEnabled());
        QVERIFY(!w.cmd_settei->isEnabled());
        f.dialogs.answer_file(statement("yucho_shift_jis.csv"));
        f.dialogs.answer_window<form_meisai_settei>([](form_meisai_settei& d) {
            // The file's lines, decoded, in the table.
            const QAbstractItemModel* lines = d.lv_lines->model();
            // All 7 lines of the file are listed, header and total included, because header and
            // footer counts are applied later.
            QCOMPARE(lines->rowCount(), 7);
            QCOMPARE(lines->data(lines->index(1, 0)).toString(), QStringLiteral("取引日"));
            QCOMPARE(lines->headerData(4, Qt::Horizontal).toString(), QStringLiteral("5列目"));
            map_yucho(d);
            // Clearing the account must disable OK and show the reason; choosing it again lets OK
            // work.
            d.cmb_bank->select_row(-1);
            QCOMPARE(d.lbl_problem->text(), QStringLiteral("金融機関を選ぶか入力してください"));
            QVERIFY(!d.cmd_ok->isEnabled());
            d.cmb_bank->select_row(1);
            d.cmd_ok->click();
        });
        w.cmd_file->click();
        // No preset name was typed, so the label shows the unnamed marker with the account and the
        // detected encoding.
        QCOMPARE(w.lbl_settei->text(), QStringLiteral("読込設定: （名前なし）　金融機関「ゆうちょ」　Shift_JIS"));
        QCOMPARE(shown_rows(w), (QStringList{"3|[x]|2026/11/01|ｶｰﾄﾞ ATM|自動引出|雑費|ゆうちょ|10,000|OK|",
                                             "4|[x]|2026/11/05|給与振込|自動振込|雑益|ゆうちょ|250,000|OK|",
                                             "5|[x]|2026/11/10|電気料金|自動引出|雑費|ゆうちょ|8,450|OK|",
                                             "6|[x]|2026/11/25|ATM入金|自動振込|雑益|ゆうちょ|5,000|OK|"}));
        // Four of four rows ticked; 3 skipped is the 2 header lines plus the 1 total line.
        QCOMPARE(w.lbl_count->text(), QStringLiteral("登録する行: 4件（全4行、見出し・末尾として飛ばした行 3）"));
        // All dates fall in one year, so the note about splitting by year stays hidden.
        QVERIFY(w.lbl_note->isHidden());

        post(f, w);
        QCOMPARE(f.dialogs.questions, QStringList{"これでいいですか？"});
        QCOMPARE(f.dialogs.message_texts(), QStringList{"4件を登録しました。\n2026年11月 4件"});
        // Kind numbers 6 and 5 are what the ledger stores for the 自動引出 and 自動振込 lines.
        QCOMPARE(month_days_and_descriptions(f.ledger, 11),
                 (QStringList{"1 ｶｰﾄﾞ ATM 6", "5 給与振込 5", "10 電気料金 6", "25 ATM入金 5"}));
        // Deposits on the account are the two 入金 lines, 250,000 + 5,000 = 255,000.
        QCOMPARE(f.ledger.accounts[1].deposits, 255000);
        QCOMPARE(f.ledger.data_changed, int16_t{0});  // on disk before the result is shown
        QCOMPARE(saved_descriptions(f, 2026).size(), 4);
        // The posted lines are now recorded: the refreshed preview leaves them unticked.
        QCOMPARE(shown_rows(w).first(), QStringLiteral("3|[ ]|2026/11/01|ｶｰﾄﾞ ATM|自動引出|雑費|ゆうちょ|10,000|重複の疑い|"
                                                      "同じ日付・金額・摘要の記帳がすでにあります"));
        // With every line unticked as a duplicate, posting is disabled again.
        QVERIFY(!w.cmd_input->isEnabled());
    }

    void the_named_mapping_is_offered_next_time_and_posted_lines_stay_unticked()
    {
        WindowFixture f;
        prepare_ledger(f);
        {
            form_meisai w(f.context);
            import(f, w, "yucho_shift_jis.csv", [](form_meisai_settei& d) {
                map_yucho(d);
                // Typing a name in the preset box is what has the mapping saved under that name.
                d.cmb_preset->setEditText(QStringLiteral("ゆうちょ銀行"));
            });
            post(f, w);
        }
        // The inner scope has destroyed the first window before the presets are read back from the
        // data folder.
        const PresetsRead saved = load_statement_presets(f.context.data_folder);
        QVERIFY(!saved.error);
        QCOMPARE(saved.presets.last_used, std::string("ゆうちょ銀行"));

        // Another file with another mapping, saved under another name, becomes the last used one.
        {
            form_meisai w(f.context);
            import(f, w, "card_utf8_bom.csv", [](form_meisai_settei& d) {
                // The dialog opens on the last used preset.
                QCOMPARE(d.cmb_preset->currentText(), QStringLiteral("ゆうちょ銀行"));
                d.spn_header->setValue(1);
                d.spn_footer->setValue(0);
                select_column(d.cmb_out, 4);
                // no_column drops the 入金 column, so only column 4 gives amounts.
                select_column(d.cmb_in, no_column);
                d.opt_cash->setChecked(true);
                d.cmb_preset->setEditText(QStringLiteral("楽天カード"));
            });
        }

        // The second window closed without posting, yet the next dialog shows 楽天カード as last used,
        // so the preset is saved with the mapping, not with a posting.
        form_meisai w(f.context);
        import(f, w, "yucho_shift_jis.csv", [](form_meisai_settei& d) {
            QCOMPARE(d.cmb_preset->currentText(), QStringLiteral("楽天カード"));
            QCOMPARE(d.cmb_preset->count(), 2);
            d.cmb_preset->setCurrentIndex(0);
            // setCurrentIndex does not emit activated, which Qt sends only for a user's pick, so
            // it is emitted by hand; it is that signal that loads the first preset into the
            // fields.
            emit d.cmb_preset->activated(0);
            QCOMPARE(d.spn_header->value(), 2);
            QVERIFY(d.opt_bank->isChecked());
            QCOMPARE(d.cmb_bank->currentText(), QStringLiteral("ゆうちょ"));
            // The saved mapping keeps the automatic encoding, even though the label showed
            // Shift_JIS after the first import.
            QCOMPARE(d.cmb_encoding->currentText(), QStringLiteral("自動"));
        });
        // The mapping in use equals the first stored preset field for field.
        QCOMPARE(w.mapping(), saved.presets.presets[0].mapping);
        const QStringList rows = shown_rows(w);
        QCOMPARE(rows.size(), 4);
        // The first window already posted every line, so each is unticked and marked as a likely
        // duplicate.
        for (const QString& row : rows)
            QVERIFY2(row.contains(QStringLiteral("|[ ]|")) && row.contains(QStringLiteral("重複の疑い")), qPrintable(row));
        QCOMPARE(w.lbl_count->text(), QStringLiteral("登録する行: 0件（全4行、見出し・末尾として飛ばした行 3）"));
        QVERIFY(!w.cmd_input->isEnabled());
    }

    void a_statement_across_the_fiscal_year_end_is_posted_year_by_year()
    {
        WindowFixture f;
        prepare_ledger(f);
        form_meisai w(f.context);
        import(f, w, "card_year_end_utf8.csv", [](form_meisai_settei& d) {
            d.spn_header->setValue(1);
            d.opt_separate->setChecked(true);
            select_column(d.cmb_out, 2);
        });
        QCOMPARE(w.lbl_note->text(), QStringLiteral("2025年度 2件、2026年度 2件に分けて、年度ごとに登録します。"));
        QVERIFY(!w.lbl_note->isHidden());
        // preview() gives a const model; the test edits it as the view would, through setData.
        Model& model = const_cast<Model&>(w.preview());
        // Unticking the first row, a 2025 fiscal year line, recounts the note at once: 2 becomes
        // 1.
        QVERIFY(model.setData(model.index(0, Model::column_tick), Qt::Unchecked, Qt::CheckStateRole));
        QCOMPARE(w.lbl_note->text(), QStringLiteral("2025年度 1件、2026年度 2件に分けて、年度ごとに登録します。"));

        post(f, w);
        // Results are reported by calendar month: March 2026 holds the one 2025 fiscal year line
        // and April the two 2026 ones.
        QCOMPARE(f.dialogs.message_texts(), QStringList{"3件を登録しました。\n2026年3月 1件\n2026年4月 2件"});
        // After posting, the ledger shows the later year.
        QCOMPARE(f.ledger.shown_year, int16_t{2026});
        QCOMPARE(month_days_and_descriptions(f.ledger, 4), (QStringList{"1 ドラッグストア 2", "3 スーパーまるや 2"}));
        // A copy is filled from the 2025 year file so f.ledger stays as posted; std::nullopt means
        // the read reported no error.
        Ledger year_2025 = f.ledger;
        QCOMPARE(read_year_file(f.context.data_folder, 2025, year_2025), std::nullopt);
        // Only 31 March remains, since the other March line was unticked.
        QCOMPARE(month_days_and_descriptions(year_2025, 3), QStringList{"31 スーパーまるや 2"});
    }

    void a_lines_kind_and_category_are_changed_in_the_preview_before_posting()
    {
        WindowFixture f;
        prepare_ledger(f);
        form_meisai w(f.context);
        import(f, w, "yucho_shift_jis.csv", map_yucho);
        Model& model = const_cast<Model&>(w.preview());
        const QModelIndex atm = model.index(0, Model::column_kind);
        QVERIFY(model.flags(atm) & Qt::ItemIsEditable);
        // This line's kind cell offers only these two kinds.
        QCOMPARE(atm.data(Model::kind_choices_role).toList(), (QVariantList{kind_bank_expense, kind_withdrawal}));
        // The kind column edits through a list of the line's kinds.
        QWidget* editor = w.lv_meisai->itemDelegateForColumn(Model::column_kind)
                              ->createEditor(w.lv_meisai->viewport(), {}, atm);
        auto* kinds = qobject_cast<QComboBox*>(editor);
        QVERIFY(kinds);
        QCOMPARE(kinds->itemText(1), QStringLiteral("預金引出"));
        kinds->setCurrentIndex(1);
        w.lv_meisai->itemDelegateForColumn(Model::column_kind)->setModelData(editor, &model, atm);
        delete editor;
        QVERIFY(!model.setData(model.index(1, Model::column_kind), kind_withdrawal, Qt::EditRole));  // takes money out
        QVERIFY(model.setData(model.index(1, Model::column_category), QStringLiteral("給与"), Qt::EditRole));
        // As a move, the first line has no category to edit, and its category cell is shown empty.
        QVERIFY(!(model.flags(model.index(0, Model::column_category)) & Qt::ItemIsEditable));  // a move
        QCOMPARE(shown_rows(w).mid(0, 2), (QStringList{"3|[x]|2026/11/01|ｶｰﾄﾞ ATM|預金引出||ゆうちょ|10,000|OK|",
                                                       "4|[x]|2026/11/05|給与振込|自動振込|給与|ゆうちょ|250,000|OK|"}));
        post(f, w);
        QCOMPARE(month_days_and_descriptions(f.ledger, 11).mid(0, 2),
                 (QStringList{"1 ｶｰﾄﾞ ATM 4", "5 給与振込 5"}));
        const auto salary = std::find_if(f.ledger.entries.begin(), f.ledger.entries.end(),
                                         [](const EntryRecord& e) { return e.description == "給与振込"; });
        QVERIFY(salary != f.ledger.entries.end());
        // The category is an index into the income categories, and 給与 is found there.
        QCOMPARE(f.ledger.income_categories[static_cast<size_t>(salary->category)].name, std::string("給与"));
    }

    void an_unreadable_line_cannot_be_ticked()
    {
        WindowFixture f;
        prepare_ledger(f);
        form_meisai w(f.context);
        import(f, w, "bank_utf8_signed.csv", [](form_meisai_settei& d) {
            d.spn_header->setValue(1);
            d.spn_footer->setValue(2);
            // A single amount column is the default choice.
            QVERIFY(d.opt_one->isChecked());
            select_column(d.cmb_amount, 2);
        });
        const QStringList rows = shown_rows(w);
        QCOMPARE(rows.size(), 7);
        QCOMPARE(rows[3], QStringLiteral("5|-||誤った日付|入金|雑益||100|読めない行|日付を読めません（2026年2月30日）"));
        QCOMPARE(rows[5], QStringLiteral("7|-|2026/10/31|区切り違い|||||読めない行|金額を読めません（1,23,4）"));
        // The old date can be read, so this line has a box, but it starts unticked.
        QCOMPARE(rows[6], QStringLiteral("8|[ ]|2010/04/01|古い取引|入金|雑益||100|登録できない日付|"
                                         "この家計簿に登録できる日付より前です"));
        Model& model = const_cast<Model&>(w.preview());
        const QModelIndex unreadable = model.index(3, Model::column_tick);
        QVERIFY(!(model.flags(unreadable) & Qt::ItemIsUserCheckable));
        QVERIFY(!model.setData(unreadable, Qt::Checked, Qt::CheckStateRole));
        QVERIFY(model.flags(model.index(6, Model::column_tick)) & Qt::ItemIsUserCheckable);
        // Three of seven rows ticked; 3 skipped is the 1 header line plus the 2 footer lines.
        QCOMPARE(w.lbl_count->text(), QStringLiteral("登録する行: 3件（全7行、見出し・末尾として飛ばした行 3）"));
    }

    void rules_give_kinds_and_categories_and_are_saved()
    {
        WindowFixture f;
        prepare_ledger(f);
        form_meisai w(f.context);
        import(f, w, "yucho_shift_jis.csv", map_yucho);
        // Makes writing the rules file fail, so the first OK below cannot save.
        const WriteFault full_disk{statement_rules_file, WriteFault::Stage::data, 0, 28};
        f.context.write_fault = &full_disk;
        bool refused_first = false;
        f.dialogs.answer_window<form_meisai_kisoku>([&](form_meisai_kisoku& d) {
            const auto add = [&](const QString& text, int16_t kind, const QString& category) {
                d.txt_moji->setText(text);
                // Kind numbers start at 1 and the list at 0, so kind n is entry n - 1.
                d.cmb_kind->setCurrentIndex(kind - 1);
                if (!category.isEmpty())
                    type_text(d.cmb_bunrui->lineEdit(), category);
                d.cmd_add->click();
            };
            add(QStringLiteral("給与"), kind_bank_income, QStringLiteral("給与"));
            add(QStringLiteral("atm"), kind_withdrawal, {});
            add(QStringLiteral("電気"), kind_bank_expense, QStringLiteral("光熱費"));
            QCOMPARE(d.lv_rules->topLevelItemCount(), 3);
            d.lv_rules->setCurrentItem(d.lv_rules->topLevelItem(1));
            // Moving the second rule up puts atm first, which is the order saved below.
            d.cmd_up->click();
            QCOMPARE(d.lv_rules->topLevelItem(0)->text(0), QStringLiteral("atm"));
            d.cmd_ok->click();
            // The failed save leaves the dialog open; with the fault cleared, a second OK saves
            // and closes it.
            refused_first = d.result() != QDialog::Accepted;
            f.context.write_fault = nullptr;
            d.cmd_ok->click();
        });
        w.cmd_kisoku->click();
        QVERIFY(refused_first);
        // Exactly one message, the save failure, which names the data folder.
        QCOMPARE(f.dialogs.messages.size(), 1);
        QVERIFY(f.dialogs.messages[0].text.startsWith(QStringLiteral("分類ルールを保存できませんでした。")));
        QVERIFY(f.dialogs.messages[0].text.contains(QString::fromStdString(f.context.data_folder)));

        // ATM入金 is money coming in: 預金引出 does not fit it, so it keeps the plain kind and says why.
        QCOMPARE(shown_rows(w), (QStringList{"3|[x]|2026/11/01|ｶｰﾄﾞ ATM|預金引出||ゆうちょ|10,000|OK|",
                                             "4|[x]|2026/11/05|給与振込|自動振込|給与|ゆうちょ|250,000|OK|",
                                             "5|[x]|2026/11/10|電気料金|自動引出|光熱費|ゆうちょ|8,450|OK|",
                                             "6|[x]|2026/11/25|ATM入金|自動振込|雑益|ゆうちょ|5,000|OK|"
                                             "規則「atm」の預金引出はこの行の入金に合いません"}));
        const RulesRead saved = load_statement_rules(f.context.data_folder);
        QVERIFY(!saved.error);
        QCOMPARE(saved.rules.size(), size_t{3});
        // A rule without a category is saved with empty text fields.
        QCOMPARE(saved.rules[0], (StatementRule{"atm", kind_withdrawal, "", ""}));

        // The new category is registered with the posting.
        post(f, w);
        // Posting adds 光熱費 as the third expense category.
        QCOMPARE(f.ledger.expense_category_count, int16_t{3});
        QCOMPARE(f.ledger.expense_categories[2].name, std::string("光熱費"));
    }

    void a_settings_file_that_cannot_be_read_is_reported_and_replaced_by_the_next_save()
    {
        WindowFixture f;
        prepare_ledger(f);
        const std::string rules_path = f.context.data_folder + "/" + statement_rules_file;
        // The second line's kind, なし, cannot be read; a false result from write_file_atomically
        // means the write succeeded.
        QVERIFY(!write_file_atomically(rules_path, "ATM\t預金引出\t\t\nATM\tなし\t\t\n"));
        form_meisai w(f.context);
        // The window reports the problem while it is being built, with the file path and the
        // failing line number.
        QCOMPARE(f.dialogs.message_texts(),
                 QStringList{QStringLiteral("分類ルールを読めませんでした。保存すると置き換えます。\n\n") +
                             QString::fromStdString(rules_path) + QStringLiteral(": 2行目: 規則を読めません")});
        f.dialogs.answer_window<form_meisai_kisoku>([](form_meisai_kisoku& d) {
            // An unreadable rules file gives an empty list, and OK saves that empty list over the
            // file.
            QCOMPARE(d.lv_rules->topLevelItemCount(), 0);
            d.cmd_ok->click();
        });
        w.cmd_kisoku->click();
        const RulesRead saved = load_statement_rules(f.context.data_folder);
        QVERIFY(!saved.error);
        QVERIFY(saved.rules.empty());
    }

    void every_way_out_posts_nothing()
    {
        WindowFixture f;
        prepare_ledger(f);
        form_meisai w(f.context);
        // No file chosen.
        f.dialogs.answer_file(QString());
        w.cmd_file->click();
        QCOMPARE(w.preview().rowCount(), 0);
        // The mapping dialog cancelled.
        f.dialogs.answer_file(statement("yucho_shift_jis.csv"));
        f.dialogs.answer_window<form_meisai_settei>([](form_meisai_settei& d) { d.cmd_cansel->click(); });
        w.cmd_file->click();
        QCOMPARE(w.preview().rowCount(), 0);
        // Cancelling the mapping also leaves the file box empty.
        QVERIFY(w.txt_file->text().isEmpty());
        // "いいえ" to the question.
        import(f, w, "yucho_shift_jis.csv", [](form_meisai_settei& d) {
            map_yucho(d);
            d.cmb_preset->setEditText(QStringLiteral("ゆうちょ銀行"));
        });
        QCOMPARE(w.preview().rowCount(), 4);
        // Answering no posts nothing, leaves the ledger unchanged and shows no message.
        f.dialogs.answer_yes_no({false});
        w.cmd_input->click();
        QCOMPARE(f.dialogs.questions.size(), 1);
        QCOMPARE(f.ledger.entry_count, int16_t{0});
        QCOMPARE(f.ledger.data_changed, int16_t{0});
        QVERIFY(f.dialogs.messages.isEmpty());
        // Only the named mapping was written.
        QCOMPARE(QDir(f.folder.path()).entryList(QDir::Files), QStringList{statement_presets_file});
        // Every queued answer was used by the dialogs it was meant for.
        QCOMPARE(f.dialogs.unanswered, 0);
    }
};

// QTEST_MAIN supplies main and runs each private slot in turn; the moc include is needed because
// the Q_OBJECT class is defined in this .cpp file.
QTEST_MAIN(FormMeisaiTest)
#include "form_meisai_test.moc"
