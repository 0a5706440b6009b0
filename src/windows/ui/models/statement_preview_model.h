// The statement preview as a table for a view: one row per statement line with its tick, date,
// description, kind, names, amount, status and reason. It holds the lines; what they are, whether a
// line may be ticked and which kinds and categories it may take is the core's. Lines that can never
// be posted have no check box at all. A line's kind (among kind_choices_role) and category are
// edited through Qt::EditRole.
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

    // The kinds a line may be changed to (a list of numbers), on column_kind.
    static constexpr int kind_choices_role = Qt::UserRole + 1;

    explicit StatementPreviewModel(QObject* parent = nullptr);

    // The lines and what changing their kind needs: the statement's place and account, and the
    // account a move on a cash statement is booked with (empty: no move in cash).
    void set_lines(std::vector<PreviewLine> lines, const StatementMapping& mapping = {},
                   std::string cash_move_account = {});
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
    bool set_text(PreviewLine& line, int column, const QVariant& value);

    std::vector<PreviewLine> m_lines;
    StatementMapping m_mapping;
    std::string m_cash_move_account;
};

}  // namespace tavelo
