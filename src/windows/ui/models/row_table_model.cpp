/*
 * Answers headers and alignment from the column list and leaves each cell's text to the derived
 * class's cell_text. Whether amounts need their own font is decided once, at construction, from
 * the application font. m_amount_font stays empty when the font's digits already share one width,
 * and then no FontRole is ever returned.
 */
#include "windows/ui/models/row_table_model.h"

#include <QGuiApplication>

#include "windows/ui/look/style.h"

namespace tavelo {

RowTableModelBase::RowTableModelBase(std::vector<ListColumn> columns, QObject* parent)
    : QAbstractTableModel(parent), m_columns(std::move(columns))
{
    if (!style::digits_share_one_width(QGuiApplication::font()))
        m_amount_font = style::amount_font(QGuiApplication::font());
}

QVariant RowTableModelBase::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Only horizontal sections within the column list are answered.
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
    // Only right-aligned columns, the amount columns, get the amount font; left and centred
    // columns use the view's font.
    if (role == Qt::FontRole && m_amount_font && (m_columns[static_cast<size_t>(index.column())].alignment & Qt::AlignRight))
        return *m_amount_font;
    return {};
}

}  // namespace tavelo
