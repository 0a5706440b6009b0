/*
 * Shows one checkable row per due date and turns the ticks, skip marks and typed amounts into
 * DueItem choices for record_due_items. Rows follow m_items index for index, so chosen_items reads
 * row i for item i. Each item's entry indexes the caller's entries vector, which record_due_items
 * updates through m_entries. skip_role on the check column tells "skip" apart from a plain untick
 * ("later"), and ticking a skipped row again clears the mark. After a failed post, the items
 * already marked are dropped and the rows rebuilt.
 */
#include "windows/form_teiki_due.h"

#include <algorithm>

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "ledger/text.h"
#include "storage/recurring_file.h"
#include "windows/ui/changes/posting_messages.h"
#include "windows/ui/look/style.h"

namespace tavelo {

namespace {

// A boolean on the check cell, set by cmd_skip_Click. It turns an unticked row into
// DueChoice::skip instead of later.
constexpr int skip_role = Qt::UserRole + 1;

QString date_text(const Date& date)
{
    return QStringLiteral("%1/%2/%3").arg(date.year).arg(date.month, 2, 10, QLatin1Char('0')).arg(date.day, 2, 10,
                                                                                                  QLatin1Char('0'));
}

// A typed amount: plain digits, commas allowed; nullopt when none.
std::optional<int32_t> typed_amount(const QString& text)
{
    // Commas and 円 are stripped and the rest trimmed. "1,200円" gives 1200, while "0", an empty
    // cell or any other text gives nullopt.
    QString digits = text;
    digits.remove(QLatin1Char(',')).remove(QStringLiteral("円"));
    bool ok = false;
    const int value = digits.trimmed().toInt(&ok);
    if (!ok || value < 1)
        return std::nullopt;
    return value;
}

}  // namespace

form_teiki_due::form_teiki_due(AppContext& context, std::vector<RecurringEntry>& entries, std::vector<DueItem> items,
                               QWidget* parent)
    : QDialog(parent), m_context(context), m_entries(entries), m_items(std::move(items))
{
    setWindowTitle(QStringLiteral("定期"));
    lv_due = new QTreeWidget(this);
    lv_due->setAccessibleName(QStringLiteral("記録する日"));
    lv_due->setObjectName(QStringLiteral("lv_due"));
    lv_due->setRootIsDecorated(false);
    lv_due->setHeaderLabels({QString(), QStringLiteral("日付"), QStringLiteral("摘要"), QStringLiteral("種類"),
                             QStringLiteral("分類"), QStringLiteral("金額")});
    lv_due->setMinimumWidth(560);
    cmd_toroku = new QPushButton(QStringLiteral("登録"), this);
    cmd_skip = new QPushButton(QStringLiteral("今回は記録しない"), this);
    cmd_later = new QPushButton(QStringLiteral("あとで"), this);
    connect(cmd_toroku, &QPushButton::clicked, this, &form_teiki_due::cmd_toroku_Click);
    connect(cmd_skip, &QPushButton::clicked, this, &form_teiki_due::cmd_skip_Click);
    connect(cmd_later, &QPushButton::clicked, this, &QDialog::reject);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(cmd_toroku);
    buttons->addWidget(cmd_skip);
    buttons->addStretch();
    buttons->addWidget(cmd_later);
    // The empty amount cell of a varying amount is easy to miss: say once where it is typed.
    const bool any_varying = std::any_of(m_items.begin(), m_items.end(),
                                         [&](const DueItem& item) { return !m_entries[item.entry].amount; });
    auto* layout = new QVBoxLayout(this);
    if (any_varying)
        layout->addWidget(new QLabel(QStringLiteral("金額が空の行は、金額の欄をダブルクリックして金額を入れてください。"), this));
    layout->addWidget(lv_due);
    layout->addLayout(buttons);
    fill_rows();
    // A row ticked again is recorded after all: it no longer reads "記録しない".
    connect(lv_due, &QTreeWidget::itemChanged, this, [](QTreeWidgetItem* row, int column) {
        // Only ticking the check cell of a row marked skip passes. The setData and setText below
        // raise itemChanged again, and that call returns here because skip_role is now false.
        if (column != col_check || row->checkState(col_check) != Qt::Checked || !row->data(col_check, skip_role).toBool())
            return;
        row->setData(col_check, skip_role, false);
        row->setText(col_check, QString());
    });
}

void form_teiki_due::fill_rows()
{
    // Rows are appended without clearing, so a caller rebuilding the list clears lv_due first.
    // Every row starts ticked.
    for (const DueItem& item : m_items) {
        const RecurringEntry& entry = m_entries[item.entry];
        auto* row = new QTreeWidgetItem(lv_due);
        row->setCheckState(col_check, Qt::Checked);
        row->setText(col_date, date_text(item.date));
        row->setText(col_description, QString::fromStdString(entry.description));
        row->setText(col_kind, QString::fromStdString(std::string(kind_text(entry.kind))));
        row->setText(col_category, QString::fromStdString(entry.category));
        if (entry.amount) {
            row->setText(col_amount, QString::fromStdString(format_amount(*entry.amount)));
        } else {
            // A varying amount is typed in its cell when it falls due.
            row->setFlags(row->flags() | Qt::ItemIsEditable);
            row->setToolTip(col_amount, QStringLiteral("金額を入れてください"));
        }
        row->setTextAlignment(col_amount, Qt::AlignRight | Qt::AlignVCenter);
    }
    style::fit_columns(lv_due);
}

std::vector<DueItem> form_teiki_due::chosen_items() const
{
    // Starts from a copy of m_items, so the window's own items keep their original choices.
    std::vector<DueItem> items = m_items;
    for (size_t i = 0; i < items.size(); ++i) {
        const QTreeWidgetItem* row = lv_due->topLevelItem(static_cast<int>(i));
        // Ticked means record, and unticked means skip only when skip_role is set, otherwise
        // later.
        if (row->checkState(col_check) == Qt::Checked)
            items[i].choice = DueChoice::record;
        else
            items[i].choice = row->data(col_check, skip_role).toBool() ? DueChoice::skip : DueChoice::later;
        // Only varying-amount entries take the amount from the cell. A fixed amount keeps whatever
        // the item already held.
        if (!m_entries[items[i].entry].amount)
            items[i].amount = typed_amount(row->text(col_amount));
    }
    return items;
}

// "今回は記録しない": the selected rows are unticked and will be marked without posting.
void form_teiki_due::cmd_skip_Click()
{
    for (QTreeWidgetItem* row : lv_due->selectedItems()) {
        row->setCheckState(col_check, Qt::Unchecked);
        row->setData(col_check, skip_role, true);
        row->setText(col_check, QStringLiteral("記録しない"));
    }
    // The check column grows to fit the "記録しない" label.
    lv_due->resizeColumnToContents(col_check);
}

void form_teiki_due::cmd_toroku_Click()
{
    StorageContext storage = m_context.storage();
    const ChangeResult result = record_due_items(storage, m_context.ledger, m_entries, chosen_items());
    if (result.outcome == Outcome::ok) {
        accept();
        return;
    }
    // Every other outcome is reported first. If the application must end, the dialog closes as
    // rejected.
    if (tell_change_result(m_context, this, result) == PostingEnd::must_end) {
        reject();
        return;
    }
    // What was committed before the failure is marked: only the dates still due stay listed.
    std::erase_if(m_items, [&](const DueItem& item) {
        const std::optional<Date>& mark = m_entries[item.entry].last_recorded;
        return mark && item.date <= *mark;
    });
    lv_due->clear();
    fill_rows();
}

void offer_due_recurring_entries(AppContext& context, QWidget* parent)
{
    RecurringRead read = load_recurring(context.data_folder);
    if (read.error) {
        context.dialogs.message(parent, QString::fromStdString(*read.error), Dialogs::Icon::warning);
        return;
    }
    std::vector<DueItem> items = due_items(read.entries, context.ledger, context.clock.today());
    // When nothing is due, no window is shown.
    if (items.empty())
        return;
    form_teiki_due window(context, read.entries, std::move(items), parent);
    context.dialogs.run_modal(window);
}

}  // namespace tavelo
