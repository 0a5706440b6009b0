// The model under every list of the review windows: a table over a vector of the core's plain rows.
// Cells are formatted only when the view asks for them, so filling a list costs one move of the rows
// however long it is, and a first paint formats only the rows on screen.
#pragma once

#include <QAbstractTableModel>
#include <QFont>
#include <QString>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

namespace tavelo {

// One column: its header, the alignment of header and cells, and its width in twips (1/1440 inch).
struct ListColumn {
    QString header;
    Qt::Alignment alignment = Qt::AlignLeft;
    int twips = 0;
};

// Headers and alignment; the rows and their texts are the derived model's. Right-aligned columns
// hold amounts: they take the amount font (style.h) when the application's font has digits of
// different widths.
class RowTableModelBase : public QAbstractTableModel {
public:
    explicit RowTableModelBase(std::vector<ListColumn> columns, QObject* parent = nullptr);

    const std::vector<ListColumn>& columns() const { return m_columns; }
    int columnCount(const QModelIndex& parent = QModelIndex()) const override
    {
        return parent.isValid() ? 0 : static_cast<int>(m_columns.size());
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

protected:
    virtual QString cell_text(int row, int column) const = 0;

private:
    std::vector<ListColumn> m_columns;
    std::optional<QFont> m_amount_font;
};

// Rows of type Row; cell_text(row, column) gives a cell's text, column being the window's column
// enum as an int.
template <typename Row>
class RowTableModel final : public RowTableModelBase {
public:
    using CellText = std::function<QString(const Row& row, int column)>;

    RowTableModel(std::vector<ListColumn> columns, CellText cell_text, QObject* parent = nullptr)
        : RowTableModelBase(std::move(columns), parent), m_cell_text(std::move(cell_text))
    {
    }

    void set_rows(std::vector<Row> rows)
    {
        beginResetModel();
        m_rows = std::move(rows);
        endResetModel();
    }
    const std::vector<Row>& rows() const { return m_rows; }
    const Row& row(int r) const { return m_rows[static_cast<size_t>(r)]; }
    int rowCount(const QModelIndex& parent = QModelIndex()) const override
    {
        return parent.isValid() ? 0 : static_cast<int>(m_rows.size());
    }

protected:
    QString cell_text(int row, int column) const override { return m_cell_text(m_rows[static_cast<size_t>(row)], column); }

private:
    CellText m_cell_text;
    std::vector<Row> m_rows;
};

}  // namespace tavelo
