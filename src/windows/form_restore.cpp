/*
 * Shows the backup sets beside the current data files and restores one on request. fill reads both
 * from the data folder for today's date and fills lv_sets, whose rows follow m_sets index by
 * index. Selecting a row runs show_changes, which compares m_now with that set per fiscal year and
 * per file. cmd_restore_Click asks first, restores through restore_from_backup and reports the
 * outcome. It then calls fill again, so both lists reflect the files after the attempt.
 */
#include "windows/form_restore.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "actions/restore_from_backup.h"
#include "storage/daily_backup.h"
#include "windows/ui/widgets/accessible_name.h"
#include "windows/ui/dialogs/path_text.h"
#include "windows/ui/look/style.h"

namespace tavelo {

namespace {

// A set that could not be read is marked broken instead of listed. Otherwise each year reads like
// "2006年度 30件", the years are joined by 、, and a set with no years gives 記録なし.
QString years_text(const DataSet& set)
{
    if (set.refusal)
        return QStringLiteral("壊れています");
    QStringList years;
    for (const YearEntries& year : set.years)
        years << QStringLiteral("%1年度 %2件").arg(year.fiscal_year).arg(year.entries);
    return years.isEmpty() ? QStringLiteral("記録なし") : years.join(QStringLiteral("、"));
}

// An absent count shows なし, as for a year that one side does not have.
QString count_text(const std::optional<int>& entries)
{
    return entries ? QStringLiteral("%1件").arg(*entries) : QStringLiteral("なし");
}

// The checks run in this order: missing after the restore, missing now, file identical. After
// those, equal counts in a differing file give 内容が変わります. Example: now 12 and restored 10 in
// differing files gives 件数が変わります.
QString change_text(const YearDifference& year)
{
    if (!year.restored)
        return QStringLiteral("なくなります");
    if (!year.now)
        return QStringLiteral("戻ります");
    if (!year.file_differs)
        return QStringLiteral("変わりません");
    return *year.now == *year.restored ? QStringLiteral("内容が変わります") : QStringLiteral("件数が変わります");
}

QString names_text(const std::vector<std::string>& names)
{
    QStringList list;
    for (const std::string& name : names)
        list << QString::fromStdString(name);
    return list.join(QStringLiteral("、"));
}

}  // namespace

// A name that begins with before_restore_prefix loses the prefix and gains " 戻す前"; any other name
// is shown as it is.
QString backup_set_caption(const std::string& set_name)
{
    const std::string prefix = before_restore_prefix;
    if (!set_name.starts_with(prefix))
        return QString::fromStdString(set_name);
    return QString::fromStdString(set_name.substr(prefix.size())) + QStringLiteral(" 戻す前");
}

form_restore::form_restore(AppContext& context, QWidget* parent) : ViewWindow(parent), m_context(context)
{
    setObjectName(QStringLiteral("form_restore"));
    auto* caption = new QLabel(QStringLiteral("バックアップから戻す"), this);
    lv_sets = new QTreeWidget(this);
    lv_sets->setObjectName(QStringLiteral("lv_sets"));
    lv_sets->setRootIsDecorated(false);
    lv_sets->setHeaderLabels({QStringLiteral("バックアップ"), QStringLiteral("年度ごとの件数")});
    lv_sets->setMinimumSize(560, 180);
    lv_changes = new QTreeWidget(this);
    lv_changes->setObjectName(QStringLiteral("lv_changes"));
    lv_changes->setRootIsDecorated(false);
    lv_changes->setHeaderLabels(
        {QStringLiteral("年度"), QStringLiteral("今"), QStringLiteral("戻した後"), QStringLiteral("変わること")});
    lv_changes->setMinimumHeight(140);
    auto* changes_caption = new QLabel(QStringLiteral("選んだバックアップに戻すと"), this);
    caption->setBuddy(lv_sets);
    changes_caption->setBuddy(lv_changes);
    set_spoken_name(lv_sets, QStringLiteral("バックアップの一覧"));
    set_spoken_name(lv_changes, QStringLiteral("戻すと変わること"));
    lbl_files = new QLabel(this);
    lbl_files->setWordWrap(true);
    cmd_restore = new QPushButton(QStringLiteral("このバックアップに戻す"), this);
    style::set_least_button_size(cmd_restore);
    cmd_return = style::make_button(QStringLiteral("戻る"), this);
    connect(cmd_restore, &QPushButton::clicked, this, &form_restore::cmd_restore_Click);
    connect(cmd_return, &QPushButton::clicked, this, &QWidget::close);
    connect(lv_sets, &QTreeWidget::itemSelectionChanged, this, &form_restore::show_changes);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(cmd_restore);
    buttons->addStretch();
    buttons->addWidget(cmd_return);
    auto* layout = new QVBoxLayout(this);
    style::set_window_layout(layout);
    layout->addWidget(caption);
    layout->addWidget(lv_sets);
    layout->addWidget(changes_caption);
    layout->addWidget(lv_changes);
    layout->addWidget(lbl_files);
    layout->addLayout(buttons);
}

void form_restore::fill()
{
    // One date serves both reads, so the list and the comparison see the same day.
    const Date today = m_context.clock.today();
    m_sets = list_backup_sets(m_context.data_folder, today);
    m_now = read_data_set(m_context.data_folder, today);
    lv_sets->clear();
    // Rows are appended in m_sets order, so a row's index is its set's index in m_sets;
    // selected_set relies on that.
    for (const BackupSet& set : m_sets) {
        auto* row = new QTreeWidgetItem(lv_sets);
        row->setText(col_set, backup_set_caption(set.name));
        row->setText(col_years, years_text(set.contents));
    }
    lv_sets->resizeColumnToContents(col_set);
    // The first set is selected when there is one, which shows its changes.
    if (lv_sets->topLevelItemCount() > 0)
        lv_sets->setCurrentItem(lv_sets->topLevelItem(0));
    // show_changes is called directly because an empty list raises no selection change, yet the
    // button and the note must still be reset.
    show_changes();
}

const BackupSet* form_restore::selected_set() const
{
    const QList<QTreeWidgetItem*> selected = lv_sets->selectedItems();
    if (selected.isEmpty())
        return nullptr;
    // The row's position is mapped onto m_sets. The returned pointer stays valid only until fill
    // replaces m_sets.
    const int index = lv_sets->indexOfTopLevelItem(selected.first());
    return index >= 0 && index < static_cast<int>(m_sets.size()) ? &m_sets[static_cast<size_t>(index)] : nullptr;
}

void form_restore::show_changes()
{
    lv_changes->clear();
    const BackupSet* set = selected_set();
    // Restore is enabled only for a selected set that was read without a refusal.
    cmd_restore->setEnabled(set && !set->contents.refusal);
    if (!set) {
        // With no selection, the note says so only when there are no sets at all; otherwise it is
        // cleared.
        lbl_files->setText(m_sets.empty() ? QStringLiteral("バックアップはまだありません。") : QString());
        return;
    }
    if (set->contents.refusal) {
        lbl_files->setText(QStringLiteral("このバックアップからは戻せません。\n") +
                           QString::fromStdString(*set->contents.refusal));
        return;
    }
    const RestoreDifferences differences = compare_data_sets(m_now, set->contents);
    for (const YearDifference& year : differences.years) {
        auto* row = new QTreeWidgetItem(lv_changes);
        row->setText(col_year, QStringLiteral("%1年度").arg(year.fiscal_year));
        row->setText(col_now, count_text(year.now));
        row->setText(col_restored, count_text(year.restored));
        row->setText(col_change, change_text(year));
        row->setTextAlignment(col_now, Qt::AlignRight | Qt::AlignVCenter);
        row->setTextAlignment(col_restored, Qt::AlignRight | Qt::AlignVCenter);
    }
    // The columns are resized after filling, so each one fits its longest text.
    for (int column = col_year; column <= col_change; ++column)
        lv_changes->resizeColumnToContents(column);
    QStringList lines;
    // When differences.any() is false, the note says the files are the same. Each non-empty list
    // of changed, returning or vanishing files adds its own line.
    if (!differences.any())
        lines << QStringLiteral("今のファイルと同じです。");
    if (!differences.changed.empty())
        lines << QStringLiteral("変わるファイル: ") + names_text(differences.changed);
    if (!differences.added.empty())
        lines << QStringLiteral("戻るファイル: ") + names_text(differences.added);
    if (!differences.removed.empty())
        lines << QStringLiteral("なくなるファイル: ") + names_text(differences.removed);
    lbl_files->setText(lines.join(QLatin1Char('\n')));
}

void form_restore::cmd_restore_Click()
{
    const BackupSet* set = selected_set();
    if (!set)
        return;
    // The name is copied because fill, at the end, replaces m_sets and with it the set that set
    // points to.
    const std::string name = set->name;
    const QString caption = backup_set_caption(name);
    if (!m_context.dialogs.ask_yes_no(
            this, QStringLiteral("「%1」のバックアップに戻しますか？\n今のファイルはバックアップのフォルダに残します。").arg(caption)))
        return;
    StorageContext storage = m_context.storage();
    const BackupRestore done = restore_from_backup(storage, m_context.ledger, name);
    // kept_as names the place under the backup folder that holds the replaced files. An empty name
    // adds nothing to the messages, and a refusal never shows it.
    const QString kept = done.kept_as.empty()
                             ? QString()
                             : QStringLiteral("\n戻す前のファイルは次のフォルダに残しました。\n") +
                                   path_text(join_path(join_path(m_context.data_folder, backup_folder_name), done.kept_as));
    switch (done.result.outcome) {
    case Outcome::must_end:
        // The run ends here: neither the budget message nor the refill follows.
        end_run(m_context, this);
        return;
    case Outcome::refused:
        m_context.dialogs.message(this, QString::fromStdString(done.result.reason), Dialogs::Icon::stop);
        break;
    case Outcome::file_failed: {
        const FileError& error = *done.result.error;
        // error.replaced tells whether the files were already swapped, so the message says either
        // restored but unverified, or left untouched.
        const QString what = error.replaced ? QStringLiteral("戻しましたが、ディスクへの書き込みを確かめられませんでした。")
                                            : QStringLiteral("戻せませんでした。データファイルはそのままです。");
        m_context.dialogs.message(
            this, what + QLatin1Char('\n') + path_text(error.path) + QStringLiteral(": ") + QString::fromStdString(error.reason) + kept,
            Dialogs::Icon::stop);
        break;
    }
    case Outcome::ok:
        m_context.dialogs.message(this, QStringLiteral("「%1」のバックアップに戻しました。").arg(caption) + kept);
        break;
    }
    // This is shown after the outcome message for every outcome except must_end.
    if (done.budget_error)
        m_context.dialogs.message(this,
                                  QStringLiteral("予算のファイルを読めません。ファイルはそのままにし、予算は表示しません。\n%1")
                                      .arg(QString::fromStdString(*done.budget_error)),
                                  Dialogs::Icon::warning);
    // Re-reads the sets and the current files, so the lists show the state after the attempt,
    // refused or failed ones included.
    fill();
}

}  // namespace tavelo
