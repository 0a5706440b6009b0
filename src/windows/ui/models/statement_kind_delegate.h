// The kind column of the statement preview edited with a list of the kinds the line may take (the
// model's kind_choices_role); the choice goes back as the kind's number. Which kinds fit is the
// model's and the core's.
#pragma once

#include <QStyledItemDelegate>

namespace tavelo {

class StatementKindDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;
};

}  // namespace tavelo
