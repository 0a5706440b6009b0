/*
 * Lists the recurring-entry definitions held in m_entries and adds, changes or deletes them
 * through form_teiki_edit and a yes/no question. Each change is made on a copy of m_entries and
 * handed to keep. keep saves the whole list with save_recurring_entries and replaces m_entries and
 * the rows only when the save succeeds, so a failed save leaves the window showing what was last
 * saved. "今すぐ記録" filters due_items down to the selected definition and passes them to
 * form_teiki_due, which writes its marks into m_entries by reference. read_recurring_for_editing
 * loads the definitions before the window is built.
 */
#include "windows/form_teiki.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "actions/recurring_posting.h"
#include "ledger/text.h"
#include "storage/recurring_file.h"
#include "windows/form_teiki_due.h"
#include "windows/form_teiki_edit.h"
#include "windows/ui/changes/posting_messages.h"
#include "windows/ui/look/style.h"

namespace tavelo {

namespace {

QString date_text(const std::optional<Date>& date)
{
    // With no date the cell is empty. Otherwise month and day are padded to two digits, so year Y,
    // month 3, day 7 gives "Y/03/07".
    if (!date)
        return {};
    return QStringLiteral("%1/%2/%3").arg(date->year).arg(date->month, 2, 10, QLatin1Char('0')).arg(date->day, 2, 10,
                                                                                                    QLatin1Char('0'));
}

QPushButton* make_button(const QString& caption, QWidget* parent)
{
    auto* button = new QPushButton(caption, parent);
    // With autoDefault off, a focused button does not become the default and catch Enter.
    button->setAutoDefault(false);
    return button;
}

}  // namespace

QString recurring_when_text(const RecurringEntry& entry)
{
    // Any interval other than 1 is spelled out, and a day equal to recurring_month_end reads 月末.
    // For example, every_months 2 and day 15 give "2か月ごと 15日".
    const QString every = entry.every_months == 1 ? QStringLiteral("毎月")
                                                  : QStringLiteral("%1か月ごと").arg(entry.every_months);
    const QString day =
        entry.day == recurring_month_end ? QStringLiteral("月末") : QStringLiteral("%1日").arg(entry.day);
    return every + QLatin1Char(' ') + day;
}

form_teiki::form_teiki(AppContext& context, std::vector<RecurringEntry> entries, QWidget* parent)
    : ViewWindow(parent), m_context(context), m_entries(std::move(entries))
{
    lv_teiki = new QTreeWidget(this);
    lv_teiki->setAccessibleName(QStringLiteral("定期の記録"));
    lv_teiki->setObjectName(QStringLiteral("lv_teiki"));
    lv_teiki->setRootIsDecorated(false);
    lv_teiki->setHeaderLabels({QStringLiteral("摘要"), QStringLiteral("種類"), QStringLiteral("分類"),
                               QStringLiteral("口座"), QStringLiteral("金額"), QStringLiteral("日"),
                               QStringLiteral("最終記録")});
    lv_teiki->setMinimumWidth(640);
    cmd_add = make_button(QStringLiteral("追加"), this);
    cmd_change = make_button(QStringLiteral("変更"), this);
    cmd_delete = make_button(QStringLiteral("削除"), this);
    cmd_now = make_button(QStringLiteral("今すぐ記録"), this);
    cmd_return = make_button(QStringLiteral("戻る"), this);
    connect(cmd_add, &QPushButton::clicked, this, &form_teiki::cmd_add_Click);
    connect(cmd_change, &QPushButton::clicked, this, &form_teiki::cmd_change_Click);
    connect(cmd_delete, &QPushButton::clicked, this, &form_teiki::cmd_delete_Click);
    connect(cmd_now, &QPushButton::clicked, this, &form_teiki::cmd_now_Click);
    connect(cmd_return, &QPushButton::clicked, this, &QWidget::close);
    connect(lv_teiki, &QTreeWidget::itemSelectionChanged, this, &form_teiki::update_buttons);
    connect(lv_teiki, &QTreeWidget::itemDoubleClicked, this, &form_teiki::cmd_change_Click);

    auto* buttons = new QHBoxLayout;
    for (QPushButton* button : {cmd_add, cmd_change, cmd_delete, cmd_now})
        buttons->addWidget(button);
    buttons->addStretch();
    buttons->addWidget(cmd_return);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lv_teiki);
    layout->addLayout(buttons);
    fill_rows();
}

