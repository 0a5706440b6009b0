// The statement preview as a table for a view: one row per statement line with its tick, date,
// description, kind, names, amount, status and reason. It holds the lines; what they are and whether
// a line may be ticked is the core's. Lines that can never be posted have no check box at all.
#pragma once

#include <QAbstractTableModel>
#include <vector>

#include "ledger/statement_preview.h"

namespace tavelo {

class StatementPreviewModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column {
        column_tick,
        column_date,
        column_description,
        column_kind,
        column_category,
        column_account,
        column_amount,
        column_status,
        column_reason,
        column_count
    };

    explicit StatementPreviewModel(QObject* parent = nullptr);

    void set_lines(std::vector<PreviewLine> lines);
    const std::vector<PreviewLine>& lines() const { return m_lines; }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    // The vertical header shows the line number in the file.
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;

private:
    QVariant text(const PreviewLine& line, int column) const;

    std::vector<PreviewLine> m_lines;
};

}  // namespace tavelo
