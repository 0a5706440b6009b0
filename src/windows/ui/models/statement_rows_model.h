// A statement file's lines as they were split into cells, for the column mapping dialog: one row per
// line, columns named "1列目", "2列目", ..., the file's line numbers down the side. Lines that the
// mapping leaves out (header, footer, blank) are greyed; a line that cannot be decoded says why.
#pragma once

#include <QAbstractTableModel>
#include <unordered_set>
#include <vector>

#include "ledger/statement_preview.h"

namespace tavelo {

class StatementRowsModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit StatementRowsModel(QObject* parent = nullptr);

    void set_rows(const std::vector<StatementRow>& rows);
    // Greys the rows outside the statement's body for these counts.
    void set_skipped_lines(int header_lines, int footer_lines);
    // The most cells a line has (at least 1).
    int cell_columns() const { return m_columns; }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    std::vector<StatementRow> m_rows;
    std::unordered_set<int> m_body_lines;  // line numbers of the body
    int m_columns = 1;
};

// "3列目" for column 2 (columns count from 0).
QString column_caption(int column);

}  // namespace tavelo
