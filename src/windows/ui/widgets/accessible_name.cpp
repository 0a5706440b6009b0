/*
 * Sets what a screen reader reads for controls and charts, and adds a hidden buddy label for a
 * combo box that has a parent.
 */
#include "windows/ui/widgets/accessible_name.h"

#include <QComboBox>
#include <QLabel>

namespace tavelo {

void set_spoken_name(QWidget* control, const QString& name)
{
    control->setAccessibleName(name);
    if (!qobject_cast<QComboBox*>(control) || !control->parentWidget())
        return;
    // Qt looks for the label among the control's siblings.
    auto* label = new QLabel(name, control->parentWidget());
    label->setBuddy(control);
    label->hide();
}

void set_chart_summary(QWidget* chart, const QString& summary)
{
    chart->setFocusPolicy(Qt::TabFocus);
    chart->setAccessibleName(summary);
}

QString shown_period(const QComboBox* periods)
{
    const QString text = periods->currentText();
    // With no '(' indexOf gives −1, and left(−1) keeps the whole text.
    return text.left(text.indexOf(QLatin1Char('('))).trimmed();
}

}  // namespace tavelo
