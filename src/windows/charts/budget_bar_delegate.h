// The bar of a list's budget column: how much of its budget a row has used, drawn in the cell. A
// row over budget is filled whole in a darker, hatched ink, so that it stands out in grey too; a row
// without a budget shows nothing. The fill comes from the core's budget_bar; this only draws it.
#pragma once

#include <QColor>
#include <QStyledItemDelegate>
#include <functional>
#include <optional>

#include "reports/budget_rows.h"

namespace tavelo {

namespace budget_ink {
inline const QColor track{0xF4, 0xF4, 0xF4};
inline const QColor outline{0x70, 0x70, 0x70};
inline const QColor within{0x9C, 0xC3, 0xE6};  // light: about 75 % grey
inline const QColor over{0xA3, 0x1F, 0x1F};    // dark: about 30 % grey, and hatched
inline const QColor over_hatch{0xFF, 0xFF, 0xFF};
}  // namespace budget_ink

class BudgetBarDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    // The bar of a model row, or none.
    using BarOfRow = std::function<std::optional<BudgetBar>(int row)>;

    BudgetBarDelegate(BarOfRow bar_of_row, QObject* parent = nullptr);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    // Where the bar of a cell is drawn, and the part of it that is filled.
    static QRect bar_rect(const QRect& cell);
    static QRect filled_rect(const QRect& cell, const BudgetBar& bar);

private:
    BarOfRow m_bar_of_row;
};

}  // namespace tavelo
