/*
 * Builds a combo box from the kind numbers the model offers under kind_choices_role, each shown by
 * its core text and carrying its number as item data. The current kind is selected by matching the
 * cell's EditRole value against that data. On commit the chosen number is written back as
 * EditRole, and nothing is written when no item is selected, which happens when findData finds no
 * match.
 */
#include "windows/ui/models/statement_kind_delegate.h"

#include <QComboBox>

#include "ledger/ledger.h"
#include "windows/ui/models/cell_text.h"
#include "windows/ui/models/statement_preview_model.h"

namespace tavelo {

QWidget* StatementKindDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&,
                                             const QModelIndex& index) const
{
    auto* box = new QComboBox(parent);
    for (const QVariant& kind : index.data(StatementPreviewModel::kind_choices_role).toList())
        box->addItem(utf8_text(kind_text(static_cast<int16_t>(kind.toInt()))), kind);
    return box;
}

void StatementKindDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    auto* box = static_cast<QComboBox*>(editor);
    box->setCurrentIndex(box->findData(index.data(Qt::EditRole)));
}

void StatementKindDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const
{
    const auto* box = static_cast<const QComboBox*>(editor);
    if (box->currentIndex() >= 0)
        model->setData(index, box->currentData(), Qt::EditRole);
}

}  // namespace tavelo
