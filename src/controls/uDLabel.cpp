/*
 * Turns a left click on a label into focus for its buddy, if that control is enabled and visible,
 * and leaves other clicks to QLabel.
 */
#include "controls/uDLabel.h"

#include <QMouseEvent>

void TDLabel::mousePressEvent(QMouseEvent* Event)
{
    QWidget* Control = buddy();
    if (Event->button() == Qt::LeftButton && Control && Control->isEnabled() && Control->isVisible()) {
        Control->setFocus(Qt::MouseFocusReason);
        Event->accept();
        return;
    }
    QLabel::mousePressEvent(Event);
}
