// The frame every review window shares: caption "Tavelo", a size fixed by its layout, a minimise box
// but no maximise box, Esc closes it (whichever control has the focus), and it opens centred on its
// owner, kept inside the screen's available area. The window fills itself
// once it is first shown (opened), so a question its first year switch asks appears over it.
#pragma once

#include <QWidget>

class QFrame;
class QGridLayout;
class QLabel;

namespace tavelo {

// A total below a list: right-aligned, with a border.
QLabel* make_total_label(QWidget* parent);
// A thin plain line between the parts of a boxed table or of a window.
QFrame* make_rule(Qt::Orientation orientation, QWidget* parent);
// A plain box around a table of labels. Its grid has no spacing, so that the rules between the
// columns sit in grid columns of their own; the box is the grid's parentWidget().
QGridLayout* make_table_grid(QWidget* parent);
// A label cell of such a table, with room around its text.
QLabel* make_table_cell(Qt::Alignment alignment, QWidget* parent);

// Moves a window so that it lies inside the available area of its screen; a window larger than
// the area keeps its top left corner in it.
void keep_on_screen(QWidget& window);

class ViewWindow : public QWidget {
    Q_OBJECT
public:
    explicit ViewWindow(QWidget* parent = nullptr);

protected:
    // Called once, when the window is first shown.
    virtual void opened() {}
    // Called after the window returned from the minimised state, from a fresh event. The review
    // windows minimise themselves with a modal window they opened, and show it again here.
    virtual void restored() {}
    // For restored(): true when the modal window is still waiting hidden; its minimised state is
    // then cleared so that it can be run again.
    static bool take_back_hidden(QWidget* modal);
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool m_opened = false;
};

}  // namespace tavelo
