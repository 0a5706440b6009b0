/*
 * Holds a statement file's split lines for a read-only table. set_rows copies the lines and fixes
 * the column count; set_skipped_lines then works out which line numbers fall in the body, so that
 * data can grey the others. Until set_skipped_lines runs after a set_rows, the body set is empty
 * and every decodable row reads as outside the body. A row carrying a problem shows only that
 * text, in column 0.
 */
#include "windows/ui/models/statement_rows_model.h"

#include <QColor>
#include <QPalette>
#include <algorithm>

#include "storage/statement_import.h"

namespace tavelo {

QString column_caption(int column) { return QStringLiteral("%1列目").arg(column + 1); }

StatementRowsModel::StatementRowsModel(QObject* parent) : QAbstractTableModel(parent) {}

void StatementRowsModel::set_rows(const std::vector<StatementRow>& rows)
{
    beginResetModel();
    m_rows = rows;
    // Starts at 1 so the table keeps one column even with no rows or only empty lines; rows of 3,
    // 5 and 2 cells give 5.
    m_columns = 1;
    for (const StatementRow& row : m_rows)
        m_columns = std::max(m_columns, static_cast<int>(row.cells.size()));
    // The old body set named the previous rows' line numbers, so it is dropped along with them.
    m_body_lines.clear();
    endResetModel();
}

void StatementRowsModel::set_skipped_lines(int header_lines, int footer_lines)
{
    m_body_lines.clear();
    for (const StatementRow& row : statement_body(m_rows, header_lines, footer_lines))
        m_body_lines.insert(row.line_number);
    // Only the foreground changes, so one dataChanged over the whole table is enough; with no rows
    // there is no last index to name.
    if (!m_rows.empty())
        emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1), {Qt::ForegroundRole});
}

int StatementRowsModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_rows.size());
}

int StatementRowsModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : m_columns; }

QVariant StatementRowsModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const StatementRow& row = m_rows[static_cast<size_t>(index.row())];
    switch (role) {
    case Qt::DisplayRole:
        if (row.problem)
            return index.column() == 0 ? QString::fromStdString(*row.problem) : QVariant();
        if (static_cast<size_t>(index.column()) < row.cells.size())
            return QString::fromStdString(row.cells[static_cast<size_t>(index.column())]);
        return {};
    case Qt::ForegroundRole:
        if (row.problem)
            return QColor(0xb0, 0x1c, 0x1c);
        if (!m_body_lines.contains(row.line_number))
            return QPalette().color(QPalette::Disabled, QPalette::Text);
        return {};
    default:
        return {};
    }
}

QVariant StatementRowsModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return {};
    if (orientation == Qt::Horizontal)
        return column_caption(section);
    // Rows are labelled with their line number in the file, not their position in the table.
    return section < rowCount() ? QVariant(m_rows[static_cast<size_t>(section)].line_number) : QVariant();
}

}  // namespace tavelo