void form_teiki::fill_rows()
{
    // The selected index is kept across the rebuild. After a delete, the row now at that index is
    // selected, and none is selected when the last row was removed.
    const int keep = selected_row();
    lv_teiki->clear();
    for (const RecurringEntry& entry : m_entries) {
        auto* row = new QTreeWidgetItem(lv_teiki);
        row->setText(col_description, QString::fromStdString(entry.description));
        row->setText(col_kind, QString::fromStdString(std::string(kind_text(entry.kind))));
        row->setText(col_category, QString::fromStdString(entry.category));
        row->setText(col_account, QString::fromStdString(entry.account));
        // An entry without an amount has it typed each time it falls due, and the cell says so.
        row->setText(col_amount, entry.amount ? QString::fromStdString(format_amount(*entry.amount))
                                              : QStringLiteral("毎回入力"));
        row->setTextAlignment(col_amount, Qt::AlignRight | Qt::AlignVCenter);
        row->setText(col_when, recurring_when_text(entry));
        row->setText(col_last_recorded, date_text(entry.last_recorded));
    }
    style::fit_columns(lv_teiki);
    if (keep >= 0 && keep < lv_teiki->topLevelItemCount())
        lv_teiki->setCurrentItem(lv_teiki->topLevelItem(keep));
    // clear may have dropped the selection, so the button states are worked out again afterwards.
    update_buttons();
}

int form_teiki::selected_row() const
{
    const QList<QTreeWidgetItem*> selected = lv_teiki->selectedItems();
    // Returns -1 with nothing selected. Otherwise it returns the index of the first selected item,
    // which matches its index in m_entries.
    return selected.isEmpty() ? -1 : lv_teiki->indexOfTopLevelItem(selected.first());
}

void form_teiki::update_buttons()
{
    const bool one = selected_row() >= 0;
    cmd_change->setEnabled(one);
    cmd_delete->setEnabled(one);
    cmd_now->setEnabled(one);
}

bool form_teiki::keep(const std::vector<RecurringEntry>& entries)
{
    StorageContext storage = m_context.storage();
    // The file is written before m_entries changes, so a failed save leaves both the list and
    // m_entries as they were.
    const ChangeResult result = save_recurring_entries(storage, entries);
    if (!result.ok()) {
        tell_change_result(m_context, this, result);
        return false;
    }
    m_entries = entries;
    fill_rows();
    return true;
}

void form_teiki::cmd_add_Click()
{
    RecurringEntry fresh;
    // A new definition starts today, with today's day of the month as its day.
    fresh.first = m_context.clock.today();
    fresh.day = static_cast<int16_t>(fresh.first.day);
    form_teiki_edit dialog(fresh, this);
    // The dialog object outlives each run, so after a failed save it reopens with what was typed.
    // The loop ends on cancel or on a successful save.
    for (;;) {
        if (m_context.dialogs.run_modal(dialog) != QDialog::Accepted)
            return;
        std::vector<RecurringEntry> entries = m_entries;
        entries.push_back(dialog.entry());
        if (keep(entries)) {
            // An added definition is appended, so the last row is the new one.
            lv_teiki->setCurrentItem(lv_teiki->topLevelItem(lv_teiki->topLevelItemCount() - 1));
            return;
        }
    }
}

void form_teiki::cmd_change_Click()
{
    const int row = selected_row();
    if (row < 0)
        return;
    // The row index is taken once, and every retry replaces that same element of a fresh copy.
    form_teiki_edit dialog(m_entries[static_cast<size_t>(row)], this);
    for (;;) {
        if (m_context.dialogs.run_modal(dialog) != QDialog::Accepted)
            return;
        std::vector<RecurringEntry> entries = m_entries;
        entries[static_cast<size_t>(row)] = dialog.entry();
        if (keep(entries))
            return;
    }
}

void form_teiki::cmd_delete_Click()
{
    const int row = selected_row();
    if (row < 0)
        return;
    const QString question = QStringLiteral("「%1」を削除しますか？")
                                 .arg(QString::fromStdString(m_entries[static_cast<size_t>(row)].description));
    if (!m_context.dialogs.ask_yes_no(this, question))
        return;
    std::vector<RecurringEntry> entries = m_entries;
    entries.erase(entries.begin() + row);
    // If the save fails, keep has already explained why and the row stays.
    keep(entries);
}

// "今すぐ記録": the dates the selected entry has due, offered as at start-up.
void form_teiki::cmd_now_Click()
{
    const int row = selected_row();
    if (row < 0)
        return;
    std::vector<DueItem> items;
    // DueItem.entry indexes m_entries, so only the dates of the selected definition are kept.
    for (const DueItem& item : due_items(m_entries, m_context.ledger, m_context.clock.today()))
        if (item.entry == static_cast<size_t>(row))
            items.push_back(item);
    if (items.empty()) {
        m_context.dialogs.message(this, QStringLiteral("記録する日付がありません"));
        return;
    }
    // The window gets m_entries by reference, so the marks it records appear once fill_rows runs
    // afterwards.
    form_teiki_due window(m_context, m_entries, std::move(items), this);
    m_context.dialogs.run_modal(window);
    fill_rows();
    if (m_context.must_end)
        close();
}

std::optional<std::vector<RecurringEntry>> read_recurring_for_editing(AppContext& context, QWidget* parent)
{
    RecurringRead read = load_recurring(context.data_folder);
    // A read error is shown as a warning and nullopt returned, so the caller opens no window.
    if (read.error) {
        context.dialogs.message(parent, QString::fromStdString(*read.error), Dialogs::Icon::warning);
        return std::nullopt;
    }
    return std::move(read.entries);
}

}  // namespace tavelo
