// How the rows of a small editable list are drawn: rows of about 24 pixels with room on both sides
// of each cell's text, and a grey hint in an empty cell that carries one (hint_role), such as the
// blank row where a new line goes. The hint is drawn only: the cell's text stays empty.
#pragma once

#include <QStyledItemDelegate>

namespace tavelo {

class ListRowDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    // The role whose text is drawn, greyed, in a cell with no text.
    static constexpr int hint_role = Qt::UserRole + 1;
    static constexpr int row_height = 24;       // at 96 dpi; more when the font needs it
    static constexpr int cell_padding = 6;      // left and right of a cell's text

    explicit ListRowDelegate(QObject* parent = nullptr);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

}  // namespace tavelo
