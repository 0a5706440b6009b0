/*
 * Shared header and cell roles for list tables: headers and alignments come from m_columns, cell
 * text from the subclass's cell_text, and every cell is vertically centred with its column's
 * horizontal alignment.
 */
#include "windows/ui/row_table_model.h"

namespace tavelo {

QVariant RowTableModelBase::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Vertical headers and sections outside the column list get nothing.
    if (orientation != Qt::Horizontal || section < 0 || section >= columnCount())
        return {};
    const ListColumn& column = m_columns[static_cast<size_t>(section)];
    if (role == Qt::DisplayRole)
        return column.header;
    if (role == Qt::TextAlignmentRole)
        return static_cast<int>(column.alignment | Qt::AlignVCenter);
    return {};
}

QVariant RowTableModelBase::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount() || index.column() >= columnCount())
        return {};
    if (role == Qt::DisplayRole)
        return cell_text(index.row(), index.column());
    if (role == Qt::TextAlignmentRole)
        return static_cast<int>(m_columns[static_cast<size_t>(index.column())].alignment | Qt::AlignVCenter);
    return {};
}

}  // namespace tavelo
