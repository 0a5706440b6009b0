// Names a screen reader reads for controls that have no caption of their own. Through AT-SPI a
// combo box's name is its current text and its caption comes only from a label tied to it, so a
// combo box gets a label (hidden when the window shows none); any other control gets the name.
#pragma once

#include <QString>

class QComboBox;
class QWidget;

namespace tavelo {

void set_spoken_name(QWidget* control, const QString& name);

// A chart is reached by Tab and read as one line: what it shows and for which period.
void set_chart_summary(QWidget* chart, const QString& summary);
// The period a period list shows, as the list names it, without the months in brackets.
QString shown_period(const QComboBox* periods);

}  // namespace tavelo
