#include "controls/uDEdit.h"

#include <QKeyEvent>

TDEdit::TDEdit(QWidget* Parent) : QLineEdit(Parent) {}

void TDEdit::keyPressEvent(QKeyEvent* Event)
{
    // Ctrl+A selects the whole text and goes no further (no shortcut of the
    // window sees it).
    if (Event->key() == Qt::Key_A && Event->modifiers() == Qt::ControlModifier) {
        selectAll();
        Event->accept();
        return;
    }
    QLineEdit::keyPressEvent(Event);
}
