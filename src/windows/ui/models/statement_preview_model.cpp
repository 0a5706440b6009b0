/*
 * Presents the lines read from a statement as a nine-column table in which the user can tick
 * lines, change a line's kind and edit its category. The line state lives in m_lines. set_lines
 * replaces it together with the mapping and the cash-move account, which later kind changes pass
 * to the core. The allowed kinds, whether a line can be ticked, and how a change alters the line
 * come from the core's kinds_for_line, can_tick, change_line_kind and change_line_category. flags
 * and data consult the same checks, so checkboxes and editors appear only on the lines those
 * checks allow.
 */
#include "windows/ui/models/statement_preview_model.h"

#include <QColor>
#include <QString>

#include "windows/ui/models/cell_text.h"

namespace tavelo {

namespace {

QString date_text(const Date& date)
{
    // A year of 0 marks a line with no date, shown as an empty cell. Otherwise the date is
    // year/month/day with month and day padded to two digits, so month 4 and day 5 become 04 and
    // 05.
    if (date.year == 0)
        return {};
    return QStringLiteral("%1/%2/%3")
        .arg(date.year)
        .arg(date.month, 2, 10, QLatin1Char('0'))
        .arg(date.day, 2, 10, QLatin1Char('0'));
}

QColor status_colour(LineStatus status)
{
    // An ok line returns an invalid QColor, so it keeps the view's own colour. All the warning
    // states share one colour, and unreadable lines get another.
    switch (status) {
    case LineStatus::ok:
        return {};
    case LineStatus::joined:
    case LineStatus::future_date:
    case LineStatus::before_first_date:
    case LineStatus::likely_duplicate:
    case LineStatus::possible_duplicate:
    case LineStatus::skipped:
        return QColor(0xa0, 0x5a, 0x00);
    case LineStatus::unreadable:
        return QColor(0xb0, 0x1c, 0x1c);
    }
    // Reached only for a status value outside the listed cases.
    return {};
}

}  // namespace

StatementPreviewModel::StatementPreviewModel(QObject* parent) : QAbstractTableModel(parent) {}

void StatementPreviewModel::set_lines(std::vector<PreviewLine> lines, const StatementMapping& mapping,
                                      std::string cash_move_account)
{
    // A reset makes the views drop their old rows, selection and open editors before the new lines
    // arrive.
    beginResetModel();
    m_lines = std::move(lines);
    m_mapping = mapping;
    m_cash_move_account = std::move(cash_move_account);
    endResetModel();
}

int StatementPreviewModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_lines.size());
}

int StatementPreviewModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : column_count; }

QVariant StatementPreviewModel::text(const PreviewLine& line, int column) const
{
    // The tick column has no text, because its state goes through CheckStateRole. column_count is
    // not a real column.
    switch (static_cast<Column>(column)) {
    case column_tick:
        return {};
    case column_date:
        return date_text(line.date);
    case column_description:
        return utf8_text(line.description);
    case column_kind:
        return utf8_text(kind_text(line.kind));
    case column_category:
        return utf8_text(line.category);
    case column_account:
        return utf8_text(line.account);
    case column_amount:
        return amount_text(line.amount, AmountMask::grouped_blank_zero);
    case column_status:
        return utf8_text(line_status_text(line.status));
    case column_reason:
        return utf8_text(line.reason);
    case column_count:
        return {};
    }
    return {};
}

QVariant StatementPreviewModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const PreviewLine& line = m_lines[static_cast<size_t>(index.row())];
    switch (role) {
    case Qt::DisplayRole:
        return text(line, index.column());
    case Qt::EditRole:
        // The kind column edits as the kind's number, which StatementKindDelegate matches against
        // its items' data. The other columns edit as their displayed text.
        if (index.column() == column_kind)
            return line.kind;
        return text(line, index.column());
    case kind_choices_role: {
        if (index.column() != column_kind)
            return {};
        QVariantList kinds;
        // The choices depend on the mapping's place as well as on the line itself.
        for (int16_t kind : kinds_for_line(line, m_mapping.place))
            kinds << kind;
        return kinds;
    }
    case Qt::CheckStateRole:
        // A line that cannot be ticked returns no check state, so no checkbox is drawn in its
        // cell.
        if (index.column() != column_tick || !can_tick(line))
            return {};
        return line.ticked ? Qt::Checked : Qt::Unchecked;
    case Qt::TextAlignmentRole:
        if (index.column() == column_amount)
            return QVariant(Qt::AlignRight | Qt::AlignVCenter);
        if (index.column() == column_kind || index.column() == column_date)
            return QVariant(Qt::AlignCenter);
        return {};
    case Qt::ForegroundRole:
        if (index.column() == column_status || index.column() == column_reason) {
            const QColor colour = status_colour(line.status);
            return colour.isValid() ? QVariant(colour) : QVariant();
        }
        return {};
    default:
        return {};
    }
}

QVariant StatementPreviewModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // The vertical header shows the line's own number from the statement, not its row index, and
    // aligns it to the right.
    if (role == Qt::TextAlignmentRole && orientation == Qt::Vertical)
        return QVariant(Qt::AlignRight | Qt::AlignVCenter);
    if (role != Qt::DisplayRole)
        return {};
    if (orientation == Qt::Vertical)
        return section < rowCount() ? QVariant(m_lines[static_cast<size_t>(section)].line_number) : QVariant();
    // One caption for each column, in the order of Column. column_count sizes the array, so a new
    // column also needs its caption here.
    static const char* const captions[column_count] = {"登録", "日付",   "摘要", "種別", "分類",
                                                       "金融機関", "金額", "状態", "理由"};
    return section >= 0 && section < column_count ? QString::fromUtf8(captions[section]) : QVariant();
}

Qt::ItemFlags StatementPreviewModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    const PreviewLine& line = m_lines[static_cast<size_t>(index.row())];
    if (index.column() == column_tick && can_tick(line))
        flags |= Qt::ItemIsUserCheckable;
    if (index.column() == column_kind && !kinds_for_line(line, m_mapping.place).empty())
        flags |= Qt::ItemIsEditable;
    // The category can be edited only on a line that can be ticked and that has a flow kind.
    if (index.column() == column_category && can_tick(line) && is_flow_kind(line.kind))
        flags |= Qt::ItemIsEditable;
    return flags;
}

bool StatementPreviewModel::set_text(PreviewLine& line, int column, const QVariant& value)
{
    if (column == column_kind)
        return change_line_kind(line, static_cast<int16_t>(value.toInt()), m_mapping, m_cash_move_account);
    if (column == column_category)
        return change_line_category(line, value.toString().trimmed().toStdString());
    return false;
}

bool StatementPreviewModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!index.isValid())
        return false;
    if (role == Qt::EditRole) {
        if (!set_text(m_lines[static_cast<size_t>(index.row())], index.column(), value))
            return false;
        // A kind or category change can also change the other cells from kind through account, so
        // that whole span is reported as changed.
        emit dataChanged(this->index(index.row(), column_kind), this->index(index.row(), column_account));
        return true;
    }
    if (role != Qt::CheckStateRole || index.column() != column_tick)
        return false;
    PreviewLine& line = m_lines[static_cast<size_t>(index.row())];
    // This check is repeated here because setData can also be called directly, not only through a
    // checkbox the view drew.
    if (!can_tick(line))
        return false;
    // Any value other than Qt::Checked, PartiallyChecked included, unticks the line.
    line.ticked = value.toInt() == Qt::Checked;
    emit dataChanged(index, index, {Qt::CheckStateRole});
    return true;
}

}  // namespace tavelo
